/*
 * Sorts a state's systems into one list per callback and dispatches the callbacks over the state
 * and those joined to it. Start, init and end lists are used up by their first dispatch, while
 * enter, exit and frame lists are kept and walked again. The frame lists stay empty until
 * FillFrameLists runs, so Update, LateUpdate and FixedUpdate reach no system before that.
 */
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

}  // namespace

GameState::GameState(GameStateID id, std::vector<SystemEntry> systems) : ID(id), Systems(std::move(systems)) {
    // The state is an entry in its own list, so dispatch needs no special case for its own
    // systems. The entry is a raw address, so the object must not be copied or moved.
    StatesIncludingSubstates.push_back(this);
    Select(Systems, kOnGameStart, lists.GameStartingSystems);
    Select(Systems, kOnStateEnter, lists.StateEnteringSystems);
    Select(Systems, kOnInit, lists.InitingSystems);
    Select(Systems, kOnStateExit, lists.StateExitingSystems);
    Select(Systems, kOnGameEnd, lists.GameEndingSystems);
}

void GameState::FillFrameLists() {
    if (frameListsFilled) return;
    frameListsFilled = true;
    Select(Systems, kOnUpdate, lists.UpdatingSystems);
    Select(Systems, kOnLateUpdate, lists.LateUpdatingSystems);
    Select(Systems, kOnFixedUpdate, lists.FixedUpdatingSystems);
    Select(Systems, kOnCustomTick, lists.TickingSystems);
}

// The list belongs to the state that holds the systems, not to the one dispatching. If two states
// join a third, whichever dispatches first uses up its list and the other finds it empty.
void GameState::CallOnce(std::vector<SystemEntry>& list, void (IGameSystem::*fn)()) {
    // Emptied before the calls, so a callback that re-enters the dispatch
    // (a state change from OnInit) cannot call a system twice.
    std::vector<SystemEntry> pending = std::move(list);
    list.clear();
    for (const SystemEntry& e : pending)
        if (Alive(e)) (e.system->*fn)();
}

// The list is walked in place, so a callback must not cause it to change.
void GameState::CallEach(const std::vector<SystemEntry>& list, void (IGameSystem::*fn)()) {
    for (const SystemEntry& e : list)
        if (Alive(e)) (e.system->*fn)();
}

void GameState::GameStart() {
    for (GameState* s : StatesIncludingSubstates)
        CallOnce(s->lists.GameStartingSystems, &IGameSystem::OnGameStart);
}

void GameState::Init() {
    for (GameState* s : StatesIncludingSubstates) CallOnce(s->lists.InitingSystems, &IGameSystem::OnInit);
}

void GameState::GameEnd() {
    for (GameState* s : StatesIncludingSubstates)
        CallOnce(s->lists.GameEndingSystems, &IGameSystem::OnGameEnd);
}

// The machine announces a key to all states, and the id test lets only the matching one react.
// Init comes first so that a system gets OnInit before its first OnStateEnter; on later entries
// the init lists are already empty.
void GameState::EnterState(GameStateID id) {
    if (id != ID) return;
    Init();
    // Joined states get their OnInit through Init() but not their OnStateEnter.
    CallEach(lists.StateEnteringSystems, &IGameSystem::OnStateEnter);
}

void GameState::ExitState(GameStateID id) {
    if (id != ID) return;
    CallEach(lists.StateExitingSystems, &IGameSystem::OnStateExit);
}

// Joined states are updated through this state, whether or not they are the machine's current one.
void GameState::Update() {
    for (GameState* s : StatesIncludingSubstates) CallEach(s->lists.UpdatingSystems, &IGameSystem::OnUpdate);
}

void GameState::LateUpdate() {
    for (GameState* s : StatesIncludingSubstates)
        CallEach(s->lists.LateUpdatingSystems, &IGameSystem::OnLateUpdate);
}

void GameState::FixedUpdate() {
    for (GameState* s : StatesIncludingSubstates)
        CallEach(s->lists.FixedUpdatingSystems, &IGameSystem::OnFixedUpdate);
}

// With A at the beginning and B at the end, the dispatch order becomes A, this state, B. A state
// listed twice gets its frame callbacks twice but its one-shot callbacks once.
void GameState::JoinStates(const std::vector<GameState*>& statesInTheBegining,
                           const std::vector<GameState*>& statesInTheEnd) {
    // Only the listed states themselves join; what is joined into them does
    // not come along.
    std::vector<GameState*> joined;
    joined.reserve(statesInTheBegining.size() + StatesIncludingSubstates.size() + statesInTheEnd.size());
    joined.insert(joined.end(), statesInTheBegining.begin(), statesInTheBegining.end());
    joined.insert(joined.end(), StatesIncludingSubstates.begin(), StatesIncludingSubstates.end());
    joined.insert(joined.end(), statesInTheEnd.begin(), statesInTheEnd.end());
    StatesIncludingSubstates = std::move(joined);
}

}  // namespace Velden
