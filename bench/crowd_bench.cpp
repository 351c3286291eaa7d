// Characters at scale: prisoners spawned from the game's own template walk
// the navigation crowd (their colliders and triggers in the physics world,
// their billboards and figures as the game has them), spread out or packed
// into one crowded room; and the cost of destroying them all at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/io/scene_loader.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene_parts.h"
#include "host/game_host.h"

namespace {

using namespace engine;

// Ground per character: spread out over a yard, or packed into one room as
// tight as a crowd gets. The same density at every count, so that cost per
// character shows what the count itself costs.
constexpr float kSpreadArea = 25.0f;
constexpr float kPackedArea = 3.0f;

struct Crowd {
    VirtualClock clock;
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    std::vector<NavMeshAgent*> agents;
    std::vector<GameObject*> objects;
    float area;
    uint32_t seed = 12345;
    size_t sceneObjects = 0;  // before the characters came

    Crowd(int count, bool packed)
        : area(std::sqrt(static_cast<float>(count) * (packed ? kPackedArea : kSpreadArea))) {
        RegisterAllComponents(registry);
        world = std::make_unique<World>(clock, AddSceneParts);
        world->registry = &registry;
        SceneLoader loader(*world, registry);
        loader.LoadTemplate(GameHost::ContentDir() + "/templates/prisoner.json");
        if (!loader.Finish()) throw std::runtime_error(loader.ErrorText());
        world->CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* nav = world->CreateObject("Navigation");
        auto* surface = nav->AddComponent<NavMeshSurface>();
        world->CreateObject("Floor", nav)->AddComponent<NavMeshFloor>()->size = {area + 4, 0, area + 4};
        surface->BuildNavMesh();
        const GameObject* prisoner = world->FindTemplate("Prisoner");
        sceneObjects = world->ObjectCount();
        for (int i = 0; i < count; ++i) {
            GameObject* o = world->Instantiate(*prisoner, Point(), glm::quat(1, 0, 0, 0));
            objects.push_back(o);
            agents.push_back(o->GetComponent<NavMeshAgent>());
        }
        world->Frame(1.0f / 60.0f);
        for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(Point());
        // Walk a while so that the crowd is under way before measuring.
        for (int f = 0; f < 30; ++f) Step(f);
    }

    glm::vec3 Point() {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed >> 8) / 16777216.0f;
        seed = seed * 1664525u + 1013904223u;
        const float z = static_cast<float>(seed >> 8) / 16777216.0f;
        return {(x - 0.5f) * area, 0.0f, (z - 0.5f) * area};
    }

    // One frame; every character that arrived picks a new goal, and a
    // sixtieth of them change their mind each frame, as wanderers do.
    void Step(int frame) {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i];
            if (!a->hasPath() || (i + static_cast<size_t>(frame)) % 60 == 0) a->SetDestination(Point());
        }
        world->Frame(1.0f / 60.0f);
    }
};

// Reported as characters per millisecond of frame time (higher is better)
// and microseconds per character, on the wall clock, and the CPU time of
// the whole process beside it: where the crowd steps on a thread of its
// own (thread 1: where the navigation finds it pays) the two differ by
// what that thread does while the frames go on, and by its switches and
// waits; with thread 0 every step is taken on the frame's thread. The
// full prison has about 24 walkers.
void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, state.range(1) != 0);
    Navigation(*crowd.world).SetCrowdThread(state.range(2) != 0);
    int frame = 0;
    for (auto _ : state) crowd.Step(frame++);
    state.counters["charsPerMs"] = benchmark::Counter(
        static_cast<double>(count) * state.iterations() / 1000.0, benchmark::Counter::kIsRate);
    state.counters["usPerChar"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations() * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["walking"] = static_cast<double>(Navigation(*crowd.world).ActiveAgentCount());
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"chars", "packed", "thread"})
    ->ArgsProduct({{24, 100, 300, 1000}, {0, 1}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same spread-out crowd as the window meets it: one frame every
// sixtieth of a second, the frames' time between spent waiting for the
// display. Reported per frame: the frame's own time on the wall clock (the
// main thread's part, what can make a frame late) and the CPU time of the
// whole process over the frame and the wait after it (a crowd thread's
// work, its switches and waits included). With thread 1 the crowd steps
// on its own thread where the navigation finds it pays.
void BM_CrowdFrameAtTheDisplayRate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, false);
    Navigation(*crowd.world).SetCrowdThread(state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    constexpr auto kPeriod = std::chrono::microseconds(16667);
    auto next = Clock::now();
    int frame = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        crowd.Step(frame++);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        next += kPeriod;
        std::this_thread::sleep_until(next);
    }
}
BENCHMARK(BM_CrowdFrameAtTheDisplayRate)
    ->ArgNames({"chars", "thread"})
    ->ArgsProduct({{24, 300, 1000}, {0, 1}})
    ->Iterations(180)
    ->MeasureProcessCPUTime()
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Every character destroyed in one frame: the game asks for each to go, and
// the end of a frame of no game time (nothing walks) takes their colliders,
// agents and components out of every list they are in.
void BM_DestroyCharacters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double idle = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(count, false);
        // The same zero-length frame with nobody destroyed, for comparison.
        const auto idleStart = std::chrono::steady_clock::now();
        crowd->world->Frame(0.0f);
        idle +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - idleStart).count();
        state.ResumeTiming();
        for (GameObject* o : crowd->objects) crowd->world->Destroy(o);
        crowd->world->Frame(0.0f);
        state.PauseTiming();
        if (crowd->world->ObjectCount() != crowd->sceneObjects)
            state.SkipWithError("characters left after the frame");
        crowd.reset();
        state.ResumeTiming();
    }
    state.counters["frameWithoutDestroyingMs"] = idle / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DestroyCharacters)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
