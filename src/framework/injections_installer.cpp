/*
 * Gathers the bootstrap's items, the additional ones and one item per system into a single list of
 * pointers, then offers that whole list to the slots each system declares. Process only arms this;
 * the event later runs the gathering Inject, which ends in the static overload that InjectSystems
 * also uses.
 */
#include "framework/injections_installer.h"

#include "engine/core/world.h"
#include "framework/bootstrap.h"

namespace Velden {

void InjectionsInstaller::Process() {
    Bootstrap* bootstrap = Bootstrap::Instance();
    if (!bootstrap) {
        world().log.Error("InjectionsInstaller: no bootstrap in the scene");
        return;
    }
    preStart = bootstrap->GamePreStartEvent.Listen([this] { Inject(); });
}

void InjectionsInstaller::Inject() {
    // Looked up afresh, since this runs later than Process, from the event or a direct call.
    Bootstrap* bootstrap = Bootstrap::Instance();
    if (!bootstrap) return;
    std::vector<GameSystem*> systems;
    for (const auto& ref : bootstrap->systems())
        if (GameSystem* s = ref.Get()) systems.push_back(s);
    std::vector<const InjectionItem*> injections;
    for (const InjectionItem& item : bootstrap->itemsToInject) injections.push_back(&item);
    for (const InjectionItem& item : additionalInjections) injections.push_back(&item);
    // The list holds addresses into this vector, so it must stay alive and unchanged until the
    // static Inject returns. Coming last, a system wins a slot over an earlier item that also
    // fits.
    const std::vector<InjectionItem> peers = SystemItems(systems);
    for (const InjectionItem& item : peers) injections.push_back(&item);
    Inject(&systems, &injections);
}

std::vector<InjectionItem> InjectionsInstaller::SystemItems(const std::vector<GameSystem*>& systems) {
    std::vector<InjectionItem> items;
    items.reserve(systems.size());
    for (GameSystem* s : systems) items.push_back(InjectionItem::Of(*s));
    return items;
}

void InjectionsInstaller::InjectSystems(const std::vector<GameSystem*>& systems) {
    const std::vector<InjectionItem> peers = SystemItems(systems);
    std::vector<const InjectionItem*> injections;
    injections.reserve(peers.size());
    for (const InjectionItem& item : peers) injections.push_back(&item);
    Inject(&systems, &injections);
}

void InjectionsInstaller::Inject(const std::vector<GameSystem*>* systems,
                                 const std::vector<const InjectionItem*>* injections) {
    if (!systems || !injections || injections->empty()) return;
    for (GameSystem* system : *systems) {
        // New for each system, so slots declared by one are not filled again for the next.
        InjectionSlots slots;
        system->DeclareInjections(slots);
        slots.Fill(*injections);
    }
}

}  // namespace Velden
