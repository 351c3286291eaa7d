#include "render/frame_pacer.h"

#include <algorithm>

namespace render {

double FramePacer::FrameStart(double now) {
    if (period <= 0.0) return now;
    // Later than a whole period (a long frame, a swap that waited for the
    // display), or the first frame: the cadence starts from now.
    if (due < 0.0 || now - due >= period) due = now;
    const double start = std::max(due, now);
    due += period;
    return start;
}

}  // namespace render
