// Layout (little-endian as the machine writes it; a cache is never moved
// between machines): magic, version, the driver's description, the entries
// (name, source hash, binary format, binary), then a checksum of all before it.
#include "render/program_cache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/bounded_file.h"
#include "render/cache_file.h"

namespace render {

namespace {

constexpr char kMagic[4] = {'C', 'B', 'P', 'C'};
constexpr uint32_t kVersion = 1;
// Far above anything real: a length beyond these marks a damaged file.
constexpr uint32_t kMaxText = 4096;
// Open sizes its entry list from the stored count before reading any entry, so this also bounds
// that allocation.
constexpr uint32_t kMaxEntries = 256;
constexpr uint32_t kMaxBinary = 64u << 20;
constexpr uintmax_t kMaxFile = 256u << 20;

// Passing an earlier result as `h` continues that hash, as if the pieces were one run of bytes.
uint64_t Fnv1a(const char* data, size_t size, uint64_t h = 14695981039346656037ull) {
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// The zero byte marks where the vertex source ends: without it "ab" with "c" would hash the same
// as "a" with "bc".
uint64_t SourceHash(std::string_view vertexSource, std::string_view fragmentSource) {
    const char separator = '\0';
    uint64_t h = Fnv1a(vertexSource.data(), vertexSource.size());
    h = Fnv1a(&separator, 1, h);
    return Fnv1a(fragmentSource.data(), fragmentSource.size(), h);
}

// Starts from an empty state each time, then checks size, magic and checksum before it parses a
// field. The early returns for a missing file, another version or another driver leave `dirty`
// false, so the old file stays on disk until a Store makes Save replace it.
void ProgramCache::Open(const std::string& driver) {
    driverKey = driver;
    isOpen = true;
    fileDriver.clear();
    kept.clear();
    why.clear();
    dirty = false;
    loaded = compiled = 0;
    if (filePath.empty()) return;
    // Sets `dirty` even though nothing is kept, so the next Save overwrites the damaged file.
    auto damaged = [&](const std::string& how) {
        why = "the shader program cache " + filePath + " is damaged (" + how +
              "); the programs are compiled and the cache is written anew";
        kept.clear();
        dirty = true;
    };
    // Only a regular file of a sane size: a pipe there would hang the start.
    std::string text, problem;
    switch (engine::ReadBoundedFile(filePath, static_cast<std::size_t>(kMaxFile), text, problem)) {
        case engine::FileRead::missing:
            return;  // none yet
        case engine::FileRead::refused:
            return damaged(problem);
        case engine::FileRead::ok:
            break;
    }
    const std::vector<char> bytes(text.begin(), text.end());
    uint64_t sum = 0;
    // At least 4 + 4 + 8 = 16 bytes, which also keeps the subtraction for `end` from wrapping.
    if (bytes.size() < sizeof kMagic + sizeof kVersion + sizeof sum) return damaged("too short");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return damaged("not a program cache");
    const size_t end = bytes.size() - sizeof sum;
    std::memcpy(&sum, bytes.data() + end, sizeof sum);
    if (sum != Fnv1a(bytes.data(), end)) return damaged("checksum mismatch");
    CacheReader r(bytes, end);
    char magic[sizeof kMagic];
    uint32_t version = 0, count = 0;
    // Already compared above; read again only to move the reader on to the version.
    for (char& c : magic) r.Get(c);
    // A cache of another version of the game is simply replaced.
    if (!r.Get(version) || version != kVersion) return;
    if (!r.GetText(fileDriver, kMaxText)) return damaged("bad driver name");
    if (fileDriver != driverKey) return;  // another driver's binaries: useless here
    if (!r.Get(count) || count > kMaxEntries) return damaged("bad entry count");
    // Entries gather in a local list, so `kept` takes either the whole file or nothing.
    std::vector<Entry> read(count);
    for (Entry& e : read) {
        uint32_t size = 0;
        if (!r.GetText(e.name, kMaxText) || !r.Get(e.sourceHash) || !r.Get(e.format) || !r.Get(size) ||
            size > kMaxBinary || !r.GetBytes(e.binary, size))
            return damaged("bad entry");
    }
    if (!r.AtEnd()) return damaged("trailing bytes");
    kept = std::move(read);
}

// The pointer leads into `kept`, so it holds only until the next Open, Store or Drop.
const ProgramCache::Entry* ProgramCache::Find(std::string_view name, uint64_t sourceHash) const {
    for (const Entry& e : kept)
        if (e.name == name && e.sourceHash == sourceHash) return &e;
    return nullptr;
}

// Dropping first keeps one entry per name, so a binary of changed sources replaces the stale one.
void ProgramCache::Store(Entry entry) {
    Drop(entry.name);
    kept.push_back(std::move(entry));
    dirty = true;
}

void ProgramCache::Drop(std::string_view name) {
    const auto gone =
        std::remove_if(kept.begin(), kept.end(), [&](const Entry& e) { return e.name == name; });
    if (gone == kept.end()) return;
    kept.erase(gone, kept.end());
    dirty = true;
}

// Fields go out in the order Open reads them, so a change of layout needs the same change there
// and a new kVersion.
bool ProgramCache::Save() {
    if (!dirty || filePath.empty()) return true;
    CacheWriter w;
    for (char c : kMagic) w.Put(c);
    w.Put(kVersion);
    w.PutText(driverKey);
    w.Put(static_cast<uint32_t>(kept.size()));
    for (const Entry& e : kept) {
        w.PutText(e.name);
        w.Put(e.sourceHash);
        w.Put(e.format);
        w.Put(static_cast<uint32_t>(e.binary.size()));
        w.PutBytes(e.binary);
    }
    // The sum is worked out before Put appends it, so it covers the magic through the last entry,
    // the range Open checks.
    w.Put(Fnv1a(w.bytes.data(), w.bytes.size()));
    // `dirty` stays set on failure, so a later Save tries again.
    if (!ReplaceCacheFile(filePath, w.bytes)) return false;
    dirty = false;
    return true;
}

}  // namespace render
