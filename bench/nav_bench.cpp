// Navigation costs: a full rebuild of a prison-sized floor, and one crowd
// update of a hundred walking agents.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene_parts.h"

namespace {

using namespace engine;

// A 40 x 60 floor with 30 box obstacles in a loose grid (cell walls, beds).
NavMeshSurface* BuildPrison(World& world, float cellSize) {
    GameObject* root = world.CreateObject("nav");
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->cellSize = cellSize;
    world.CreateObject("floor", root)->AddComponent<NavMeshFloor>()->size = {40, 0, 60};
    for (int i = 0; i < 30; ++i) {
        GameObject* o = world.CreateObject("box", root);
        // Six rows of five boxes. Box 7 is in row 1, column 2, and so stands at x = 0, z = -15;
        // the centres stay within 15 of the middle in x and 25 in z, inside the floor's 20 and 30.
        const int row = i / 5;
        o->transform.SetPosition({-15.0f + (i % 5) * 7.5f, 1.0f, -25.0f + static_cast<float>(row) * 10.0f});
        // Turns of 0, 30 and 60 degrees and depths from 1 to 2.5 keep the obstacles from all
        // lining up with the axes.
        o->transform.SetEulerAngles({0, (i % 3) * 30.0f, 0});
        o->AddComponent<NavMeshObstacle>()->size = {3.0f, 2.0f, 1.0f + (i % 4) * 0.5f};
    }
    return surface;
}

void BM_NavRebuild40x60(benchmark::State& state) {
    VirtualClock clock;
    World world(clock, AddSceneParts);
    // The argument is the cell size in hundredths, since benchmark arguments are integers: 25
    // gives 0.25.
    NavMeshSurface* surface = BuildPrison(world, static_cast<float>(state.range(0)) / 100.0f);
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}
BENCHMARK(BM_NavRebuild40x60)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_NavCrowdUpdate100(benchmark::State& state) {
    VirtualClock clock;
    World world(clock, AddSceneParts);
    // The mesh is built before any walker is added, and outside the timed loop.
    BuildPrison(world, 0.3f)->BuildNavMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = world.CreateObject("walker");
        const int row = i / 10;
        // Ten rows of ten near one end of the floor, 4 apart in x and 0.8 in z, from z = -28 to
        // -20.8.
        o->transform.SetPosition({-18.0f + (i % 10) * 4.0f, 0, -28.0f + static_cast<float>(row) * 0.8f});
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        // Send everyone across the prison now and then, as the game does.
        if (frame++ % 120 == 0) {
            for (size_t i = 0; i < agents.size(); ++i) {
                // The frame counter has already been incremented here: the first order sees 1 and
                // sends everyone to z = 28, the next sees 121 and sends them back to -28, and so
                // on every 120 updates.
                const float side = (frame / 120) % 2 == 0 ? 28.0f : -28.0f;
                agents[i]->SetDestination({-18.0f + (i % 10) * 4.0f, 0, side});
            }
        }
        Navigation(world).Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_NavCrowdUpdate100)->Unit(benchmark::kMicrosecond);

}  // namespace
