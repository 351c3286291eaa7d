#pragma once
// Screenshots: the current framebuffer read back and written as PNG, and an
// off-screen target for runs that must not depend on the window's size.
#include <cstdint>
#include <string>
#include <vector>

#include "render/gl.h"

namespace render {

// Reads `width` x `height` RGBA pixels of the bound framebuffer, top row first.
void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

// Writes top-row-first RGBA pixels as PNG; false and `error` set on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

// A colour + depth framebuffer of a fixed size.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    bool Create(int width, int height, std::string& error);
    void Bind() const;
    static void BindDefault();
    int width() const { return w; }
    int height() const { return h; }

private:
    GLuint framebuffer = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

}  // namespace render
