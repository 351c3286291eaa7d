#include "render/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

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
            return "pick_up.wav";
        case SoundCue::drop:
            return "drop.wav";
        case SoundCue::coin:
            return "coin.wav";
        case SoundCue::buy:
            return "buy.wav";
        case SoundCue::breakItem:
            return "break.wav";
        case SoundCue::repair:
            return "repair.wav";
        case SoundCue::dress:
            return "dress.wav";
        case SoundCue::raidAlarm:
            return "raid_alarm.wav";
        case SoundCue::siren:
            return "siren.wav";
        case SoundCue::windowOpen:
            return "window_open.wav";
        case SoundCue::windowClose:
            return "window_close.wav";
        case SoundCue::pauseOpen:
            return "pause_open.wav";
        case SoundCue::pauseClose:
            return "pause_close.wav";
        case SoundCue::pageTurn:
            return "page_turn.wav";
    }
    return "";
}

int Audio::CoinNote(int step, uint32_t roll) {
    // Up the scale one note a coin, now and then two; past the top, back
    // and forth over the last few notes.
    const int climb = step + ((roll & 3u) == 0 ? 1 : 0);
    if (climb < kCoinNotes) return climb;
    constexpr int kTop = 4;
    const int over = (climb - kCoinNotes) % (2 * kTop);
    return kCoinNotes - 1 - (over < kTop ? over : 2 * kTop - over);
}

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
    coinStep = last != 0 && now - last < kRunGapMs ? coinStep + 1 : 0;
    Mix_Chunk* note = coinNotes[static_cast<size_t>(CoinNote(coinStep, NextRandom()))];
    // A little loudness of its own per note, so a run does not tick like a clock.
    if (note && Start(note, 96 + static_cast<int>(NextRandom() % 33u), now) >= 0) ++playedCount;
}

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
    for (size_t i = 0; i < chunk.alen / sizeof(int16_t); ++i) top = std::max(top, std::abs(int{samples[i]}));
    return static_cast<float>(top) / 32768.0f;
}

float ChunkMs(const Mix_Chunk& chunk) {
    return static_cast<float>(chunk.alen) / (44100.0f * 2.0f * sizeof(int16_t)) * 1000.0f;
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

int Audio::Start(Mix_Chunk* chunk, int volume, uint32_t now) {
    const float peak = ChunkPeak(*chunk);
    volume = HeadroomVolume(peak, Sounding(now), volume);
    const int channel = mix.PlayChannel(-1, chunk, 0);
    if (channel < 0 || channel >= kChannels) return -1;
    mix.Volume(channel, volume);
    voices[static_cast<size_t>(channel)] = {chunk, now, peak, ChunkMs(*chunk), volume};
    return channel;
}

Audio::~Audio() {
    Close();
}

bool Audio::Open(const std::string& soundDir, std::string& message) {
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
        ownsSubsystem = true;
    }
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        message = std::string("no audio device (") + SDL_GetError() + "): the game plays silently";
        Close();
        return false;
    }
    opened = true;
    mix.AllocateChannels(kChannels);
    voices.fill({});
    lastChannel.fill(-1);
    std::string missing;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (static_cast<engine::SoundCue>(i) == engine::SoundCue::coin) continue;
        const std::string path = soundDir + "/" + FileName(static_cast<engine::SoundCue>(i));
        chunks[i] = mix.LoadWAV(path.c_str());
        if (!chunks[i]) missing += (missing.empty() ? "" : ", ") + path;
    }
    for (size_t i = 0; i < coinNotes.size(); ++i) {
        const std::string path = soundDir + "/coin_" + std::to_string(i) + ".wav";
        coinNotes[i] = mix.LoadWAV(path.c_str());
        if (!coinNotes[i]) missing += (missing.empty() ? "" : ", ") + path;
    }
    if (!missing.empty()) message = "sounds missing (those stay silent): " + missing;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (mix.QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        message += std::string(message.empty() ? "" : "; ") + "the device plays no 16-bit sound: no music";
    } else if (std::string error; !music.Open(soundDir + "/music.ogg", error)) {
        message += std::string(message.empty() ? "" : "; ") + "no music (" + error + ")";
    } else {
        deviceRate = frequency;
        deviceChannels = channels;
    }
    mix.MasterVolume(isMuted ? 0 : MIX_MAX_VOLUME);
    return true;
}

void Audio::Close() {
    if (opened) {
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
    if (!opened || isMuted || i >= chunks.size() || (!isCoin && !chunks[i])) return;
    const uint32_t now = SDL_GetTicks();
    if (lastMs[i] != 0 && now - lastMs[i] < kRepeatMs) return;
    if (isCoin) {
        PlayCoin(now);
    } else {
        // Its own last play, if that still holds its channel, makes way.
        const int previous = lastChannel[i];
        if (previous >= 0 && voices[static_cast<size_t>(previous)].chunk == chunks[i]) {
            mix.HaltChannel(previous);
            voices[static_cast<size_t>(previous)] = {};
        }
        lastChannel[i] = Start(chunks[i], MIX_MAX_VOLUME, now);
        if (lastChannel[i] >= 0) ++playedCount;
    }
    lastMs[i] = now == 0 ? 1 : now;
}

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
    loopLevel = music.peak() * kMusicGain;
}

void Audio::SetMuted(bool muted) {
    isMuted = muted;
    // The master volume is the effects'; the music has its own gain.
    music.SetGain(muted ? 0.0f : kMusicGain);
    if (opened) mix.MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

int Audio::MasterVolume() const {
    return opened ? mix.MasterVolume(-1) : 0;
}

}  // namespace render
