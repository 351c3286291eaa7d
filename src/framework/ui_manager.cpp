/*
 * Keeps two views of the scene's screens: all of them, for opening and closing with the game
 * states, and one per derived class, for lookup, injection and Subscribe. Start builds both, then
 * connects to the bootstrap's state events and closes the screens.
 */
#include "framework/ui_manager.h"

#include "engine/core/world.h"
#include "framework/bootstrap.h"

namespace Velden {

void UIManager::Start() {
    screens.clear();
    screensByType.clear();
    for (UIScreen* s : world().FindObjectsOfType<UIScreen>()) {
        screens.emplace_back(s);
        const std::type_index type(typeid(*s));
        if (type == std::type_index(typeid(UIScreen))) continue;
        // A second screen of a class stays in screens, so it still opens and closes with the
        // states, but type lookups and injection reach the first.
        if (Find(type)) {
            world().log.Error("UIManager: two screens of one class (" + s->gameObject().Path() +
                              "); the second is not registered");
            continue;
        }
        screensByType.push_back({type, engine::Ref<UIScreen>(s)});
    }
    Bootstrap* bootstrap = Bootstrap::Instance();
    for (const TypedScreen& t : screensByType) {
        UIScreen* s = t.screen.Get();
        // The item must be in the list before GamePreStartEvent, when InjectionsInstaller reads
        // it.
        if (bootstrap) bootstrap->itemsToInject.push_back(InjectionItem::Of(*s));
        s->Subscribe();
    }
    if (bootstrap) {
        onEnter = bootstrap->StateEnterEvent.Listen([this](GameStateID id) { TryOpenScreenWithState(id); });
        onExit = bootstrap->StateExitEvent.Listen([this](GameStateID) { CloseAllScreens(); });
    } else {
        world().log.Error("UIManager: no bootstrap in the scene; screens do not follow the game states");
    }
    CloseAllScreens();
}

// Matches the exact class, so asking for a base class does not find a derived screen; the
// static_cast in GetUIScreen relies on that.
UIScreen* UIManager::Find(std::type_index type) const {
    for (const TypedScreen& t : screensByType)
        if (t.type == type) return t.screen.Get();
    return nullptr;
}

void UIManager::OpenScreen(std::type_index type) {
    if (UIScreen* s = Find(type)) s->Open();
}

void UIManager::CloseScreen(std::type_index type) {
    if (UIScreen* s = Find(type)) s->Close();
}

void UIManager::CloseAllScreens() {
    for (const auto& ref : screens)
        if (UIScreen* s = ref.Get()) s->Close();
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    for (const auto& ref : screens)
        if (UIScreen* s = ref.Get()) s->TryOpenWithState(id);
}

}  // namespace Velden
