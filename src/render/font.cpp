/*
 * Bakes a regular and a bold TrueType face into one atlas of signed distance fields, then looks up
 * glyphs and measures text with it. Load tries the cache files first and otherwise bakes:
 * RenderGlyphs draws the fields on several threads, and Bake packs them one by one in the order
 * GlyphOrder fixed. The regular face has to be baked before the bold one, which borrows the glyphs
 * it lacks. Both faces share the atlas and the packing pen, so a glyph copied between them keeps
 * valid coordinates.
 */
#include "render/font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace render {

namespace {

// What the interface needs beyond ASCII: Latin-1, arrows, shapes and marks
// used as icons.
constexpr uint32_t kExtraSymbols[] = {0x2013, 0x2014, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
                                      0x2193, 0x2605, 0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x25CF, 0x266A,
                                      0x2713, 0x2714, 0x2715, 0x2716, 0x2764, 0x23F8, 0x2699};

// An empty file counts as unreadable, so Bake is not handed a buffer without data.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// A code point of the Latin-1 range that is printed (not a control).
bool IsPrintedDirect(uint32_t cp) {
    return cp >= 32 && (cp < 0x7F || cp >= 0xA0);
}

// Find does a binary search over the symbols, which needs ascending order; the table above is not
// sorted (0x2699 comes last).
std::vector<uint32_t> SortedSymbols() {
    std::vector<uint32_t> symbols(std::begin(kExtraSymbols), std::end(kExtraSymbols));
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

// The glyphs in the order they are packed: the fallback, the printed code
// points below `direct`, the symbols.
std::vector<uint32_t> GlyphOrder(uint32_t direct, const std::vector<uint32_t>& symbols) {
    // '?' is listed twice, here as the fallback and again at its own place in the loop. Bake walks
    // the same sequence, so a change here needs the same change there.
    std::vector<uint32_t> order{'?'};
    for (uint32_t cp = 32; cp < direct; ++cp)
        if (IsPrintedDirect(cp)) order.push_back(cp);
    order.insert(order.end(), symbols.begin(), symbols.end());
    return order;
}

// stb_truetype allocates the field itself, so it goes back through the library's own function,
// with the null user data that matches a font set up without any.
struct FreeSdf {
    void operator()(unsigned char* p) const { stbtt_FreeSDF(p, nullptr); }
};

struct RenderedGlyph {
    int index = 0, w = 0, h = 0, xoff = 0, yoff = 0;
    std::unique_ptr<unsigned char, FreeSdf> sdf;  // null: nothing to draw
};

// The distance fields are the cost of a bake and need nothing from one
// another, so they are worked out on a few threads; packing then takes them
// in order, so the atlas is the same however many threads there were.
std::vector<RenderedGlyph> RenderGlyphs(const stbtt_fontinfo& info, float scale,
                                        const std::vector<uint32_t>& order) {
    // The vector gets its full size up front, so each thread writes its own elements and no lock
    // is needed. With four threads, thread 1 takes glyphs 1, 5, 9 and so on, which spreads the
    // work evenly.
    std::vector<RenderedGlyph> rendered(order.size());
    auto render = [&](size_t first, size_t step) {
        for (size_t i = first; i < order.size(); i += step) {
            RenderedGlyph& r = rendered[i];
            r.index = stbtt_FindGlyphIndex(&info, static_cast<int>(order[i]));
            // Index 0 is the font's missing-glyph shape. It is skipped except for '?', because the
            // fallback must have something to show.
            if (r.index == 0 && order[i] != '?') continue;
            // The outline lies at value 128 and the field drops by 128 over the padding, reaching
            // 0 just at the border. A glyph without an outline, such as the space, comes back
            // null.
            r.sdf.reset(stbtt_GetGlyphSDF(&info, scale, r.index, FontAtlas::kPadding, 128,
                                          128.0f / FontAtlas::kPadding, &r.w, &r.h, &r.xoff, &r.yoff));
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::jthread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(render, t, threads);
    render(0, threads);
    // The helpers write into `rendered` by reference, so they must have finished before it is
    // returned.
    helpers.clear();  // joins
    return rendered;
}

}  // namespace

// Needs i < text.size() and moves i by at least one byte, so a loop over the text ends. A broken
// sequence yields U+FFFD and leaves the offending byte for the next call.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits. For E2 82 AC it leaves 2, and the
    // two following bytes make it 0x82 and then 0x20AC, the euro sign.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

bool FontAtlas::LoadDefault(std::string& error, const std::string& cachePath,
                            const std::string& shippedPath) {
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/share/fonts/TTF/"};
    // The first directory holding the regular font settles the matter: if Load then fails, the
    // others are not tried.
    for (const char* dir : dirs) {
        std::string regular = std::string(dir) + "DejaVuSans.ttf";
        if (std::ifstream(regular).good())
            return Load(regular, std::string(dir) + "DejaVuSans-Bold.ttf", error, cachePath, shippedPath);
    }
    error = "font DejaVuSans.ttf not found (install fonts-dejavu-core)";
    return false;
}

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
                     const std::string& cachePath, const std::string& shippedPath) {
    loadedFromCache = false;
    const bool cached = !cachePath.empty() || !shippedPath.empty();
    const std::string fingerprint = cached ? Fingerprint(regularPath, boldPath) : std::string();
    // The cache path goes before the shipped file, and a hit returns before either font is read in
    // full here.
    for (const std::string& path : {cachePath, shippedPath}) {
        if (!path.empty() && ReadCache(path, fingerprint)) {
            loadedFromCache = true;
            return true;
        }
    }
    std::vector<unsigned char> regular, bold;
    if (!ReadFile(regularPath, regular)) {
        error = "cannot read font " + regularPath;
        return false;
    }
    bool haveBold = ReadFile(boldPath, bold);
    atlas.assign(static_cast<size_t>(atlasWidth) * static_cast<size_t>(atlasHeight), 0);
    // Packing starts one texel in, leaving an empty border at the left and top.
    penX = penY = 1;
    rowHeight = 0;
    overflowed = false;
    if (!Bake(regular, faces[0], error)) return false;
    if (haveBold) {
        if (!Bake(bold, faces[1], error)) return false;
    } else {
        // Without a readable bold file, bold text is drawn with a copy of the regular face.
        faces[1] = faces[0];
    }
    // Bake returns true even when the atlas runs full, since its inner step reports a full atlas
    // and a missing glyph alike; this flag tells them apart. Only a complete atlas gets as far as
    // WriteCache.
    if (overflowed) {
        error = "font atlas too small for the interface's glyphs";
        return false;
    }
    if (!cachePath.empty()) WriteCache(cachePath, fingerprint);
    return true;
}

bool FontAtlas::Bake(const std::vector<unsigned char>& ttf, Face& face, std::string& error) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "font file is not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Both metrics are fractions of the text size. stb_truetype gives a descent below the baseline
    // as negative, so subtracting it adds; as the scale is made from ascent minus descent,
    // lineHeight is 1 plus the share of the gap.
    ascentPerSize = static_cast<float>(ascent) * scale / bakePixels;
    lineHeight = static_cast<float>(ascent - descent + gap) * scale / bakePixels;

    const std::vector<uint32_t> symbols = SortedSymbols();
    std::vector<RenderedGlyph> rendered = RenderGlyphs(info, scale, GlyphOrder(kDirect, symbols));
    size_t next = 0;
    // Called in the order of GlyphOrder; false: the face has no such glyph
    // (or the atlas is full).
    auto bakeOne = [&](uint32_t cp, Glyph& g) -> bool {
        // The counter advances even for a glyph the face lacks; skipping a call would pair later
        // code points with the wrong fields.
        RenderedGlyph& r = rendered[next++];
        if (r.index == 0 && cp != '?') return false;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, r.index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        g.visible = false;
        // A glyph with nothing to draw still succeeds: it keeps its advance and stays invisible.
        if (!r.sdf) return true;
        if (!Pack(r.sdf.get(), r.w, r.h, g)) return false;
        r.sdf.reset();
        g.offsetMin = {static_cast<float>(r.xoff), static_cast<float>(r.yoff)};
        g.offsetMax = g.offsetMin + glm::vec2(static_cast<float>(r.w), static_cast<float>(r.h));
        return true;
    };

    bakeOne('?', face.fallback);
    // Control codes and glyphs found in neither face keep this fallback, so a lookup in the direct
    // range needs no further test.
    face.direct.assign(kDirect, face.fallback);
    for (uint32_t cp = 32; cp < kDirect; ++cp) {
        if (!IsPrintedDirect(cp)) continue;
        Glyph g;
        if (bakeOne(cp, g))
            face.direct[cp] = g;
        else if (&face != &faces[0] && faces[0].direct.size() > cp)
            face.direct[cp] = faces[0].direct[cp];
    }
    face.extra.clear();
    face.extraCodepoints.clear();
    for (uint32_t cp : symbols) {
        Glyph g;
        if (bakeOne(cp, g)) {
            face.extraCodepoints.push_back(cp);
            face.extra.push_back(g);
        } else if (&face != &faces[0]) {
            // A symbol the bold face lacks comes from the regular one.
            const Glyph& regular = Find(FontFace::regular, cp);
            // Find returns the fallback by reference, so comparing addresses shows whether the
            // regular face has the symbol. If not, it is left out here and later lookups end at
            // the bold fallback.
            if (&regular != &faces[0].fallback) {
                face.extraCodepoints.push_back(cp);
                face.extra.push_back(regular);
            }
        }
    }
    return true;
}

// Fills the atlas in rows, each as high as its tallest glyph, with one texel between neighbours so
// that filtered sampling does not pick up the next glyph. A row starting at 1 with heights 20 and
// 28 puts the next one at 30.
bool FontAtlas::Pack(const unsigned char* sdf, int w, int h, Glyph& g) {
    if (penX + w + 1 > atlasWidth) {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    if (penY + h + 1 > atlasHeight) {
        overflowed = true;
        return false;
    }
    for (int y = 0; y < h; ++y) std::copy_n(sdf + y * w, w, atlas.begin() + (penY + y) * atlasWidth + penX);
    g.visible = true;
    g.uvMin = {static_cast<float>(penX) / atlasWidth, static_cast<float>(penY) / atlasHeight};
    g.uvMax = {static_cast<float>(penX + w) / atlasWidth, static_cast<float>(penY + h) / atlasHeight};
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
}

// The reference points into the face's own storage, so it must not be kept across another Load.
const Glyph& FontAtlas::Find(FontFace which, uint32_t cp) const {
    const Face& face = faces[static_cast<int>(which)];
    if (cp < kDirect) return cp < face.direct.size() ? face.direct[cp] : face.fallback;
    auto it = std::lower_bound(face.extraCodepoints.begin(), face.extraCodepoints.end(), cp);
    if (it != face.extraCodepoints.end() && *it == cp)
        return face.extra[static_cast<size_t>(it - face.extraCodepoints.begin())];
    return face.fallback;
}

// The result mixes units: x is the widest line at `size`, y is the number of lines, not a height.
// Empty text gives (0, 0), and a trailing newline counts as a further line, so "a\n" has two.
glm::vec2 FontAtlas::Measure(FontFace face, std::string_view text, float size) const {
    const float k = size / bakePixels;
    float widest = 0.0f, line = 0.0f;
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += Find(face, cp).advance * k;
    }
    return {std::max(widest, line), static_cast<float>(lines)};
}

}  // namespace render
