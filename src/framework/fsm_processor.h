#pragma once
// FSMProcessor: a small keyed state machine. Changing state raises
// OnStateEnter with the new key.
#include <map>

#include "engine/signals/signal_hub.h"

namespace Velden {

template <class TKey, class TState>
class FSMProcessor {
public:
    engine::Signal<TKey> OnStateEnter;

    TState* CurrentState() const { return current; }  // null until the first change

    // A key that is already present keeps its first state.
    void AddState(TKey key, TState* state) { states.emplace(key, state); }

    TState* GetState(TKey key) const {
        auto it = states.find(key);
        return it == states.end() ? nullptr : it->second;
    }

    // False, and nothing changes, when no state is stored under `key`.
    bool ChangeState(TKey key) {
        TState* next = GetState(key);
        if (!next) return false;
        current = next;
        OnStateEnter.Dispatch(key);
        return true;
    }

private:
    std::map<TKey, TState*> states;
    TState* current = nullptr;
};

}  // namespace Velden
