#pragma once
// UIManager: finds the screens of the scene when it starts, registers the
// screens of derived classes for injection, opens the screens of each
// entered state and closes all of them when a state is left. Its start must
// come before the bootstrap's (scene order) for the launch states to count.
//
// The manager's lists belong to the manager object, not to the process, so
// a reloaded scene starts from its own.
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "framework/game_state_id.h"
#include "framework/ui_screen.h"

namespace Velden {

class UIManager : public engine::Component {
public:
    UIManager() = default;
    UIManager(const UIManager& o) : Component(o) {}

    void Start() override;

    void OpenScreen(std::type_index type);
    void CloseScreen(std::type_index type);
    template <class T>
    void OpenScreen() {
        OpenScreen(std::type_index(typeid(T)));
    }
    template <class T>
    void CloseScreen() {
        CloseScreen(std::type_index(typeid(T)));
    }
    // The registered screen of class T, or null.
    template <class T>
    T* GetUIScreen() const {
        return static_cast<T*>(Find(std::type_index(typeid(T))));
    }
    void CloseAllScreens();
    void TryOpenScreenWithState(GameStateID id);

    struct TypedScreen {
        std::type_index type;
        engine::Ref<UIScreen> screen;
    };
    // Screens of classes derived from UIScreen, in scene order.
    const std::vector<TypedScreen>& uiScreensByType() const { return screensByType; }

private:
    UIScreen* Find(std::type_index type) const;

    std::vector<engine::Ref<UIScreen>> screens;
    std::vector<TypedScreen> screensByType;
    engine::Connection onEnter, onExit;
};

}  // namespace Velden
