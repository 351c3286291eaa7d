// The helpers at work: a frame of the default prison grown to its full size
// (every cell bought, every helper hired, the beds full); a busy hour of the
// full prison as the autoplay player grows it, and two hours away from it;
// and a frame of a larger synthetic prison with 200 helpers busy at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/services/file_preferences.h"
#include "engine/ui/joystick.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"
#include "intake/signals.h"
#include "logistics/item_component.h"
#include "logistics/register.h"
#include "logistics/stock_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_need_food_system.h"
#include "prison/prisoner_system.h"
#include "prison/register.h"
#include "sim/autoplay.h"
#include "support/engine_components.h"
#include "support/system_world.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/lock_zones.h"
#include "workers/pantry_workers_system.h"
#include "workers/register.h"
#include "world/away_window.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// --- the default prison, grown ---------------------------------------------

json GrownRecord() {
    // The cells object is keyed by the cell index written as a string, "0" to "7", because JSON
    // object keys are strings.
    json cells = json::object();
    for (int i = 0; i < 8; ++i) {
        // Cells 3 and 6 get the one-bed set and the other six get three beds each, so the grown
        // prison holds 6 * 3 + 2 * 1 = 20 beds.
        const bool single = i == 3 || i == 6;
        json pieces = json::array();
        const std::vector<std::pair<const char*, const char*>> installed =
            single ? std::vector<std::pair<const char*, const char*>>{{"single", "single"},
                                                                      {"tv", "tv_1"},
                                                                      {"toilet", "wc_1"}}
                   : std::vector<std::pair<const char*, const char*>>{{"bed_1", "bed_1"},
                                                                      {"bed_2", "bed_2"},
                                                                      {"bed_3", "bed_3"},
                                                                      {"tv", "tv_1"},
                                                                      {"toilet", "wc_1"}};
        for (const auto& [kind, model] : installed)
            pieces.push_back({{"itemType", kind}, {"modelType", model}});
        // The bed count must agree with the bed pieces listed above. Free and unlocked counts are
        // equal because the record starts with every bed empty; the untimed warm-up fills them.
        const int beds = single ? 1 : 3;
        cells[std::to_string(i)] = {{"prisonUnlocked", true},
                                    {"prisonUpgrades", pieces},
                                    {"unlockedBedCount", beds},
                                    {"freeBedCount", beds}};
    }
    // Each of the three helper lists unlocks ids 0 and 1, so the record asks for two cleaners, two
    // pantry workers and two food workers.
    return {{"tutorState", "tutorialEnd"},
            {"firstStart", false},
            {"money", 100.0},
            {"prisonerCount", 200},
            {"securityLevel", 5},
            {"unlockedZones", json::array({0, 1, 2, 3, 4, 5, 6})},
            {"unlockedAdmins", json::array({0})},
            {"unlockedCleaners", json::array({0, 1})},
            {"unlockedPantryWorkers", json::array({0, 1})},
            {"unlockedFoodWorkers", json::array({0, 1})},
            {"unlockedPrisonSaves", cells}};
}

// Owns a running game on a save of its own. A null `host` is the only sign that set-up failed, so
// users must test it before playing a frame.
struct GrownPrison {
    bench::TempDir dir;  // its own: never shared with another benchmark's game
    std::unique_ptr<GameHost> host;
    GrownPrison() {
        // The record goes through the same JSON reader as a save. If it does not parse, `host`
        // stays null and nothing is written.
        const std::optional<PlayerData> record = PlayerDataFromJson(GrownRecord());
        if (!record) return;
        {
            // The preferences object lives only in this block: the save is flushed and the object
            // gone before the host opens the same directory.
            engine::FilePreferences prefs(dir.path());
            prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(*record));
            prefs.Flush();
        }
        HostOptions o;
        o.dataDir = dir.str();
        host = std::make_unique<GameHost>(o);
        std::string errors;
        // The error text is dropped; a failed start is reported only by emptying `host`.
        if (!host->Start(errors)) host.reset();
    }
    // The game is destroyed in the destructor body, before the members go, so its directory is
    // still there while it shuts down.
    ~GrownPrison() { host.reset(); }
};

void BM_GrownPrisonFrameWithEveryHelper(benchmark::State& state) {
    GrownPrison prison;
    if (!prison.host) {
        state.SkipWithError("the default prison did not start");
        return;
    }
    // Two minutes of play: the admin fills every bed, the helpers settle in.
    for (int i = 0; i < 120 * 60; ++i) prison.host->Frame(1.0f / 60.0f);
    // One iteration is one frame. Building the prison and the 7,200 warm-up frames above happen
    // before the loop and are not timed.
    for (auto _ : state) prison.host->Frame(1.0f / 60.0f);
    {
        const engine::World& w = prison.host->world();
        // Read after the loop, so the counters show the numbers at the end of the run. The lookups
        // are dereferenced directly and rely on every one of these systems being present in the
        // world.
        state.counters["helpers"] =
            static_cast<double>(w.FindObjectOfType<PantryWorkersSystem>()->pantryWorkers.size() +
                                w.FindObjectOfType<FoodWorkersSystem>()->foodWorkers.size() +
                                w.FindObjectOfType<CleanerSystem>()->cleaners.size());
        state.counters["prisoners"] =
            static_cast<double>(w.FindObjectOfType<PrisonerSystem>()->allPrisoners.size());
    }
}
BENCHMARK(BM_GrownPrisonFrameWithEveryHelper)->Unit(benchmark::kMicrosecond);

// The full prison as a player grows it (every cell, zone, helper and
// upgrade bought by 9,000 s of autoplay), started from its save copied
// into `dir`, `awayFor` seconds after it was closed.
std::unique_ptr<GameHost> StartFullPrison(const bench::TempDir& dir, double awayFor, uint64_t seed) {
    // Callers must have copied the full prison into `dir` already. The same seed and the same
    // `awayFor` give the game the same starting conditions.
    HostOptions o;
    o.dataDir = dir.str();
    o.seed = seed;
    // The game's clock starts relative to the moment the save was closed, not at today's date, so
    // the time away is exactly `awayFor` whenever the benchmark runs.
    o.wallClockStart = bench::kFullPrisonClosed + awayFor;
    auto host = std::make_unique<GameHost>(o);
    std::string errors;
    if (!host->Start(errors)) return nullptr;
    return host;
}

// A busy hour of the full prison: the autoplay player serves, collects,
// repairs and feeds at 60 frames a second while every helper works, saves
// going to disk. Reported as game seconds per second of wall time and per
// CPU-second of the whole process (its every thread, user and system).
void BM_BusyHourOfTheFullPrison(benchmark::State& state) {
    // These add up over the iterations and cover only the played stretch. They are kept beside the
    // benchmark's own timer because the counters at the end are worked out from them.
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::TempDir dir;
        bench::CopyFullPrison(dir);
        std::unique_ptr<GameHost> host = StartFullPrison(dir, 1.0, 21);
        if (!host) {
            state.SkipWithError("the full prison did not start");
            return;
        }
        AutoPlayer player(*host, 60);
        player.MoveOnWhenDone(false);
        // Both clocks are sampled after set-up, so copying the save and starting the game count in
        // neither figure.
        const double cpu0 = bench::ProcessCpuSeconds(), wall0 = bench::WallSeconds();
        state.ResumeTiming();
        player.Play(3600.0);
        // Flushing inside the measured stretch charges the pending save writes to the hour that
        // caused them.
        host->Flush();
        cpu += bench::ProcessCpuSeconds() - cpu0;
        wall += bench::WallSeconds() - wall0;
        state.PauseTiming();
        // Teardown happens with the timer paused. The timer is switched on again before the
        // iteration ends, because the next one begins by pausing it and a timer must be running to
        // be paused.
        host.reset();
        state.ResumeTiming();
    }
    // For example, one iteration that takes 36 s of wall time and 72 CPU-seconds reports a
    // realTimeFactor of 3600 / 36 = 100 and 3600 / 72 = 50 simulated seconds per CPU-second.
    const double simulated = 3600.0 * static_cast<double>(state.iterations());
    state.counters["realTimeFactor"] = simulated / wall;
    state.counters["simSecondsPerCpuSecond"] = simulated / cpu;
}
// A single iteration already plays 3,600 * 60 = 216,000 frames. Process CPU time is measured
// because the work may be spread over several threads, and real time is the figure reported.
BENCHMARK(BM_BusyHourOfTheFullPrison)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Two hours away from the full prison: the start that catches up on them
// before the first frame (the game's start included), and, to compare
// with, the same two hours played at 60 frames a second with the avatar
// standing still. Both report what the time brought: money into the
// stock and prisoners taken in (seed: the run's random seed).
struct TwoHours {
    // Both fields are gains over the two hours, not totals, so the two benchmarks can be compared
    // directly.
    float money = 0.0f;
    int served = 0;
};

// One game a run, on a fresh copy of the full prison. `pass(state, dir,
// seed, host)` is called with the timer paused and leaves it paused: it
// starts the game into `host` (destroyed untimed), times what it measures,
// and returns what the two hours brought, or nothing when the game did not
// start.
template <class Pass>
void TwoHoursOfTheFullPrison(benchmark::State& state, Pass pass) {
    const auto seed = static_cast<uint64_t>(state.range(0));
    // Declared outside the loop so it outlives it; with several iterations the counters would show
    // the last one's result.
    TwoHours brought;
    for (auto _ : state) {
        state.PauseTiming();
        bench::TempDir dir;
        bench::CopyFullPrison(dir);
        // Owned here rather than in `pass`, so that the game outlives the call and its destruction
        // falls in the paused part.
        std::unique_ptr<GameHost> host;
        const std::optional<TwoHours> result = pass(state, dir, seed, host);
        if (!result) {
            // After SkipWithError the loop has to be left at once, hence the return; `host` and
            // `dir` are then cleaned up by scope.
            state.SkipWithError("the full prison did not start");
            return;
        }
        brought = *result;
        host.reset();
        state.ResumeTiming();
    }
    state.counters["money"] = brought.money;
    state.counters["served"] = brought.served;
}

// Runs seeds 1, 2 and 3 once each. Both benchmarks apply the same set, so their results can be
// paired seed by seed.
void TwoHoursOfSeeds(benchmark::internal::Benchmark* b) {
    b->ArgName("seed")->DenseRange(1, 3)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
}

void BM_TwoHoursAwayFromTheFullPrison(benchmark::State& state) {
    TwoHoursOfTheFullPrison(
        state,
        [](benchmark::State& st, const bench::TempDir& dir, uint64_t seed,
           std::unique_ptr<GameHost>& host) -> std::optional<TwoHours> {
            // Resumed before the start, not after it, since loading the game is part of what the
            // player waits for.
            st.ResumeTiming();
            // The extra second puts the absence just past kMaxAwaySeconds, so the catch-up has its
            // full length to cover.
            host = StartFullPrison(dir, 1.0 + GameHost::kMaxAwaySeconds, seed);
            if (!host) {
                // The failure path pauses too, keeping the rule that `pass` hands back a paused
                // timer.
                st.PauseTiming();
                return std::nullopt;
            }
            host->CatchUp();
            st.PauseTiming();
            TwoHours brought;
            // The gains are read from the away window's summary. If there is no such window both
            // counters stay at 0, so a zero may mean that no window was made.
            if (const auto* window = host->world().FindObjectOfType<AwayWindowComponent>()) {
                brought.money = window->summary().money;
                brought.served = window->summary().served;
            }
            return brought;
        });
}
BENCHMARK(BM_TwoHoursAwayFromTheFullPrison)->Apply(TwoHoursOfSeeds)->Unit(benchmark::kMillisecond);

void BM_TwoHoursPlayedStillInTheFullPrison(benchmark::State& state) {
    TwoHoursOfTheFullPrison(
        state,
        [](benchmark::State& st, const bench::TempDir& dir, uint64_t seed,
           std::unique_ptr<GameHost>& host) -> std::optional<TwoHours> {
            // The timer is still paused from the caller, so the start is left out here, unlike in
            // the away benchmark.
            host = StartFullPrison(dir, 1.0, seed);
            if (!host) return std::nullopt;
            // The pointer is kept for the whole run and read again at the end, which relies on the
            // bootstrap keeping one record object while the game lives.
            const PlayerData* player = Velden::Bootstrap::Instance()->GetPlayerData();
            // The save already carries money and a prisoner count, so the starting values are
            // taken off at the end: 500 before and 800 after reports 300. Money spent meanwhile
            // would lower the figure.
            const float moneyBefore = player->moneyInStack;
            const int servedBefore = player->prisonerCount;
            engine::Joystick* stick = host->joystick();
            st.ResumeTiming();
            // 7,200 s at 60 frames a second is 432,000 frames, all in the one timed iteration.
            for (int f = 0; f < 7200 * 60; ++f) {
                if (stick) stick->SetInput({0, 0});
                host->Frame(1.0f / 60.0f);
            }
            st.PauseTiming();
            return TwoHours{player->moneyInStack - moneyBefore, player->prisonerCount - servedBefore};
        });
}
BENCHMARK(BM_TwoHoursPlayedStillInTheFullPrison)->Apply(TwoHoursOfSeeds)->Unit(benchmark::kSecond);

// --- a larger synthetic prison with 200 helpers ------------------------------

// Keeps work coming each frame, before the systems update: the queue
// refills, stocks restock, prisoners get hungry, furniture breaks.
class WorkSupply : public engine::Component {
public:
    // Empty until the prison's constructor has finished everything else; until then Update does
    // nothing.
    std::function<void()> everyFrame;
    void Update() override {
        if (everyFrame) everyFrame();
    }
};

// Builds a prison directly from components, without a save or a scene. The constructor's order
// matters: floor and navigation, templates, cells, stocks and queue, then the systems with their
// references, then Init, and the helpers last.
struct SyntheticPrison : test_support::SystemWorld {
    static constexpr int kCells = 48;  // six rows of eight
    // The three numbers add up to the 200 helpers in the benchmark's name.
    static constexpr int kPantry = 70, kFood = 70, kCleaners = 60;

    static void RegisterComponents(engine::ComponentRegistry& registry) {
        test_support::RegisterEngineComponents(registry);
        RegisterLogisticsComponents(registry);
        RegisterPrisonComponents(registry);
        RegisterWorkersComponents(registry);
        registry.Register<WorkSupply>("WorkSupply");
    }

    // Plain pointers used for random picks: 48 * 4 = 192 pieces and 48 * 3 = 144 inmates. They
    // stay valid because this fixture destroys neither; queued prisoners are not among the
    // inmates.
    std::vector<PrisonItemComponent*> pieces;
    std::vector<PrisonerComponent*> inmates;
    StockComponent* clothes = nullptr;
    StockComponent* food = nullptr;
    engine::Connection served;
    int tick = 0;
    PantryWorkersSystem* pantry = nullptr;
    std::vector<engine::Ref<PrisonerComponent>> changingClothQueue;  // as the intake keeps it
    FoodWorkersSystem* foodSystem = nullptr;
    CleanerSystem* cleaning = nullptr;

    SyntheticPrison() : SystemWorld(RegisterComponents) {
        // A fixed seed makes the random choice of hungry prisoners and breaking furniture repeat
        // from run to run.
        world->random.Seed(7);
        config.timeToSendItem = 0.1f;
        // The saves are optional and must exist before the first Cell call, which writes through
        // them.
        player.unlockedPrisonSaves.emplace();

        engine::GameObject* nav = world->CreateObject("Navigation");
        auto* surface = nav->AddComponent<engine::NavMeshSurface>();
        surface->collectColliders = false;
        // The floor has to be in place before the mesh is built on the next line.
        world->CreateObject("Floor", nav)->AddComponent<engine::NavMeshFloor>()->size = {120, 0, 120};
        surface->BuildNavMesh();

        // One template serves both the inmates and the queue; each copy gets its cell and state
        // after it is instantiated.
        engine::GameObject* prisoner = world->CreateTemplate("Prisoner");
        prisoner->AddComponent<engine::NavMeshAgent>()->speed = 2.0f;
        world->CreateObject("Model", prisoner)->AddComponent<engine::Animator>();
        auto* pc = prisoner->AddComponent<PrisonerComponent>();
        pc->itemPoint = world->CreateObject("ItemPoint", prisoner);

        for (int i = 0; i < kCells; ++i) Cell(i, *prisoner);
        clothes = Stock("Clothes", {-50, 0, -55}, EItemType::prisonCloth);
        food = Stock("Food", {50, 0, -55}, EItemType::food);
        for (int i = 0; i < 12; ++i) Queue(*prisoner, i);
        // Served prisoners go to the back of the queue and wait again.
        served = engine::Signals::Get<PrisonerTakeItemSignal>().Listen([this](PrisonerComponent* p) {
            auto& line = changingClothQueue;
            for (auto it = line.begin(); it != line.end(); ++it)
                if (it->Get() == p) {
                    // Erasing invalidates the iterator, so the search must stop here.
                    line.erase(it);
                    break;
                }
            // The item object lingers for half a second, but the prisoner's reference is cleared
            // at once so that it can be handed another.
            if (ItemComponent* item = p->item.Get()) world->Destroy(&item->gameObject(), 0.5f);
            p->item = nullptr;
            line.emplace_back(p);
        });

        auto* supply = world->CreateObject("Work")->AddComponent<WorkSupply>();
        CreateSystemsObject();
        AddSystem<PrisonerNeedFoodSystem>();
        pantry = AddSystem<PantryWorkersSystem>();
        pantry->pantryWorker = Template<PantryWorkerComponent>("PantryWorker");
        pantry->clothesStock = clothes;
        pantry->changingClothQueue = &changingClothQueue;
        foodSystem = AddSystem<FoodWorkersSystem>();
        foodSystem->foodWorker = Template<FoodWorkerComponent>("FoodWorker");
        foodSystem->foodStock = food;
        cleaning = AddSystem<CleanerSystem>();
        cleaning->cleaner = Template<CleanerComponent>("Cleaner");
        // The systems' templates, stocks and queue pointer are all set before Init, and helpers
        // are spawned only after it.
        Init();
        for (int i = 0; i < kPantry; ++i) pantry->SpawnPantryWorker(*Zone<LockPantryWorker>(i, -40.0f));
        for (int i = 0; i < kFood; ++i) foodSystem->SpawnFoodWorker(*Zone<LockFoodWorker>(i, 40.0f));
        for (int i = 0; i < kCleaners; ++i) cleaning->SpawnCleaner(*Zone<LockCleanerZone>(i, 0.0f));
        // Set last, so no work is produced while the prison is only half built.
        supply->everyFrame = [this] { KeepWorkComing(); };
    }

    void KeepWorkComing() {
        ++tick;
        // At 60 frames a second this makes three prisoners hungry per second. A pick may hit one
        // who is hungry already, which changes nothing. Both picks use the result as an index and
        // so need Range to leave out its upper bound.
        if (tick % 20 == 0)
            inmates[static_cast<size_t>(world->random.Range(0, static_cast<int>(inmates.size())))]
                ->foodNeeded = true;
        // Twice a second at most: a pick that lands on a broken piece is dropped, not drawn again.
        if (tick % 30 == 0) {
            PrisonItemComponent* piece =
                pieces[static_cast<size_t>(world->random.Range(0, static_cast<int>(pieces.size())))];
            if (!piece->destroyed) piece->SetDestroyState(true);
        }
        // Tops both stocks up to 50 each frame, so a stock down to 47 gets three new items and
        // helpers do not wait for goods.
        for (StockComponent* s : {clothes, food})
            while (s->items.size() < 50) s->items.emplace_back(Item(*s));
    }

    // The stock's start point must exist already, since the new item is made its child.
    ItemComponent* Item(StockComponent& stock) {
        engine::GameObject* o = world->CreateObject("Item", stock.startPoint.Get());
        auto* item = o->AddComponent<ItemComponent>();
        item->itemType = stock.itemType;
        return item;
    }

    StockComponent* Stock(const std::string& name, glm::vec3 at, EItemType type) {
        engine::GameObject* o = world->CreateObject(name);
        o->transform.SetPosition(at);
        auto* s = o->AddComponent<StockComponent>();
        s->itemType = type;
        s->startPoint = world->CreateObject("StartPoint", o);
        s->charactersPoint = world->CreateObject("CharactersPoint", o);
        // Characters stand two units from the stock along its negative z axis, not on the goods.
        s->charactersPoint->transform.SetLocalPosition({0, 0, -2});
        return s;
    }

    void Cell(int i, const engine::GameObject& prisonerTemplate) {
        engine::GameObject* root = world->CreateObject("Cell" + std::to_string(i));
        // Eight cells to a row. Cell 13 is column 5, row 1, and lands at x = -49 + 70 = 21, z =
        // -30 + 15 = -15.
        const int column = i % 8, row = i / 8;
        root->transform.SetPosition(
            {-49.0f + 14.0f * static_cast<float>(column), 0, -30.0f + 15.0f * static_cast<float>(row)});
        engine::GameObject* entry = world->CreateObject("Entry", root);
        entry->transform.SetLocalPosition({0, 0, -1.5f});
        engine::GameObject* furniture = world->CreateObject("Furniture", root);
        auto* cell = root->AddComponent<PrisonComponent>();
        cell->saveID = i;
        cell->prisonerPoint = entry;
        const EPrisonInventory kinds[] = {EPrisonInventory::bed_1, EPrisonInventory::bed_2,
                                          EPrisonInventory::bed_3, EPrisonInventory::tv};
        // Runs parallel to `kinds`: entry k is the place of piece k, so the two arrays must keep
        // the same order and length.
        const glm::vec3 spots[] = {{-1.75f, 0, 1.6f}, {-1.75f, 0, -0.6f}, {1.75f, 0, 1.6f}, {0, 0, 2.7f}};
        for (int k = 0; k < 4; ++k) {
            engine::GameObject* o =
                world->CreateObject(std::string(engine::EnumToString(kinds[k])), furniture);
            o->transform.SetLocalPosition(spots[k]);
            engine::GameObject* spot = world->CreateObject("CharacterPoint", o);
            spot->transform.SetLocalPosition({0, 0, -1});
            auto* piece = o->AddComponent<PrisonItemComponent>();
            piece->itemData = PrisonUpgrade(kinds[k], EPrisonUpgradeType::bed_1);
            piece->characterPoint = spot;
            piece->prison = cell;
            piece->timeToRecover = 3.0f;
            cell->prisonItems.emplace_back(piece);
            pieces.push_back(piece);
        }
        // Called once all four pieces are attached to the cell.
        cell->Init();
        Kept<PrisonerSystem>()->allPrisons.emplace_back(cell);
        // The record's key must equal the cell's saveID, by which saved cell data is looked up.
        // Indexing creates the record on first use.
        PrisonData& data = (*player.unlockedPrisonSaves)[i];
        data.prisonUnlocked = true;
        data.unlockedBedCount = 3;
        for (int b = 0; b < 3; ++b) {
            // Places the three inmates in a row at x offsets -1, 0 and 1 from the cell's centre.
            // They are put straight into the inPrison state and skip the intake.
            glm::vec3 at = root->transform.position() + glm::vec3(-1.0f + b, 0, 0.5f);
            engine::GameObject* o = world->Instantiate(prisonerTemplate, at, glm::quat(1, 0, 0, 0));
            auto* p = o->GetComponent<PrisonerComponent>();
            p->prison = cell;
            p->state = ECharacterState::inPrison;
            cell->prisoners.emplace_back(p);
            Kept<PrisonerSystem>()->allPrisoners.emplace_back(p);
            inmates.push_back(p);
        }
    }

    void Queue(const engine::GameObject& prisonerTemplate, int i) {
        glm::vec3 at(0, 0, -50.0f - static_cast<float>(i));
        auto* p = world->Instantiate(prisonerTemplate, at, glm::quat(1, 0, 0, 0))
                      ->GetComponent<PrisonerComponent>();
        p->state = ECharacterState::stayInQueueToTakeCloth;
        changingClothQueue.emplace_back(p);
    }

    // Lays the hire spots out ten to a row, 1.2 apart, around `x`. With x = -40, i = 23 gives
    // column 3, row 2: x = -40 + 3.6 - 6 = -42.4 and z = -45 - 2.4 = -47.4.
    template <class Z>
    Z* Zone(int i, float x) {
        engine::GameObject* o = world->CreateObject("Hire");
        const int column = i % 10, row = i / 10;
        o->transform.SetPosition(
            {x + 1.2f * static_cast<float>(column) - 6.0f, 0, -45.0f - 1.2f * static_cast<float>(row)});
        return o->AddComponent<Z>();
    }

    template <class W>
    W* Template(const std::string& name) {
        engine::GameObject* t = world->CreateTemplate(name);
        t->AddComponent<engine::NavMeshAgent>()->speed = 3.5f;
        world->CreateObject("Model", t)->AddComponent<engine::Animator>();
        auto* w = t->AddComponent<W>();
        // Decided at compile time: only worker types that declare a stackPoint get the extra
        // child, so one function serves all three kinds.
        if constexpr (requires { w->stackPoint; }) {
            engine::GameObject* sp = world->CreateObject("StackPoint", t);
            sp->transform.SetLocalPosition({0, 1.1f, -0.35f});
            w->stackPoint = sp;
        }
        return w;
    }
};

void BM_SyntheticPrisonFrameWith200Helpers(benchmark::State& state) {
    SyntheticPrison prison;
    // One minute of play, 3,600 frames, runs untimed so that the helpers are already at work when
    // measuring starts.
    for (int i = 0; i < 60 * 60; ++i) prison.world->Frame(1.0f / 60.0f);
    for (auto _ : state) prison.world->Frame(1.0f / 60.0f);
    state.counters["helpers"] =
        static_cast<double>(prison.pantry->pantryWorkers.size() + prison.foodSystem->foodWorkers.size() +
                            prison.cleaning->cleaners.size());
}
BENCHMARK(BM_SyntheticPrisonFrameWith200Helpers)->Unit(benchmark::kMicrosecond);

}  // namespace
