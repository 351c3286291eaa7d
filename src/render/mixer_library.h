#pragma once
// SDL_mixer, loaded when the sound opens instead of when the program starts:
// the library and the codecs it links (some twenty shared objects) cost every
// start about 10 ms before main, for sounds that begin after the first frame.
// The entry points keep SDL_mixer's own declarations, so a changed signature
// does not compile.
#include <SDL_mixer.h>

#include <string>

namespace render {

struct MixerLibrary {
    // The name the SDL_mixer 2 package installs.
    static constexpr const char* kDefaultName = "libSDL2_mixer-2.0.so.0";

    // Loads the library and every entry point below; false with `error` set
    // when the library or one of them is missing. Stays loaded for the rest
    // of the program (the mixer may keep threads and hooks of its own), so
    // loading again is cheap.
    bool Load(std::string& error, const char* name = kDefaultName);
    bool loaded() const { return OpenAudio != nullptr; }

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
};

}  // namespace render
