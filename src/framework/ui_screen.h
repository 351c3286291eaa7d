#pragma once
// UIScreen: a full interface screen that shows or hides one scene object,
// optionally opening by itself when one of its states is entered.
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/game_state_id.h"

namespace engine {
class GameObject;
}

namespace Velden {

class IUIScreen {
public:
    virtual ~IUIScreen() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

class UIScreen : public engine::Component, public IUIScreen {
public:
    bool shouldOpenWithState = false;
    bool getScreenFromChild = false;
    engine::Ref<engine::GameObject> screen;
    std::vector<GameStateID> statesToOpenWith;
    std::vector<engine::Ref<engine::GameObject>> elementsToHideOnOpen;
    std::vector<engine::Ref<engine::GameObject>> elementsToShowOnHide;
    // Built from statesToOpenWith when the component is created.
    std::set<GameStateID> statesMap;

    void Awake() override;

    void Open() override;
    void Close() override;
    // For derived screens to add their own subscriptions; called by the
    // screen manager.
    virtual void Subscribe() {}
    void TryOpenWithState(GameStateID id);
    // A screen is open exactly when its object is active.
    bool IsOpen() const;
};

}  // namespace Velden
