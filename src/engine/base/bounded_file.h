#pragma once
// Reading a file the game did not write itself: only a regular file, and only
// up to a size the caller names. A pipe would block the start for ever and a
// device such as /dev/zero would fill memory; both are refused at once.
#include <cstddef>
#include <string>

namespace engine {

enum class FileRead {
    ok,
    missing,  // no file of that name (or a directory on the way is missing)
    refused,  // not a regular file, larger than the limit, or unreadable
};

// The limits of the files the game reads, in bytes.
inline constexpr std::size_t kMaxContentFileBytes = 16u << 20;  // a scene, template or configuration file
inline constexpr std::size_t kMaxStoreFileBytes = 16u << 20;    // the preferences store
inline constexpr std::size_t kMaxScriptFileBytes = 4u << 20;    // a simulator script

// Fills `out` with the whole file. On refused, `why` says what is wrong
// ("not a regular file", "larger than 16 MiB", "cannot be read: ...").
FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why);

// "16 MiB", "4 KiB", "100 bytes".
std::string ByteSizeText(std::size_t bytes);

}  // namespace engine
