#pragma once
// The harness the game-system fixtures share: a world on the virtual clock
// with recording services, the shared records every system is given, and
// the systems under test driven frame by frame as the current game state
// would drive them. Each fixture registers its components and builds its
// own scene on top.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/services/recording_services.h"
#include "framework/game_system.h"
#include "framework/injections_installer.h"

namespace test_support {

// Forwards the frame and physics-step callbacks to the systems under test,
// as the current game state would.
class SystemDriver : public engine::Component {
public:
    std::vector<Velden::GameSystem*> systems;
    std::vector<Velden::GameSystem*> keepers;
    void Update() override {
        for (auto* s : systems) s->OnUpdate();
    }
    void FixedUpdate() override {
        for (auto* s : systems) s->OnFixedUpdate();
    }
};

// Stands in for the security system where a fixture has none: a test turns
// a raid on or off with Set, which tells the listeners as the real one does.
class RaidSwitch : public SecurityWatch {
public:
    void Set(bool on) {
        raid = on;
        news.Dispatch(on);
    }
    bool RaidOn() const override { return raid; }
    engine::Signal<bool>& RaidNews() override { return news; }

private:
    bool raid = false;
    engine::Signal<bool> news;
};

struct SystemWorld {
    using RegisterFn = void (*)(engine::ComponentRegistry&);

    engine::VirtualClock clock;
    engine::ComponentRegistry registry;
    engine::MemoryPreferences prefs;
    engine::RecordingAnalytics analytics;
    engine::RecordingHaptics haptics;
    std::unique_ptr<engine::World> world;
    PlayerData player;
    GameConfig config;
    GameData game;
    RaidSwitch raid;

    engine::GameObject* systemsObject = nullptr;
    SystemDriver* driver = nullptr;
    std::vector<Velden::GameSystem*> systems;
    std::vector<Velden::GameSystem*> keepers;

    // The fixture's components are registered before the world exists.
    explicit SystemWorld(RegisterFn registerComponents) {
        registerComponents(registry);
        registry.Register<SystemDriver>("SystemDriver");
        world = std::make_unique<engine::World>(clock, engine::AddSceneParts);
        world->registry = &registry;
        world->services = {&prefs, &analytics, &haptics};
    }
    SystemWorld(const SystemWorld&) = delete;
    SystemWorld& operator=(const SystemWorld&) = delete;
    virtual ~SystemWorld() = default;

    // What the fixture hands over as the world set-up would (the avatar, the
    // exits off stage...), into the systems that keep it; called first thing
    // by Init.
    virtual void HandOver() {}

    // Called once the fixture's scene is built, so the systems' object comes
    // after it in the world's update order.
    void CreateSystemsObject() {
        systemsObject = world->CreateObject("Systems");
        driver = systemsObject->AddComponent<SystemDriver>();
    }

    // A system present only for the lists it keeps, which the fixture fills:
    // the others are handed it, but it is neither initialised nor driven.
    template <class T>
    T* AddKeeper() {
        T* s = world->CreateObject(std::string(engine::TypeNameOf<T>()), systemsObject)->AddComponent<T>();
        s->player = &player;
        s->config = &config;
        s->game = &game;
        s->securityWatch = &raid;
        keepers.push_back(s);
        return s;
    }

    // The fixture's system of class T, or a keeper of it when it runs none.
    template <class T>
    T* Kept() {
        for (auto* list : {&systems, &keepers})
            for (auto* s : *list)
                if (auto* t = dynamic_cast<T*>(s)) return t;
        return AddKeeper<T>();
    }

    template <class T>
    T* AddSystem() {
        T* s = world->CreateObject(std::string(engine::TypeNameOf<T>()), systemsObject)->AddComponent<T>();
        s->player = &player;
        s->config = &config;
        s->game = &game;
        s->securityWatch = &raid;
        systems.push_back(s);
        driver->systems.push_back(s);
        return s;
    }

    // The systems are handed to each other as at a start (a security system
    // among them replaces the raid switch), then initialised.
    void Init() {
        HandOver();
        // A system under test comes last, so its slot wins over a keeper's.
        std::vector<Velden::GameSystem*> all = keepers;
        all.insert(all.end(), systems.begin(), systems.end());
        Velden::InjectionsInstaller::InjectSystems(all);
        for (auto* s : systems) s->OnInit();
    }

    void Frame(float dt = 0.02f) { world->Frame(dt); }
    void Run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world->Frame(dt);
    }
    // Runs until `done` holds or `limit` seconds have passed; returns the
    // seconds it took (or a value above the limit).
    template <class Pred>
    float RunUntil(Pred done, float limit, float dt = 0.02f) {
        float t = 0.0f;
        while (!done()) {
            if (t > limit) return t + 1.0f;
            world->Frame(dt);
            t += dt;
        }
        return t;
    }
};

}  // namespace test_support
