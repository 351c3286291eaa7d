#pragma once
// GameObject: a named node of the scene tree with a tag, an active flag, a
// transform and its components. Objects are created and destroyed through the
// World, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

// An object's lists take their storage from the world's block pool, next to
// the object they belong to.
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
using ChildList = std::vector<GameObject*, PoolAllocator<GameObject*>>;

class GameObject : public Pooled {
    // First, beside the block's header: what destroying and freeing a
    // crowd reads of every object lies in the fewest cache lines.
    HandleId id;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool isTemplate = false;
    bool destroyed = false;
    bool teardownRoot = false;  // destroyed itself, not with its parent
    uint32_t triggerListeners = 0;
    GameObject* parentObject = nullptr;
    ComponentList componentList;
    ChildList childList;
    World* owningWorld;

public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    World& world() const { return *owningWorld; }
    HandleId handle() const { return id; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool active);

    // Hierarchy; children keep their order.
    GameObject* parent() const { return parentObject; }
    const ChildList& children() const { return childList; }
    size_t childCount() const { return childList.size(); }
    GameObject* child(size_t i) const { return childList[i]; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    // Slash-separated path below this object ("Cell0/bed_1"); nullptr if none.
    GameObject* FindChild(std::string_view path) const;
    std::string Path() const;
    bool IsTemplate() const { return isTemplate; }
    bool IsDestroyed() const { return destroyed; }
    // Components on this object with a trigger enter or exit callback.
    uint32_t TriggerListenerCount() const { return triggerListeners; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponentRaw(std::unique_ptr<Component> c, uint32_t mask, const ComponentType* type);
    const ComponentList& components() const { return componentList; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Internal bookkeeping used by World.
    void SetHandleInternal(HandleId h) { id = h; }
    void SetTemplateInternal(bool t) { isTemplate = t; }
    void MarkDestroyedInternal() { destroyed = true; }
    void MarkTeardownRootInternal() { teardownRoot = true; }
    bool IsTeardownRootInternal() const { return teardownRoot; }
    void RefreshActiveInternal();
    ComponentList& componentsInternal() { return componentList; }
    ChildList& childListInternal() { return childList; }
    void RemoveChildInternal(GameObject* c);
    void AddChildInternal(GameObject* c, int index = -1);
    void SetParentPointerInternal(GameObject* p) { parentObject = p; }
    void ComponentLeftInternal(const Component& c);
    void SweepDestroyedChildrenInternal();
};

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : componentList) {
        if (c->destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (auto* t = GetComponent<T>()) {
        if (includeInactive) return t;
        if (auto* comp = dynamic_cast<Component*>(t); comp && comp->enabled) return t;
    }
    for (GameObject* c : childList) {
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return;
    for (auto& c : componentList) {
        if (c->destroyed) continue;
        if (!includeInactive && !c->enabled) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (GameObject* c : childList) c->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
