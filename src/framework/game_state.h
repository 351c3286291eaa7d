#pragma once
// GameState: the systems under one state component and, per callback, the
// systems whose class overrides it.
#include <vector>

#include "engine/core/ref.h"
#include "framework/game_state_id.h"
#include "framework/game_system.h"

namespace Velden {

// A system in a callback list. The reference lets the dispatch skip a system
// whose object has been destroyed instead of calling a dead object.
struct SystemEntry {
    IGameSystem* system = nullptr;
    engine::Ref<engine::Component> alive;
};

class GameState {
public:
    struct Data {
        std::vector<SystemEntry> InitingSystems;
        std::vector<SystemEntry> UpdatingSystems;
        std::vector<SystemEntry> FixedUpdatingSystems;
    };

    // `systems` in scene order, each with the component that carries it
    // (null for a system that is not a scene component).
    GameState(GameStateID id, std::vector<SystemEntry> systems);

    GameStateID ID;
    std::vector<SystemEntry> Systems;

    // OnInit of each system at most once, however often the state is
    // entered. Ignores ids other than the state's own.
    void EnterState(GameStateID id);
    // Per frame, per physics step.
    void Update();
    void FixedUpdate();

    // The per-frame lists start empty and are filled once, by a continuation
    // on the main loop after construction (see GameStateComponent).
    void FillFrameLists();
    bool FrameListsFilled() const { return frameListsFilled; }
    const Data& data() const { return lists; }

private:
    Data lists;
    bool frameListsFilled = false;
};

}  // namespace Velden
