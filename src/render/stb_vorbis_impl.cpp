// The Ogg Vorbis decoder (Debian's stb), compiled once here: music_stream.cpp
// and audio.cpp see only its declarations.
#include <stb_vorbis.h>
