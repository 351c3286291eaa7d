/*
 * Builds one state per state component, checks the systems against the tick order, then wires the
 * states to a new state machine and hands that and the launch order to the bootstrap. The
 * bootstrap receives both only at the very end, so an early return leaves its machine and launch
 * order as they were. The machine holds plain pointers to the states, which remain owned by their
 * components.
 */
#include "framework/game_state_installer.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "framework/bootstrap.h"
#include "framework/game_state_component.h"

namespace Velden {

namespace {

std::string Name(GameStateID id) {
    return std::string(engine::EnumToString(id));
}

}  // namespace

// Needs CreateState to have run on every component passed in, since GetState is used without a
// null test. Classes are compared exactly, as in the sorting of the systems.
bool GameStateInstaller::CheckTickOrder(const std::vector<GameStateComponent*>& states, SystemOrder order,
                                        Bootstrap& bootstrap) {
    if (order.empty()) return true;
    for (const SystemOrderEntry& entry : order) {
        // Without a registry no entry can be confirmed, so a non-empty order then fails at its
        // first entry.
        if (!world().registry || !world().registry->Find(entry.type)) {
            bootstrap.Fail("the tick order lists " + std::string(entry.name) +
                           ", which is not a registered game system");
            return false;
        }
    }
    std::vector<bool> seen(order.size(), false);
    for (const GameStateComponent* c : states) {
        for (const SystemEntry& e : c->GetState()->Systems) {
            const engine::Component* system = e.alive.Get();
            if (!system) continue;
            const std::type_index type(typeid(*system));
            auto it = std::find_if(order.begin(), order.end(),
                                   [type](const SystemOrderEntry& entry) { return entry.type == type; });
            if (it == order.end()) {
                const std::string name = system->type() ? system->type()->name : typeid(*system).name();
                bootstrap.Fail("game system " + name + " (" + system->gameObject().Path() +
                               ") is not in the tick order");
                return false;
            }
            // Marks the entry's position in the order; several systems of one class mark the same
            // one.
            seen[static_cast<size_t>(it - order.begin())] = true;
        }
    }
    for (size_t i = 0; i < order.size(); ++i)
        if (!seen[i])
            world().log.Warn("game system " + std::string(order[i].name) +
                             " of the tick order is not in the scene");
    return true;
}

void GameStateInstaller::Process() {
    Bootstrap* bootstrap = Bootstrap::Instance();
    // Fail belongs to the bootstrap, so without one the log is the only place to report to.
    if (!bootstrap) {
        world().log.Error("GameStateInstaller: no bootstrap in the scene");
        return;
    }
    // 1. The launch order.
    std::vector<GameStateID> launch = useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};

    // 2. One state per state component; ids are unique.
    std::vector<GameStateComponent*> components = world().FindObjectsOfType<GameStateComponent>();
    std::set<GameStateID> ids;
    for (GameStateComponent* c : components) {
        // The insert reports false for an id already in the set, which stops here before a second
        // state is built for it.
        if (!ids.insert(c->ID()).second) {
            bootstrap->Fail("two game state components with id " + Name(c->ID()) + " (" +
                            c->gameObject().Path() + ")");
            return;
        }
        c->CreateState(bootstrap->tickOrder);
    }
    // Runs after the loop because it looks at the systems of all states together to tell which
    // entries were never met.
    if (!CheckTickOrder(components, bootstrap->tickOrder, *bootstrap)) return;

    // 3. The machine, and each state's subscriptions.
    auto machine = std::make_unique<FSMProcessor<GameStateID, GameState>>();
    for (GameStateComponent* c : components) {
        GameState* state = c->GetState();
        machine->AddState(c->ID(), state);
        // Each state hears every change and EnterState drops foreign ids: on a change to Game the
        // Loading state is called too but does nothing. The connection is stored in the component
        // that owns the state, so the captured pointer does not outlive it.
        c->connections.push_back(
            machine->OnStateEnter.Listen([state](GameStateID id) { state->EnterState(id); }));
    }

    // 4. Hand over. An id of the launch order without a state stops the
    // launch itself (Bootstrap::Start).
    bootstrap->launchStates = std::move(launch);
    // Only the owning pointer moves; the machine stays at its address with the listeners added
    // above.
    bootstrap->fsm = std::move(machine);
}

}  // namespace Velden
