#pragma once
// Unit primitives of the toy style, one per look shape. Every mesh has full
// extents of 1 and is centred on the origin (planes and discs lie in the XZ
// plane at y = 0). Triangles wind counter-clockwise seen from outside.
// Normals are not stored: the scene shader derives flat face normals from
// screen-space derivatives, which also holds under non-uniform scale.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/look/look.h"

namespace render {

constexpr int kShapeCount = 6;  // engine::Shape members

inline int ShapeIndex(engine::Shape s) {
    return static_cast<int>(s);
}

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<uint16_t> indices;
};

MeshData BuildShapeMesh(engine::Shape shape);

// A unit quad (-1..1 in x and y, as two triangles) used for shadows and particles.
MeshData BuildQuadMesh();

}  // namespace render
