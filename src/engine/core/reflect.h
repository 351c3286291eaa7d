#pragma once
// Field reflection shared by the scene loader (designer values by name), the
// template copier (reference remapping) and configuration assets.
//
// A type is loadable when FieldCodec<T> exists for it: numbers, bools,
// strings, glm vectors, colours, named enums, Ref<T>, std::vector, std::optional
// and records that declare their fields with a static Describe(Fields<T>&).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/reflect_fwd.h"

namespace engine {

class GameObject;

// The largest magnitude a number of the content may have unless its field
// says otherwise: well above any price, position or duration of a prison,
// far below what overflows the arithmetic the game does with it.
inline constexpr double kMaxContentNumber = 1e6;

struct LoadContext {
    // Numbers beyond this magnitude are refused (the content sets
    // kMaxContentNumber; a saved record read as JSON has no such bound).
    double numberLimit = std::numeric_limits<double>::infinity();
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldStack;
    std::vector<LoadError>* errors = nullptr;
    std::vector<PendingRef>* pending = nullptr;
    GameObject* scopeRoot = nullptr;

    std::string FieldPath() const;
    void Error(std::string message) const;
    struct Scope {
        LoadContext& ctx;
        Scope(LoadContext& c, std::string name) : ctx(c) { ctx.fieldStack.push_back(std::move(name)); }
        ~Scope() { ctx.fieldStack.pop_back(); }
    };
};

// Visits every Ref inside a value, for template remapping.
using RefVisitor = std::function<void(RefBase&)>;

template <class T, class Enable = void>
struct FieldCodec;  // Load(T&, const Json&, LoadContext&), VisitRefs(T&, const RefVisitor&), ToJson(const T&)

struct FieldInfo {
    std::string name;
    bool required = false;
    bool nonEmpty = false;  // an array that must not be empty
    std::function<void(void*, const Json&, LoadContext&)> load;
    std::function<void(void*, const RefVisitor&)> visitRefs;
    std::function<Json(const void*)> toJson;
};

// Reports each number in `j` (itself, or each element of a list, a vector
// or a colour) outside [lo, hi].
void CheckRange(const Json& j, double lo, double hi, LoadContext& ctx);

// Reports `value` unless it is empty or one of `names`.
void CheckOneOf(const std::string& value, const std::vector<std::string>& names, const std::string& what,
                LoadContext& ctx);

template <class Owner>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out(out) {}
    template <class V>
    Fields& Field(std::string name, V Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.load = [member](void* o, const Json& j, LoadContext& ctx) {
            FieldCodec<V>::Load(static_cast<Owner*>(o)->*member, j, ctx);
        };
        f.visitRefs = [member](void* o, const RefVisitor& v) {
            FieldCodec<V>::VisitRefs(static_cast<Owner*>(o)->*member, v);
        };
        f.toJson = [member](const void* o) {
            return FieldCodec<V>::ToJson(static_cast<const Owner*>(o)->*member);
        };
        out.push_back(std::move(f));
        return *this;
    }
    // The array field must hold at least one element.
    Fields& NonEmpty() {
        out.back().nonEmpty = true;
        return *this;
    }
    Fields& Required() {
        out.back().required = true;
        return *this;
    }
    // Every number the field holds must lie in [lo, hi]: the limits of
    // what the game can live with, written beside the field they guard.
    Fields& Range(double lo, double hi) {
        out.back().load = [load = std::move(out.back().load), lo, hi](void* o, const Json& j,
                                                                      LoadContext& ctx) {
            const size_t before = ctx.errors ? ctx.errors->size() : 0;
            load(o, j, ctx);
            if (!ctx.errors || ctx.errors->size() == before) CheckRange(j, lo, hi, ctx);
        };
        return *this;
    }
    // The string field, when not empty, must be one of `names`: a misspelt
    // name is an error rather than a silent default. `what` names the value
    // in the error ("unknown look kind 'x'; known: a, b").
    Fields& OneOf(std::vector<std::string> names, std::string what) {
        out.back().load = [load = std::move(out.back().load), names = std::move(names),
                           what = std::move(what)](void* o, const Json& j, LoadContext& ctx) {
            load(o, j, ctx);
            if (j.is_string()) CheckOneOf(j.get_ref<const std::string&>(), names, what, ctx);
        };
        return *this;
    }

private:
    std::vector<FieldInfo>& out;
};

// Loads `obj`'s fields from a JSON object: unknown keys, wrong types and empty
// non-empty arrays are errors naming the field.
void LoadFields(void* obj, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::string_view typeName);
Json FieldsToJson(const void* obj, const std::vector<FieldInfo>& fields);

template <class T>
concept Described = requires(Fields<T>& f) {
    T::Describe(f);
};

template <Described T>
const std::vector<FieldInfo>& FieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> v;
        Fields<T> f(v);
        T::Describe(f);
        return v;
    }();
    return fields;
}

const char* JsonTypeName(const Json& j);

// The unqualified class name of T, for messages ("StockComponent").
template <class T>
constexpr std::string_view TypeNameOf() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) return ctx.Error(std::string("expected a number, got ") + JsonTypeName(j));
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return ctx.Error("expected a whole number");
            // Range-checked: a plain get<T>() would wrap 4294967297 to 1.
            bool fits = false;
            if (j.is_number_unsigned()) {
                fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            } else {
                const std::int64_t x = j.get<std::int64_t>();
                fits = std::cmp_greater_equal(x, std::numeric_limits<T>::min()) &&
                       std::cmp_less_equal(x, std::numeric_limits<T>::max());
            }
            if (!fits) return ctx.Error("whole number out of range");
            if (std::abs(j.get<double>()) > ctx.numberLimit) return ctx.Error("number out of range");
            v = j.get<T>();
        } else {
            const double d = j.get<double>();
            // Finite in T too: 1e39 is a valid double but an infinite float.
            if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()) ||
                std::abs(d) > ctx.numberLimit)
                return ctx.Error("number out of range");
            v = static_cast<T>(d);
        }
    }
    static void VisitRefs(T&, const RefVisitor&) {}
    static Json ToJson(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static void Load(bool& v, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Error(std::string("expected true or false, got ") + JsonTypeName(j));
        v = j.get<bool>();
    }
    static void VisitRefs(bool&, const RefVisitor&) {}
    static Json ToJson(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error(std::string("expected a string, got ") + JsonTypeName(j));
        v = j.get<std::string>();
    }
    static void VisitRefs(std::string&, const RefVisitor&) {}
    static Json ToJson(const std::string& v) { return v; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(V& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            return ctx.Error("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) return ctx.Error("expected an array of " + std::to_string(N) + " numbers");
            const double d = j[i].get<double>();
            if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()) ||
                std::abs(d) > ctx.numberLimit)
                return ctx.Error("number out of range");
            v[i] = static_cast<float>(d);
        }
    }
    static void VisitRefs(V&, const RefVisitor&) {}
    static Json ToJson(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static void Load(E& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected an enumeration member name");
        auto e = EnumFromString<E>(j.get<std::string>());
        if (!e) return ctx.Error("unknown member \"" + j.get<std::string>() + "\"");
        v = *e;
    }
    static void VisitRefs(E&, const RefVisitor&) {}
    static Json ToJson(const E& v) { return std::string(EnumToString(v)); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error(std::string("expected an array, got ") + JsonTypeName(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<T>::Load(v[i], j[i], ctx);
        }
    }
    static void VisitRefs(std::vector<T>& v, const RefVisitor& f) {
        for (auto& e : v) FieldCodec<T>::VisitRefs(e, f);
    }
    static Json ToJson(const std::vector<T>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::ToJson(e));
        return a;
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Load(std::optional<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        v.emplace();
        FieldCodec<T>::Load(*v, j, ctx);
    }
    static void VisitRefs(std::optional<T>& v, const RefVisitor& f) {
        if (v) FieldCodec<T>::VisitRefs(*v, f);
    }
    static Json ToJson(const std::optional<T>& v) { return v ? FieldCodec<T>::ToJson(*v) : Json(); }
};

template <Described T>
struct FieldCodec<T> {
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        LoadFields(&v, FieldsOf<T>(), j, ctx, "record");
    }
    static void VisitRefs(T& v, const RefVisitor& f) {
        for (auto& field : FieldsOf<T>()) field.visitRefs(&v, f);
    }
    static Json ToJson(const T& v) { return FieldsToJson(&v, FieldsOf<T>()); }
};

// Ref<T> is written as an object path: "Cell0/bed_1" from the scene root, or
// inside a template file relative to the template's root ("." is the root);
// "template:NAME" names a template. null leaves it empty.
void AddPendingRef(LoadContext& ctx, const std::string& path, std::string wanted,
                   std::function<bool(GameObject*)> bind);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) return ctx.Error("expected an object path");
        Ref<T>* target = &v;
        AddPendingRef(ctx, j.get<std::string>(), WantedName(), [target](GameObject* o) {
            T* found = nullptr;
            if constexpr (std::is_same_v<T, GameObject>) {
                found = o;
            } else {
                found = o->template GetComponent<T>();
            }
            if (!found) return false;
            *target = found;
            return true;
        });
    }
    static void VisitRefs(Ref<T>& v, const RefVisitor& f) { f(v); }
    static Json ToJson(const Ref<T>& v) {
        T* p = v.Get();
        if (!p) return Json();
        if constexpr (std::is_same_v<T, GameObject>) {
            return p->IsTemplate() ? Json("template:" + p->Path()) : Json(p->Path());
        } else {
            const GameObject& o = static_cast<const Component*>(p)->gameObject();
            return o.IsTemplate() ? Json("template:" + o.Path()) : Json(o.Path());
        }
    }
    static std::string WantedName() { return std::string(TypeNameOf<T>()); }
};

// Integer-keyed maps are written as JSON objects keyed by the decimal key
// ({"0": {...}, "3": {...}}), the natural form for per-cell records.
template <class V>
struct FieldCodec<std::map<int, V>> {
    static void Load(std::map<int, V>& m, const Json& j, LoadContext& ctx);
    static void VisitRefs(std::map<int, V>& m, const RefVisitor& f) {
        for (auto& [k, v] : m) FieldCodec<V>::VisitRefs(v, f);
    }
    static Json ToJson(const std::map<int, V>& m) {
        Json o = Json::object();
        for (auto& [k, v] : m) o[std::to_string(k)] = FieldCodec<V>::ToJson(v);
        return o;
    }
};

// Parses a whole decimal int ("12", "-3"); nothing else.
std::optional<int> ParseIntKey(std::string_view text);

template <class V>
void FieldCodec<std::map<int, V>>::Load(std::map<int, V>& m, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        return ctx.Error(std::string("expected an object keyed by number, got ") + JsonTypeName(j));
    m.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope s(ctx, it.key());
        auto key = ParseIntKey(it.key());
        if (!key) {
            ctx.Error("key is not a whole number");
            continue;
        }
        FieldCodec<V>::Load(m[*key], it.value(), ctx);
    }
}

}  // namespace engine
