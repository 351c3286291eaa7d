/*
 * Brings the game from a loaded scene to its first running state and then forwards frame updates
 * to that state. Start collects the injectable records, indexes the systems, runs the installers,
 * settles the shared records, and raises the pre-start event before it enters the launch states.
 * Each stage relies on the ones before it, and a failed stage ends the sequence.
 */
#include "framework/bootstrap.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "framework/installer.h"

namespace Velden {

namespace {

// A component without registered type information falls back to the typeid name, whose spelling
// depends on the compiler.
std::string ClassName(const engine::Component& c) {
    if (c.type()) return c.type()->name;
    return typeid(c).name();
}

}  // namespace

// Records the failure without unwinding, so a caller must return by itself. RunInstallers also
// reads the flag after each installer.
void Bootstrap::Fail(const std::string& message) {
    failed = true;
    failure = message;
    world().log.Error("start-up stopped: " + message);
}

bool Bootstrap::BuildSystems() {
    systemList.clear();
    systemsByClass.clear();
    securityWatch = nullptr;
    for (GameSystem* s : world().FindObjectsOfType<GameSystem>()) {
        // The key is the dynamic class, so two different subclasses of one base can coexist. When
        // the class is taken, emplace leaves the first entry in place, which lets the message name
        // both objects.
        auto [it, inserted] = systemsByClass.emplace(std::type_index(typeid(*s)), engine::Ref<GameSystem>(s));
        if (!inserted) {
            Fail("two active game systems of class " + ClassName(*s) + " (" +
                 it->second->gameObject().Path() + " and " + s->gameObject().Path() + ")");
            return false;
        }
        systemList.emplace_back(s);
        if (auto* watch = dynamic_cast<SecurityWatch*>(s)) securityWatch = watch;
    }
    return true;
}

bool Bootstrap::RunInstallers() {
    std::vector<Installer*> installers = world().FindObjectsOfType<Installer>();
    // Installers of equal order keep the order they were found in: orders 5, 0, 5 run as 0, then
    // the first 5, then the second.
    std::stable_sort(installers.begin(), installers.end(),
                     [](const Installer* a, const Installer* b) { return a->Order() < b->Order(); });
    // Installers are scene components; one may remove another while it runs.
    std::vector<engine::Ref<Installer>> refs(installers.begin(), installers.end());
    for (auto& ref : refs) {
        Installer* installer = ref.Get();
        // The reference reads null once an earlier installer has removed this one.
        if (!installer) continue;
        installer->Process();
        if (failed) return false;
    }
    return true;
}

void Bootstrap::Start() {
    // Set before any work, so a start-up that failed is not attempted again.
    if (started) return;
    started = true;

    // 1. The configuration asset.
    if (!config) {
        // Systems read the configuration everywhere; without one they would
        // crash, so the game runs on defaults and says so.
        world().log.Error("Bootstrap: no configuration asset was handed over; using defaults");
        itemsToInject.push_back(InjectionItem::Owned(std::make_shared<GameConfig>()));
    } else {
        itemsToInject.push_back(InjectionItem::Of(*config));
    }
    // 2. A new world model.
    itemsToInject.push_back(InjectionItem::Owned(std::make_shared<GameData>()));
    // 3. The systems table.
    if (!BuildSystems()) return;
    // 4. The installers.
    if (!RunInstallers()) return;
    // 5, 6. The shared records, as the installers left them.
    for (const InjectionItem& item : itemsToInject) {
        // The first match wins and a pointer already set is kept. The type test is what makes the
        // cast from the untyped object valid.
        if (!gameData && item.Is<GameData>()) gameData = static_cast<GameData*>(item.object);
        if (!playerData && item.Is<PlayerData>()) playerData = static_cast<PlayerData*>(item.object);
    }
    if (!playerData) {
        world().log.Error(
            "Bootstrap: no player record was installed (PlayerDataInstaller missing); progress is not saved");
        // Added before the pre-start event, so the fallback record is among the items when
        // injection happens.
        itemsToInject.push_back(InjectionItem::Owned(std::make_shared<PlayerData>()));
        playerData = static_cast<PlayerData*>(itemsToInject.back().object);
    }
    // 7. Injection.
    GamePreStartEvent.Dispatch();
    // 8. Launch.
    if (launchStates.empty()) {
        Fail("the launch order is empty");
        return;
    }
    // The states are entered one after another, and the last one stays current. If an id is
    // missing, the states before it have already been entered.
    for (GameStateID id : launchStates) {
        if (!ChangeGameState(id)) {
            Fail("no state " + std::string(engine::EnumToString(id)) + " for the launch order");
            return;
        }
    }
}

// The state is looked up before switching, so a missing one leaves the current state untouched.
bool Bootstrap::ChangeGameState(GameStateID id) {
    if (!fsm || !fsm->GetState(id)) {
        world().log.Error("ChangeGameState: no game state " + std::string(engine::EnumToString(id)));
        return false;
    }
    fsm->ChangeState(id);
    currentState = fsm->CurrentState();
    return true;
}

uint32_t GameSystem::SystemCallbacks() const {
    return type() ? type()->layerCallbacks : kAllSystemCallbacks;
}

void GameSystem::SaveGame() const {
    if (Bootstrap* b = Bootstrap::Instance()) b->SaveGame();
}

void Bootstrap::GameRestart(int sceneIndex) {
    // Dispatched before the load is requested, so listeners save while the present scene still
    // stands.
    SaveEvent.Dispatch();
    world().RequestSceneLoad(sceneIndex);
}

void Bootstrap::Update() {
    // Null until a state has been entered, so frames after a start-up that stopped earlier do
    // nothing.
    if (currentState) currentState->Update();
}

void Bootstrap::FixedUpdate() {
    if (currentState) currentState->FixedUpdate();
}

}  // namespace Velden
