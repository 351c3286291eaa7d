#pragma once
// InjectionsInstaller: hands the shared objects to every game system, and
// every game system to those that declare a slot for it: this is the one way
// a system finds another. Its Process only subscribes the injection to the
// bootstrap's GamePreStartEvent, so it runs after every installer (the
// player record is in place) and before any system callback.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "framework/game_system.h"
#include "framework/injection.h"
#include "framework/installer.h"

namespace Velden {

class InjectionsInstaller : public Installer {
public:
    InjectionsInstaller() = default;
    InjectionsInstaller(const InjectionsInstaller& o)
        : Installer(o), additionalInjections(o.additionalInjections) {}

    // Extra objects injected after the bootstrap's own; set by code.
    std::vector<InjectionItem> additionalInjections;

    int Order() const override { return 100; }
    void Process() override;

    // The injection over all systems of the bootstrap.
    void Inject();
    // The injection over given sequences; nothing happens when either is
    // missing or empty. For every system, every slot takes every injection it
    // accepts, in order, so the last fitting one stays.
    static void Inject(const std::vector<GameSystem*>* systems,
                       const std::vector<const InjectionItem*>* injections);
    // Each system handed to the others' slots (and nothing else): what a
    // harness that builds its systems by hand runs before their OnInit.
    static void InjectSystems(const std::vector<GameSystem*>& systems);
    static void Process(const std::vector<GameSystem*>* systems,
                        const std::vector<const InjectionItem*>* injections) {
        Inject(systems, injections);
    }

private:
    static std::vector<InjectionItem> SystemItems(const std::vector<GameSystem*>& systems);
    engine::Connection preStart;
};

}  // namespace Velden
