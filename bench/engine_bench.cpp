// Frame-loop overhead of the engine with a populated scene, and Ref lookups.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

// Both benchmarks fill a world of their own before the timed loop, so building the scene stays out
// of the figures. The frame loop runs once without tweens and once with 1,000 of them, and the gap
// between the two results is what the tweens cost. The lookup benchmark steps no frames; it only
// tests references, a third of them to destroyed objects.
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += world().time.deltaTime;
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

// 10,000 objects in a shallow tree (100 rooms of 99 pieces), 100 of them with
// a per-frame component, and 1,000 looping tweens moving pieces.
void BM_FrameLoop(benchmark::State& state) {
    VirtualClock clock;
    World world(clock, AddSceneParts);
    std::vector<GameObject*> pieces;
    for (int r = 0; r < 100; ++r) {
        GameObject* room = world.CreateObject("room");
        room->AddComponent<Spinner>();
        for (int i = 0; i < 99; ++i) pieces.push_back(world.CreateObject("piece", room));
    }
    const int tweens = static_cast<int>(state.range(0));
    for (int i = 0; i < tweens; ++i) {
        // The stride of 7 spreads the tweens over the rooms. It shares no factor with the 9,900
        // pieces, so no piece gets two: tween 999 lands on piece 6,993.
        Transform& t = pieces[static_cast<size_t>(i) * 7 % pieces.size()]->transform;
        Tweens(world).Move(t, glm::vec3(i % 10, 0, i % 7), 1000.0f);
    }
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
    VirtualClock clock;
    World world(clock, AddSceneParts);
    std::vector<Ref<GameObject>> refs;
    refs.reserve(1000);
    for (int i = 0; i < 1000; ++i) refs.emplace_back(world.CreateObject("o"));
    // Indices 0, 3, up to 999 are destroyed, 334 in all, so each pass meets live and dead
    // references and counts 666 alive.
    for (int i = 0; i < 1000; i += 3) world.DestroyImmediate(refs[static_cast<size_t>(i)].Get());
    for (auto _ : state) {
        int alive = 0;
        for (const auto& r : refs)
            if (r) ++alive;
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(refs.size()));
}
BENCHMARK(BM_RefResolve);

}  // namespace
