/*
 * Finds a quantile by sorting a copy, leaving the ring untouched.
 */
#include "render/frame_timer.h"

#include <algorithm>
#include <cmath>

namespace render {

double FrameTimer::Quantile(double q) const {
    if (count == 0) return 0.0;
    std::vector<double> sorted(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    std::sort(sorted.begin(), sorted.end());
    q = std::clamp(q, 0.0, 1.0);
    // With 4 samples and q 0.5 the rank is 2, giving sorted[1].
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(count)));
    return sorted[std::min(count - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace render
