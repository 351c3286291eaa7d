#pragma once
// What one frame draws of the scene, as plain instance data grouped by shape:
// the scene walk fills it, the GPU batches upload it. Clearing keeps the
// vectors' storage, so a steady scene allocates nothing.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "render/mesh.h"

namespace render {

struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

// A soft round shadow on the ground: centre x, centre z, radius, darkness 0..1.
using ShadowInstance = glm::vec4;

struct DrawList {
    std::array<std::vector<Instance>, kShapeCount> opaque;
    std::array<std::vector<Instance>, kShapeCount> transparent;
    std::vector<ShadowInstance> shadows;

    void Clear() {
        for (auto& v : opaque) v.clear();
        for (auto& v : transparent) v.clear();
        shadows.clear();
    }
    void Add(engine::Shape shape, const glm::mat4& model, const glm::vec4& color) {
        auto& list = color.a < 0.999f ? transparent : opaque;
        list[static_cast<size_t>(ShapeIndex(shape))].push_back({model, color});
    }
    size_t InstanceCount() const {
        size_t n = 0;
        for (auto& v : opaque) n += v.size();
        for (auto& v : transparent) n += v.size();
        return n;
    }
};

}  // namespace render
