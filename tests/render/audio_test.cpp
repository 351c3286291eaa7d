// Sound through SDL_mixer on SDL's dummy audio driver: the cues play, the
// pause panel's Sound switch mutes and unmutes the mixer at once, and without
// a device the game stays silent and says so.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/recording_services.h"
#include "render/audio.h"
#include "render/gamepad_haptics.h"
#include "render/input.h"
#include "render/mixer_library.h"
#include "render/pause_panel.h"
#include "render/switches.h"

namespace {

// The folder is read from CELLBLOCK_CONTENT at each call. When the variable is unset, the relative
// path "content/sounds" is used, so the tests then depend on the working directory.
std::string SoundDir() {
    const char* content = std::getenv("CELLBLOCK_CONTENT");
    return std::string(content ? content : "content") + "/sounds";
}

// SDL picks its audio driver from this environment variable when audio is opened, so it has to be
// set before a test calls Open. TearDown removes it again so that the choice does not leak into
// later tests of the same process.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioTest, EveryCuePlaysFromItsSynthesisedFile) {
    render::Audio audio;
    std::string message;
    ASSERT_TRUE(audio.Open(SoundDir(), message)) << message;
    EXPECT_TRUE(message.empty()) << message;  // every file is there
    EXPECT_EQ(audio.MasterVolume(), 128);
    for (size_t i = 0; i < engine::kSoundCueCount; ++i) audio.Play(static_cast<engine::SoundCue>(i));
    EXPECT_EQ(audio.played(), engine::kSoundCueCount);
    audio.StartLoop();
    audio.StartLoop();  // a second start changes nothing
    EXPECT_TRUE(audio.musicPlaying());
}

// A streak of coins climbs: one note up per coin on the whole (now and then
// two), inside the notes there are, and a long streak keeps moving over its
// top notes rather than droning on one.
TEST(CoinRun, ClimbsAndNeverDronesOnOneNote) {
    const int top = render::Audio::kCoinNotes - 1;
    for (uint32_t roll : {0u, 1u, 2u, 3u, 0x9E3779B9u}) {
        SCOPED_TRACE(roll);
        EXPECT_LE(render::Audio::CoinNote(0, roll), 1) << "a run starts at the bottom";
        int previous = -1, sameInARow = 0;
        for (int step = 0; step < 200; ++step) {
            const int note = render::Audio::CoinNote(step, roll);
            ASSERT_GE(note, 0);
            ASSERT_LE(note, top);
            if (step < top) {
                EXPECT_GE(note, step) << "climbing: " << step;
            }
            sameInARow = note == previous ? sameInARow + 1 : 0;
            EXPECT_LT(sameInARow, 2) << "step " << step;
            previous = note;
        }
    }
}

// A sound started over others is turned down so the sum of their peaks stays
// under the ceiling, and never so far that it goes unheard.
TEST(Headroom, ASoundOverOthersIsTurnedDownToFitUnderTheCeiling) {
    struct Case {
        float peak, sounding;
        int wanted, volume;
    } cases[] = {
        {0.40f, 0.19f, 128, 128},                            // over the tune alone: as it is
        {0.26f, 0.19f, 110, 110},                            // a quiet coin note asks for less
        {0.40f, 0.45f, 128, 73},                             // over another effect: the rest of the room
        {0.40f, 0.66f, 128, 32},                             // a crowd: a quarter, still heard
        {0.40f, 0.90f, 128, 32},  {0.00f, 0.90f, 100, 100},  // a silent file has nothing to fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.peak << " over " << c.sounding);
        const int v = render::Audio::HeadroomVolume(c.peak, c.sounding, c.wanted);
        EXPECT_EQ(v, c.volume);
        if (v > 32 && c.peak > 0.0f) {
            EXPECT_LE(c.sounding + c.peak * static_cast<float>(v) / 128.0f, render::Audio::kCeiling + 1e-6f);
        }
    }
}

TEST_F(AudioTest, TheSoundSwitchMutesAndUnmutesTheMixerAtOnce) {
    render::Audio audio;
    std::string message;
    ASSERT_TRUE(audio.Open(SoundDir(), message)) << message;
    render::GameInput input;
    render::GamepadHaptics rumble(input);
    engine::MemoryPreferences prefs;
    render::PausePanel panel;
    const glm::vec2 screen(540, 960);
    const glm::vec2 soundSwitch = screen * 0.5f + glm::vec2(110, -110);
    panel.Toggle();

    render::ApplySwitches(prefs, audio, rumble);  // nothing stored: on
    EXPECT_FALSE(audio.muted());
    audio.StartLoop();

    panel.Tap(soundSwitch, screen, prefs);
    render::ApplySwitches(prefs, audio, rumble);
    EXPECT_TRUE(audio.muted());
    EXPECT_EQ(audio.MasterVolume(), 0) << "what is playing falls silent too";
    EXPECT_EQ(audio.musicGain(), 0.0f) << "the music too";
    const uint64_t before = audio.played();
    audio.Play(engine::SoundCue::coin);
    EXPECT_EQ(audio.played(), before) << "a muted mixer starts nothing";

    // Remembered: a new mixer reading the same preferences starts muted.
    audio.Close();
    render::Audio next;
    ASSERT_TRUE(next.Open(SoundDir(), message)) << message;
    render::ApplySwitches(prefs, next, rumble);
    EXPECT_EQ(next.MasterVolume(), 0);

    panel.Tap(soundSwitch, screen, prefs);
    render::ApplySwitches(prefs, next, rumble);
    EXPECT_FALSE(next.muted());
    EXPECT_EQ(next.MasterVolume(), 128);
    EXPECT_GT(next.musicGain(), 0.0f);
    next.Play(engine::SoundCue::coin);
    EXPECT_EQ(next.played(), 1u);
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilently) {
    // Overrides the fixture's dummy driver with a name SDL does not know, so opening the device
    // fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    render::Audio audio;
    std::string message;
    EXPECT_FALSE(audio.Open(SoundDir(), message));
    EXPECT_NE(message.find("silently"), std::string::npos) << message;
    audio.Play(engine::SoundCue::buy);  // harmless
    audio.StartLoop();
    audio.SetMuted(true);
    EXPECT_EQ(audio.played(), 0u);
    EXPECT_EQ(audio.MasterVolume(), 0);
}

TEST_F(AudioTest, AMissingFileSilencesOnlyItsCue) {
    render::Audio audio;
    std::string message;
    ASSERT_TRUE(audio.Open("/nonexistent-sounds", message));
    EXPECT_NE(message.find("pick_up.ogg"), std::string::npos) << message;
    EXPECT_NE(message.find("music.ogg"), std::string::npos) << message;
    audio.Play(engine::SoundCue::pickUp);
    EXPECT_EQ(audio.played(), 0u);
    audio.StartLoop();
    EXPECT_FALSE(audio.musicPlaying());
}

// Opened to decode later (the browser, where the opening runs in a frame),
// the effects wait for DecodeWaiting, a little at a time; a cue played
// before its turn is decoded there and then, and nothing is lost either way.
TEST_F(AudioTest, EffectsDecodedLaterPlayAsThoseDecodedAtOnce) {
    render::Audio audio;
    std::string message;
    ASSERT_TRUE(audio.Open(SoundDir(), message, render::Audio::Decode::later)) << message;
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_TRUE(audio.decoding());
    audio.Play(engine::SoundCue::siren);  // before its turn: decoded now
    audio.Play(engine::SoundCue::coin);
    EXPECT_EQ(audio.played(), 2u);
    int calls = 0;
    while (audio.decoding() && calls < 100) {
        EXPECT_EQ(audio.DecodeWaiting(0.0), "");
        ++calls;
    }
    EXPECT_FALSE(audio.decoding());
    // One effect a call with no time to spare: every cue and coin note but
    // the two already decoded.
    EXPECT_EQ(calls, static_cast<int>(engine::kSoundCueCount) - 1 + render::Audio::kCoinNotes - 2);
    // Every other cue (the two just played are held back by the repeat limit).
    for (size_t i = 0; i < engine::kSoundCueCount; ++i) {
        const auto cue = static_cast<engine::SoundCue>(i);
        if (cue != engine::SoundCue::siren && cue != engine::SoundCue::coin) audio.Play(cue);
    }
    EXPECT_EQ(audio.played(), engine::kSoundCueCount);
}

// A damaged sound file (not Ogg, cut short) is refused by the decoder and
// silences only its own cue; the others and the music play.
TEST_F(AudioTest, ADamagedFileSilencesOnlyItsCue) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cellblock_audio_damaged";
    std::filesystem::remove_all(dir);
    std::filesystem::copy(SoundDir(), dir);
    std::filesystem::resize_file(dir / "drop.ogg", 300);  // cut inside its headers
    std::ofstream(dir / "pick_up.ogg", std::ios::binary | std::ios::trunc) << "RIFF, not Ogg";
    render::Audio audio;
    std::string message;
    ASSERT_TRUE(audio.Open(dir.string(), message));
    for (const char* name : {"pick_up.ogg", "drop.ogg"})
        EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_EQ(message.find("buy.ogg"), std::string::npos) << message;
    EXPECT_EQ(message.find("music"), std::string::npos) << message;
    audio.Play(engine::SoundCue::pickUp);
    audio.Play(engine::SoundCue::drop);
    EXPECT_EQ(audio.played(), 0u);
    audio.Play(engine::SoundCue::buy);
    EXPECT_EQ(audio.played(), 1u);
    audio.StartLoop();
    EXPECT_TRUE(audio.musicPlaying());
    audio.Close();

    // Decoded later, the damage is told when the file's turn comes.
    render::Audio later;
    ASSERT_TRUE(later.Open(dir.string(), message, render::Audio::Decode::later));
    std::string told;
    while (later.decoding()) told += later.DecodeWaiting(1000.0);
    for (const char* name : {"pick_up.ogg", "drop.ogg"})
        EXPECT_NE(told.find(name), std::string::npos) << told;
    later.Play(engine::SoundCue::pickUp);
    later.Play(engine::SoundCue::buy);
    EXPECT_EQ(later.played(), 1u);
    later.Close();
    std::filesystem::remove_all(dir);
}

// The mixer is loaded when the sound opens, so a machine without it (or with
// some other library under its name) still starts, silent, and says why.
TEST(MixerLibrary, LoadsTheMixerAndNamesWhatIsMissingOtherwise) {
    struct Case {
        const char* name;
        bool loads;
        const char* said;  // part of the error
    } cases[] = {
        {render::MixerLibrary::kDefaultName, true, ""},
        {"libcellblock-no-such-mixer.so.0", false, "cannot load libcellblock-no-such-mixer.so.0"},
        {"libSDL2-2.0.so.0", false, "Mix_OpenAudio is missing"},  // a library, but not the mixer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::MixerLibrary mix;
        std::string error;
        EXPECT_EQ(mix.Load(error, c.name), c.loads) << error;
        EXPECT_EQ(mix.loaded(), c.loads);
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        if (c.loads) {
            EXPECT_TRUE(mix.CloseAudio && mix.AllocateChannels && mix.QuickLoadRAW && mix.FreeChunk &&
                        mix.PlayChannel && mix.HaltChannel && mix.Volume && mix.MasterVolume &&
                        mix.HookMusic && mix.QuerySpec);
        } else {
            EXPECT_EQ(mix.MasterVolume, nullptr) << "nothing half-loaded is left to call";
        }
    }
}

TEST(GamepadHaptics, EachVibrationKindHasItsRumbleAndTheSwitchGatesIt) {
    // The rows must run from weakest to strongest, because the loop compares each strength with
    // the one before. Starting from 0 also demands that Soft rumbles at all.
    struct Case {
        engine::HapticKind kind;
        unsigned minMs, maxMs;
    } cases[] = {{engine::HapticKind::Soft, 20, 60},
                 {engine::HapticKind::Medium, 60, 150},
                 {engine::HapticKind::Warning, 250, 600}};
    unsigned previousStrength = 0;
    for (const Case& c : cases) {
        const render::Rumble r = render::RumbleFor(c.kind);
        EXPECT_GE(r.ms, c.minMs);
        EXPECT_LE(r.ms, c.maxMs);
        EXPECT_GT(r.high, previousStrength) << "stronger kinds rumble harder";
        previousStrength = r.high;
    }
    render::GameInput input;  // no controller here: playing is harmless either way
    render::GamepadHaptics haptics(input);
    engine::MemoryPreferences prefs;
    // ApplySwitches sets sound and haptics together, so it needs an Audio even here. This one is
    // never opened and must accept the call.
    render::Audio silent;
    prefs.SetInt(render::PausePanel::kHapticKey, 0);
    render::ApplySwitches(prefs, silent, haptics);
    EXPECT_FALSE(haptics.enabled);
    haptics.Play(engine::HapticKind::Warning);
    prefs.SetInt(render::PausePanel::kHapticKey, 1);
    render::ApplySwitches(prefs, silent, haptics);
    EXPECT_TRUE(haptics.enabled);
}

}  // namespace
