#pragma once
// FollowCamera: the main camera looks down on its target (the avatar's
// cameraTarget) from a fixed offset at a fixed angle. Camera showcases move
// the target away and back; the camera simply keeps following it. With a
// smoothTime the camera eases after the target at a rate set in game time,
// so runs on the virtual clock repeat exactly. Within `boundsMin`..`boundsMax`
// (the followed point's x and z; an empty box leaves it free) the view stays
// over the prison: past the walls there is nothing to play.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class FollowCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // empty: the avatar's cameraTarget
    glm::vec3 offset{0.0f, 16.0f, -11.0f};
    glm::vec3 eulerAngles{55.0f, 0.0f, 0.0f};
    float smoothTime = 0.0f;    // seconds to close ~63 % of the gap; 0 sticks rigidly
    glm::vec2 boundsMin{0.0f};  // x, z
    glm::vec2 boundsMax{0.0f};

    void Start() override;
    void LateUpdate() override;
    // Jumps straight to the followed place (start, after a teleport).
    void Snap();

private:
    engine::GameObject* Target();
    glm::vec3 Wanted(const glm::vec3& followed) const;
};
