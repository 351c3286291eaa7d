#pragma once
// Draws a DrawList: one instanced call per shape and pass (opaque, ground
// shadows, transparent), so thousands of objects cost a handful of calls.
#include <array>
#include <string>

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

    bool Init(std::string& error);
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
    void UploadInstances(const DrawList& list);
    void DrawShapes(const std::array<std::vector<Instance>, kShapeCount>& lists, int base);
    void DrawShadows(const std::vector<ShadowInstance>& shadows, const glm::mat4& viewProj);

    Program sceneProgram, shadowProgram;
    GLint uViewProj = -1, uLightDir = -1, uEye = -1, uSky = -1, uGround = -1, uInstances = -1, uBase = -1,
          uStride = -1;
    GLint uShadowViewProj = -1, uShadowGroundY = -1;
    std::array<Geometry, kShapeCount> shapes;
    GLuint instanceTexture = 0;
    int textureRows = 0;
    std::vector<Instance> staging;  // every object of the frame, opaque then transparent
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
