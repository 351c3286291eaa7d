// The baked atlas on disk: baking every glyph's distance field takes most of
// the window's start, so the result is kept in the data directory and read
// back while the font files it came from are unchanged.
//
// Layout (little-endian as the machine writes it; a cache is never moved
// between machines): magic, version, the fingerprint of the font files and
// bake settings, metrics, each face's glyph tables, then the atlas pixels.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/bounded_file.h"
#include "render/cache_file.h"
#include "render/font.h"

namespace render {

namespace {

constexpr char kMagic[4] = {'C', 'B', 'F', 'A'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxGlyphs = 1u << 16;
constexpr std::size_t kMaxCacheBytes = 64u << 20;  // far above any baked atlas

void PutGlyph(CacheWriter& w, const Glyph& g) {
    for (float f : {g.offsetMin.x, g.offsetMin.y, g.offsetMax.x, g.offsetMax.y, g.uvMin.x, g.uvMin.y,
                    g.uvMax.x, g.uvMax.y, g.advance})
        w.Put(f);
    w.Put(static_cast<uint8_t>(g.visible ? 1 : 0));
}

bool GetGlyph(CacheReader& r, Glyph& g) {
    float f[9];
    for (float& x : f)
        if (!r.Get(x)) return false;
    uint8_t visible = 0;
    if (!r.Get(visible) || visible > 1) return false;
    g.offsetMin = {f[0], f[1]};
    g.offsetMax = {f[2], f[3]};
    g.uvMin = {f[4], f[5]};
    g.uvMax = {f[6], f[7]};
    g.advance = f[8];
    g.visible = visible == 1;
    return true;
}

}  // namespace

std::string FontAtlas::Fingerprint(const std::string& regularPath, const std::string& boldPath) const {
    std::string f = std::to_string(bakePixels) + ";" + std::to_string(atlasWidth) + "x" +
                    std::to_string(atlasHeight) + ";" + std::to_string(kPadding);
    for (const std::string& path : {regularPath, boldPath}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec);
        f +=
            ";" + path + ":" + (ec ? std::string("-") : std::to_string(size)) + ":" +
            (ec ? std::string("-") : std::to_string(static_cast<long long>(time.time_since_epoch().count())));
    }
    return f;
}

bool FontAtlas::ReadCache(const std::string& cachePath, const std::string& fingerprint) {
    // Only a regular file of a sane size: a pipe there would hang the start.
    std::string text, why;
    if (engine::ReadBoundedFile(cachePath, kMaxCacheBytes, text, why) != engine::FileRead::ok) return false;
    const std::vector<char> bytes(text.begin(), text.end());
    CacheReader r(bytes);
    char magic[4];
    uint32_t version = 0, printSize = 0;
    for (char& c : magic)
        if (!r.Get(c)) return false;
    if (std::memcmp(magic, kMagic, 4) != 0 || !r.Get(version) || version != kVersion) return false;
    if (!r.Get(printSize) || printSize != fingerprint.size()) return false;
    std::vector<uint8_t> print;
    if (!r.GetBytes(print, printSize) || std::memcmp(print.data(), fingerprint.data(), printSize) != 0)
        return false;
    Face loaded[2];
    float line = 0.0f, ascent = 0.0f;
    if (!r.Get(line) || !r.Get(ascent)) return false;
    for (Face& face : loaded) {
        uint32_t direct = 0, extra = 0;
        if (!GetGlyph(r, face.fallback) || !r.Get(direct) || direct != kDirect) return false;
        face.direct.resize(direct);
        for (Glyph& g : face.direct)
            if (!GetGlyph(r, g)) return false;
        if (!r.Get(extra) || extra > kMaxGlyphs) return false;
        face.extraCodepoints.resize(extra);
        face.extra.resize(extra);
        for (uint32_t k = 0; k < extra; ++k)
            if (!r.Get(face.extraCodepoints[k]) || !GetGlyph(r, face.extra[k])) return false;
        for (uint32_t k = 1; k < extra; ++k)
            if (face.extraCodepoints[k] <= face.extraCodepoints[k - 1])
                return false;  // Find needs them sorted
    }
    std::vector<uint8_t> pixels;
    if (!r.GetBytes(pixels, static_cast<size_t>(atlasWidth) * static_cast<size_t>(atlasHeight)) || !r.AtEnd())
        return false;
    faces[0] = std::move(loaded[0]);
    faces[1] = std::move(loaded[1]);
    lineHeight = line;
    ascentPerSize = ascent;
    atlas = std::move(pixels);
    return true;
}

void FontAtlas::WriteCache(const std::string& cachePath, const std::string& fingerprint) const {
    CacheWriter w;
    for (char c : kMagic) w.Put(c);
    w.Put(kVersion);
    w.PutText(fingerprint);
    w.Put(lineHeight);
    w.Put(ascentPerSize);
    for (const Face& face : faces) {
        PutGlyph(w, face.fallback);
        w.Put(static_cast<uint32_t>(face.direct.size()));
        for (const Glyph& g : face.direct) PutGlyph(w, g);
        w.Put(static_cast<uint32_t>(face.extra.size()));
        for (size_t k = 0; k < face.extra.size(); ++k) {
            w.Put(face.extraCodepoints[k]);
            PutGlyph(w, face.extra[k]);
        }
    }
    w.PutBytes(atlas);
    // A cache is a convenience: a failure to write it costs the next start
    // its bake, nothing else.
    ReplaceCacheFile(cachePath, w.bytes);
}

}  // namespace render
