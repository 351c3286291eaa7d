#pragma once
// Component: the unit of behaviour on a game object. The loop calls only the
// callbacks a class overrides; the override test happens at compile time in
// CallbackMaskOf<T>() (a non-overridden &T::Update still has type
// void (Component::*)()).
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/block_pool.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct ComponentType;
struct RoutineHandle;
class Routine;

enum Callback : uint32_t {
    kAwake = 1u << 0,
    kStart = 1u << 1,
    kUpdate = 1u << 2,
    kLateUpdate = 1u << 3,
    kFixedUpdate = 1u << 4,
    kOnDestroy = 1u << 5,
    kOnEnable = 1u << 6,
    kOnDisable = 1u << 7,
    kTriggerEnter = 1u << 8,
    kTriggerExit = 1u << 9,
};

// What a component is to the renderer, fixed by its class when it is made,
// so that drawing reads a field instead of looking the type up.
enum class DrawKind : uint8_t { none = 0, mesh, figure, burst, canvas, camera, joystick, standIn, prop };

class Component : public Pooled {
public:
    Component() = default;
    // Copies carry designer values only; runtime identity is assigned anew.
    Component(const Component& other) : enabled(other.enabled), kindToDraw(other.kindToDraw) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    HandleId handle() const { return id; }
    const ComponentType* type() const { return componentType; }
    uint32_t callbacks() const { return callbackMask; }
    bool isActiveAndEnabled() const;
    DrawKind drawKind() const { return kindToDraw; }

    bool enabled = true;
    void SetEnabled(bool on);

    // Lifecycle, called only when overridden.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // `other`: the collider (engine/physics) of what came in or left.
    virtual void OnTriggerEnter(Component& /*other*/) {}
    virtual void OnTriggerExit(Component& /*other*/) {}

    // Routines owned by this component end when it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Internal: set when the component joins a game object.
    void AttachInternal(GameObject* o, HandleId h, uint32_t mask, const ComponentType* t) {
        owner = o;
        id = h;
        callbackMask = mask;
        componentType = t;
    }
    bool awoken = false;
    bool started = false;
    bool destroyed = false;
    bool enabledCalled = false;  // OnEnable delivered and OnDisable not yet

protected:
    explicit Component(DrawKind kind) : kindToDraw(kind) {}

private:
    DrawKind kindToDraw = DrawKind::none;
    GameObject* owner = nullptr;
    HandleId id;
    uint32_t callbackMask = 0;
    const ComponentType* componentType = nullptr;
};

template <class T>
constexpr uint32_t CallbackMaskOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>) m |= kAwake;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) m |= kOnDestroy;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) m |= kOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) m |= kOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Component&)>)
        m |= kTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Component&)>)
        m |= kTriggerExit;
    return m;
}

}  // namespace engine
