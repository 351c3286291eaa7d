#pragma once
// When the window's next frame may begin: never sooner than the display can
// show it. Where the swap waits for the display (vsync) the frames come at
// its pace already and the pacer never holds one back; where it does not
// (a display without vsync, a software rasteriser), a frame drawn early
// waits for its turn, at most `capHz` frames a second. The cadence is kept
// from frame to frame, so waking a little late does not lower the rate; a
// frame later than a whole period starts the cadence afresh rather than
// rushing the next ones to make up for it.
namespace render {

class FramePacer {
public:
    static constexpr double kDefaultCapHz = 60.0;
    explicit FramePacer(double capHz = kDefaultCapHz) : period(capHz > 0.0 ? 1.0 / capHz : 0.0) {}

    // Asked before each frame, at `now` (seconds on a steady clock): when
    // it may begin (`now` or later); the caller waits until then.
    double FrameStart(double now);
    // Forgets the cadence (after a pause in drawing).
    void Restart() { due = -1.0; }
    double Period() const { return period; }

private:
    double period;
    double due = -1.0;  // when the next frame may begin; < 0: at once
};

}  // namespace render
