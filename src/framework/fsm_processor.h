#pragma once
// FSMProcessor: a small keyed state machine. Changing state raises
// OnStateExit with the old key, then OnStateEnter with the new one.
#include <map>
#include <string>
#include <vector>

#include "engine/signals/signal_hub.h"

namespace Velden {

template <class TKey, class TState>
class FSMProcessor {
public:
    engine::Signal<TKey> OnStateEnter;
    engine::Signal<TKey> OnStateExit;
    std::map<TKey, TState*> states;

    TKey CurrentStateKey() const { return currentKey; }
    TState* CurrentState() const { return current; }  // null until the first change

    // A key that is already present keeps its first state.
    void AddState(TKey key, TState* state) { states.emplace(key, state); }

    TState* GetState(TKey key) const {
        auto it = states.find(key);
        return it == states.end() ? nullptr : it->second;
    }

    std::vector<TState*> GetAllStates() const {
        std::vector<TState*> all;
        all.reserve(states.size());
        for (const auto& [key, state] : states) all.push_back(state);
        return all;
    }

    // False, and nothing changes, when no state is stored under `key`.
    bool ChangeState(TKey key) {
        TState* next = GetState(key);
        if (!next) return false;
        if (current) OnStateExit.Dispatch(currentKey);
        current = next;
        currentKey = key;
        OnStateEnter.Dispatch(key);
        return true;
    }

private:
    TKey currentKey{};
    TState* current = nullptr;
};

}  // namespace Velden
