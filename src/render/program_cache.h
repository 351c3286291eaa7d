#pragma once
// Linked shader programs kept in the data directory as the driver's own
// binaries, so a later start loads them instead of compiling and linking.
// Only the driver that made a binary can read it: the file names that driver
// (vendor, renderer and version strings) and is set aside whole when another
// one opens it. Each binary is found by its program's name and a hash of its
// sources, so a changed shader is compiled afresh. A damaged file (cut short,
// altered) is reported, ignored and written anew; nothing in it is trusted
// before its checksum holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// A hash of a program's sources, to know a binary is of these sources.
uint64_t SourceHash(std::string_view vertexSource, std::string_view fragmentSource);

class ProgramCache {
public:
    struct Entry {
        std::string name;
        uint64_t sourceHash = 0;
        uint32_t format = 0;  // the driver's binary format (GLenum)
        std::vector<char> binary;
    };

    // A cache kept at `path`; an empty path keeps nothing.
    explicit ProgramCache(std::string path = {}) : filePath(std::move(path)) {}

    // Reads the file for the driver described by `driver`. A missing file or
    // one of another driver leaves the cache empty; a damaged one also sets
    // message().
    void Open(const std::string& driver);
    // Why the file was set aside, for the player's log; empty when it was not.
    const std::string& message() const { return why; }
    // The driver the file was written for, as read by Open (empty when none).
    const std::string& madeBy() const { return fileDriver; }

    // The binary of `name` built from sources with this hash, or null.
    const Entry* Find(std::string_view name, uint64_t sourceHash) const;
    // Keeps a freshly linked program's binary, replacing any of that name.
    void Store(Entry entry);
    // Forgets `name`'s binary (the driver would not load it).
    void Drop(std::string_view name);

    // Writes the file when something changed since Open; false when it could
    // not be written (the next start then compiles again, nothing else).
    bool Save();
    bool changed() const { return dirty; }
    const std::vector<Entry>& entries() const { return kept; }
    const std::string& path() const { return filePath; }
    // Whether Open was called (a renderer whose driver hands out no
    // binaries never opens its cache).
    bool opened() const { return isOpen; }

    // How many programs the renderer loaded from here and how many it
    // compiled, for --stats.
    int loaded = 0, compiled = 0;

private:
    std::string filePath;
    std::string driverKey;
    std::string fileDriver;
    std::vector<Entry> kept;
    std::string why;
    bool dirty = false;
    bool isOpen = false;
};

}  // namespace render
