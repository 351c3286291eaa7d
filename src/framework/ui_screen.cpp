/*
 * Shows and hides one scene object together with two lists of companion elements. Awake settles
 * which object that is and builds the state set that TryOpenWithState tests; Open and Close then
 * switch the objects.
 */
#include "framework/ui_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Velden {

void UIScreen::Awake() {
    if (getScreenFromChild) {
        if (gameObject().childCount() > 0) {
            screen = gameObject().child(0);
        } else {
            world().log.Error("UIScreen " + gameObject().Path() +
                              ": getScreenFromChild is set but it has no child");
        }
    }
    // Later changes to statesToOpenWith have no effect, as lookups use this copy.
    statesMap = std::set<GameStateID>(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Open() {
    for (const auto& e : elementsToHideOnOpen)
        if (engine::GameObject* o = e.Get()) o->SetActive(false);
    // Done last, so the screen ends up active even if it is also listed in elementsToHideOnOpen.
    if (engine::GameObject* s = screen.Get()) s->SetActive(true);
}

void UIScreen::Close() {
    for (const auto& e : elementsToShowOnHide)
        if (engine::GameObject* o = e.Get()) o->SetActive(true);
    if (engine::GameObject* s = screen.Get()) s->SetActive(false);
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (shouldOpenWithState && statesMap.count(id)) Open();
}

bool UIScreen::IsOpen() const {
    const engine::GameObject* s = screen.Get();
    return s && s->activeSelf();
}

}  // namespace Velden
