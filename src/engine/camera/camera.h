#pragma once
// Camera: projection settings and the world-to-screen mapping of the object
// it sits on.
//
// The world is y-up with forward +z and right +x, and it is seen that way: a
// camera looking along +z shows +x on the right of the screen and +y at the
// top. OpenGL's eye space is right-handed and looks along -z, so ViewMatrix()
// ends by mirroring z (eye = (x, y, -z) of the camera-local point). That
// mirror gives the view matrix a determinant of -1: it reverses the screen
// winding of every triangle, which the renderer must account for when it
// culls faces (glFrontFace(GL_CW) for meshes wound counter-clockwise in
// world space as seen from outside).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"

namespace engine {

enum class CameraProjection { perspective, orthographic };

template <>
struct EnumNames<CameraProjection> {
    static constexpr std::array<std::pair<CameraProjection, std::string_view>, 2> values{
        {{CameraProjection::perspective, "perspective"}, {CameraProjection::orthographic, "orthographic"}}};
};

class Camera : public Component {
public:
    Camera() : Component(DrawKind::camera) {}
    CameraProjection projection = CameraProjection::perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // World to OpenGL eye space (see the header comment). Scale of the
    // camera's object is ignored.
    glm::mat4 ViewMatrix() const;
    // Eye space to clip space for width / height = `aspect`.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Pixel coordinates of a world point on a screen of the given size, y
    // down from the top-left corner, and in z the distance in front of the
    // camera along its forward axis (negative: behind the camera, where x and
    // y mean nothing).
    glm::vec3 WorldToScreen(const glm::vec3& worldPoint, float screenWidth, float screenHeight) const;

private:
    glm::mat4 CameraToWorld() const;
};

}  // namespace engine
