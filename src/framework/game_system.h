#pragma once
// Game systems: scene components that hold the game's logic. The framework
// calls three callbacks on them (once when its state is first entered, every
// frame, every physics step); a system is called only for the callbacks its
// class overrides. That test is made at compile time, once per class, when
// the class is registered with the component registry (LayerCallbackMask):
// a callback that is not overridden still has the type
// void (GameSystem::*)() when named through the derived class.
#include <cstdint>
#include <type_traits>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "data/security_watch.h"
#include "engine/core/component.h"
#include "framework/injection.h"

namespace Velden {

// One bit per callback, in the order IGameSystem declares them.
enum SystemCallback : uint32_t {
    kOnInit = 1u << 0,
    kOnUpdate = 1u << 1,
    kOnFixedUpdate = 1u << 2,
    kAllSystemCallbacks = (1u << 3) - 1,
};

class IGameSystem {
public:
    virtual ~IGameSystem() = default;
    virtual void OnInit() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnFixedUpdate() = 0;
    // Which callbacks the object's class overrides (SystemCallback bits). A
    // class that cannot tell is called for all of them.
    virtual uint32_t SystemCallbacks() const { return kAllSystemCallbacks; }
};

class GameSystem;

template <class T>
constexpr uint32_t SystemCallbackMaskOf() {
    static_assert(std::is_base_of_v<GameSystem, T>);
    using Plain = void (GameSystem::*)();
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnInit), Plain>) m |= kOnInit;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Plain>) m |= kOnUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Plain>) m |= kOnFixedUpdate;
    return m;
}

class GameSystem : public engine::Component, public IGameSystem {
public:
    // The shared records, filled by injection before any callback runs; all
    // systems point at the same objects, owned by the bootstrap's start-up.
    PlayerData* player = nullptr;
    GameConfig* config = nullptr;
    GameData* game = nullptr;
    // Whether a raid is on, answered by the security system (none in a
    // harness without one: never a raid).
    SecurityWatch* securityWatch = nullptr;
    bool RaidOn() const { return securityWatch && securityWatch->RaidOn(); }

    // Every body is empty: a system overrides what it needs.
    void OnInit() override {}
    void OnUpdate() override {}
    void OnFixedUpdate() override {}

    // Read by the component registry when a class is registered.
    template <class T>
    static constexpr uint32_t LayerCallbackMask() {
        return SystemCallbackMaskOf<T>();
    }
    // The mask recorded at registration; an unregistered class is called for
    // every callback (see GameStateComponent, which reports it).
    uint32_t SystemCallbacks() const override;
    bool HasRegisteredCallbacks() const { return type() != nullptr; }

    // Writes the player record: every system calls it right after changing
    // something that matters (a no-op before the bootstrap exists).
    void SaveGame() const;

    // The system's injectable fields. A class with slots of its own adds them
    // after calling its base class's version.
    virtual void DeclareInjections(InjectionSlots& slots) {
        slots.Add(player);
        slots.Add(config);
        slots.Add(game);
        slots.Add(securityWatch);
    }
};

}  // namespace Velden
