#pragma once
// GameState: the systems under one state component and, per callback, the
// systems whose class overrides it. States joined into this one are
// dispatched around its own systems (StatesIncludingSubstates).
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
        std::vector<SystemEntry> GameStartingSystems;
        std::vector<SystemEntry> StateEnteringSystems;
        std::vector<SystemEntry> InitingSystems;
        std::vector<SystemEntry> UpdatingSystems;
        std::vector<SystemEntry> LateUpdatingSystems;
        std::vector<SystemEntry> FixedUpdatingSystems;
        std::vector<SystemEntry> TickingSystems;
        std::vector<SystemEntry> StateExitingSystems;
        std::vector<SystemEntry> GameEndingSystems;
    };

    // `systems` in scene order, each with the component that carries it
    // (null for a system that is not a scene component).
    GameState(GameStateID id, std::vector<SystemEntry> systems);

    GameStateID ID;
    std::vector<GameState*> StatesIncludingSubstates;
    std::vector<SystemEntry> Systems;

    // One-shot dispatch over the joined states: each system gets each of
    // these at most once, however often its state is joined or entered.
    void GameStart();
    void Init();
    void GameEnd();
    // Ignore ids other than the state's own.
    void EnterState(GameStateID id);
    void ExitState(GameStateID id);
    // Per frame, per late frame, per physics step.
    void Update();
    void LateUpdate();
    void FixedUpdate();

    void JoinStates(const std::vector<GameState*>& statesInTheBegining,
                    const std::vector<GameState*>& statesInTheEnd);

    // The per-frame lists start empty and are filled once, by a continuation
    // on the main loop after construction (see GameStateComponent).
    void FillFrameLists();
    bool FrameListsFilled() const { return frameListsFilled; }
    const Data& data() const { return lists; }

private:
    static void CallOnce(std::vector<SystemEntry>& list, void (IGameSystem::*fn)());
    static void CallEach(const std::vector<SystemEntry>& list, void (IGameSystem::*fn)());
    Data lists;
    bool frameListsFilled = false;
};

}  // namespace Velden
