/*
 * Builds view and projection matrices from the object's transform and the camera's settings, and
 * chains them to map a world point to pixels. Unusable clip planes, angles and aspects are
 * replaced during the calculation; the fields keep their values.
 */
#include "engine/camera/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

glm::mat4 Camera::CameraToWorld() const {
    if (!handle()) return glm::mat4(1.0f);
    const Transform& t = transform();
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return mirrorZ * glm::inverse(CameraToWorld());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Negated so that NaN also falls back to 1.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    const float nearPlane = nearClip > 0.0f ? nearClip : 0.01f;
    // The far plane must lie beyond the near one: near 0.3 with far 0.2 gives 1.3.
    const float farPlane = farClip > nearPlane ? farClip : nearPlane + 1.0f;
    if (projection == CameraProjection::orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = glm::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& worldPoint, float screenWidth, float screenHeight) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    const float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    glm::vec4 clip = ProjectionMatrix(aspect) * eye;
    // On the camera plane the perspective divide is undefined; keep it finite.
    if (std::abs(clip.w) < 1e-6f) clip.w = clip.w < 0.0f ? -1e-6f : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Pixel y runs downward, hence the minus: at height 600, ndc.y 1 gives 0 and -1 gives 600.
    return {(ndc.x * 0.5f + 0.5f) * screenWidth, (0.5f - ndc.y * 0.5f) * screenHeight, -eye.z};
}

}  // namespace engine
