#pragma once
// Unit primitives of the toy style, one per look shape. Every mesh has full
// extents of 1 and is centred on the origin (planes and discs lie in the XZ
// plane at y = 0). Triangles wind counter-clockwise seen from outside.
// Shading is flat and worked out per vertex: the last vertex of each
// triangle carries its face's normal (the flat outputs come from it); the
// other corners are shared by every face and carry none.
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
    std::vector<glm::vec3> normals;  // one per position: a face's normal, or 0 on a shared corner
    std::vector<uint16_t> indices;
};

MeshData BuildShapeMesh(engine::Shape shape);

// A unit quad (-1..1 in x and y, as two triangles) used for shadows and particles.
MeshData BuildQuadMesh();

}  // namespace render
