/*
 * Scene owns the clock, the services, the registry and the world, and its helpers fill that world
 * with a bootstrap, states and systems. A test builds its objects first and then calls Frame,
 * because start-up runs inside the first frame and works on what the scene holds by then.
 * Recorders made through AddSystem append to the scene's one log, while error messages of the
 * world collect in errors. NewWorld throws away the objects handed out so far but keeps the log,
 * the errors, the stored preferences and the registrations, so a second start can read what the
 * first one saved.
 */
#pragma once
// Small scenes built in code for the framework tests: a world on the virtual
// clock with in-memory services, a bootstrap with the game's installers, and
// game systems that write every callback they get into one log.
#include <memory>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/services/recording_services.h"
#include "engine/time/clock.h"
#include "framework/bootstrap.h"
#include "framework/game_state_component.h"
#include "framework/game_state_installer.h"
#include "framework/injections_installer.h"
#include "framework/player_data_installer.h"
#include "framework/register.h"

namespace framework_test {

using CallLog = std::vector<std::string>;

// Records all three callbacks as "<object name>.<callback>".
class RecordingSystem : public Velden::GameSystem {
public:
    CallLog* log = nullptr;
    void Note(const char* what) {
        // A recorder added with plain AddComponent has no log and stays silent until the test sets
        // one.
        if (log) log->push_back(gameObject().name + "." + what);
    }
    void OnInit() override { Note("OnInit"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnFixedUpdate() override { Note("OnFixedUpdate"); }
};

// Distinct concrete classes: the bootstrap keeps one system per class.
template <int N>
class Recorder : public RecordingSystem {};

// Overrides nothing.
class QuietSystem : public Velden::GameSystem {};

// Overrides OnInit only.
class InitOnlySystem : public Velden::GameSystem {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};

// Inherits every override of its base.
class DerivedRecorder : public Recorder<9> {};

// Members are destroyed in reverse order, so the log connection and the world go before the
// registry, services, config and log they refer to. Keep world and logConnection declared below
// those.
struct Scene {
    engine::VirtualClock clock;
    engine::MemoryPreferences prefs;
    engine::RecordingAnalytics analytics;
    engine::RecordingHaptics haptics;
    engine::ComponentRegistry registry;
    GameConfig config;
    CallLog log;
    std::vector<std::string> errors;
    std::unique_ptr<engine::World> world;
    engine::Connection logConnection;

    Velden::Bootstrap* bootstrap = nullptr;
    Velden::GameStateInstaller* stateInstaller = nullptr;

    Scene() {
        RegisterFrameworkComponents(registry);
        registry.Register<Recorder<1>>("Recorder1");
        registry.Register<Recorder<2>>("Recorder2");
        registry.Register<Recorder<3>>("Recorder3");
        registry.Register<Recorder<4>>("Recorder4");
        registry.Register<QuietSystem>("QuietSystem");
        registry.Register<InitOnlySystem>("InitOnlySystem");
        registry.Register<DerivedRecorder>("DerivedRecorder");
        NewWorld();
    }

    void NewWorld() {
        // Both pointers lead into the old world, so they are cleared before it is destroyed. The
        // old world is gone before the new one is made, so two never exist side by side.
        bootstrap = nullptr;
        stateInstaller = nullptr;
        logConnection.Disconnect();
        world.reset();
        world = std::make_unique<engine::World>(clock, engine::AddSceneParts);
        world->registry = &registry;
        world->services = {&prefs, &analytics, &haptics};
        // The callback captures this, so a Scene has to stay at one address while it is connected.
        logConnection = world->log.Subscribe([this](std::string_view m, engine::LogType type) {
            if (type == engine::LogType::Error) errors.emplace_back(m);
        });
    }

    // The bootstrap object with the game's installers (camera left out).
    Velden::Bootstrap* AddBootstrap(std::vector<Velden::GameStateID> launch) {
        engine::GameObject* o = world->CreateObject("Bootstrap");
        bootstrap = o->AddComponent<Velden::Bootstrap>();
        bootstrap->config = &config;
        stateInstaller = o->AddComponent<Velden::GameStateInstaller>();
        stateInstaller->useArray = true;
        stateInstaller->gameStatesOrder = std::move(launch);
        o->AddComponent<Velden::PlayerDataInstaller>();
        o->AddComponent<Velden::InjectionsInstaller>();
        return bootstrap;
    }

    Velden::GameStateComponent* AddState(Velden::GameStateID id, const std::string& name) {
        engine::GameObject* o = world->CreateObject(name);
        auto* c = o->AddComponent<Velden::GameStateComponent>();
        c->id = id;
        return c;
    }

    template <class T>
    T* AddSystem(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = world->CreateObject(name, parent);
        T* s = o->template AddComponent<T>();
        // Other system types need not have a log member, so the assignment is compiled for
        // recorders only.
        if constexpr (std::is_base_of_v<RecordingSystem, T>) s->log = &log;
        return s;
    }

    // Advancing by exactly one fixed step makes each running frame give one OnFixedUpdate and one
    // OnUpdate, which the expected logs count on.
    void Frame() { world->Frame(engine::Time::fixedDeltaTime); }
};

}  // namespace framework_test
