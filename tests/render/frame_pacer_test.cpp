// The window's frame pacing on made-up times: frames drawn faster than the
// cap wait for their turn, frames that come at the display's pace (vsync)
// or slower never wait, and lateness neither piles up nor is made up for.
#include <gtest/gtest.h>

#include <vector>

#include "render/frame_pacer.h"

namespace {

struct Case {
    const char* what;
    double capHz;
    std::vector<double> work;    // seconds each frame takes from its start to the next ask
    std::vector<double> starts;  // when each frame begins
};

class FramePacerTest : public ::testing::TestWithParam<Case> {};

TEST_P(FramePacerTest, FramesBeginOnTheCadence) {
    const Case& c = GetParam();
    render::FramePacer pacer(c.capHz);
    double now = 0.0;
    std::vector<double> starts;
    for (double work : c.work) {
        const double start = pacer.FrameStart(now);
        ASSERT_GE(start, now) << c.what;
        starts.push_back(start);
        now = start + work;
    }
    ASSERT_EQ(starts.size(), c.starts.size()) << c.what;
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i], c.starts[i], 1e-9) << c.what << ", frame " << i;
}

constexpr double P = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerTest,
                         ::testing::Values(
                             // 3 ms frames with no vsync: held to 60 a second.
                             Case{"fast frames", 60.0, {0.003, 0.003, 0.003, 0.003}, {0.0, P, 2 * P, 3 * P}},
                             // A higher cap, set by the player.
                             Case{"a 120 cap", 120.0, {0.001, 0.001, 0.001}, {0.0, 1.0 / 120, 2.0 / 120}},
                             // Frames as long as the period (a swap that waits for the display):
                             // never held back.
                             Case{"vsync", 60.0, {P, P, P}, {0.0, P, 2 * P}},
                             // A wake-up a little late (0.5 ms) keeps the cadence: the next frame
                             // is not put off by it.
                             Case{"late wake", 60.0, {P + 0.0005, 0.003, 0.003}, {0.0, P + 0.0005, 2 * P}},
                             // A frame longer than a period: the cadence starts anew after it
                             // rather than rushing frames to make up.
                             Case{"long frame", 60.0, {0.05, 0.003, 0.003}, {0.0, 0.05, 0.05 + P}},
                             // No cap: every frame at once.
                             Case{"uncapped", 0.0, {0.003, 0.003}, {0.0, 0.003}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
