#pragma once
// CameraInstaller: keeps the horizontal view (or, on wider screens, the height) of the cameras that the
// designer authored at `targetResolution`, on a screen of any shape.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "framework/installer.h"

namespace engine {
class Camera;
}

namespace Velden {

class CameraInstaller : public Installer {
public:
    bool scaleFOV = false;
    bool allCameras = false;
    bool clampAspectRatio = false;
    std::vector<engine::Ref<engine::Camera>> cameras;
    glm::vec2 targetResolution{1080.0f, 1920.0f};
    glm::vec2 screenRatioClamp{0.0f, 10.0f};
    // Each adapted camera's base value: field of view in degrees, or the
    // orthographic size.
    std::vector<std::pair<engine::Ref<engine::Camera>, float>> fovDictionary;
    // The screen in pixels, followed from the world's viewport; zero means
    // the target resolution, which leaves the cameras as authored.
    glm::vec2 screenSize{0.0f};

    int Order() const override { return 1000; }
    void Process() override;
    void Resize();
    // Called when the viewport changes size.
    void SetScreenSize(glm::vec2 pixels, bool resize = true);

    float TargetAspect() const;
    float ScreenAspect() const;
    // The vertical field of view (degrees) that shows at `screenAspect` the
    // horizontal view that `baseFov` showed at `targetAspect`; computed in
    // single precision, step by step.
    static float AdaptedFieldOfView(float baseFov, float targetAspect, float screenAspect);
    // The same for an orthographic camera: its half height scales so that
    // the width of the view stays.
    static float AdaptedOrthographicSize(float baseSize, float targetAspect, float screenAspect);

private:
    bool Recorded(const engine::Camera* camera) const;
    void Record(engine::Camera* camera);

    engine::ConnectionList connections;
};

}  // namespace Velden
