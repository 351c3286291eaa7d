#pragma once
// Frame-time samples in a fixed ring (no allocation while running) and their
// median and 99th percentile.
#include <cstddef>
#include <vector>

namespace render {

class FrameTimer {
public:
    explicit FrameTimer(size_t capacity = 36000) : samples(capacity, 0.0) {}
    void Add(double milliseconds) {
        samples[next] = milliseconds;
        next = (next + 1) % samples.size();
        if (count < samples.size()) ++count;
    }
    size_t size() const { return count; }
    // q in 0..1 (0.5 median, 0.99 the 99th percentile), nearest rank; 0 when empty.
    double Quantile(double q) const;

private:
    std::vector<double> samples;
    size_t next = 0, count = 0;
};

}  // namespace render
