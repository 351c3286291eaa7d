#include "render/mesh.h"

#include <cmath>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRoundSegments = 8;  // low-poly on purpose: facets are the look, and triangles cost

uint16_t Add(MeshData& m, glm::vec3 p) {
    m.positions.push_back(p);
    return static_cast<uint16_t>(m.positions.size() - 1);
}

void Tri(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Quad a-b-c-d counter-clockwise seen from outside.
void Quad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Tri(m, a, b, c);
    Tri(m, a, c, d);
}

MeshData Box() {
    MeshData m;
    for (int i = 0; i < 8; ++i) {
        Add(m, {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    }
    // Index bits: x=1, y=2, z=4.
    Quad(m, 1, 3, 7, 5);  // +x
    Quad(m, 0, 4, 6, 2);  // -x
    Quad(m, 2, 6, 7, 3);  // +y
    Quad(m, 0, 1, 5, 4);  // -y
    Quad(m, 4, 5, 7, 6);  // +z
    Quad(m, 0, 2, 3, 1);  // -z
    return m;
}

glm::vec3 Ring(int i, float radius, float y) {
    float a = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

MeshData Cylinder() {
    MeshData m;
    uint16_t top = Add(m, {0, 0.5f, 0});
    uint16_t bottom = Add(m, {0, -0.5f, 0});
    uint16_t first = static_cast<uint16_t>(m.positions.size());
    for (int i = 0; i < kRoundSegments; ++i) {
        Add(m, Ring(i, 0.5f, 0.5f));
        Add(m, Ring(i, 0.5f, -0.5f));
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        int j = (i + 1) % kRoundSegments;
        auto t0 = static_cast<uint16_t>(first + 2 * i), b0 = static_cast<uint16_t>(t0 + 1);
        auto t1 = static_cast<uint16_t>(first + 2 * j), b1 = static_cast<uint16_t>(t1 + 1);
        // Angles grow from +x towards +z, so seen from above (+y) the ring runs clockwise.
        Tri(m, top, t1, t0);
        Tri(m, bottom, b0, b1);
        Quad(m, t0, t1, b1, b0);
    }
    return m;
}

// Latitude-longitude body of revolution with radius `radius` across and
// `radiusY` up; `halfStretch` lifts the upper half and lowers the lower half
// (0 for a sphere, > 0 for a capsule).
MeshData Revolved(float radius, float radiusY, float halfStretch, int rings) {
    MeshData m;
    uint16_t top = Add(m, {0, radiusY + halfStretch, 0});
    std::vector<uint16_t> rowStart;
    for (int r = 1; r < rings; ++r) {
        float phi = kPi * static_cast<float>(r) / rings;
        float y = radiusY * std::cos(phi);
        y += (y >= 0.0f ? halfStretch : -halfStretch);
        if (halfStretch > 0.0f && rings % 2 == 0 && r == rings / 2) {
            // The capsule's equator splits into the two rims of its straight part.
            rowStart.push_back(static_cast<uint16_t>(m.positions.size()));
            for (int i = 0; i < kRoundSegments; ++i) Add(m, Ring(i, radius, halfStretch));
            y = -halfStretch;
        }
        rowStart.push_back(static_cast<uint16_t>(m.positions.size()));
        for (int i = 0; i < kRoundSegments; ++i) Add(m, Ring(i, radius * std::sin(phi), y));
    }
    uint16_t bottom = Add(m, {0, -radiusY - halfStretch, 0});
    for (int i = 0; i < kRoundSegments; ++i) {
        int j = (i + 1) % kRoundSegments;
        Tri(m, top, static_cast<uint16_t>(rowStart.front() + j), static_cast<uint16_t>(rowStart.front() + i));
        Tri(m, bottom, static_cast<uint16_t>(rowStart.back() + i),
            static_cast<uint16_t>(rowStart.back() + j));
        for (size_t r = 0; r + 1 < rowStart.size(); ++r) {
            auto a = static_cast<uint16_t>(rowStart[r] + i), b = static_cast<uint16_t>(rowStart[r] + j);
            auto c = static_cast<uint16_t>(rowStart[r + 1] + j),
                 d = static_cast<uint16_t>(rowStart[r + 1] + i);
            Quad(m, a, b, c, d);
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    Add(m, {-0.5f, 0, -0.5f});
    Add(m, {0.5f, 0, -0.5f});
    Add(m, {0.5f, 0, 0.5f});
    Add(m, {-0.5f, 0, 0.5f});
    Quad(m, 0, 3, 2, 1);  // faces +y
    return m;
}

MeshData Disc() {
    MeshData m;
    uint16_t centre = Add(m, {0, 0, 0});
    for (int i = 0; i < kRoundSegments * 2; ++i) {
        float a = kPi * static_cast<float>(i) / kRoundSegments;
        Add(m, {0.5f * std::cos(a), 0, 0.5f * std::sin(a)});
    }
    int n = kRoundSegments * 2;
    for (int i = 0; i < n; ++i) {
        Tri(m, centre, static_cast<uint16_t>(1 + (i + 1) % n), static_cast<uint16_t>(1 + i));
    }
    return m;
}

}  // namespace

MeshData BuildShapeMesh(engine::Shape shape) {
    switch (shape) {
        case engine::Shape::box:
            return Box();
        case engine::Shape::cylinder:
            return Cylinder();
        case engine::Shape::capsule:
            return Revolved(0.5f, 0.25f, 0.25f, 6);
        case engine::Shape::sphere:
            return Revolved(0.5f, 0.5f, 0.0f, 6);
        case engine::Shape::plane:
            return Plane();
        case engine::Shape::disc:
            return Disc();
    }
    return Box();
}

MeshData BuildQuadMesh() {
    MeshData m;
    Add(m, {-1, -1, 0});
    Add(m, {1, -1, 0});
    Add(m, {1, 1, 0});
    Add(m, {-1, 1, 0});
    Quad(m, 0, 1, 2, 3);
    return m;
}

}  // namespace render
