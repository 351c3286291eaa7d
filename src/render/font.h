#pragma once
// Text: DejaVu Sans (regular and bold) baked once into a signed-distance-field
// atlas with stb_truetype, so one small atlas draws crisp text at any size
// and gives outlines for free. Layout is per glyph, without kerning.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace render {

enum class FontFace { regular = 0, bold = 1 };

struct Glyph {
    // Quad corners relative to the pen on the baseline, y down, in bake pixels.
    glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    float advance = 0.0f;
    bool visible = false;  // false for spaces
};

class FontAtlas {
public:
    // Bakes both faces; a missing bold face falls back to the regular one.
    // With a cache path, a bake of the same font files is read from there
    // instead, and a fresh bake is stored there for the next start. A bake
    // shipped with the game (`shippedPath`, made when the game was built,
    // in the same form) is read when the cache holds none, so that even a
    // first start does not bake; one of other font files is passed over.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
              const std::string& cachePath = {}, const std::string& shippedPath = {});
    // Tries the usual DejaVu locations.
    bool LoadDefault(std::string& error, const std::string& cachePath = {},
                     const std::string& shippedPath = {});
    // Whether the last Load came from the cache.
    bool fromCache() const { return loadedFromCache; }

    // The glyph for a code point, or the face's fallback ('?') when absent.
    const Glyph& Find(FontFace face, uint32_t codepoint) const;

    // Width of the widest line and the line count of `text` at `size` pixels.
    glm::vec2 Measure(FontFace face, std::string_view text, float size) const;
    float LineHeight(float size) const { return size * lineHeight; }
    // Baseline distance below the top of a line, per pixel of size.
    float ascent() const { return ascentPerSize; }

    const std::vector<uint8_t>& pixels() const { return atlas; }
    int width() const { return atlasWidth; }
    int height() const { return atlasHeight; }
    float bakeSize() const { return bakePixels; }
    // SDF value (0..1) of the glyph outline, and per pixel of distance at bake size.
    static constexpr float kEdge = 128.0f / 255.0f;
    static constexpr int kPadding = 6;
    float DistancePerPixel() const { return (128.0f / kPadding) / 255.0f; }

private:
    struct Face {
        std::vector<Glyph> direct;              // code points below kDirect
        std::vector<uint32_t> extraCodepoints;  // sorted
        std::vector<Glyph> extra;
        Glyph fallback;
    };
    static constexpr uint32_t kDirect = 0x100;
    bool Bake(const std::vector<unsigned char>& ttf, Face& face, std::string& error);
    // Copies a glyph's distance field into the next free place of the atlas
    // and sets its texture coordinates; false when the atlas is full.
    bool Pack(const unsigned char* sdf, int w, int h, Glyph& g);
    // The cache (font_cache.cpp).
    std::string Fingerprint(const std::string& regularPath, const std::string& boldPath) const;
    bool ReadCache(const std::string& cachePath, const std::string& fingerprint);
    void WriteCache(const std::string& cachePath, const std::string& fingerprint) const;
    bool loadedFromCache = false;

    Face faces[2];
    std::vector<uint8_t> atlas;
    int atlasWidth = 1024, atlasHeight = 1024;
    bool overflowed = false;
    int penX = 1, penY = 1, rowHeight = 0;
    float bakePixels = 40.0f;
    float lineHeight = 1.2f;
    float ascentPerSize = 0.93f;
};

// Decodes one UTF-8 code point at `i`, advancing it; invalid bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace render
