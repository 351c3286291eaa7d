/*
 * Finds SDL_mixer's functions at run time through SDL's shared-object calls and keeps them as
 * typed pointers. Load gathers them through Bind in a local set and publishes it only when
 * complete, so loaded(), which tests just OpenAudio, answers for the whole set.
 */
#include "render/mixer_library.h"

#include <SDL.h>

namespace render {

namespace {

// F is deduced from the field passed as `out`, so the pointer has the declared type; nothing ties
// `symbol` to that field, so the two must be matched by hand.
template <class F>
bool Bind(void* handle, const char* symbol, F& out, std::string& error) {
    out = reinterpret_cast<F>(SDL_LoadFunction(handle, symbol));
    if (!out) error = std::string(symbol) + " is missing from the sound library";
    return out != nullptr;
}

}  // namespace

bool MixerLibrary::Load(std::string& error, const char* name) {
    *this = MixerLibrary{};
    void* handle = SDL_LoadObject(name);
    if (!handle) {
        error = std::string("cannot load ") + name + " (" + SDL_GetError() + ")";
        return false;
    }
    MixerLibrary found;
    // The chain stops at the first missing symbol, which is the one `error` names.
    const bool complete = Bind(handle, "Mix_OpenAudio", found.OpenAudio, error) &&
                          Bind(handle, "Mix_CloseAudio", found.CloseAudio, error) &&
                          Bind(handle, "Mix_AllocateChannels", found.AllocateChannels, error) &&
                          Bind(handle, "Mix_QuickLoad_RAW", found.QuickLoadRAW, error) &&
                          Bind(handle, "Mix_FreeChunk", found.FreeChunk, error) &&
                          Bind(handle, "Mix_PlayChannel", found.PlayChannel, error) &&
                          Bind(handle, "Mix_HaltChannel", found.HaltChannel, error) &&
                          Bind(handle, "Mix_Volume", found.Volume, error) &&
                          Bind(handle, "Mix_MasterVolume", found.MasterVolume, error) &&
                          Bind(handle, "Mix_HookMusic", found.HookMusic, error) &&
                          Bind(handle, "Mix_QuerySpec", found.QuerySpec, error);
    if (!complete) {
        SDL_UnloadObject(handle);  // nothing of it was used
        return false;
    }
    *this = found;
    return true;
}

}  // namespace render
