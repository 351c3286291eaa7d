/*
 * Files each component class under its name and its C++ type, with its factories, callback masks
 * and fields. Register<T> derives what it can at compile time, enters the record in both maps, and
 * returns a Builder whose chained calls append fields to that same record. Users get const
 * pointers to it: World::CopyTree clones through copyIn and hands the callback mask on with the
 * copy, and Instantiate walks the fields to remap references.
 */
#pragma once
// Component classes are registered once with their type name, factory, copy
// and field list. The same registration serves the scene loader, template
// copies and the debug inspector.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

struct ComponentType {
    std::string name;
    // type_index has no default constructor, so typeid(void) holds the place until Register sets
    // the class.
    std::type_index type{typeid(void)};
    uint32_t callbacks = 0;
    // Callbacks of a higher layer's base class (for example which game-system
    // callbacks a class overrides), from T::LayerCallbackMask<T>() when the
    // class provides one; decided at compile time, once per class.
    uint32_t layerCallbacks = 0;
    // Null when T has no default constructor; the copy pair is null without a copy constructor.
    // Test before calling, as CopyTree does with copyIn.
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*copy)(const Component&) = nullptr;
    // The same, in a block of the world's pool.
    std::unique_ptr<Component> (*createIn)(BlockPool&) = nullptr;
    std::unique_ptr<Component> (*copyIn)(const Component&, BlockPool&) = nullptr;
    std::vector<FieldInfo> fields;
    // The result points into the vector, so adding another field may leave it dangling.
    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
public:
    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType& t) : type(t), fields(t.fields) {}
        template <class V, class Owner>
        Builder& Field(std::string name, V Owner::*member) {
            static_assert(std::is_base_of_v<Owner, T>);
            // The member may be declared in a base; the cast makes it a member pointer of T, the
            // class `fields` is typed for.
            fields.template Field<V>(std::move(name), static_cast<V T::*>(member));
            return *this;
        }
        Builder& NonEmpty() {
            fields.NonEmpty();
            return *this;
        }
        Builder& Range(double lo, double hi) {
            fields.Range(lo, hi);
            return *this;
        }
        Builder& OneOf(std::vector<std::string> names, std::string what) {
            fields.OneOf(std::move(names), std::move(what));
            return *this;
        }
        // Takes the fields a base class registered with RegisterBaseFields.
        template <class Base>
        Builder& Inherit(void (*describe)(Fields<Base>&)) {
            // Fields<Base> cannot write through the Fields<T> member, so it fills a scratch list
            // whose entries are moved behind those already registered. The order of the Builder
            // calls is thus the field order.
            std::vector<FieldInfo> base;
            Fields<Base> f(base);
            describe(f);
            for (auto& b : base) type.fields.push_back(std::move(b));
            return *this;
        }

    private:
        ComponentType& type;
        Fields<T> fields;
    };

    template <class T>
    Builder<T> Register(std::string name) {
        static_assert(alignof(T) <= BlockPool::kAlignment, "components are at most 16-byte aligned");
        auto t = std::make_unique<ComponentType>();
        t->name = std::move(name);
        t->type = std::type_index(typeid(T));
        t->callbacks = CallbackMaskOf<T>();
        if constexpr (requires { T::template LayerCallbackMask<T>(); }) {
            t->layerCallbacks = T::template LayerCallbackMask<T>();
        }
        if constexpr (std::is_default_constructible_v<T>) {
            t->create = [] { return std::unique_ptr<Component>(new T()); };
            t->createIn = [](BlockPool& pool) { return std::unique_ptr<Component>(new (pool) T()); };
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            t->copy = [](const Component& c) {
                // Unchecked downcast: c must really be a T, and an object of a class derived from
                // T would be cut down to its T part.
                return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
            };
            t->copyIn = [](const Component& c, BlockPool& pool) {
                return std::unique_ptr<Component>(new (pool) T(static_cast<const T&>(c)));
            };
        }
        // Taken before the move, which leaves t null. The record itself stays put on the heap, so
        // the maps and the Builder can point to it while `types` grows.
        ComponentType& ref = *t;
        // Registering a name or class again repoints its map entry to the new record; the older
        // one stays in All().
        byName[ref.name] = &ref;
        byType[ref.type] = &ref;
        types.push_back(std::move(t));
        return Builder<T>(ref);
    }

    const ComponentType* Find(std::string_view name) const {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second;
    }
    const ComponentType* Find(std::type_index t) const {
        auto it = byType.find(t);
        return it == byType.end() ? nullptr : it->second;
    }
    template <class T>
    const ComponentType* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const std::vector<std::unique_ptr<ComponentType>>& All() const { return types; }

private:
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, const ComponentType*> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

}  // namespace engine
