#pragma once

// What the render caches in the data directory (the baked font atlas, the
// driver's shader programs) share: raw values in and out of a byte buffer,
// in the machine's own layout (a cache is never moved between machines),
// and a file replaced whole so that a reader never sees half of one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace render {

class CacheWriter {
public:
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    template <class Byte>
    void PutBytes(const std::vector<Byte>& v) {
        static_assert(sizeof(Byte) == 1);
        bytes.insert(bytes.end(), v.begin(), v.end());
    }
    // Length first, then the characters.
    void PutText(std::string_view s) {
        Put(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<char> bytes;
};

// Reads the first `end` bytes of a buffer; every read fails rather than run
// past them.
class CacheReader {
public:
    explicit CacheReader(const std::vector<char>& b) : CacheReader(b, b.size()) {}
    CacheReader(const std::vector<char>& b, size_t end) : bytes(b), end(end) {}
    template <class T>
    bool Get(T& v) {
        if (end - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    template <class Byte>
    bool GetBytes(std::vector<Byte>& v, size_t n) {
        static_assert(sizeof(Byte) == 1);
        if (end - at < n) return false;
        v.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        return true;
    }
    // Text written by PutText, refused when longer than `maxSize`.
    bool GetText(std::string& s, uint32_t maxSize) {
        uint32_t size = 0;
        if (!Get(size) || size > maxSize || end - at < size) return false;
        s.assign(bytes.data() + at, size);
        at += size;
        return true;
    }
    bool AtEnd() const { return at == end; }

private:
    const std::vector<char>& bytes;
    size_t end;
    size_t at = 0;
};

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, making the directory first; false (and no temporary left) when
// the file could not be written.
bool ReplaceCacheFile(const std::string& path, const std::vector<char>& bytes);

}  // namespace render
