#pragma once
// GameStateInstaller: builds the game states from the state components of
// the scene, the state machine that switches between them, and the launch
// order.
#include <span>
#include <string_view>
#include <vector>

#include "engine/signals/signal_hub.h"
#include "framework/fsm_processor.h"
#include "framework/game_state.h"
#include "framework/game_state_id.h"
#include "framework/installer.h"

namespace Velden {

class GameStateComponent;

class GameStateInstaller : public Installer {
public:
    GameStateInstaller() = default;
    GameStateInstaller(const GameStateInstaller& o)
        : Installer(o),
          useArray(o.useArray),
          firstGameState(o.firstGameState),
          gameStatesOrder(o.gameStatesOrder) {}

    bool useArray = false;
    GameStateID firstGameState = GameStateID::Loading;
    std::vector<GameStateID> gameStatesOrder;

    // The machine this installer built; owned by the bootstrap.
    FSMProcessor<GameStateID, GameState>* fsm = nullptr;

    int Order() const override { return 1; }
    void Process() override;

private:
    // Reports a system the order does not list and one it lists that no state has.
    void CheckTickOrder(const std::vector<GameStateComponent*>& states,
                        std::span<const std::string_view> order);
};

}  // namespace Velden
