#pragma once
// CameraBillboard: keeps a label or bar over a character facing the camera,
// optionally on some axes only, and nudged toward the camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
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
    // The pose was set for these rotations of the camera and the parent and
    // left at this local position; while they hold it stands as it is.
    bool applied = false;
    glm::quat appliedCamera{1, 0, 0, 0};
    glm::quat appliedParent{1, 0, 0, 0};
    glm::vec3 appliedLocal{0.0f};
    glm::quat facing{1, 0, 0, 0};  // the world rotation for appliedCamera
};
