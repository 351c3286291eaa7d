#pragma once
// Ref<T>: a weak reference to a game object or a component. It turns null when
// its target is destroyed; `if (ref)` is the "does it still exist" test.
#include <type_traits>

#include "engine/core/handle.h"

namespace engine {

class GameObject;
class Component;

// Identity of a live object or component (defined with GameObject), so that
// Ref<T> can be assigned wherever T is complete, without the World.
const HandleTable* HandleTableOf(const GameObject& o);
HandleId HandleOf(const GameObject& o);
const HandleTable* HandleTableOf(const Component& c);
HandleId HandleOf(const Component& c);

class RefBase {
public:
    RefBase() = default;
    RefBase(const HandleTable* table, HandleId id) : table(table), id(id) {}
    HandleId Id() const { return id; }
    const HandleTable* Table() const { return table; }
    bool Alive() const { return table && table->Alive(id); }
    void* RawGet() const { return table ? table->Get(id) : nullptr; }
    void Reset() {
        table = nullptr;
        id = {};
    }
    // Points this reference at another live slot of the same table and type
    // (template copies remap their internal references this way).
    void RebindInternal(HandleId newId) { id = newId; }

protected:
    const HandleTable* table = nullptr;
    HandleId id;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }
    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const {
        void* raw = RawGet();
        if (!raw) return nullptr;
        // The table stores the most-derived base: GameObject* for objects,
        // Component* for components.
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(raw));
        } else {
            return static_cast<T*>(raw);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Alive(); }
    bool operator==(const Ref& o) const { return id == o.id && (id.index == 0 || table == o.table); }
    bool operator==(const T* p) const { return Get() == p; }

    void Assign(T* target) {
        if (!target) {
            Reset();
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            table = HandleTableOf(*target);
            id = HandleOf(*target);
        } else {
            const Component& c = *target;
            table = HandleTableOf(c);
            id = HandleOf(c);
        }
    }
};

}  // namespace engine
