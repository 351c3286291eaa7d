// The renderer's per-frame CPU work (scene walk, figure posing, interface
// layout and text) allocates nothing once a scene has been drawn before.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <glm/gtc/matrix_transform.hpp>

#include "demo_scene.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/time/clock.h"
#include "render/font.h"
#include "render/scene_collector.h"
#include "render/ui_batch.h"
#include "render/ui_painter.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every plain form goes through malloc and free, so that a sanitizer sees
// matching pairs whichever form the library picks.
namespace {
void* Counted(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

// new and delete are replaced together (malloc and free underneath), which
// gcc cannot see across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

TEST(Allocation, SteadyFramesAllocateNothing) {
    engine::VirtualClock clock;
    engine::World world(clock, engine::AddSceneParts);
    render::BuildDemoScene(world);
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.LoadDefault(error)) << error;
    render::UiBatch batch;
    batch.UseFont(font);
    render::UiPainter painter(batch);
    render::SceneCollector collector;
    render::DrawList list;
    const auto* camera = world.FindObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(540, 960);

    auto frame = [&] {
        const glm::mat4 viewProj = camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix();
        collector.Collect(world, viewProj, 1.0f / 60.0f, list);
        painter.Draw(collector.found(), camera, screen);
        batch.Discard();
    };
    world.Frame(1.0f / 60.0f);
    frame();
    frame();
    ASSERT_GT(list.InstanceCount(), 50u);

    counting = true;
    for (int i = 0; i < 10; ++i) frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
