#pragma once
// Audio: the game's sound cues played through SDL_mixer (loaded by the first
// Open), and the music (music.ogg), streamed under them. The cues are Ogg
// Vorbis files too, decoded whole when the sound opens (a few seconds of
// sound in all). Coins credited in a quick run climb a scale (coin_0.ogg,
// coin_1.ogg, ...) instead of repeating one chime. Without an audio device everything here is silent and
// harmless: the game runs the same, and Open() says why once.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/sounds.h"
#include "render/mixer_library.h"
#include "render/music_stream.h"

namespace render {

class Audio final : public engine::Sounds {
public:
    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio() override;

    // Opens the device and loads the sounds of `soundDir` (one file per cue)
    // and the headers of its music.ogg. False when there is no device:
    // `message` says so. A missing sound file only silences its cue (named
    // in `message`), a missing or broken music file only the music.
    // Decode::later leaves the effects' decoding to DecodeWaiting, a little
    // each frame (where Open runs in a frame, as in the browser): a cue
    // played before its turn is decoded there and then.
    enum class Decode { now, later };
    bool Open(const std::string& soundDir, std::string& message, Decode decode = Decode::now);
    // Decodes waiting effects until `budgetMs` have gone (one at least).
    // Returns what could not be read, or nothing.
    std::string DecodeWaiting(double budgetMs);
    bool decoding() const { return !waiting.empty(); }
    void Close();

    void Play(engine::SoundCue cue) override;
    // Starts the music (quietly under the effects); idempotent.
    void StartLoop();
    bool musicPlaying() const { return musicHooked; }
    // What the music is multiplied by (0 while muted: the mixer's master
    // volume does not reach it).
    float musicGain() const { return music.Gain(); }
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
    // The volume (of 128) to start a sound of `peak` (0..1) at, wanted at
    // `wanted`, while what already sounds reaches `sounding`: turned down so
    // the sum stays under kCeiling, but never below a quarter, so a sound
    // is heard even in a crowd.
    static constexpr float kCeiling = 0.68f;  // -3.35 dBFS
    static int HeadroomVolume(float peak, float sounding, int wanted);

private:
    MixerLibrary mix;
    std::array<Mix_Chunk*, engine::kSoundCueCount> chunks{};
    std::array<uint32_t, engine::kSoundCueCount> lastMs{};
    std::array<Mix_Chunk*, kCoinNotes> coinNotes{};
    // What each mixer channel was last given, and each cue's last channel: a
    // cue played again cuts its own last play short (a pile filling fast is a
    // run of pops, not a pile-up of them).
    static constexpr int kChannels = 16;
    struct Voice {
        Mix_Chunk* chunk = nullptr;
        uint32_t startMs = 0;
        float peak = 0.0f;  // of the chunk at full volume, 0..1
        float lengthMs = 0.0f;
        int volume = 0;
    };
    std::array<Voice, kChannels> voices{};
    std::array<int, engine::kSoundCueCount> lastChannel{};
    float loopLevel = 0.0f;
    int Start(Mix_Chunk* chunk, int volume, uint32_t now);
    // An Ogg Vorbis file as a chunk in the device's format, or null.
    Mix_Chunk* LoadEffect(const std::string& path);
    // Effects still to decode: where each goes and its file.
    struct Waiting {
        Mix_Chunk** slot;
        std::string path;
    };
    std::vector<Waiting> waiting;
    // The chunk of `slot`, decoded now if it was still waiting (null: silent).
    Mix_Chunk* Ready(Mix_Chunk*& slot);
    // How loud what is sounding may still be at `now`, at most (0..1): each
    // voice's peak, fading out over its length as every sound here does.
    float Sounding(uint32_t now) const;
    int coinStep = 0;
    uint32_t randomState = 0x9E3779B9u;
    uint32_t NextRandom();
    void PlayCoin(uint32_t now);
    // The music, decoded on the mixer's thread as it plays, at the device's
    // rate and channels.
    MusicStream music;
    int deviceRate = 0, deviceChannels = 0;
    bool musicHooked = false;
    static void MusicHook(void* self, uint8_t* stream, int bytes);
    bool opened = false, isMuted = false, ownsSubsystem = false;
    uint64_t playedCount = 0;
};

}  // namespace render
