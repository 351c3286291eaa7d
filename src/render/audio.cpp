/*
 * Plays sound effects and looping music through SDL_mixer, and keeps the game running silently
 * when either is unavailable. Open loads the mixer, opens the device and either decodes the
 * effects at once or queues them for DecodeWaiting and Ready. Play picks a chunk and Start gives
 * it a channel, at a volume that leaves room for what the voices table and loopLevel say is
 * already sounding. Music bypasses the channels: the mixer pulls it through MusicHook once
 * StartLoop has run. Close undoes it all and must stop playback before it frees samples.
 */
#include "render/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace render {

namespace {

constexpr float kMusicGain = 40.0f / 128.0f;  // the music sits under the effects
constexpr uint32_t kRepeatMs = 45;            // a cue repeated faster than this (a pile of coins) plays once
constexpr uint32_t kRunGapMs = 400;           // coins closer than this make one climbing run

}  // namespace

const char* Audio::FileName(engine::SoundCue cue) {
    using engine::SoundCue;
    switch (cue) {
        case SoundCue::pickUp:
            return "pick_up.ogg";
        case SoundCue::drop:
            return "drop.ogg";
        case SoundCue::coin:
            return "coin.ogg";
        case SoundCue::buy:
            return "buy.ogg";
        case SoundCue::breakItem:
            return "break.ogg";
        case SoundCue::repair:
            return "repair.ogg";
        case SoundCue::dress:
            return "dress.ogg";
        case SoundCue::raidAlarm:
            return "raid_alarm.ogg";
        case SoundCue::siren:
            return "siren.ogg";
        case SoundCue::windowOpen:
            return "window_open.ogg";
        case SoundCue::windowClose:
            return "window_close.ogg";
        case SoundCue::pauseOpen:
            return "pause_open.ogg";
        case SoundCue::pauseClose:
            return "pause_close.ogg";
        case SoundCue::pageTurn:
            return "page_turn.ogg";
    }
    return "";
}

// The extra note from the roll is not remembered in the step, so the next coin may repeat a pitch.
int Audio::CoinNote(int step, uint32_t roll) {
    // Up the scale one note a coin, now and then two; past the top, back
    // and forth over the last few notes.
    const int climb = step + ((roll & 3u) == 0 ? 1 : 0);
    if (climb < kCoinNotes) return climb;
    constexpr int kTop = 4;
    // The cycle is eight coins long. With N notes, climbs N to N + 4 give N - 1 down to N - 5, and
    // N + 5 to N + 8 climb back to N - 1. That needs at least five notes, or the index would go
    // negative.
    const int over = (climb - kCoinNotes) % (2 * kTop);
    return kCoinNotes - 1 - (over < kTop ? over : 2 * kTop - over);
}

// A xorshift generator: the state must not be 0, since shifts and XORs of 0 stay 0 for good.
uint32_t Audio::NextRandom() {
    uint32_t x = randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState = x;
    return x;
}

void Audio::PlayCoin(uint32_t now) {
    const uint32_t last = lastMs[static_cast<size_t>(engine::SoundCue::coin)];
    // A zero time means no coin has played yet. Play updates lastMs only after this call, so the
    // previous coin's time is still here. A gap of 400 ms or more starts again from the bottom.
    coinStep = last != 0 && now - last < kRunGapMs ? coinStep + 1 : 0;
    Mix_Chunk* note = Ready(coinNotes[static_cast<size_t>(CoinNote(coinStep, NextRandom()))]);
    // A little loudness of its own per note, so a run does not tick like a clock.
    if (note && Start(note, 96 + static_cast<int>(NextRandom() % 33u), now) >= 0) ++playedCount;
}

// Lowers the wanted volume until this chunk's peak fits under kCeiling. With a room of 0.25 and a
// peak of 0.5, 128 * 0.25 / 0.5 allows 64. The result never falls below a quarter, 32, even with
// no room left, so a cue stays audible in a crowd. A silent chunk returns early, which avoids
// dividing by zero.
int Audio::HeadroomVolume(float peak, float sounding, int wanted) {
    if (peak <= 0.0f) return wanted;
    const float room = kCeiling - sounding;
    const int fits = static_cast<int>(std::floor(static_cast<float>(MIX_MAX_VOLUME) * room / peak));
    return std::clamp(std::min(wanted, fits), MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME);
}

namespace {

// The loudest sample of a chunk (16-bit, as the mixer holds it), 0..1.
float ChunkPeak(const Mix_Chunk& chunk) {
    const auto* samples = reinterpret_cast<const int16_t*>(chunk.abuf);
    int top = 0;
    // Widened to int before abs, as -32768 has no positive counterpart in 16 bits.
    for (size_t i = 0; i < chunk.alen / sizeof(int16_t); ++i) top = std::max(top, std::abs(int{samples[i]}));
    return static_cast<float>(top) / 32768.0f;
}

// alen counts bytes: 176400 of them at 44100 Hz in stereo last 1000 ms.
float ChunkMs(const Mix_Chunk& chunk, int rate, int channels) {
    return static_cast<float>(chunk.alen) / (static_cast<float>(rate * channels) * sizeof(int16_t)) * 1000.0f;
}

}  // namespace

float Audio::Sounding(uint32_t now) const {
    float level = loopLevel;
    for (const Voice& v : voices) {
        if (!v.chunk || v.lengthMs <= 0.0f) continue;
        const float left = 1.0f - static_cast<float>(now - v.startMs) / v.lengthMs;
        if (left > 0.0f) level += v.peak * static_cast<float>(v.volume) / MIX_MAX_VOLUME * left;
    }
    return level;
}

// Returns the channel, or -1 if none was free. The volume is worked out before the new voice is
// entered, so the chunk does not count against itself; it is set afterwards because the mixer
// chooses the channel.
int Audio::Start(Mix_Chunk* chunk, int volume, uint32_t now) {
    const float peak = ChunkPeak(*chunk);
    volume = HeadroomVolume(peak, Sounding(now), volume);
    const int channel = mix.PlayChannel(-1, chunk, 0);
    if (channel < 0 || channel >= kChannels) return -1;
    mix.Volume(channel, volume);
    voices[static_cast<size_t>(channel)] = {chunk, now, peak, ChunkMs(*chunk, deviceRate, deviceChannels),
                                            volume};
    return channel;
}

// Returns null for a file that cannot be read or decoded; otherwise the caller owns the chunk.
Mix_Chunk* Audio::LoadEffect(const std::string& path) {
    std::vector<unsigned char> data;
    if (!ReadSoundFile(path, data)) return nullptr;
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = data.empty() ? 0
                                    : stb_vorbis_decode_memory(data.data(), static_cast<int>(data.size()),
                                                               &channels, &rate, &decoded);
    std::unique_ptr<short, decltype(&std::free)> pcm(decoded, &std::free);
    if (frames <= 0 || !pcm) return nullptr;
    // Into the device's rate and channels once, here, as the mixer plays
    // chunks as they are: linearly, as the music is (SDL's own converter
    // costs twice the decoding).
    const int64_t outFrames = static_cast<int64_t>(frames) * deviceRate / rate;
    const size_t bytes =
        static_cast<size_t>(outFrames) * static_cast<size_t>(deviceChannels) * sizeof(int16_t);
    // From SDL's allocator, because Mix_FreeChunk will release it with SDL_free.
    auto* out = static_cast<int16_t*>(SDL_malloc(std::max<size_t>(bytes, 1)));
    if (!out) return nullptr;
    const double step = static_cast<double>(rate) / deviceRate;
    const short* in = pcm.get();
    for (int64_t i = 0; i < outFrames; ++i) {
        // From 22050 to 44100 Hz the step is 0.5, so output frame 3 reads at 1.5, midway between
        // input frames 1 and 2. The second index is held at the last frame to stay inside the
        // buffer.
        const double at = static_cast<double>(i) * step;
        const int k = static_cast<int>(at);
        const int k1 = std::min(k + 1, frames - 1);
        const float f = static_cast<float>(at - k);
        float side[2];
        for (int c = 0; c < 2; ++c) {
            // A mono source feeds both sides; source channels past the second are ignored.
            const int from = std::min(c, channels - 1);
            side[c] = static_cast<float>(in[k * channels + from]) * (1.0f - f) +
                      static_cast<float>(in[k1 * channels + from]) * f;
        }
        int16_t* frame = out + i * deviceChannels;
        if (deviceChannels == 1) {
            frame[0] = static_cast<int16_t>(std::lround((side[0] + side[1]) * 0.5f));
        } else {
            frame[0] = static_cast<int16_t>(std::lround(side[0]));
            frame[1] = static_cast<int16_t>(std::lround(side[1]));
            for (int c = 2; c < deviceChannels; ++c) frame[c] = 0;
        }
    }
    Mix_Chunk* chunk = mix.QuickLoadRAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(out);
        return nullptr;
    }
    chunk->allocated = 1;  // the chunk owns its samples: Mix_FreeChunk frees them
    return chunk;
}

Audio::~Audio() {
    Close();
}

bool Audio::Open(const std::string& soundDir, std::string& message, Decode decode) {
    Close();
    if (std::string error; !mix.loaded() && !mix.Load(error)) {
        message = "no audio (" + error + "): the game plays silently";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            message = std::string("no audio (") + SDL_GetError() + "): the game plays silently";
            return false;
        }
        // Remembered so that Close shuts down the audio subsystem only if it was started here.
        ownsSubsystem = true;
    }
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        message = std::string("no audio device (") + SDL_GetError() + "): the game plays silently";
        Close();
        return false;
    }
    // Set before the format check, so that Close on that failure also closes the device.
    opened = true;
    Uint16 format = 0;
    // The device may differ from the request in rate or channels; LoadEffect and MusicHook work
    // with the values read here.
    if (mix.QuerySpec(&deviceRate, &format, &deviceChannels) == 0 || format != AUDIO_S16SYS ||
        deviceRate <= 0 || deviceChannels < 1) {
        message = "the audio device plays no 16-bit sound: the game plays silently";
        Close();
        return false;
    }
    mix.AllocateChannels(kChannels);
    voices.fill({});
    lastChannel.fill(-1);
    std::string missing;
    const auto load = [&](Mix_Chunk*& chunk, const std::string& path) {
        // Later decoding only checks that the file opens. The queue keeps the slot's address,
        // which Ready uses to find it again.
        if (decode == Decode::later) {
            if (std::ifstream(path, std::ios::binary))
                waiting.push_back({&chunk, path});
            else
                missing += (missing.empty() ? "" : ", ") + path;
            return;
        }
        chunk = LoadEffect(path);
        if (!chunk) missing += (missing.empty() ? "" : ", ") + path;
    };
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Coins play from the coinNotes files, so this slot stays null, and Play exempts the coin
        // from its chunk check.
        if (static_cast<engine::SoundCue>(i) == engine::SoundCue::coin) continue;
        load(chunks[i], soundDir + "/" + FileName(static_cast<engine::SoundCue>(i)));
    }
    for (size_t i = 0; i < coinNotes.size(); ++i)
        load(coinNotes[i], soundDir + "/coin_" + std::to_string(i) + ".ogg");
    if (!missing.empty()) message = "sounds missing or unreadable (those stay silent): " + missing;
    if (std::string error; !music.Open(soundDir + "/music.ogg", error))
        message += std::string(message.empty() ? "" : "; ") + "no music (" + error + ")";
    mix.MasterVolume(isMuted ? 0 : MIX_MAX_VOLUME);
    return true;
}

// Decodes at least one sound per call, even on a zero budget, and checks the time only between
// sounds, so the last one may overrun. Entries come off the back, coin notes first, and a failed
// one is not tried again.
std::string Audio::DecodeWaiting(double budgetMs) {
    std::string unreadable;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (!waiting.empty()) {
        const Waiting next = waiting.back();
        waiting.pop_back();
        *next.slot = LoadEffect(next.path);
        if (!*next.slot) unreadable += (unreadable.empty() ? "" : ", ") + next.path;
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) >= budgetMs * perMs) break;
    }
    return unreadable.empty() ? "" : "sounds unreadable (those stay silent): " + unreadable;
}

// Decodes a still queued sound on the spot, so its first play bears the cost. Null means it stays
// silent.
Mix_Chunk* Audio::Ready(Mix_Chunk*& slot) {
    if (slot || waiting.empty()) return slot;
    const auto it =
        std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.slot == &slot; });
    if (it == waiting.end()) return nullptr;
    // Copied, as erasing the entry destroys the original.
    const std::string path = it->path;
    waiting.erase(it);
    slot = LoadEffect(path);
    return slot;
}

void Audio::Close() {
    waiting.clear();
    if (opened) {
        // Channels stop before their chunks are freed, and the hook goes before the music closes,
        // since the mixer may be reading either.
        mix.HaltChannel(-1);
        for (Mix_Chunk*& c : chunks) {
            if (c) mix.FreeChunk(c);
            c = nullptr;
        }
        for (Mix_Chunk*& c : coinNotes) {
            if (c) mix.FreeChunk(c);
            c = nullptr;
        }
        if (musicHooked) mix.HookMusic(nullptr, nullptr);  // returns once the hook is out of use
        musicHooked = false;
        music.Close();
        voices.fill({});
        loopLevel = 0.0f;
        mix.CloseAudio();
        opened = false;
    }
    if (ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
    }
}

void Audio::Play(engine::SoundCue cue) {
    const size_t i = static_cast<size_t>(cue);
    const bool isCoin = cue == engine::SoundCue::coin;
    if (!opened || isMuted || i >= chunks.size() || (!isCoin && !Ready(chunks[i]))) return;
    const uint32_t now = SDL_GetTicks();
    // Dropped repeats do not renew the time: calls at 1000, 1020, 1040 and 1060 ms play the first
    // and the last.
    if (lastMs[i] != 0 && now - lastMs[i] < kRepeatMs) return;
    if (isCoin) {
        PlayCoin(now);
    } else {
        // Its own last play, if that still holds its channel, makes way.
        const int previous = lastChannel[i];
        // The channel may since have gone to another cue, which must not be cut off; the chunk
        // tells them apart.
        if (previous >= 0 && voices[static_cast<size_t>(previous)].chunk == chunks[i]) {
            mix.HaltChannel(previous);
            voices[static_cast<size_t>(previous)] = {};
        }
        lastChannel[i] = Start(chunks[i], MIX_MAX_VOLUME, now);
        if (lastChannel[i] >= 0) ++playedCount;
    }
    // Zero is kept for "not played yet", so a play at tick 0 is stored as 1.
    lastMs[i] = now == 0 ? 1 : now;
}

// Called by the mixer for each buffer, with the size in bytes: 4096 bytes of stereo are 1024
// frames.
void Audio::MusicHook(void* self, uint8_t* stream, int bytes) {
    auto* a = static_cast<Audio*>(self);
    const int frameBytes = a->deviceChannels * static_cast<int>(sizeof(int16_t));
    a->music.Fill(reinterpret_cast<int16_t*>(stream), bytes / frameBytes, a->deviceChannels, a->deviceRate);
}

void Audio::StartLoop() {
    if (!opened || !music.isOpen() || musicHooked) return;
    music.SetGain(isMuted ? 0.0f : kMusicGain);
    mix.HookMusic(&Audio::MusicHook, this);
    musicHooked = true;
    // The music counts at its peak throughout, even if started muted, so effects leave room for it
    // after unmuting.
    loopLevel = music.peak() * kMusicGain;
}

// Also works before Open, which applies the remembered state to the effects.
void Audio::SetMuted(bool muted) {
    isMuted = muted;
    // The master volume is the effects'; the music has its own gain.
    music.SetGain(muted ? 0.0f : kMusicGain);
    if (opened) mix.MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

int Audio::MasterVolume() const {
    // Passing -1 reads the volume without changing it.
    return opened ? mix.MasterVolume(-1) : 0;
}

}  // namespace render
