/*
 * Runs one frame in two halves. Begin picks the camera, has the collector turn the world into a
 * draw list, draws the scene and queues the game's interface in the batch. The host may then add
 * its own panels before Finish flushes the batch with the frame size Begin stored. Init must have
 * succeeded before either is called.
 */
#include "render/renderer.h"

#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/joystick.h"

namespace render {

bool Renderer::Init(std::string& error, FontAtlas&& loadedFont, ProgramCache* programs) {
    // Moved into the member first, because the batch is initialised with that member.
    font = std::move(loadedFont);
    if (programs && !HasProgramBinaries()) programs = nullptr;
    // The cache is opened before the two Init calls that use it and saved after both, so one write
    // holds the programs of both.
    if (programs) programs->Open(DriverDescription());
    if (!scene.Init(error, programs)) return false;
    if (!batchImpl.Init(font, error, programs)) return false;
    // A cache that cannot be written costs the next start its compiling only.
    if (programs) programs->Save();
    return true;
}

const engine::Camera* Renderer::FindCamera(const engine::World& world) {
    // The last camera is reused while it is active; the world is searched again only when it is
    // gone or switched off.
    const engine::Camera* c = camera.Get();
    if (!c || !c->isActiveAndEnabled()) {
        // The first active camera in scene order is the main camera.
        engine::Camera* found = world.FindObjectOfType<engine::Camera>();
        camera = found;
        c = found;
    }
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

void Renderer::Begin(const engine::World& world, glm::ivec2 size, float dt, float pointScale) {
    frameSize = size;
    frameStats = {};
    // A frame of zero height would divide by zero, so it gets a square aspect.
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    const engine::Camera* cam = FindCamera(world);
    glm::vec4 background{0.19f, 0.3f, 0.47f, 1.0f};
    if (cam) {
        cameraView.view = cam->ViewMatrix();
        cameraView.projection = cam->ProjectionMatrix(aspect);
        cameraView.eye = cam->transform().position();
        background = cam->backgroundColor;
    } else {
        // No camera in the scene: look at the origin from the south, above.
        cameraView.eye = {0.0f, 14.0f, -12.0f};
        glm::mat4 view = glm::lookAt(cameraView.eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        // lookAt from the -z side puts +x on the left; the mirror turns it round.
        cameraView.view = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * view;  // +x to the right
        cameraView.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 500.0f);
    }
    collector.Collect(world, cameraView.ViewProj(), dt, drawList);

    glViewport(0, 0, size.x, size.y);
    glClearColor(background.r, background.g, background.b, 1.0f);
    // glClear leaves the depth buffer as it is while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.Draw(drawList, cameraView);

    batchImpl.ResetStats();
    painterImpl.SetAvatar(collector.avatarFeet(), collector.avatarHeight());
    painterImpl.Draw(collector.found(), cam, glm::vec2(size));
    for (const auto& f : collector.found()) {
        if (f.kind == SceneCollector::kJoystick) {
            painterImpl.DrawJoystick(static_cast<const engine::Joystick&>(*f.component), pointScale);
        }
    }
    frameStats.instances = drawList.InstanceCount();
    frameStats.shadows = drawList.shadows.size();
    frameStats.culled = collector.culledCount();
}

void Renderer::Finish() {
    frameStats.uiQuads = batchImpl.quadCount();
    batchImpl.Flush(frameSize);
    // Counted after the flush, so the host's panels are included.
    frameStats.drawCalls = scene.drawCalls() + batchImpl.drawCalls();
}

}  // namespace render
