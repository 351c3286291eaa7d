/*
 * Turns the scene subtree below a state component into a GameState. CreateState collects the
 * enabled systems, sorts them when a tick order is given, builds the state and notes the system
 * names. The state's per-frame lists are filled later, by a deferred call, so until that has run
 * Update and FixedUpdate reach no system.
 */
#include "framework/game_state_component.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace Velden {

namespace {

std::string SystemName(const engine::Component& c) {
    // A class without registration data falls back to the typeid name, whose spelling depends on
    // the compiler.
    if (c.type()) return c.type()->name;
    return typeid(c).name();
}

}  // namespace

void GameStateComponent::GetSystemsRecursively(std::vector<SystemEntry>& list,
                                               const engine::GameObject& node) const {
    if (!node.activeSelf()) return;
    for (const auto& c : node.components()) {
        if (c->destroyed) continue;
        auto* system = dynamic_cast<IGameSystem*>(c.get());
        if (!system) continue;
        // Only the first system of an object counts; a disabled one is not in
        // the bootstrap's table either, so it is left out rather than called
        // without its records.
        if (c->enabled) list.push_back({system, engine::Ref<engine::Component>(c.get())});
        break;
    }
    for (const engine::GameObject* child : node.children()) GetSystemsRecursively(list, *child);
}

GameState* GameStateComponent::CreateState(SystemOrder tickOrder) {
    std::vector<SystemEntry> list;
    GetSystemsRecursively(list, gameObject());
    if (!tickOrder.empty()) {
        // The rank is the position of the system's exact class in the order; a class derived from
        // a listed one does not match. Unlisted classes get the order's size, so with order A, B
        // the systems C, B, A rank 2, 1, 0 and end up as A, B, C.
        auto rank = [tickOrder](const SystemEntry& e) {
            const engine::Component* c = e.alive.Get();
            if (!c) return tickOrder.size();
            const std::type_index type(typeid(*c));
            return static_cast<size_t>(
                std::find_if(tickOrder.begin(), tickOrder.end(),
                             [type](const SystemOrderEntry& entry) { return entry.type == type; }) -
                tickOrder.begin());
        };
        // The sort must be stable: systems of equal rank, such as two of one class, keep their
        // scene order.
        std::stable_sort(list.begin(), list.end(),
                         [&rank](const SystemEntry& a, const SystemEntry& b) { return rank(a) < rank(b); });
    }
    // The old subscriptions hold a raw pointer to the old state, so they go before the next line
    // destroys it.
    connections.clear();
    state = std::make_unique<GameState>(id, std::move(list));

    systemNames.clear();
    for (const SystemEntry& e : state->Systems) {
        const engine::Component* c = e.alive.Get();
        systemNames.push_back(c ? SystemName(*c) : std::string("?"));
        if (auto* gs = dynamic_cast<const GameSystem*>(c); gs && !gs->HasRegisteredCallbacks()) {
            world().log.Error("game system " + systemNames.back() + " under state " +
                              std::string(engine::EnumToString(id)) +
                              " is not registered; it is called for every callback");
        }
    }

    engine::Ref<GameStateComponent> self(this);
    // The component may be destroyed before this runs, hence the reference instead of a plain
    // pointer. The state is looked up at that moment, so after a rebuild the newest one is filled,
    // and a second call does nothing.
    world().Defer([self] {
        if (GameStateComponent* c = self.Get(); c && c->state) c->state->FillFrameLists();
    });
    // The component keeps ownership; the pointer is good until the next CreateState or the
    // component's end.
    return state.get();
}

}  // namespace Velden
