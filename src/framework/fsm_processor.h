#pragma once
// FSMProcessor: a small keyed state machine. Changing state raises
// OnStateExit with the old key, then OnStateEnter with the new one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/signals/signal.h"
#include "framework/log_extensions.h"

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
        LogExtensions::Log("State changed to <color=orange>" + KeyName(key) + "</color>");
        current = next;
        currentKey = key;
        OnStateEnter.Dispatch(key);
        return true;
    }

private:
    static std::string KeyName(TKey key) {
        if constexpr (engine::NamedEnum<TKey>) {
            return std::string(engine::EnumToString(key));
        } else if constexpr (std::is_enum_v<TKey>) {
            return std::to_string(static_cast<long long>(key));
        } else {
            return std::to_string(key);
        }
    }
    TKey currentKey{};
    TState* current = nullptr;
};

}  // namespace Velden
