#pragma once
// Audio: the game's sound cues played through SDL_mixer (loaded by the first
// Open), and the background loop. Coins credited in a quick run climb a scale
// (coin_0.wav, coin_1.wav, ...) instead of repeating one chime. Without an audio device everything here is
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
    static constexpr int kCoinNotes = 12;
    // The note of the collecting run a coin plays: `step` is how many coins
    // came before it in the run, `roll` a random number; a long run keeps
    // climbing and falling over its top notes instead of sticking to one.
    static int CoinNote(int step, uint32_t roll);

private:
    MixerLibrary mix;
    std::array<Mix_Chunk*, engine::kSoundCueCount> chunks{};
    std::array<uint32_t, engine::kSoundCueCount> lastMs{};
    std::array<Mix_Chunk*, kCoinNotes> coinNotes{};
    int coinStep = 0;
    uint32_t randomState = 0x9E3779B9u;
    uint32_t NextRandom();
    void PlayCoin(uint32_t now);
    Mix_Chunk* loop = nullptr;
    int loopChannel = -1;
    bool opened = false, isMuted = false, ownsSubsystem = false;
    uint64_t playedCount = 0;
};

}  // namespace render
