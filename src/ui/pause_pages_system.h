#pragma once
// The pause panel's pages: "Prison", "Helpers" and "Upgrades", one panel
// each in a paged scroller. Each time the pages are shown their texts are
// written from the player record (nothing is kept twice) and the scroller
// starts again at the first page.
#include "engine/core/ref.h"
#include "framework/game_system.h"

namespace engine {
class GameObject;
class TextWidget;
}  // namespace engine
class ScrollComponent;

class PausePagesSystem : public Velden::GameSystem {
public:
    // Designer values.
    engine::Ref<engine::GameObject> pagesRoot;  // shown while the game is paused
    engine::Ref<ScrollComponent> scroller;
    engine::Ref<engine::TextWidget> prisonText;
    engine::Ref<engine::TextWidget> helpersText;
    engine::Ref<engine::TextWidget> upgradesText;

    void OnUpdate() override;
    // Writes the three pages from the record.
    void RefreshPages();

private:
    bool wasShown = false;
};
