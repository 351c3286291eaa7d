#pragma once
// GameStateComponent: marks the root of one state's subtree in the scene.
// Its state holds the game systems found below it.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/signals/signal_hub.h"
#include "framework/game_state.h"
#include "framework/game_state_id.h"
#include "framework/system_order.h"

namespace Velden {

class GameStateComponent : public engine::Component {
public:
    GameStateComponent() = default;
    // A copy takes the designer values; the built state stays with the original.
    GameStateComponent(const GameStateComponent& o) : Component(o), id(o.id) {}

    GameStateID id = GameStateID::Loading;
    // The type names of the state's systems in order, once built (display aid).
    std::vector<std::string> systemNames;

    GameStateID ID() const { return id; }

    // Builds the state from the systems below this object and remembers it.
    // Its per-frame lists are filled by a continuation on the main loop.
    // With a tick order the systems are called in that order, those it does
    // not list after the others, in scene order.
    GameState* CreateState(SystemOrder tickOrder = {});
    GameState* GetState() const { return state.get(); }
    // Depth first, parent before children; an inactive node is skipped with
    // its subtree; the first game system of each visited node is taken.
    void GetSystemsRecursively(std::vector<SystemEntry>& list, const engine::GameObject& node) const;

    // Subscriptions of the state to the machine and the bootstrap; they end
    // with the component, which owns the state.
    std::vector<engine::Connection> connections;

private:
    std::unique_ptr<GameState> state;
};

}  // namespace Velden
