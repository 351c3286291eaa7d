/*
 * Clamps the followed point to the bounds, adds the offset and puts the camera there, at once
 * through Snap or eased each frame after the target has moved.
 */
#include "player/follow_camera.h"

#include <cmath>

#include "engine/core/world.h"
#include "player/player_component.h"

// Looks the avatar up only while target is empty. LateUpdate does not call this, so it is Snap
// that finds the target.
engine::GameObject* FollowCamera::Target() {
    if (!target) {
        if (PlayerComponent* p = world().FindObjectOfType<PlayerComponent>()) target = p->cameraTarget;
    }
    return target.Get();
}

glm::vec3 FollowCamera::Wanted(const glm::vec3& followed) const {
    glm::vec3 at = followed;
    if (boundsMax.x > boundsMin.x) at.x = glm::clamp(at.x, boundsMin.x, boundsMax.x);
    if (boundsMax.y > boundsMin.y) at.z = glm::clamp(at.z, boundsMin.y, boundsMax.y);
    return at + offset;
}

void FollowCamera::Start() {
    Snap();
}

void FollowCamera::Snap() {
    transform().SetRotation(engine::Transform::QuatFromEuler(eulerAngles));
    if (engine::GameObject* t = Target()) transform().SetPosition(Wanted(t->transform.position()));
}

void FollowCamera::LateUpdate() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    const glm::vec3 wanted = Wanted(t->transform.position());
    transform().SetRotation(engine::Transform::QuatFromEuler(eulerAngles));
    const float dt = world().time.deltaTime;
    if (smoothTime <= 0.0f || dt <= 0.0f) {
        transform().SetPosition(wanted);
        return;
    }
    // Depends on elapsed time, not frame count: with dt equal to smoothTime, k is about 0.63.
    const float k = 1.0f - std::exp(-dt / smoothTime);
    transform().SetPosition(glm::mix(transform().position(), wanted, k));
}
