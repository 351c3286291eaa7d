#pragma once
// Audio: the game's sound cues played through SDL_mixer (loaded by the first
// Open), and the background loop. Without an audio device everything here is
// silent and harmless: the game runs the same, and Open() says why once.
#include <array>
#include <cstdint>
#include <string>

#include "engine/services/sounds.h"
#include "render/mixer_library.h"

namespace render {

class Audio final : public engine::Sounds {
public:
    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio() override;

    // Opens the device and loads the sounds of `soundDir` (one WAV per cue
    // and background.wav). False when there is no device: `message` says so.
    // A missing sound file only silences its cue (named in `message`).
    bool Open(const std::string& soundDir, std::string& message);
    void Close();

    void Play(engine::SoundCue cue) override;
    // Starts the background loop (quietly under the effects); idempotent.
    void StartLoop();
    // Mutes or unmutes everything at once, playing sounds included.
    void SetMuted(bool muted);
    bool muted() const { return isMuted; }
    bool isOpen() const { return opened; }
    // The mixer's master volume, 0..128 (0 while muted).
    int MasterVolume() const;
    // Cues played so far (after muting and the repeat limit), for tests.
    uint64_t played() const { return playedCount; }

    static const char* FileName(engine::SoundCue cue);

private:
    MixerLibrary mix;
    std::array<Mix_Chunk*, engine::kSoundCueCount> chunks{};
    std::array<uint32_t, engine::kSoundCueCount> lastMs{};
    Mix_Chunk* loop = nullptr;
    int loopChannel = -1;
    bool opened = false, isMuted = false, ownsSubsystem = false;
    uint64_t playedCount = 0;
};

}  // namespace render
