// The music decoded as it plays: the game's own file, a seamless loop, any
// device rate and channel count, silence that waits, and clear errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/music_stream.h"

namespace {

std::string Fixture() {
    return std::string(CELLBLOCK_TEST_DIR) + "/fixtures/tone.ogg";
}

std::vector<int16_t> Play(render::MusicStream& m, int frames, int channels, int rate) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * static_cast<size_t>(channels), int16_t{7});
    m.Fill(out.data(), frames, channels, rate);
    return out;
}

TEST(MusicStream, TheGamesMusicIsMinutesLongAndLeavesHeadroom) {
    render::MusicStream m;
    std::string error;
    ASSERT_TRUE(m.Open(std::string(CELLBLOCK_CONTENT_DIR) + "/sounds/music.ogg", error)) << error;
    EXPECT_EQ(m.channels(), 2);
    EXPECT_GE(static_cast<double>(m.frames()) / m.rate(), 180.0) << "minutes before it comes round again";
    EXPECT_GT(m.peak(), 0.2f) << "the file says how loud it is";
    EXPECT_LE(m.peak(), 0.708f) << "-3 dBFS before the game turns it down";
}

// Past its end the music goes on from its start, frame for frame.
TEST(MusicStream, LoopsWithoutASeam) {
    render::MusicStream m;
    std::string error;
    ASSERT_TRUE(m.Open(Fixture(), error)) << error;
    ASSERT_EQ(m.rate(), 22050);
    const int n = static_cast<int>(m.frames());
    const std::vector<int16_t> out = Play(m, 2 * n + 300, 2, m.rate());
    int loud = 0;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(out[2 * (n + i)], out[2 * i]) << "left, frame " << i;
        ASSERT_EQ(out[2 * (n + i) + 1], out[2 * i + 1]) << "right, frame " << i;
        loud += std::abs(out[2 * i]) > 1000;
    }
    EXPECT_GT(loud, n / 2) << "the tone is there";
}

// The device's rate and channels, whatever they are: twice the rate puts
// a midpoint between the file's frames, a rate in between keeps the pitch
// (a pass lasts as long), one channel mixes both down.
TEST(MusicStream, PlaysAtTheDevicesRateAndChannels) {
    render::MusicStream ref;
    std::string error;
    ASSERT_TRUE(ref.Open(Fixture(), error)) << error;
    const int n = static_cast<int>(ref.frames());
    const std::vector<int16_t> native = Play(ref, n, 2, ref.rate());

    struct Case {
        int rate, channels;
    } cases[] = {{44100, 2}, {48000, 2}, {22050, 1}, {44100, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        render::MusicStream m;
        ASSERT_TRUE(m.Open(Fixture(), error)) << error;
        const int frames = static_cast<int>(std::llround(static_cast<double>(n) * c.rate / ref.rate()));
        const std::vector<int16_t> out = Play(m, frames, c.channels, c.rate);
        for (int i = 0; i + 1 < frames; i += 97) {
            // Where frame i falls in the file, and the file's frames either side.
            const double at = static_cast<double>(i) * ref.rate() / c.rate;
            const int k = static_cast<int>(at);
            const double f = at - k;
            for (int ch = 0; ch < std::min(c.channels, 2); ++ch) {
                auto file = [&](int frame, int side) {
                    return static_cast<double>(native[2 * std::min(frame, n - 1) + side]);
                };
                const double want =
                    c.channels == 1
                        ? ((1 - f) * (file(k, 0) + file(k, 1)) + f * (file(k + 1, 0) + file(k + 1, 1))) / 2
                        : (1 - f) * file(k, ch) + f * file(k + 1, ch);
                ASSERT_NEAR(out[static_cast<size_t>(i * c.channels + ch)], want, 1.5) << "frame " << i;
            }
            for (int ch = 2; ch < c.channels; ++ch)
                ASSERT_EQ(out[static_cast<size_t>(i * c.channels + ch)], 0);
        }
    }
}

// Muted, the stream writes silence and does not move on: unmuted, it goes on
// where it was (gain scales what it writes).
TEST(MusicStream, SilenceWaitsAndTheGainScales) {
    render::MusicStream a, b;
    std::string error;
    ASSERT_TRUE(a.Open(Fixture(), error)) << error;
    ASSERT_TRUE(b.Open(Fixture(), error)) << error;
    const std::vector<int16_t> first = Play(a, 2000, 2, a.rate());
    b.SetGain(0.0f);
    for (int16_t s : Play(b, 5000, 2, b.rate())) ASSERT_EQ(s, 0);
    b.SetGain(0.5f);
    const std::vector<int16_t> after = Play(b, 2000, 2, b.rate());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_NEAR(after[i], first[i] * 0.5, 1.0) << i;
}

TEST(MusicStream, ABadFileIsRefusedWithAReason) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cellblock_music_test";
    std::filesystem::create_directories(dir);
    std::ifstream in(Fixture(), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;  // written to the file; none: no file at all
        bool exists;
        const char* says;
    } cases[] = {
        {"missing", "", false, "cannot read"},
        {"empty", "", true, "not an Ogg Vorbis file"},
        {"text", "not music at all", true, "not an Ogg Vorbis file"},
        {"cut inside its headers", whole.substr(0, 120), true, "not an Ogg Vorbis file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / (std::string(c.name) + ".ogg");
        std::filesystem::remove(path);
        if (c.exists) std::ofstream(path, std::ios::binary) << c.bytes;
        render::MusicStream m;
        std::string error;
        EXPECT_FALSE(m.Open(path.string(), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(m.isOpen());
        std::vector<int16_t> out = Play(m, 64, 2, 44100);  // harmless: silence
        for (int16_t s : out) ASSERT_EQ(s, 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
