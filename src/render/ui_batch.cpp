/*
 * Collects interface shapes and text as quads in one CPU-side vertex list, then draws the whole
 * list with a single indexed call. Init has to succeed before Flush, while adding quads needs no
 * GL and text needs just a font, from Init or UseFont. Box and Glyphs both end in Quad, which
 * writes four vertices carrying everything the shader needs, so boxes and text can mix freely
 * without state changes. Flush uploads the list, draws it in the order it was filled and empties
 * it; later quads cover earlier ones, so call order is the layering.
 */
#include "render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/shaders.h"

namespace render {

// Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
// a, the order vertex attribute 2 reads. Clamping first keeps a channel from spilling into its
// neighbour; 0.5 becomes 127.5 and rounds to 128.
uint32_t PackColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

UiBatch::UiBatch() {
    vertices.reserve(4096);
}

UiBatch::~UiBatch() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (texture) glDeleteTextures(1, &texture);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
}

bool UiBatch::Init(const FontAtlas& font, std::string& error, ProgramCache* cache) {
    // Kept as a pointer, so the font must outlive this batch.
    atlas = &font;
    if (!program.Build("interface", shaders::kUiVertex, shaders::kUiFragment, error, cache)) return false;
    uScreen = program.Uniform("uScreen");
    uAtlas = program.Uniform("uAtlas");

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Atlas rows are one byte per pixel with no padding; the default alignment of 4 would skew any
    // width that is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    vertexBuffer.Create();
    glGenBuffers(1, &indexBuffer);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.id());
    // The vertex array object records this binding, so it must be bound first; Flush then gets the
    // index buffer back just by binding vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, fill)));
    glBindVertexArray(0);
    std::string glError = GlErrorText();
    if (!glError.empty()) {
        error = "interface set-up: " + glError;
        return false;
    }
    return true;
}

void UiBatch::Quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], uint32_t color, const glm::vec4& shape,
                   const glm::vec4& fill) {
    // Every quad is exactly four vertices in corner order; quadCount and the index pattern in
    // Flush depend on it.
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color, shape, fill});
}

void UiBatch::Box(const UiBox& b) {
    if (b.color.a <= 0.0f || b.size.x <= 0.0f || b.size.y <= 0.0f) return;
    if (b.fill != UiFill::none && b.fillAmount <= 0.0f) return;
    // One pixel of margin so the edge's anti-aliasing is not clipped.
    const glm::vec2 h = b.size * 0.5f;
    // A 100 by 40 box has h = (50, 20) and m = (51, 21), so the quad covers 102 by 42 pixels while
    // the shape data below still carries the true half size h.
    const glm::vec2 m = h + 1.0f;
    const float c = std::cos(b.rotation), s = std::sin(b.rotation);
    glm::vec2 local[4] = {{-m.x, -m.y}, {m.x, -m.y}, {m.x, m.y}, {-m.x, m.y}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        // With y pointing down, this rotation turns clockwise for positive angles. The unrotated
        // local corners go along as uv, so the shader can work in the box's own axes.
        corners[i] = b.centre + glm::vec2(local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c);
    }
    // Without a fill method the amount is forced to 1, whatever the caller left in fillAmount.
    const float fillAmount = b.fill == UiFill::none ? 1.0f : std::clamp(b.fillAmount, 0.0f, 1.0f);
    Quad(corners, local, PackColor(b.color), {0.0f, h.x, h.y, b.cornerRadius},
         {b.ring, fillAmount, static_cast<float>(b.fill), 0.0f});
}

void UiBatch::Glyphs(const UiText& style, std::string_view text, TextAlign align, float threshold,
                     glm::vec4 color) {
    const FontAtlas& f = *atlas;
    const float k = style.size / f.bakeSize();
    const uint32_t packed = PackColor(color);
    const glm::vec4 shape{1.0f, threshold, 0.0f, 0.0f};
    const glm::vec4 noFill{0.0f, 1.0f, 0.0f, 0.0f};
    // Origin is the top of the line but glyph offsets are relative to the baseline, hence the
    // ascent.
    float baseline = style.origin.y + f.ascent() * style.size;
    size_t lineStart = 0;
    // The <= lets a text ending in a newline have its last, empty line; the loop ends because
    // lineStart then becomes size + 1.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        float x = style.origin.x;
        if (align != TextAlign::left) {
            float w = f.Measure(style.face, line, style.size).x;
            x -= align == TextAlign::centre ? w * 0.5f : w;
        }
        // No increment here: NextCodepoint moves i past the bytes it consumed.
        for (size_t i = 0; i < line.size();) {
            const Glyph& g = f.Find(style.face, NextCodepoint(line, i));
            if (g.visible) {
                glm::vec2 a = glm::vec2(x, baseline) + g.offsetMin * k;
                glm::vec2 b = glm::vec2(x, baseline) + g.offsetMax * k;
                glm::vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
                glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y},
                                    {g.uvMax.x, g.uvMin.y},
                                    {g.uvMax.x, g.uvMax.y},
                                    {g.uvMin.x, g.uvMax.y}};
                Quad(corners, uvs, packed, shape, noFill);
            }
            // Invisible glyphs such as spaces add no quad but still move the pen.
            x += g.advance * k;
        }
        baseline += f.LineHeight(style.size);
        lineStart = lineEnd + 1;
    }
}

void UiBatch::Text(const UiText& style, std::string_view text, TextAlign align) {
    if (text.empty() || style.size <= 0.5f) return;
    if (style.outline.a > 0.0f && style.outlineWidth > 0.0f) {
        // The outline is the same glyphs with a lower threshold, drawn first.
        float bakePixels = style.outlineWidth * atlas->bakeSize() / style.size;
        // The width is converted from screen to atlas pixels first: 2 pixels at size 24 with a
        // bake size of 48 would be 4. The floor of 0.08 caps how far an outline can spread.
        float threshold = std::max(0.08f, FontAtlas::kEdge - bakePixels * atlas->DistancePerPixel());
        Glyphs(style, text, align, threshold, style.outline);
    }
    Glyphs(style, text, align, FontAtlas::kEdge, style.color);
}

void UiBatch::TextInRect(const UiText& style, std::string_view text, glm::vec2 rectMin, glm::vec2 rectMax,
                         TextAlign align, float verticalAlign) {
    if (text.empty()) return;
    UiText s = style;
    glm::vec2 measured = atlas->Measure(s.face, text, s.size);
    const float width = rectMax.x - rectMin.x;
    if (measured.x > width && width > 0.0f) {
        // Long numbers shrink to fit their label rather than spill over it.
        float k = std::max(width / measured.x, 0.4f);
        // A 300 pixel line in a 200 pixel rectangle gets k = 0.667, so size 24 becomes 16. Below
        // 0.4 shrinking stops, and a 1000 pixel line would still be 400 wide.
        s.size *= k;
        s.outlineWidth *= k;
    }
    const float blockHeight = atlas->LineHeight(s.size) * measured.y;
    // If the block is taller than the rectangle the free space is negative, so centred text sticks
    // out equally above and below.
    const float top = rectMin.y + (rectMax.y - rectMin.y - blockHeight) * verticalAlign;
    float x = align == TextAlign::left     ? rectMin.x
              : align == TextAlign::centre ? (rectMin.x + rectMax.x) * 0.5f
                                           : rectMax.x;
    s.origin = {x, top};
    Text(s, text, align);
}

void UiBatch::Flush(glm::ivec2 screen) {
    if (vertices.empty()) return;
    const size_t quads = vertices.size() / 4;
    glBindVertexArray(vao);
    // The indices depend only on a quad's position in the list, so they are rebuilt just when the
    // list outgrows them. 100 quads on an empty buffer reserve 100 + 50 + 256 = 406, which spares
    // the next frames an upload.
    if (quads > indexCapacityQuads) {
        indexCapacityQuads = quads + quads / 2 + 256;
        indexPattern.resize(indexCapacityQuads * 6);
        for (size_t q = 0; q < indexCapacityQuads; ++q) {
            auto v = static_cast<uint32_t>(q * 4);
            uint32_t* p = &indexPattern[q * 6];
            p[0] = v;
            p[1] = v + 1;
            p[2] = v + 2;
            p[3] = v;
            p[4] = v + 2;
            p[5] = v + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexPattern.size() * sizeof(uint32_t)),
                     indexPattern.data(), GL_STATIC_DRAW);
    }
    vertexBuffer.Upload(vertices.data(), vertices.size() * sizeof(UiVertex));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha, but alpha itself uses a factor of one, so the target's
    // alpha accumulates coverage instead of being multiplied by source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(uScreen, static_cast<float>(screen.x), static_cast<float>(screen.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(uAtlas, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++calls;
    glBindVertexArray(0);
    // Clearing keeps the vector's capacity, and stops the next Flush from drawing these quads
    // again.
    vertices.clear();
}

}  // namespace render
