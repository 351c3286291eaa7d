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
    // Drawn again, faintly, where something stands in front of them: the
    // avatar behind its own pile stays in sight.
    std::array<std::vector<Instance>, kShapeCount> seeThrough;
    std::vector<ShadowInstance> shadows;

    void Clear() {
        for (auto& v : opaque) v.clear();
        for (auto& v : transparent) v.clear();
        for (auto& v : seeThrough) v.clear();
        shadows.clear();
    }
    // Copies what was added to the opaque lists since `marks` into seeThrough.
    using Marks = std::array<size_t, kShapeCount>;
    Marks Mark() const {
        Marks m{};
        for (size_t i = 0; i < m.size(); ++i) m[i] = opaque[i].size();
        return m;
    }
    void SeeThroughSince(const Marks& marks, float alpha) {
        for (size_t i = 0; i < marks.size(); ++i)
            for (size_t k = marks[i]; k < opaque[i].size(); ++k) {
                Instance copy = opaque[i][k];
                copy.color = glm::vec4(glm::mix(glm::vec3(copy.color), glm::vec3(1.0f), 0.35f), alpha);
                seeThrough[i].push_back(copy);
            }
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
