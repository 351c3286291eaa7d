#pragma once
// Bootstrap: the game's entry point in the scene. Its Start runs the game's
// start-up (systems table, installers, injection, launch states); afterwards
// it forwards the frame and physics-step callbacks to the current game state.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "framework/fsm_processor.h"
#include "framework/game_state.h"
#include "framework/game_state_id.h"
#include "framework/game_system.h"
#include "framework/injection.h"
#include "framework/singleton.h"
#include "framework/system_order.h"

namespace Velden {

class Bootstrap : public Singleton<Bootstrap> {
public:
    Bootstrap() = default;
    // A copy takes the designer values only.
    Bootstrap(const Bootstrap& o) : Singleton<Bootstrap>(o), config(o.config), prison(o.prison) {}

    // The configuration asset; handed over by the host before the first frame.
    GameConfig* config = nullptr;
    // Which prison this scene is (0 the first); it picks the record the game
    // plays. Handed over by the host with the configuration.
    int prison = 0;
    // The order in which game systems are called, by class; handed over by
    // the host. Empty: the order of the scene, unchecked.
    SystemOrder tickOrder;
    // The launch order, set by GameStateInstaller.
    std::vector<GameStateID> launchStates;
    // The objects injected into every system (see InjectionsInstaller).
    std::vector<InjectionItem> itemsToInject;
    // The state machine, set by GameStateInstaller.
    std::unique_ptr<FSMProcessor<GameStateID, GameState>> fsm;

    engine::Signal<> GamePreStartEvent;
    engine::Signal<> SaveEvent;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Every active game system found at start-up, in scene order. A system
    // does not look another up here: it is handed the ones it declares slots
    // for (InjectionsInstaller).
    const std::vector<engine::Ref<GameSystem>>& systems() const { return systemList; }

    // False (with an error on the log) when no state has that id.
    bool ChangeGameState(GameStateID id);
    void SaveGame() { SaveEvent.Dispatch(); }
    // Saves, and reloads the scene at the end of the frame.
    void GameRestart(int sceneIndex);

    // Valid after the first state change.
    GameStateID GetCurrentGamestateID() const {
        return currentState ? currentState->ID : GameStateID::Loading;
    }
    GameState* CurrentState() const { return currentState; }

    ::PlayerData* GetPlayerData() const { return playerData; }
    ::GameData* GetGameData() const { return gameData; }
    // The system that answers whether a raid is on; null before the start
    // or in a scene without one.
    ::SecurityWatch* GetSecurityWatch() const { return securityWatch; }

    // Installers report a configuration error here; start-up stops after
    // the installer that reported it.
    void Fail(const std::string& message);
    bool StartupFailed() const { return failed; }
    // Why the start stopped, when it did.
    const std::string& StartupError() const { return failure; }
    bool Started() const { return started; }

private:
    bool BuildSystems();
    bool RunInstallers();

    std::vector<engine::Ref<GameSystem>> systemList;
    std::unordered_map<std::type_index, engine::Ref<GameSystem>> systemsByClass;
    GameState* currentState = nullptr;
    ::PlayerData* playerData = nullptr;
    ::GameData* gameData = nullptr;
    ::SecurityWatch* securityWatch = nullptr;
    bool failed = false;
    std::string failure;
    bool started = false;
};

}  // namespace Velden
