#include "player/camera_billboard.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"

void CameraBillboard::Start() {
    if (!mainCam) {
        if (engine::Camera* c = world().FindObjectOfType<engine::Camera>()) mainCam = &c->gameObject();
    }
    localStartPosition = transform().localPosition();
}

bool CameraBillboard::ChainStamp::Holds(const engine::GameObject* from) const {
    if (depth < 0) return false;
    int k = 0;
    for (const engine::GameObject* o = from; o; o = o->parent(), ++k) {
        if (k == depth || link[k] != o->handle() || turn[k] != o->transform.localRotation()) return false;
    }
    return k == depth;
}

void CameraBillboard::ChainStamp::Take(const engine::GameObject* from) {
    int k = 0;
    for (const engine::GameObject* o = from; o; o = o->parent(), ++k) {
        if (k == kDepth) {
            depth = -1;
            return;
        }
        link[k] = o->handle();
        turn[k] = o->transform.localRotation();
    }
    depth = k;
}

void CameraBillboard::LateUpdate() {
    engine::GameObject* cam = mainCam.Get();
    if (!cam) return;
    engine::Transform& t = transform();
    const engine::GameObject* parent = gameObject().parent();
    // Neither the camera nor the carrier has turned and nobody else has
    // moved the label since it was last looked at: nothing to work out.
    if (applied && t.version == ownVersionSeen && cameraSeen.Holds(cam) && parentSeen.Holds(parent)) return;
    const glm::quat camRotation = cam->transform.rotation();
    const glm::quat parentRotation = parent ? parent->transform.rotation() : glm::quat(1, 0, 0, 0);
    // Turning a crowd's labels every frame would dirty every one of them; the
    // pose changes only when the camera or the carrier turns.
    const bool sameCamera = applied && camRotation == appliedCamera;
    if (sameCamera && parentRotation == appliedParent && t.localPosition() == appliedLocal) {
        Seen(*cam);
        return;
    }
    if (!sameCamera) {
        // Facing the way the camera faces is the look-at of one unit ahead
        // along it; worked out once for each way the camera turns, not each
        // time a carrier does.
        facing = engine::Transform::LookRotation(camRotation * glm::vec3(0, 0, 1),
                                                 camRotation * glm::vec3(0, 1, 0));
        if (!(BillboardX && BillboardY && BillboardZ)) {
            const glm::vec3 e = engine::Transform::EulerFromQuat(facing);
            facing = engine::Transform::QuatFromEuler(
                {BillboardX ? e.x : 0.0f, BillboardY ? e.y : 0.0f, BillboardZ ? e.z : 0.0f});
        }
    }
    t.SetLocalRotation(parent ? glm::inverse(parentRotation) * facing : facing);
    t.SetLocalPosition(localStartPosition);
    if (OffsetToCamera != 0.0f) t.SetPosition(t.position() + facing * glm::vec3(0, 0, 1) * OffsetToCamera);
    applied = true;
    appliedCamera = camRotation;
    appliedParent = parentRotation;
    appliedLocal = t.localPosition();
    Seen(*cam);
}

void CameraBillboard::Seen(const engine::GameObject& cam) {
    cameraSeen.Take(&cam);
    parentSeen.Take(gameObject().parent());
    ownVersionSeen = transform().version;
}
