/*
 * Swaps a cache file in one step by writing a temporary copy and renaming it over the target.
 */
#include "render/cache_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace render {

bool ReplaceCacheFile(const std::string& path, const std::vector<char>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The process id keeps two processes that write the same cache from sharing a temporary file;
    // staying in the target's directory lets a plain rename do the swap.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace render
