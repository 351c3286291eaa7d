#pragma once
// The renderer: one frame of the world into the bound framebuffer. Scene
// walk, instanced scene drawing, then the interface (world-space canvases,
// screen-space canvases, joystick). The host may add its own panels through
// batch() and painter() before Finish().
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "render/draw_list.h"
#include "render/font.h"
#include "render/program_cache.h"
#include "render/scene_collector.h"
#include "render/scene_renderer.h"
#include "render/ui_batch.h"
#include "render/ui_painter.h"

namespace render {

struct FrameStats {
    int drawCalls = 0;
    size_t instances = 0;
    size_t shadows = 0;
    size_t culled = 0;
    size_t uiQuads = 0;
};

class Renderer {
public:
    Renderer() : painterImpl(batchImpl) {}
    // Needs a current GL context; false and `error` set when something is
    // missing. The font comes loaded (FontAtlas::LoadDefault needs no GL
    // context, so a start loads it on another thread while the window opens).
    // With a program cache (and a driver that hands out binaries) the shader
    // programs are loaded from it, and what had to be compiled is kept there.
    bool Init(std::string& error, FontAtlas&& loadedFont, ProgramCache* programs = nullptr);

    // Draws the scene and the game's interface to a `size` pixel framebuffer.
    // `dt` advances pose blends; `pointScale` is pixels per window point.
    void Begin(const engine::World& world, glm::ivec2 size, float dt, float pointScale);
    // Draws what the host added to batch() over everything and ends the frame.
    void Finish();

    UiBatch& batch() { return batchImpl; }
    UiPainter& painter() { return painterImpl; }
    const FrameStats& stats() const { return frameStats; }
    // The camera used for the last frame (may be a fallback view).
    const CameraView& view() const { return cameraView; }

private:
    const engine::Camera* FindCamera(const engine::World& world);

    FontAtlas font;
    SceneRenderer scene;
    SceneCollector collector;
    DrawList drawList;
    UiBatch batchImpl;
    UiPainter painterImpl;
    engine::Ref<engine::Camera> camera;
    CameraView cameraView;
    glm::ivec2 frameSize{0};
    FrameStats frameStats;
};

}  // namespace render
