/*
 * Records each chosen camera's authored view size once and recomputes the live value from that
 * base whenever the viewport changes size. Process reads the current size, subscribes to later
 * ones, records the cameras and applies the first Resize. Since Resize starts from the recorded
 * base and not from the camera's present value, repeated resizes do not add up.
 */
#include "framework/camera_installer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/world.h"

namespace Velden {

// Goes from the vertical half angle to the horizontal one and back at the new aspect. With 60
// degrees, target 0.5625 and screen 0.5: tan(30) is 0.577, times 0.5625 is 0.325, over 0.5 is
// 0.650, whose arctangent is 33, so the result is about 66 degrees.
float CameraInstaller::AdaptedFieldOfView(float baseFov, float targetAspect, float screenAspect) {
    const float t = std::tan(baseFov * 0.017453292f * 0.5f);
    const float a = std::atan(targetAspect * t);
    const float b = std::atan(std::tan((a + a) * 0.5f) / screenAspect);
    return (b + b) * 57.29578f;
}

float CameraInstaller::AdaptedOrthographicSize(float baseSize, float targetAspect, float screenAspect) {
    return baseSize * targetAspect / screenAspect;
}

float CameraInstaller::TargetAspect() const {
    float target = targetResolution.y != 0.0f ? targetResolution.x / targetResolution.y : 1.0f;
    // The upper bound is raised to at least the lower one, because std::clamp is undefined when
    // its bounds are reversed.
    if (clampAspectRatio)
        target = std::clamp(target, screenRatioClamp.x, std::max(screenRatioClamp.x, screenRatioClamp.y));
    return target;
}

float CameraInstaller::ScreenAspect() const {
    const glm::vec2 s = screenSize.x > 0.0f && screenSize.y > 0.0f ? screenSize : targetResolution;
    return s.y != 0.0f ? s.x / s.y : 1.0f;
}

bool CameraInstaller::Recorded(const engine::Camera* camera) const {
    for (const auto& [ref, base] : fovDictionary)
        if (ref.Get() == camera) return true;
    return false;
}

void CameraInstaller::Record(engine::Camera* camera) {
    // A second recording after a Resize would take the adapted value as the base.
    if (!camera || Recorded(camera)) return;
    const float base = camera->projection == engine::CameraProjection::orthographic ? camera->orthographicSize
                                                                                    : camera->fieldOfView;
    fovDictionary.emplace_back(engine::Ref<engine::Camera>(camera), base);
}

void CameraInstaller::Process() {
    engine::Viewport& viewport = world().viewport;
    screenSize = viewport.Size();
    // Dropping the earlier subscription keeps a repeated Process from leaving two resize
    // listeners.
    connections.Clear();
    connections.Add(viewport.OnResize.Listen([this](glm::vec2 pixels) { SetScreenSize(pixels); }));
    if (!scaleFOV) return;
    if (allCameras) {
        for (engine::Camera* c : world().FindObjectsOfType<engine::Camera>()) Record(c);
    } else {
        for (const auto& ref : cameras) Record(ref.Get());
    }
    Resize();
}

void CameraInstaller::Resize() {
    if (!scaleFOV) return;
    const float target = TargetAspect();
    const float screen = ScreenAspect();
    // Written as negated comparisons so that a NaN aspect is turned away along with zero and
    // negative ones.
    if (!(target > 0.0f) || !(screen > 0.0f)) return;
    for (const auto& [ref, base] : fovDictionary) {
        engine::Camera* c = ref.Get();
        if (!c) continue;
        // A narrower screen widens the view to keep the designed width; a wider
        // one keeps the designed height, so a landscape window shows more, not less.
        if (c->projection == engine::CameraProjection::orthographic) {
            // With base 5 and target 0.5625, a screen of 0.5 gives 5.625, while one of 1.125 gives
            // 2.5 and so stays at 5.
            c->orthographicSize = std::max(base, AdaptedOrthographicSize(base, target, screen));
        } else {
            c->fieldOfView = std::max(base, AdaptedFieldOfView(base, target, screen));
        }
    }
}

void CameraInstaller::SetScreenSize(glm::vec2 pixels, bool resize) {
    screenSize = pixels;
    if (resize) Resize();
}

}  // namespace Velden
