#pragma once
// GameStateInstaller: builds the game states from the state components of
// the scene, the state machine that switches between them, and the launch
// order.
#include <span>
#include <string_view>
#include <vector>

#include "framework/game_state_id.h"
#include "framework/installer.h"
#include "framework/system_order.h"

namespace Velden {

class Bootstrap;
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

    int Order() const override { return 1; }
    void Process() override;

private:
    // Fails the start on a system of the scene that the order does not list
    // and on an entry whose class is not registered; warns of an entry that
    // no state has (a smaller scene). False when it failed.
    bool CheckTickOrder(const std::vector<GameStateComponent*>& states, SystemOrder order,
                        Bootstrap& bootstrap);
};

}  // namespace Velden
