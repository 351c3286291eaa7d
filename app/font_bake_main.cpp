// cellblock-font-bake: bakes the interface's font atlas when the game is
// built, into the file the game reads beside its executable, so that even a
// first start (no cache in the data directory yet) does not spend its first
// frame baking distance fields.
#include <cstdio>
#include <filesystem>
#include <string>

#include "render/font.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ATLAS_FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a bake of its own, never one read back
    render::FontAtlas font;
    std::string error;
    if (!font.LoadDefault(error, path)) {
        std::fprintf(stderr, "cellblock-font-bake: %s\n", error.c_str());
        return 1;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "cellblock-font-bake: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
