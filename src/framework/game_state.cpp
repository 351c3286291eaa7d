#include "framework/game_state.h"

#include <utility>

namespace Velden {

namespace {

// Keeps the order of the source list, so sorting the systems before construction fixes the call
// order of every callback.
void Select(const std::vector<SystemEntry>& from, uint32_t bit, std::vector<SystemEntry>& to) {
    to.clear();
    for (const SystemEntry& e : from)
        if (e.system->SystemCallbacks() & bit) to.push_back(e);
}

// Tested right before each call, because an earlier callback in the same pass may have destroyed a
// later system.
bool Alive(const SystemEntry& e) {
    // A system that is not a scene component has no reference to test.
    return !e.alive.Table() || static_cast<bool>(e.alive);
}

void CallEach(const std::vector<SystemEntry>& list, void (IGameSystem::*fn)()) {
    for (const SystemEntry& e : list)
        if (Alive(e)) (e.system->*fn)();
}

}  // namespace

GameState::GameState(GameStateID id, std::vector<SystemEntry> systems) : ID(id), Systems(std::move(systems)) {
    Select(Systems, kOnInit, lists.InitingSystems);
}

void GameState::FillFrameLists() {
    if (frameListsFilled) return;
    frameListsFilled = true;
    Select(Systems, kOnUpdate, lists.UpdatingSystems);
    Select(Systems, kOnFixedUpdate, lists.FixedUpdatingSystems);
}

void GameState::EnterState(GameStateID id) {
    if (id != ID) return;
    // Emptied before the calls, so a callback that re-enters the dispatch
    // (a state change from OnInit) cannot call a system twice.
    std::vector<SystemEntry> pending = std::move(lists.InitingSystems);
    lists.InitingSystems.clear();
    CallEach(pending, &IGameSystem::OnInit);
}

void GameState::Update() {
    CallEach(lists.UpdatingSystems, &IGameSystem::OnUpdate);
}

void GameState::FixedUpdate() {
    CallEach(lists.FixedUpdatingSystems, &IGameSystem::OnFixedUpdate);
}

}  // namespace Velden
