#pragma once
// Draws a DrawList: one instanced call per shape and pass (opaque, ground
// shadows, transparent), so thousands of objects cost a handful of calls.
// Solid objects go first, nearest first, then the flat floors from the
// highest down, so hidden pixels fail the depth test before they are shaded.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "render/draw_list.h"
#include "render/gl.h"

namespace render {

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::mat4 ViewProj() const { return projection * view; }
};

struct SceneStyle {
    glm::vec3 lightDir = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));  // towards the light
    glm::vec3 sky{0.62f, 0.66f, 0.74f};
    glm::vec3 ground{0.38f, 0.36f, 0.4f};
    float shadowY = 0.015f;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // GL set-up; the programs come from `cache` where it has them.
    bool Init(std::string& error, ProgramCache* cache = nullptr);
    void Draw(const DrawList& list, const CameraView& camera);

    SceneStyle style;
    int drawCalls() const { return calls; }

    // Objects per texture row of instance data (five RGBA32F texels each).
    static constexpr int kObjectsPerRow = 204;

private:
    // A shape's mesh stored `copies` times, each vertex tagged with its copy number.
    struct Geometry {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indicesPerCopy = 0;
        int copies = 1;
    };
    struct ShadowVertex {
        glm::vec2 corner;
        glm::vec4 shadow;
    };
    using ShapeLists = std::array<std::vector<Instance>, kShapeCount>;
    // Where each shape's objects start in the instance texture, per pass.
    using Bases = std::array<int, kShapeCount>;
    void UploadInstances(const DrawList& list, const glm::vec3& eye);
    void AppendSorted(const std::vector<Instance>& objects, bool flat, const glm::vec3& eye);
    // Draws `count` objects of one shape from `first` in the instance texture
    // with the program in use.
    void DrawRange(size_t shape, int first, int count);
    void DrawShadows(const std::vector<ShadowInstance>& shadows, const glm::mat4& viewProj);

    // The uniforms of one of the two scene programs (solid and flat).
    struct SceneUniforms {
        GLint viewProj = -1, lightDir = -1, eye = -1, sky = -1, ground = -1, instances = -1, base = -1,
              stride = -1;
    };
    void Use(const Program& program, const SceneUniforms& u, const glm::mat4& viewProj,
             const CameraView& camera);

    Program sceneProgram, flatProgram, plainProgram, shadowProgram;
    SceneUniforms solidUniforms, flatUniforms, plainUniforms;
    const SceneUniforms* current = nullptr;
    GLint uShadowViewProj = -1, uShadowGroundY = -1;
    std::array<Geometry, kShapeCount> shapes;
    GLuint instanceTexture = 0;
    int textureRows = 0;
    std::vector<Instance> staging;                  // every object of the frame, opaque then transparent
    std::vector<std::pair<float, uint32_t>> order;  // sort keys of one shape's objects
    Bases opaqueBases{}, transparentBases{}, seeThroughBases{};
    // The opaque flat objects at floor height, per shape: drawn with tiles.
    struct Range {
        int first = 0, count = 0;
    };
    std::array<Range, kShapeCount> tiled{};
    GLuint shadowVao = 0, shadowIndices = 0;
    size_t shadowIndexCapacity = 0;
    StreamBuffer shadowVertices;
    std::vector<ShadowVertex> shadowStaging;
    std::vector<uint32_t> shadowIndexPattern;
    int calls = 0;
};

// Which winding faces the camera after `viewProj` (GL_CCW or GL_CW): a mirrored
// camera flips it, and culling must follow.
GLenum FrontFaceFor(const glm::mat4& viewProj, const glm::vec3& eye);

}  // namespace render
