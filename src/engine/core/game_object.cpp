/*
 * Keeps the tree of game objects consistent and ties objects and their components to the World
 * that owns them. Parent links, child lists and the World's root list change together, and the
 * effective active state is cached per object and pushed down the tree after each change. The
 * World is told of an activity change only once the tree is settled. Components gain their handle,
 * owner and callback mask when they join an object, and from then on reach the World's handles and
 * routine runner through that owner.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : componentList(PoolAllocator<std::unique_ptr<Component>>(world.blockPool())),
      childList(PoolAllocator<GameObject*>(world.blockPool())),
      owningWorld(&world),
      name(std::move(name)) {}

// Frees the components through their unique_ptrs; the child list holds plain pointers, so children
// are not deleted with their parent.
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (selfActive == active) return;
    const bool was = hierarchyActive;
    selfActive = active;
    RefreshActiveInternal();
    // Under an inactive parent the own flag may flip while the effective state stays false; the
    // World then hears nothing.
    if (was != hierarchyActive) owningWorld->ActiveChanged(*this, was);
}

// Parents are settled before their children, because each child reads its parent's cached state.
void GameObject::RefreshActiveInternal() {
    hierarchyActive = selfActive && (!parentObject || parentObject->hierarchyActive);
    for (GameObject* c : childList) c->RefreshActiveInternal();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    for (GameObject* p = newParent; p; p = p->parentObject)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change, since afterwards it would be derived
    // from the new parent.
    const glm::vec3 wp = transform.position();
    const glm::quat wr = transform.rotation();
    const glm::vec3 ws = transform.lossyScale();
    const bool was = hierarchyActive;
    if (parentObject) {
        parentObject->RemoveChildInternal(this);
    } else if (!isTemplate) {
        owningWorld->RemoveRootInternal(this);
    }
    parentObject = newParent;
    if (newParent) {
        newParent->AddChildInternal(this);
    } else if (!isTemplate) {
        owningWorld->AddRootInternal(this);
    }
    // Runs after relinking, so that the setters work against the new parent. World scale 2 under a
    // parent of scale 4 gives local scale 0.5; an axis where the parent's scale is 0 takes the
    // world scale as it is, avoiding a division by zero.
    if (worldPositionStays) {
        transform.SetPosition(wp);
        transform.SetRotation(wr);
        glm::vec3 ps = newParent ? newParent->transform.lossyScale() : glm::vec3(1.0f);
        transform.SetLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    transform.Changed();
    RefreshActiveInternal();
    if (was != hierarchyActive) owningWorld->ActiveChanged(*this, was);
}

// Gives -1 when the object is not in the list searched, as for a template that SetParent left
// without a parent.
int GameObject::SiblingIndex() const {
    auto indexIn = [this](const auto& list) {
        auto it = std::find(list.begin(), list.end(), this);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    };
    return parentObject ? indexIn(parentObject->childList) : indexIn(owningWorld->roots());
}

void GameObject::RemoveChildInternal(GameObject* c) {
    std::erase(childList, c);
}

void GameObject::SweepDestroyedChildrenInternal() {
    std::erase_if(childList, [](const GameObject* c) { return c->IsDestroyed(); });
}

// With three children, index 1 inserts before the second, while -1 or 3 appends.
void GameObject::AddChildInternal(GameObject* c, int index) {
    if (index < 0 || index >= static_cast<int>(childList.size())) {
        childList.push_back(c);
    } else {
        childList.insert(childList.begin() + index, c);
    }
}

// An empty path gives the object itself, and empty parts are skipped, so "a//b" equals "a/b".
// Among children of the same name only the first not destroyed is followed, with no backtracking;
// inactive ones match too.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parentObject;
            if (!cur) return nullptr;
            continue;
        }
        const GameObject* next = nullptr;
        for (GameObject* c : cur->childList) {
            if (c->name == part && !c->destroyed) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parentObject; o; o = o->parentObject) p = o->name + "/" + p;
    return p;
}

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c, uint32_t mask,
                                       const ComponentType* type) {
    Component* raw = c.get();
    HandleId h = owningWorld->handles().Add(raw);
    raw->AttachInternal(this, h, mask, type);
    componentList.push_back(std::move(c));
    // Counts a component once even if it overrides both trigger callbacks; the World is notified
    // only when the count goes from 0 to 1.
    if ((mask & (kTriggerEnter | kTriggerExit)) && ++triggerListeners == 1 && !isTemplate)
        owningWorld->TriggerListenersAdded(*this);
    owningWorld->ComponentAdded(*raw);
    return raw;
}

void GameObject::ComponentLeftInternal(const Component& c) {
    if ((c.callbacks() & (kTriggerEnter | kTriggerExit)) && triggerListeners > 0) --triggerListeners;
}

// --- Component ----------------------------------------------------------

const HandleTable* HandleTableOf(const GameObject& o) {
    return &o.world().handles();
}
HandleId HandleOf(const GameObject& o) {
    return o.handle();
}
const HandleTable* HandleTableOf(const Component& c) {
    return &c.world().handles();
}
HandleId HandleOf(const Component& c) {
    return c.handle();
}

Transform& Component::transform() const {
    return owner->transform;
}
World& Component::world() const {
    return owner->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled && !destroyed && owner->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // Without an owner, before the component is attached, only the flag changes.
    if (owner) owner->world().EnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed) return {};
    RoutineRunner* runner = world().routineRunner();
    if (!runner) {
        world().log.Error("a routine was started in a world that runs none");
        return {};
    }
    // The routine is registered under this component's handle, which is what StopAllRoutines later
    // uses to find it.
    return runner->Start(id, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (RoutineRunner* runner = world().routineRunner()) runner->Stop(handle);
}

void Component::StopAllRoutines() {
    if (RoutineRunner* runner = world().routineRunner()) runner->StopAllOwnedBy(id);
}

}  // namespace engine
