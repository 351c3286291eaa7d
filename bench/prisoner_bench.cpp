// The prisoner pass of PrisonerSystem with a full prison: 1,000 imprisoned
// prisoners in 200 cells, term clocks running, bars filling, wandering and
// hunger checks. Aim: well under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/scene_parts.h"
#include "engine/ui/widgets.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"

namespace {

// Sets up cells, prisoners and the records PrisonerSystem reads by hand, without a game host, and
// then times its OnUpdate alone. Cells and prisoners are linked in both directions, and the system
// gets its own list of the prisoners before it is initialised. One whole frame runs before timing
// starts; after that only the system's pass is called, so agents, widgets and the rest of the
// world add nothing to the figure.
void BM_PrisonerPass(benchmark::State& state) {
    const int cellCount = 200;
    const int perCell = static_cast<int>(state.range(0));
    engine::VirtualClock clock;
    engine::World world(clock, engine::AddSceneParts);
    PlayerData player;
    GameConfig config;
    GameData game;
    player.tutorState = ETutorState::tutorialEnd;
    // The saves are optional and must hold a value before the cell loop dereferences them to set
    // bed counts.
    player.unlockedPrisonSaves.emplace();
    config.timeOfImprisonment = 1.0e9f;  // nobody leaves during the run

    engine::GameObject* nav = world.CreateObject("Navigation");
    auto* surface = nav->AddComponent<engine::NavMeshSurface>();
    // Cells stand 5 apart from x = -500 to 495, so a floor of 1,100 reaches past both end cells.
    world.CreateObject("Floor", nav)->AddComponent<engine::NavMeshFloor>()->size = {1100, 0, 40};
    surface->BuildNavMesh();

    std::vector<engine::Ref<PrisonerComponent>> present;
    for (int c = 0; c < cellCount; ++c) {
        engine::GameObject* root = world.CreateObject("Cell");
        root->transform.SetPosition({-500.0f + 5.0f * static_cast<float>(c), 0, 0});
        for (int k = 0; k < 4; ++k)
            world.CreateObject("Walk", root)->transform.SetLocalPosition({-1.5f + k, 0, 1.5f});
        auto* cell = root->AddComponent<PrisonComponent>();
        // Children 0 to 3 are the walk points just created. Prisoners are created outside the
        // cell's root, so they never shift these indices.
        for (size_t k = 0; k < 4; ++k) cell->movePoints.emplace_back(root->child(k));
        cell->saveID = c;
        cell->Init();
        (*player.unlockedPrisonSaves)[c].unlockedBedCount = perCell;
        for (int i = 0; i < perCell; ++i) {
            engine::GameObject* o = world.CreateObject("Prisoner");
            // With five per cell the prisoners stand in a row from 0.6 left of the cell's centre
            // to 0.6 right of it, across from the walk points.
            o->transform.SetPosition(root->transform.position() + glm::vec3(0.3f * i - 0.6f, 0, -1));
            o->AddComponent<engine::NavMeshAgent>()->speed = 2.0f;
            engine::GameObject* bar = world.CreateObject("Bar", o);
            auto* p = o->AddComponent<PrisonerComponent>();
            p->radialProgressbar = bar;
            p->radialProgressbarImage = bar->AddComponent<engine::ImageWidget>();
            p->foodNeedImage = world.CreateObject("Food", o);
            p->prison = cell;
            p->state = ECharacterState::inPrison;
            // The target starts at the prisoner's own position, so no one begins with a distance
            // still to walk.
            p->movePos = o->transform.position();
            // Some have eaten already, some are still to get hungry.
            p->eatCheck = (i % 2) == 0;
            // Staggered by a second each, so the prisoners of a cell do not share one clock value.
            p->currentTimeInPrison = static_cast<float>(i);
            cell->prisoners.emplace_back(p);
            present.emplace_back(p);
        }
    }

    engine::GameObject* systems = world.CreateObject("Systems");
    auto* system = systems->AddComponent<PrisonerSystem>();
    system->allPrisoners = present;
    system->player = &player;
    system->config = &config;
    system->game = &game;
    system->OnInit();
    world.Frame(0.02f);

    // OnUpdate is called without World::Frame, so the time step is set by hand and each pass
    // counts as 20 ms.
    world.time.deltaTime = 0.02f;
    for (auto _ : state) system->OnUpdate();
    state.counters["prisoners"] = static_cast<double>(cellCount * perCell);
    state.counters["cells"] = cellCount;
}
BENCHMARK(BM_PrisonerPass)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
