#pragma once
// Injection: the bootstrap hands shared objects (the three records, typed
// screens, the game systems themselves) to every game system. An
// InjectionItem is one object with its concrete class; each system class
// declares typed slots, and a slot takes an item when the slot's type accepts
// the item's class: the same class, or for scene components also a base class
// or an interface of it.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Velden {

struct InjectionItem {
    std::type_index type{typeid(void)};
    void* object = nullptr;
    engine::Component* component = nullptr;  // set for scene components
    std::shared_ptr<void> keepAlive;         // set when the item owns its object

    // A non-owning item; `obj`'s concrete class is recorded.
    template <class T>
    static InjectionItem Of(T& obj) {
        InjectionItem item;
        if constexpr (std::is_polymorphic_v<T>) {
            item.type = std::type_index(typeid(obj));
        } else {
            item.type = std::type_index(typeid(T));
        }
        item.object = &obj;
        if constexpr (std::is_base_of_v<engine::Component, T>) item.component = &obj;
        return item;
    }
    // An item that keeps its object alive for as long as the item exists.
    template <class T>
    static InjectionItem Owned(std::shared_ptr<T> obj) {
        InjectionItem item = Of(*obj);
        item.keepAlive = std::move(obj);
        return item;
    }

    // Whether the item's concrete class is exactly T.
    template <class T>
    bool Is() const {
        return type == std::type_index(typeid(T));
    }
    // The item as a T when a slot of type T accepts it, else null.
    template <class T>
    T* As() const {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return component ? dynamic_cast<T*>(component) : nullptr;
        } else if constexpr (std::is_polymorphic_v<T>) {
            // An interface a scene component implements, or an object of that very class.
            if (component) return dynamic_cast<T*>(component);
            return Is<T>() ? static_cast<T*>(object) : nullptr;
        } else {
            return Is<T>() ? static_cast<T*>(object) : nullptr;
        }
    }
};

// The injectable fields of one system object.
class InjectionSlots {
public:
    template <class T>
    void Add(T*& field) {
        slots.push_back({&field, [](void* f, const InjectionItem& item) {
                             T* p = item.As<T>();
                             if (p) *static_cast<T**>(f) = p;
                             return p != nullptr;
                         }});
    }
    template <class T>
    void Add(engine::Ref<T>& field) {
        static_assert(std::is_base_of_v<engine::Component, T>, "Ref slots hold scene components");
        slots.push_back({&field, [](void* f, const InjectionItem& item) {
                             T* p = item.As<T>();
                             if (p) *static_cast<engine::Ref<T>*>(f) = p;
                             return p != nullptr;
                         }});
    }

    // Every slot takes every item it accepts, in order: the last fitting
    // item stays. Returns how many assignments were made.
    size_t Fill(const std::vector<const InjectionItem*>& items) const {
        size_t n = 0;
        for (const Slot& s : slots)
            for (const InjectionItem* item : items)
                if (s.assign(s.field, *item)) ++n;
        return n;
    }
    size_t size() const { return slots.size(); }

private:
    struct Slot {
        void* field;
        bool (*assign)(void* field, const InjectionItem& item);
    };
    std::vector<Slot> slots;
};

}  // namespace Velden
