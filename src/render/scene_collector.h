#pragma once
// The scene walk: one depth-first pass over the active objects that turns
// look components into instance data (meshes, figures, particles, shadows)
// and notes the interface canvases to draw. World matrices are built on the
// way down, so each object costs one matrix product.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/look/look.h"
#include "render/draw_list.h"
#include "render/figure.h"

namespace render {

class SceneCollector {
public:
    SceneCollector();

    // Fills `out` from `world` and lists its canvases, cameras and joysticks.
    // `viewProj` culls what the camera cannot see; `dt` advances figure pose blends.
    void Collect(const engine::World& world, const glm::mat4& viewProj, float dt, DrawList& out);

    // Components of interest found in the last walk, with their world matrices.
    struct Found {
        const engine::Component* component;
        glm::mat4 world;
        int kind;
    };
    const std::vector<Found>& found() const { return foundList; }

    // Looks are turned into instances at once; canvases, cameras and
    // joysticks are listed in found() for the interface and the host.
    enum Kind : int {
        kNone = static_cast<int>(engine::DrawKind::none),
        kMesh = static_cast<int>(engine::DrawKind::mesh),
        kFigure = static_cast<int>(engine::DrawKind::figure),
        kBurst = static_cast<int>(engine::DrawKind::burst),
        kCanvas = static_cast<int>(engine::DrawKind::canvas),
        kCamera = static_cast<int>(engine::DrawKind::camera),
        kJoystick = static_cast<int>(engine::DrawKind::joystick),
        kStandIn = static_cast<int>(engine::DrawKind::standIn),
        kProp = static_cast<int>(engine::DrawKind::prop),
    };
    // The first active camera of the walk, if any.
    const Found* camera() const {
        return cameraIndex < 0 ? nullptr : &foundList[static_cast<size_t>(cameraIndex)];
    }

    size_t culledCount() const { return culled; }
    // The avatar's feet and height in the last walk (height 0: no avatar).
    glm::vec3 avatarFeet() const { return avatarAt; }
    float avatarHeight() const { return avatarTall; }

private:
    void Visit(const engine::GameObject& object, const glm::mat4& parent);
    bool Visible(const glm::vec3& centre, float radius) const;
    void EmitMesh(const engine::MeshLook& look, const glm::mat4& world);
    void EmitBurst(const engine::ParticleBurst& burst, const glm::mat4& world);

    std::vector<Found> foundList;
    FigureBlendCache blends;
    glm::vec4 planes[6];
    DrawList* target = nullptr;
    double now = 0.0;
    float frameDt = 0.0f;
    size_t culled = 0;
    int cameraIndex = -1;
    glm::vec3 avatarAt{0.0f};
    float avatarTall = 0.0f;
};

// The local matrix of a transform: translate, rotate, scale.
glm::mat4 LocalMatrix(const engine::Transform& t);

}  // namespace render
