// Start-up order, state changes and per-frame dispatch.
#include <algorithm>

#include <gtest/gtest.h>

#include "framework/game_state_component.h"
#include "framework_fixture.h"

using namespace framework_test;
using Velden::GameStateID;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with an empty world,
// log and preference store.
class GameLoopTest : public ::testing::Test {
protected:
    Scene scene;
};

// Walks the normal path: one frame enters both launch states in order and leaves Game current, and
// the next frame dispatches to Game's systems alone. Each recorder has its own class number, since
// two of one class would fail the start-up.
TEST_F(GameLoopTest, LaunchLoadingThenGameGivesTheStartUpSequence) {
    scene.AddBootstrap({GameStateID::Loading, GameStateID::Game});
    auto* loading = scene.AddState(GameStateID::Loading, "LoadingState");
    auto* game = scene.AddState(GameStateID::Game, "GameState");
    scene.AddSystem<Recorder<1>>("A", &loading->gameObject());
    scene.AddSystem<Recorder<2>>("B", &game->gameObject());
    scene.AddSystem<Recorder<3>>("C", &game->gameObject());

    scene.Frame();
    // Each launch state's systems are initialised as it is entered.
    const CallLog startUp{"A.OnInit", "B.OnInit", "C.OnInit"};
    // The frame that runs the start-up dispatches nothing per frame: the
    // lists are filled by the continuation at the end of it.
    EXPECT_EQ(scene.log, startUp);
    EXPECT_TRUE(scene.errors.empty());
    EXPECT_EQ(scene.bootstrap->GetCurrentGamestateID(), GameStateID::Game);
    // The lists are already filled when the first frame returns, so the second frame can dispatch
    // from them straight away.
    EXPECT_TRUE(game->GetState()->FrameListsFilled());

    scene.log.clear();
    // The log was cleared above, so it now holds this frame alone. All fixed updates come before
    // the first update, and within each group the systems keep their scene order, B before C.
    scene.Frame();
    // Only the current state runs per frame, physics step first.
    const CallLog frame{"B.OnFixedUpdate", "C.OnFixedUpdate", "B.OnUpdate", "C.OnUpdate"};
    EXPECT_EQ(scene.log, frame);

    // Entering a state again initialises nothing a second time.
    for (GameStateID id : {GameStateID::Game, GameStateID::Loading}) {
        // The first turn changes to the state that is already current and the second goes back to
        // Loading. Both must succeed, and neither may log an OnInit, since both states were
        // initialised during start-up.
        SCOPED_TRACE(std::string(engine::EnumToString(id)));
        scene.log.clear();
        ASSERT_TRUE(scene.bootstrap->ChangeGameState(id));
        EXPECT_TRUE(scene.log.empty());
    }
    // The loop ended in Loading, so only A runs now, while B and C fall silent.
    scene.Frame();
    EXPECT_EQ(scene.log, (CallLog{"A.OnFixedUpdate", "A.OnUpdate"}));
}

// Puts systems in every position that matters: in a state, on a loose object, second on a shared
// object and below an inactive object. It then checks which of them are listed, injected and
// called.
TEST_F(GameLoopTest, OnlyOverriddenCallbacksAreListedAndSystemsOutsideStatesAreNeverCalled) {
    // The masks are worked out at compile time from the overrides a class has. DerivedRecorder
    // declares none itself and still gets the full mask, because inherited overrides count.
    static_assert(Velden::SystemCallbackMaskOf<QuietSystem>() == 0);
    static_assert(Velden::SystemCallbackMaskOf<InitOnlySystem>() == Velden::kOnInit);
    static_assert(Velden::SystemCallbackMaskOf<DerivedRecorder>() == Velden::kAllSystemCallbacks);
    // Registering a class stores the same mask in its registry entry, so it can be read there
    // without naming the overrides again.
    EXPECT_EQ(scene.registry.Find<InitOnlySystem>()->layerCallbacks, Velden::kOnInit);

    scene.AddBootstrap({GameStateID::Game});
    auto* game = scene.AddState(GameStateID::Game, "GameState");
    auto* quiet = scene.AddSystem<QuietSystem>("Quiet", &game->gameObject());
    auto* initOnly = scene.AddSystem<InitOnlySystem>("InitOnly", &game->gameObject());
    auto* derived = scene.AddSystem<DerivedRecorder>("Derived", &game->gameObject());
    engine::GameObject* loose = scene.world->CreateObject("Loose");
    auto* outside = scene.AddSystem<Recorder<4>>("Outside", loose);
    // A second system on one object: only the first is taken into the state.
    auto* second = derived->gameObject().AddComponent<Recorder<1>>();
    // This system was added without AddSystem, so its log is set by hand. Without that it would be
    // silent even if it were called, and the count at the end would prove nothing.
    second->log = &scene.log;
    // Under an inactive object: in no state and not in the systems table.
    engine::GameObject* off = scene.world->CreateObject("Off", &game->gameObject());
    off->SetActive(false);
    auto* hidden = scene.AddSystem<Recorder<2>>("Hidden", off);

    // The first frame only starts the game and the second dispatches per frame, so both kinds of
    // callback have had their chance before the checks.
    scene.Frame();
    scene.Frame();

    const Velden::GameState::Data& data = game->GetState()->data();
    // The three are Quiet, InitOnly and Derived. A system that overrides nothing is still a member
    // of its state; it is merely absent from the callback lists.
    ASSERT_EQ(game->GetState()->Systems.size(), 3u);
    EXPECT_EQ(data.UpdatingSystems.size(), 1u);  // Derived only
    EXPECT_EQ(data.InitingSystems.size(), 0u);   // emptied by its one dispatch
    EXPECT_EQ(initOnly->inits, 1);
    EXPECT_EQ(game->systemNames,
              (std::vector<std::string>{"QuietSystem", "InitOnlySystem", "DerivedRecorder"}));

    // Everything active is injected, whether in a state or not.
    for (Velden::GameSystem* s :
         std::vector<Velden::GameSystem*>{quiet, initOnly, derived, outside, second}) {
        EXPECT_EQ(s->player, scene.bootstrap->GetPlayerData());
        EXPECT_EQ(s->game, scene.bootstrap->GetGameData());
        EXPECT_EQ(s->config, &scene.config);
    }
    // Hidden was skipped by the injection as well, so its slots keep their null defaults.
    EXPECT_EQ(hidden->player, nullptr);
    auto inTable = [&](const Velden::GameSystem* s) {
        const auto& table = scene.bootstrap->systems();
        return std::any_of(table.begin(), table.end(), [s](const auto& ref) { return ref.Get() == s; });
    };
    EXPECT_TRUE(inTable(outside));
    EXPECT_FALSE(inTable(hidden));

    for (const auto& e : scene.log) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. A result of npos means the entry does not begin with that object's name.
        EXPECT_EQ(e.rfind("Outside.", 0), std::string::npos) << e;
        EXPECT_EQ(e.rfind("Hidden.", 0), std::string::npos) << e;
    }
    // The second system of Derived's object is in the table but in no state.
    EXPECT_EQ(std::count(scene.log.begin(), scene.log.end(), "Derived.OnInit"), 1);
}

// Checks that the game data starts at its defaults and that a system holds the bootstrap's own
// player record, by comparing addresses and not values.
TEST_F(GameLoopTest, GameDataIsFreshAndTheRecordsAreShared) {
    scene.AddBootstrap({GameStateID::Game});
    auto* game = scene.AddState(GameStateID::Game, "GameState");
    auto* a = scene.AddSystem<Recorder<1>>("A", &game->gameObject());
    scene.Frame();
    ASSERT_NE(a->game, nullptr);
    EXPECT_EQ(a->game->currentPrisonerPageIndex, 0);
    EXPECT_FALSE(a->RaidOn()) << "no security system in the scene: never a raid";
    EXPECT_EQ(scene.bootstrap->GetPlayerData(), a->player);
}

// Holds slots for a peer by its class and for one it will not find; reads
// whether a raid is on.
class Seeker : public Velden::GameSystem {
public:
    Recorder<1>* peer = nullptr;
    Recorder<2>* absent = nullptr;  // only on an inactive object
    bool heldAtInit = false;
    void DeclareInjections(Velden::InjectionSlots& slots) override {
        // The base call declares the inherited slots, securityWatch among them. An override that
        // left it out would keep only its own two.
        GameSystem::DeclareInjections(slots);
        slots.Add(peer);
        slots.Add(absent);
    }
    // Notes what is held at this moment, so slots filled only after the first callback would leave
    // the flag false.
    void OnInit() override { heldAtInit = peer && securityWatch; }
};

// Answers whether a raid is on, as the security system does.
class Watchman : public Velden::GameSystem, public SecurityWatch {
public:
    bool raid = true;
    engine::Signal<bool> news;
    bool RaidOn() const override { return raid; }
    engine::Signal<bool>& RaidNews() override { return news; }
};

// Covers a slot matched by class, a slot matched by interface and a slot that nothing active can
// fill.
TEST_F(GameLoopTest, EverySystemIsHandedThePeersItHasSlotsForBeforeItsFirstCallback) {
    scene.registry.Register<Seeker>("Seeker");
    scene.registry.Register<Watchman>("Watchman");
    scene.AddBootstrap({GameStateID::Game});
    auto* game = scene.AddState(GameStateID::Game, "GameState");
    auto* seeker = scene.AddSystem<Seeker>("Seeker", &game->gameObject());
    // The peer comes after the seeker in the scene, so the seeker is initialised first. It can
    // hold the peer in its OnInit only if injection is finished for all systems before any
    // callback runs.
    auto* peer = scene.AddSystem<Recorder<1>>("Peer", &game->gameObject());
    auto* watchman = scene.AddSystem<Watchman>("Watchman", nullptr);  // in no state: still handed over
    engine::GameObject* off = scene.world->CreateObject("Off");
    off->SetActive(false);
    scene.AddSystem<Recorder<2>>("Inactive", off);
    scene.Frame();
    EXPECT_TRUE(seeker->heldAtInit);
    EXPECT_EQ(seeker->peer, peer);
    EXPECT_EQ(seeker->absent, nullptr) << "an inactive system is in no table and handed to none";
    // The watchman is in the list too: it is handed a pointer to itself, like any other system
    // with that slot.
    for (Velden::GameSystem* s : std::vector<Velden::GameSystem*>{seeker, peer, watchman})
        EXPECT_EQ(s->securityWatch, watchman) << s->gameObject().name;
    EXPECT_TRUE(seeker->RaidOn());
    // RaidOn asks the watchman on each call, so a change shows at once, without a frame or a new
    // injection.
    watchman->raid = false;
    EXPECT_FALSE(peer->RaidOn());
}

// One faulty scene: a label for the failure trace and a function that adds the fault after the
// bootstrap. The plain function pointer accepts only lambdas that capture nothing.
struct BrokenScene {
    const char* name;
    void (*build)(Scene&);
};

// Each case breaks one uniqueness rule, and start-up must stop before the player data exists and
// before any state is entered.
TEST_F(GameLoopTest, ConfigurationErrorsStopStartUpAtTheirStep) {
    const BrokenScene cases[] = {
        {"duplicate system class",
         [](Scene& s) {
             // Two objects in one state carry the same system class, so the class no longer picks
             // out a single system.
             auto* game = s.AddState(GameStateID::Game, "GameState");
             s.AddSystem<Recorder<1>>("A", &game->gameObject());
             s.AddSystem<Recorder<1>>("A2", &game->gameObject());
         }},
        {"duplicate state id",
         [](Scene& s) {
             // Two state objects share the id Game. The one system is there so that a start-up
             // that went on would leave a trace in the log.
             auto* game = s.AddState(GameStateID::Game, "GameState");
             s.AddState(GameStateID::Game, "GameState2");
             s.AddSystem<Recorder<1>>("A", &game->gameObject());
         }},
    };
    for (const BrokenScene& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own scene, so errors and logs cannot carry over from the one before.
        Scene s;
        s.AddBootstrap({GameStateID::Game});
        c.build(s);
        s.Frame();
        // The second frame shows that a failed start is not followed by per-frame calls.
        s.Frame();
        EXPECT_TRUE(s.bootstrap->StartupFailed());
        EXPECT_FALSE(s.errors.empty());
        EXPECT_TRUE(s.log.empty());  // nothing later in the sequence ran
        EXPECT_EQ(s.bootstrap->GetPlayerData(), nullptr);
        EXPECT_EQ(s.bootstrap->CurrentState(), nullptr);
    }
}

// Registered in no registry, so no scene file can hold one.
class UnregisteredSystem : public Velden::GameSystem {};

// Every case builds the same scene, A, B and C holding Recorder 1, 2 and 3, and varies only the
// tick order. An order may list more than the scene has, but it must cover every system in the
// scene and name registered classes only.
TEST_F(GameLoopTest, TheTickOrderSortsTheSystemsAndStopsTheStartOnAnyItDoesNotMatch) {
    const auto reversed = Velden::OrderOf<Recorder<3>, Recorder<2>, Recorder<1>>();
    const auto withoutThird = Velden::OrderOf<Recorder<2>, Recorder<1>>();
    // Recorder 4 is not in the scene, so the entries 2, 4, 1, 3 come down to 2, 1, 3, which gives
    // B, A, C.
    const auto withExtra = Velden::OrderOf<Recorder<2>, Recorder<4>, Recorder<1>, Recorder<3>>();
    const auto withUnregistered =
        Velden::OrderOf<Recorder<3>, UnregisteredSystem, Recorder<2>, Recorder<1>>();
    struct Case {
        const char* name;
        Velden::SystemOrder order;
        const char* error;  // null: the game starts, in this order of OnInit
        CallLog inits;
    } cases[] = {
        {"no order: the scene's", {}, nullptr, {"A.OnInit", "B.OnInit", "C.OnInit"}},
        {"the order's", reversed, nullptr, {"C.OnInit", "B.OnInit", "A.OnInit"}},
        // A smaller scene than the game's: what it lacks is only noted.
        {"an entry the scene lacks", withExtra, nullptr, {"B.OnInit", "A.OnInit", "C.OnInit"}},
        {"a system the order lacks",
         withoutThird,
         "game system Recorder3 (Game/C) is not in the tick order",
         {}},
        {"an entry of no registered class",
         withUnregistered,
         "the tick order lists UnregisteredSystem, which is not a registered game system",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // The order must be in place before the first frame, because start-up sorts the systems
        // then.
        s.AddBootstrap({GameStateID::Game})->tickOrder = c.order;
        auto* game = s.AddState(GameStateID::Game, "Game");
        s.AddSystem<Recorder<1>>("A", &game->gameObject());
        s.AddSystem<Recorder<2>>("B", &game->gameObject());
        s.AddSystem<Recorder<3>>("C", &game->gameObject());
        s.Frame();
        if (c.error) {
            EXPECT_TRUE(s.bootstrap->StartupFailed());
            EXPECT_EQ(s.bootstrap->StartupError(), c.error);
            EXPECT_EQ(s.bootstrap->CurrentState(), nullptr);
        } else {
            EXPECT_FALSE(s.bootstrap->StartupFailed()) << s.bootstrap->StartupError();
            // Holds for the order with an extra entry as well: the note about it must not be
            // logged as an error.
            EXPECT_TRUE(s.errors.empty());
        }
        CallLog inits;
        // Only the initialisation order is compared. For the failing cases the filtered list must
        // be empty, since no system was initialised.
        for (const std::string& e : s.log)
            if (e.ends_with(".OnInit")) inits.push_back(e);
        EXPECT_EQ(inits, c.inits);
    }
}

// Loading is first in the launch list but has no state object. The launch stops there and does not
// skip ahead to Game, although Game exists.
TEST_F(GameLoopTest, AMissingLaunchStateStopsTheLaunchAfterTheInjection) {
    scene.AddBootstrap({GameStateID::Loading, GameStateID::Game});
    auto* game = scene.AddState(GameStateID::Game, "GameState");
    auto* a = scene.AddSystem<Recorder<1>>("A", &game->gameObject());
    scene.Frame();
    EXPECT_TRUE(scene.bootstrap->StartupFailed());
    // Unlike the configuration errors above, this one is met only after the injection, so the
    // system already has its player data.
    EXPECT_NE(a->player, nullptr);
    EXPECT_EQ(scene.bootstrap->CurrentState(), nullptr);
    scene.Frame();
    EXPECT_TRUE(scene.log.empty());
}

// No frame is run here, so the replacement has to happen while the component is being added, and
// the older object is gone from the world at once.
TEST_F(GameLoopTest, ANewerBootstrapReplacesTheOlderOne) {
    Velden::Bootstrap* first = scene.world->CreateObject("First")->AddComponent<Velden::Bootstrap>();
    EXPECT_EQ(Velden::Bootstrap::Instance(), first);
    Velden::Bootstrap* second = scene.world->CreateObject("Second")->AddComponent<Velden::Bootstrap>();
    EXPECT_EQ(Velden::Bootstrap::Instance(), second);
    EXPECT_EQ(scene.world->Find("First"), nullptr);
    scene.NewWorld();
    EXPECT_EQ(Velden::Bootstrap::Instance(), nullptr);  // never left pointing at a dead scene
}

}  // namespace
