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

// Flat shading with few vertices: a triangle's flat outputs come from its
// last (provoking) vertex, so only that one needs the face's normal. Each
// face gets one such vertex, placed where as many of the face's triangles as
// possible meet (the shared corner of a quad, the centre of a cap), and every
// triangle is turned to end there; the other corners stay shared by all
// faces, with no normal of their own.
MeshData Faceted(const MeshData& smooth) {
    MeshData m;
    m.positions = smooth.positions;
    m.normals.assign(smooth.positions.size(), glm::vec3(0.0f));
    const size_t triangles = smooth.indices.size() / 3;
    std::vector<glm::vec3> faceNormal(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const glm::vec3 a = smooth.positions[smooth.indices[3 * t]],
                        b = smooth.positions[smooth.indices[3 * t + 1]],
                        c = smooth.positions[smooth.indices[3 * t + 2]];
        faceNormal[t] = glm::normalize(glm::cross(b - a, c - a));
    }
    auto sameFace = [&](size_t t, size_t u) { return glm::dot(faceNormal[t], faceNormal[u]) > 0.9999f; };
    struct Provoking {
        uint16_t corner;  // the shared vertex it stands on
        uint16_t vertex;  // its own vertex, with the face's normal
        glm::vec3 normal;
    };
    std::vector<Provoking> made;
    for (size_t t = 0; t < triangles; ++t) {
        const uint16_t* corners = &smooth.indices[3 * t];
        int pick = -1;
        for (int k = 0; k < 3 && pick < 0; ++k)
            for (const Provoking& p : made)
                if (p.corner == corners[k] && glm::dot(p.normal, faceNormal[t]) > 0.9999f) pick = k;
        uint16_t vertex = 0;
        if (pick >= 0) {
            for (const Provoking& p : made)
                if (p.corner == corners[pick] && glm::dot(p.normal, faceNormal[t]) > 0.9999f)
                    vertex = p.vertex;
        } else {
            // The corner most of this face's later triangles share.
            int best = 0;
            size_t bestCount = 0;
            for (int k = 0; k < 3; ++k) {
                size_t count = 0;
                for (size_t u = t + 1; u < triangles; ++u) {
                    const uint16_t* other = &smooth.indices[3 * u];
                    if (sameFace(t, u) &&
                        (other[0] == corners[k] || other[1] == corners[k] || other[2] == corners[k]))
                        ++count;
                }
                if (count > bestCount) {
                    best = k;
                    bestCount = count;
                }
            }
            pick = best;
            vertex = static_cast<uint16_t>(m.positions.size());
            m.positions.push_back(smooth.positions[corners[pick]]);
            m.normals.push_back(faceNormal[t]);
            made.push_back({corners[pick], vertex, faceNormal[t]});
        }
        // Turned so the picked corner comes last; the winding stays.
        m.indices.push_back(corners[(pick + 1) % 3]);
        m.indices.push_back(corners[(pick + 2) % 3]);
        m.indices.push_back(vertex);
    }
    return m;
}

MeshData SmoothShape(engine::Shape shape) {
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

}  // namespace

MeshData BuildShapeMesh(engine::Shape shape) {
    return Faceted(SmoothShape(shape));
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
