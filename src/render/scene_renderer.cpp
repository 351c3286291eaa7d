/*
 * Packs a frame's objects into one float texture and draws them from merged meshes, each holding
 * many copies of one shape. Init has to succeed, with a GL context current, before the first Draw.
 * Draw has UploadInstances sort and upload the lists, which records where each shape's objects
 * start; the passes then pass those starts to DrawRange. Use notes the bound program's uniforms in
 * `current`, and DrawRange reads them from there, so a Use comes before each group of ranges.
 * Shadows take a separate path, expanded to quads in a vertex buffer of their own.
 */
#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "render/mesh.h"
#include "render/shaders.h"

namespace render {

namespace {

// Copies per draw instance: enough to make per-instance overhead vanish,
// few enough for 16-bit indices.
int CopiesFor(const MeshData& mesh) {
    // A 24-vertex mesh gives 4096 / 24 = 170, capped at 128 copies or 3072 vertices. A mesh of
    // over 4096 vertices divides to 0 and is raised to one copy; the inner max keeps an empty mesh
    // from dividing by zero.
    return std::clamp(static_cast<int>(4096 / std::max<size_t>(mesh.positions.size(), 1)), 1, 128);
}

// Planes and discs: floors, pads and stripes, drawn by the flat program.
bool IsFlat(size_t shape) {
    return shape == static_cast<size_t>(ShapeIndex(engine::Shape::plane)) ||
           shape == static_cast<size_t>(ShapeIndex(engine::Shape::disc));
}

// UploadInstances covers all kShapeCount shapes, but Draw walks only these two arrays: a shape
// index in neither is uploaded and not drawn.
constexpr std::array<size_t, 4> kSolidShapes = {0, 1, 2, 3};
// Discs (pads, lying on floors) before the planes under them.
constexpr std::array<size_t, 2> kFlatShapes = {5, 4};
static_assert(static_cast<int>(engine::Shape::plane) == 4 && static_cast<int>(engine::Shape::disc) == 5,
              "kFlatShapes names the flat shapes by index");

// Flat shapes between these heights are floors and carry tiles; the shader
// also asks that they face up.
constexpr float kTilesBelow = 0.05f, kTilesAbove = -0.01f;

}  // namespace

GLenum FrontFaceFor(const glm::mat4& viewProj, const glm::vec3& eye) {
    // A small triangle in front of the eye whose counter-clockwise normal
    // (cross(b - a, c - a)) points back at the eye: if it lands counter-clockwise
    // on screen, GL's default front face holds.
    glm::mat4 inv = glm::inverse(viewProj);
    // Unprojects the middle of the screen at NDC depth 0.5; the divide by w undoes the
    // perspective.
    glm::vec4 centreH = inv * glm::vec4(0, 0, 0.5f, 1);
    glm::vec3 centre = glm::vec3(centreH) / centreH.w;
    glm::vec3 toEye = glm::normalize(eye - centre);
    // The helper axis switches to X when the view is close to vertical, where a cross product with
    // Y would shrink towards zero and could not be normalised.
    glm::vec3 side =
        glm::normalize(glm::cross(toEye, std::abs(toEye.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    glm::vec3 up = glm::cross(toEye, side);
    // The size follows the distance, so the triangle covers about the same angle near or far and
    // its projected area does not drown in rounding.
    float s = 0.01f * glm::length(eye - centre);
    glm::vec3 a = centre, b = centre + side * s, c = centre + up * s;
    if (glm::dot(glm::cross(b - a, c - a), toEye) < 0.0f) std::swap(b, c);
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 h = viewProj * glm::vec4(p, 1);
        return glm::vec2(h) / h.w;
    };
    glm::vec2 pa = ndc(a), pb = ndc(b), pc = ndc(c);
    // Twice the signed area in NDC, where y points up: positive means counter-clockwise. A
    // mirrored viewProj negates it, and a zero area falls back to GL's default.
    float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    return area >= 0.0f ? GL_CCW : GL_CW;
}

// Needs the GL context still current. GL ignores the name 0 in deletes, so a renderer whose Init
// never ran or stopped early can be destroyed too.
SceneRenderer::~SceneRenderer() {
    for (auto& g : shapes) {
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.indices);
        glDeleteVertexArrays(1, &g.vao);
    }
    glDeleteTextures(1, &instanceTexture);
    glDeleteBuffers(1, &shadowIndices);
    glDeleteVertexArrays(1, &shadowVao);
}

// Stops at the first program that fails to build and returns false before any buffer exists. The
// flat and plain programs share one vertex shader and differ only per pixel.
bool SceneRenderer::Init(std::string& error, ProgramCache* cache) {
    if (!sceneProgram.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, error, cache))
        return false;
    if (!flatProgram.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error, cache)) return false;
    if (!plainProgram.Build("plain", shaders::kFlatVertex, shaders::kPlainFragment, error, cache))
        return false;
    if (!shadowProgram.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error, cache))
        return false;
    auto uniforms = [](const Program& program) {
        SceneUniforms u;
        u.viewProj = program.Uniform("uViewProj");
        u.lightDir = program.Uniform("uLightDir");
        u.eye = program.Uniform("uEye");
        u.sky = program.Uniform("uSky");
        u.ground = program.Uniform("uGround");
        u.instances = program.Uniform("uInstances");
        u.base = program.Uniform("uBase");
        u.stride = program.Uniform("uStride");
        return u;
    };
    solidUniforms = uniforms(sceneProgram);
    flatUniforms = uniforms(flatProgram);
    plainUniforms = uniforms(plainProgram);
    uShadowViewProj = shadowProgram.Uniform("uViewProj");
    uShadowGroundY = shadowProgram.Uniform("uGroundY");

    // Interleaved as position, copy number, normal; the attribute pointers below take their
    // offsets from this struct. The flat vertex shader reads only the first two attributes.
    struct Vertex {
        glm::vec3 pos;
        float copy;
        glm::vec3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < kShapeCount; ++i) {
        const MeshData mesh = BuildShapeMesh(static_cast<engine::Shape>(i));
        Geometry& g = shapes[static_cast<size_t>(i)];
        g.copies = CopiesFor(mesh);
        g.indicesPerCopy = static_cast<GLsizei>(mesh.indices.size());
        vertices.clear();
        indices.clear();
        for (int k = 0; k < g.copies; ++k) {
            // Indices count from the start of the merged buffer, so each copy shifts them by the
            // vertices before it: with 4 vertices per copy, index 3 of copy 2 becomes 8 + 3 = 11.
            // Copies lie one after another in the index buffer, which lets DrawRange draw the
            // first few by shortening the index count.
            const auto first = static_cast<uint16_t>(vertices.size());
            for (size_t v = 0; v < mesh.positions.size(); ++v)
                vertices.push_back({mesh.positions[v], static_cast<float>(k), mesh.normals[v]});
            for (uint16_t index : mesh.indices) indices.push_back(static_cast<uint16_t>(first + index));
        }
        glGenVertexArrays(1, &g.vao);
        // Bound before the buffers, because the vertex array records the element buffer binding
        // and the attribute pointers made while it is bound.
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, copy)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    }
    glBindVertexArray(0);

    glGenTextures(1, &instanceTexture);
    glBindTexture(GL_TEXTURE_2D, instanceTexture);
    // 32-bit float textures are not filterable in core ES 3.0, and this one has no mipmaps: with
    // the default filters it would be incomplete and fetches would not return the data.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    staging.reserve(4096);

    // Create comes before the attribute set-up, which records the buffer bound at that moment. The
    // index buffer stays empty until DrawShadows first needs it.
    shadowVertices.Create();
    glGenBuffers(1, &shadowIndices);
    glGenVertexArrays(1, &shadowVao);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVertices.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<const void*>(offsetof(ShadowVertex, shadow)));
    glBindVertexArray(0);
    std::string glError = GlErrorText();
    if (!glError.empty()) {
        error = "scene renderer set-up: " + glError;
        return false;
    }
    return true;
}

void SceneRenderer::AppendSorted(const std::vector<Instance>& objects, bool flat, const glm::vec3& eye) {
    // Nearest first for solids; highest first for flat shapes, since the
    // camera looks down on them. Scene order on a tie: of two floors at one
    // height, the later still shows.
    order.clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        const glm::vec3 at(objects[i].model[3]);
        const glm::vec3 d = at - eye;
        // The index is the second half of the pair, so equal keys sort by scene order. Flat
        // heights 0, 2, 0 give keys 0, -2, 0 and the order 1, 0, 2; the depth test must stay
        // GL_LEQUAL for object 2 to cover object 0. Solid distances run to the object's origin, so
        // their order saves shading but does not decide what is visible.
        order.push_back({flat ? -at.y : glm::dot(d, d), static_cast<uint32_t>(i)});
    }
    std::sort(order.begin(), order.end());
    for (const auto& [key, i] : order) staging.push_back(objects[i]);
}

void SceneRenderer::UploadInstances(const DrawList& list, const glm::vec3& eye) {
    static_assert(sizeof(Instance) == 5 * sizeof(glm::vec4), "an object is five texels");
    staging.clear();
    for (size_t i = 0; i < static_cast<size_t>(kShapeCount); ++i) {
        // The bases are object indices into the whole texture, and the shaders turn them into row
        // and column. They are set even for empty shapes, so a base from an earlier frame is not
        // left behind.
        opaqueBases[i] = static_cast<int>(staging.size());
        AppendSorted(list.opaque[i], IsFlat(i), eye);
        // Highest first: what lies at floor height is one run in the middle.
        int first = opaqueBases[i], end = static_cast<int>(staging.size());
        while (first < end && staging[static_cast<size_t>(first)].model[3].y >= kTilesBelow) ++first;
        // With base 10 and heights 3, 0, 0, -2, `first` stops at 11 and `last` at 13, so the tiled
        // range is {11, 2}. The two limits must match those in kFlatVertex. Solid shapes are
        // sorted by distance, so their range means nothing, and Draw does not read it.
        int last = first;
        while (last < end && staging[static_cast<size_t>(last)].model[3].y > kTilesAbove) ++last;
        tiled[i] = {first, last - first};
    }
    // See-through objects blend in scene order.
    for (size_t i = 0; i < static_cast<size_t>(kShapeCount); ++i) {
        transparentBases[i] = static_cast<int>(staging.size());
        staging.insert(staging.end(), list.transparent[i].begin(), list.transparent[i].end());
    }
    for (size_t i = 0; i < static_cast<size_t>(kShapeCount); ++i) {
        seeThroughBases[i] = static_cast<int>(staging.size());
        staging.insert(staging.end(), list.seeThrough[i].begin(), list.seeThrough[i].end());
    }
    if (staging.empty()) return;
    // Rounds up: 205 objects need 2 rows. The upload below reads whole rows, so without the
    // padding to 408 entries it would run past the end of `staging`; no draw range reaches the
    // padding.
    const int rows = static_cast<int>((staging.size() + kObjectsPerRow - 1) / kObjectsPerRow);
    staging.resize(static_cast<size_t>(rows) * kObjectsPerRow);  // whole rows; capacity is kept
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, instanceTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Grows with slack, so 10 rows allocate 10 + 5 + 4 = 19 and a slowly growing scene does not
    // reallocate each frame. The old contents are lost, which is harmless as the used rows are
    // rewritten right after. The width, 204 * 5 = 1020 texels, must agree with kPerRow in the
    // shaders.
    if (rows > textureRows) {
        textureRows = rows + rows / 2 + 4;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kObjectsPerRow * 5, textureRows, 0, GL_RGBA, GL_FLOAT,
                     nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kObjectsPerRow * 5, rows, GL_RGBA, GL_FLOAT, staging.data());
}

void SceneRenderer::Use(const Program& program, const SceneUniforms& u, const glm::mat4& viewProj,
                        const CameraView& camera) {
    // Programs are told apart by the address of their uniform set. Camera and style are sent only
    // on a switch, so Draw clears `current` at the start of a frame to have new values reach the
    // program.
    if (current == &u) return;
    current = &u;
    program.Use();
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(u.lightDir, 1, &style.lightDir[0]);
    glUniform3fv(u.eye, 1, &camera.eye[0]);
    glUniform3fv(u.sky, 1, &style.sky[0]);
    glUniform3fv(u.ground, 1, &style.ground[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, instanceTexture);
    glUniform1i(u.instances, 0);
}

// Requires a prior Use, since `current` is dereferenced. With 128 copies, 300 objects from 10
// split into 2 full instances (10 to 265) and a rest of 44 (266 to 309), at most two calls however
// long the range.
void SceneRenderer::DrawRange(size_t shape, int first, int count) {
    if (count <= 0) return;
    const SceneUniforms& u = *current;
    const Geometry& g = shapes[shape];
    glBindVertexArray(g.vao);
    glUniform1i(u.stride, g.copies);
    const int full = count / g.copies, rest = count % g.copies;
    if (full > 0) {
        glUniform1i(u.base, first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indicesPerCopy * g.copies, GL_UNSIGNED_SHORT, nullptr, full);
        ++calls;
    }
    if (rest > 0) {
        glUniform1i(u.base, first + full * g.copies);
        // Not instanced, so gl_InstanceID is 0 and the copy number alone steps from the base.
        glDrawElements(GL_TRIANGLES, g.indicesPerCopy * rest, GL_UNSIGNED_SHORT, nullptr);
        ++calls;
    }
}

void SceneRenderer::DrawShadows(const std::vector<ShadowInstance>& shadows, const glm::mat4& viewProj) {
    shadowStaging.clear();
    static constexpr glm::vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const ShadowInstance& s : shadows)
        for (const glm::vec2& c : kCorners) shadowStaging.push_back({c, s});
    const size_t quads = shadows.size();
    // Must be bound before the index buffer is, as that binding is stored in the vertex array.
    glBindVertexArray(shadowVao);
    // The pattern does not depend on the shadows themselves, so it is rebuilt only to grow: 100
    // quads make room for 100 + 50 + 64 = 214. Quad 3 gets 12, 13, 14 and 12, 14, 15. Indices are
    // 32-bit because four vertices per quad pass the 16-bit limit beyond 16384 quads.
    if (quads > shadowIndexCapacity) {
        shadowIndexCapacity = quads + quads / 2 + 64;
        shadowIndexPattern.resize(shadowIndexCapacity * 6);
        for (size_t q = 0; q < shadowIndexCapacity; ++q) {
            const auto v = static_cast<uint32_t>(q * 4);
            const uint32_t six[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(six, six + 6, shadowIndexPattern.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shadowIndexPattern.size() * sizeof(uint32_t)),
                     shadowIndexPattern.data(), GL_STATIC_DRAW);
    }
    shadowVertices.Upload(shadowStaging.data(), shadowStaging.size() * sizeof(ShadowVertex));
    shadowProgram.Use();
    glUniformMatrix4fv(uShadowViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1f(uShadowGroundY, style.shadowY);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++calls;
}

// The passes depend on their order: opaque objects fill the depth buffer, and the blended passes
// after them test against it without changing it.
void SceneRenderer::Draw(const DrawList& list, const CameraView& camera) {
    calls = 0;
    current = nullptr;
    const glm::mat4 viewProj = camera.ViewProj();
    UploadInstances(list, camera.eye);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(FrontFaceFor(viewProj, camera.eye));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Use(sceneProgram, solidUniforms, viewProj, camera);
    for (size_t i : kSolidShapes) DrawRange(i, opaqueBases[i], static_cast<int>(list.opaque[i].size()));
    // Floors, then the flat shapes above and below them (the land outside) without tiles.
    Use(flatProgram, flatUniforms, viewProj, camera);
    // Discs come before planes here and in the blended pass, as kFlatShapes lists them.
    for (size_t i : kFlatShapes) DrawRange(i, tiled[i].first, tiled[i].count);
    Use(plainProgram, plainUniforms, viewProj, camera);
    for (size_t i : kFlatShapes) {
        // The runs on either side of the tiled one: with base 10, four objects and tiles {11, 2},
        // the first call draws object 10 and the second object 13. An empty run has count 0 and
        // DrawRange skips it.
        const int end = opaqueBases[i] + static_cast<int>(list.opaque[i].size());
        DrawRange(i, opaqueBases[i], tiled[i].first - opaqueBases[i]);
        DrawRange(i, tiled[i].first + tiled[i].count, end - tiled[i].first - tiled[i].count);
    }

    // Shadows and see-through objects blend over what is solid, without writing depth.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!list.shadows.empty()) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the shadows towards the viewer in depth, so quads barely above the
        // floor do not flicker against it.
        glPolygonOffset(-1.0f, -4.0f);
        DrawShadows(list.shadows, viewProj);
        // DrawShadows bound its own program without going through Use, so `current` no longer
        // tells the truth.
        current = nullptr;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }
    // See-through floors and pads lie under the see-through things standing on them.
    Use(flatProgram, flatUniforms, viewProj, camera);
    // All heights go through the flat program here, with no split: its shader decides per object
    // whether tiles show.
    for (size_t i : kFlatShapes)
        DrawRange(i, transparentBases[i], static_cast<int>(list.transparent[i].size()));
    Use(sceneProgram, solidUniforms, viewProj, camera);
    for (size_t i : kSolidShapes)
        DrawRange(i, transparentBases[i], static_cast<int>(list.transparent[i].size()));
    // What must stay in sight shows faintly only where something hides it.
    glDepthFunc(GL_GREATER);
    // Still uses the scene program from the pass above. With GL_GREATER a pixel passes only where
    // the stored opaque depth is nearer than the object.
    for (size_t i : kSolidShapes)
        DrawRange(i, seeThroughBases[i], static_cast<int>(list.seeThrough[i].size()));
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    // Blending, culling and the depth test stay enabled on return.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace render
