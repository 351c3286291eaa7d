// Cost of one tweens phase with many tweens running (item flights, window
// slides, label punches at once).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/time/clock.h"
#include "engine/tween/tween.h"

namespace {

using namespace engine;

// Endless tweens so the count stays put: a mix of flights (float tween
// driving a position), moves, rotations and punches.
void BM_TweenUpdate(benchmark::State& state) {
    VirtualClock clock;
    World world(clock, AddSceneParts);
    TweenRunner& tweens = Tweens(world);
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(world.CreateObject("item"));
    for (int i = 0; i < count; ++i) {
        GameObject* o = objects[i];
        switch (i % 4) {
            case 0:
                tweens.To(0, 1, 0.5f,
                          [o](float t) {
                              o->transform.SetPosition({t, 4 * t - 4 * t * t, 0});
                          })
                    .SetTarget(*o)
                    .SetLoops(-1);
                break;
            case 1:
                tweens.Move(o->transform, {10, 0, 5}, 0.7f).SetLoops(-1);
                break;
            case 2:
                tweens.RotateEuler(o->transform, {0, 170, 0}, 0.4f).SetLoops(-1);
                break;
            default:
                tweens.PunchScale(o->transform, glm::vec3(0.3f), 0.5f).SetLoops(-1);
                break;
        }
    }
    tweens.Update(1.0f / 60.0f);  // start them all
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000);

}  // namespace
