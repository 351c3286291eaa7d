// The browser build links SDL_mixer into the game: there is no library to
// load, so the entry points are its own functions.
#include "render/mixer_library.h"

namespace render {

bool MixerLibrary::Load(std::string& /*error*/, const char* /*name*/) {
    OpenAudio = &Mix_OpenAudio;
    CloseAudio = &Mix_CloseAudio;
    AllocateChannels = &Mix_AllocateChannels;
    QuickLoadRAW = &Mix_QuickLoad_RAW;
    FreeChunk = &Mix_FreeChunk;
    PlayChannel = &Mix_PlayChannel;
    HaltChannel = &Mix_HaltChannel;
    Volume = &Mix_Volume;
    MasterVolume = &Mix_MasterVolume;
    HookMusic = &Mix_HookMusic;
    QuerySpec = &Mix_QuerySpec;
    return true;
}

}  // namespace render
