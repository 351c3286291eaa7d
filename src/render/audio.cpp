#include "render/audio.h"

#include <SDL.h>

#include <string>

namespace render {

namespace {

constexpr int kLoopVolume = 48;     // of 128: the loop sits under the effects
constexpr uint32_t kRepeatMs = 45;  // a cue repeated faster than this (a pile of coins) plays once
constexpr uint32_t kRunGapMs = 400;  // coins closer than this make one climbing run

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
    if (!note) return;
    const int channel = mix.PlayChannel(-1, note, 0);
    if (channel < 0) return;
    // A little loudness of its own per note, so a run does not tick like a clock.
    mix.Volume(channel, 96 + static_cast<int>(NextRandom() % 33u));
    ++playedCount;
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
    mix.AllocateChannels(16);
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
    loop = mix.LoadWAV((soundDir + "/background.wav").c_str());
    if (!loop) missing += (missing.empty() ? "" : ", ") + soundDir + "/background.wav";
    if (!missing.empty()) message = "sounds missing (those stay silent): " + missing;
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
        if (loop) mix.FreeChunk(loop);
        loop = nullptr;
        loopChannel = -1;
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
        const int channel = mix.PlayChannel(-1, chunks[i], 0);
        if (channel >= 0) {
            mix.Volume(channel, MIX_MAX_VOLUME);  // the channel may last have played a quieter coin
            ++playedCount;
        }
    }
    lastMs[i] = now == 0 ? 1 : now;
}

void Audio::StartLoop() {
    if (!opened || !loop || loopChannel >= 0) return;
    loopChannel = mix.PlayChannel(-1, loop, -1);
    if (loopChannel >= 0) mix.Volume(loopChannel, kLoopVolume);
}

void Audio::SetMuted(bool muted) {
    isMuted = muted;
    if (opened) mix.MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

int Audio::MasterVolume() const {
    return opened ? mix.MasterVolume(-1) : 0;
}

}  // namespace render
