#pragma once
// The interface's one vertex stream: rounded boxes, circles and rings (with
// horizontal, vertical or radial fills) and SDF text, all in one shader and
// drawn in submission order with one call per flush. Buffers keep their
// storage between frames.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/font.h"
#include "render/gl.h"

namespace render {

enum class UiFill { none = 0, horizontal = 1, vertical = 2, radial = 3 };

struct UiBox {
    glm::vec2 centre{0.0f};  // pixels, y down
    glm::vec2 size{0.0f};
    float rotation = 0.0f;      // radians, clockwise on screen
    float cornerRadius = 0.0f;  // half the smaller side: a circle or pill
    float ring = 0.0f;          // > 0: only a band this thick inside the edge
    UiFill fill = UiFill::none;
    float fillAmount = 1.0f;
    glm::vec4 color{1.0f};
};

struct UiText {
    glm::vec2 origin{0.0f};  // top-left of the first line, pixels
    float size = 24.0f;      // pixels
    glm::vec4 color{1.0f};
    glm::vec4 outline{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: none
    float outlineWidth = 0.0f;                  // pixels
    FontFace face = FontFace::bold;
};

enum class TextAlign { left, centre, right };

struct UiVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    uint32_t color;
    glm::vec4 shape;
    glm::vec4 fill;
};

class UiBatch {
public:
    UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    // Lays text out with `font` without any GL (enough for layout and hit tests).
    void UseFont(const FontAtlas& font) { atlas = &font; }
    // GL set-up: program (from `cache` where it has it), atlas texture, buffers.
    bool Init(const FontAtlas& font, std::string& error, ProgramCache* cache = nullptr);
    const FontAtlas& font() const { return *atlas; }

    void Box(const UiBox& box);
    // Lines of `text` aligned within the width `width` starting at the origin
    // (left: origin is the left edge; centre: the centre; right: the right edge).
    void Text(const UiText& style, std::string_view text, TextAlign align = TextAlign::left);
    // Text centred in a rectangle (pixels, y down), shrunk to fit its width.
    void TextInRect(const UiText& style, std::string_view text, glm::vec2 rectMin, glm::vec2 rectMax,
                    TextAlign align, float verticalAlign /*0 top .. 1 bottom*/);

    // Draws everything added since the last flush over a screen of `screen` pixels.
    void Flush(glm::ivec2 screen);
    size_t quadCount() const { return vertices.size() / 4; }
    const std::vector<UiVertex>& pending() const { return vertices; }
    void Discard() { vertices.clear(); }
    int drawCalls() const { return calls; }
    void ResetStats() { calls = 0; }

private:
    void Quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], uint32_t color, const glm::vec4& shape,
              const glm::vec4& fill);
    void Glyphs(const UiText& style, std::string_view text, TextAlign align, float threshold,
                glm::vec4 color);

    const FontAtlas* atlas = nullptr;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indexPattern;
    Program program;
    GLint uScreen = -1, uAtlas = -1;
    GLuint vao = 0, texture = 0, indexBuffer = 0;
    size_t indexCapacityQuads = 0;
    StreamBuffer vertexBuffer;
    int calls = 0;
};

uint32_t PackColor(const glm::vec4& c);

}  // namespace render
