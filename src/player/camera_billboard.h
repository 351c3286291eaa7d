#pragma once
// CameraBillboard: keeps a label or bar over a character facing the camera,
// optionally on some axes only, and nudged toward the camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/ref.h"

class CameraBillboard : public engine::Component {
public:
    bool BillboardX = true;
    bool BillboardY = true;
    bool BillboardZ = true;
    float OffsetToCamera = 0.0f;
    glm::vec3 localStartPosition{0.0f};
    engine::Ref<engine::GameObject> mainCam;

    void Start() override;
    void LateUpdate() override;

private:
    // The objects a chain is made of, from one object up, with their local
    // rotations as last seen: while they are the same, so is the world
    // rotation at its foot, however the chain has moved.
    struct ChainStamp {
        static constexpr int kDepth = 4;  // deeper chains are always worked out anew
        engine::HandleId link[kDepth] = {};
        glm::quat turn[kDepth] = {};
        int depth = -1;  // -1: nothing seen yet, or too deep
        bool Holds(const engine::GameObject* from) const;
        void Take(const engine::GameObject* from);
    };
    ChainStamp cameraSeen, parentSeen;
    void Seen(const engine::GameObject& cam);
    uint32_t ownVersionSeen = 0;

    // The pose was set for these rotations of the camera and the parent and
    // left at this local position; while they hold it stands as it is.
    bool applied = false;
    glm::quat appliedCamera{1, 0, 0, 0};
    glm::quat appliedParent{1, 0, 0, 0};
    glm::vec3 appliedLocal{0.0f};
    glm::quat facing{1, 0, 0, 0};  // the world rotation for appliedCamera
};
