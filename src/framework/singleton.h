#pragma once
// Singleton<T>: the one live instance of a scene component class, reachable
// as T::Instance(). The newest instance wins: when one is created, every
// other instance in the scene is removed. This is the only process-wide state
// the game keeps; it is cleared when the instance is destroyed (a scene
// unload or the end of the program), so it never points at a dead object.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Velden {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return instance; }

    void Awake() override {
        T* self = static_cast<T*>(this);
        for (T* other : world().template FindObjectsOfType<T>()) {
            if (other == self) continue;
            if (IsSelfOrAncestor(other->gameObject())) {
                // Removing the duplicate's object would take this one with it.
                world().DestroyImmediate(static_cast<engine::Component*>(other));
            } else {
                world().DestroyImmediate(&other->gameObject());
            }
        }
        instance = self;
    }

    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

private:
    bool IsSelfOrAncestor(const engine::GameObject& o) const {
        for (const engine::GameObject* p = &gameObject(); p; p = p->parent())
            if (p == &o) return true;
        return false;
    }
    static inline T* instance = nullptr;
};

}  // namespace Velden
