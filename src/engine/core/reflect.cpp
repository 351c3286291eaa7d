/*
 * Loads a JSON object into a record through a table of field descriptions, and writes it back the
 * same way. Problems are reported through the LoadContext and loading goes on, so one pass can
 * gather many errors. The context also carries the stack of field names that gives each error its
 * place. References to objects are not resolved here but queued with a callback that binds them
 * later.
 */
#include "engine/core/reflect.h"

#include <charconv>
#include <sstream>

namespace engine {

std::string LoadError::ToString() const {
    std::string s = file;
    if (!objectPath.empty()) s += ": " + objectPath;
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

// Index parts join without a dot: "items", "[2]", "price" gives "items[2].price".
std::string LoadContext::FieldPath() const {
    std::string p;
    for (const auto& f : fieldStack) {
        if (!p.empty() && !f.empty() && f[0] != '[') p += '.';
        p += f;
    }
    return p;
}

void LoadContext::Error(std::string message) const {
    // With no error list the message is dropped. Nothing is thrown, so a caller that cannot go on
    // must return by itself.
    if (errors) errors->push_back({file, objectPath, FieldPath(), std::move(message)});
}

void CheckOneOf(const std::string& value, const std::vector<std::string>& names, const std::string& what,
                LoadContext& ctx) {
    if (value.empty()) return;
    for (const std::string& n : names)
        if (n == value) return;
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    ctx.Error("unknown " + what + " '" + value + "'; known: " + known);
}

namespace {
std::string NumberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void CheckRange(const Json& j, double lo, double hi, LoadContext& ctx) {
    if (j.is_number()) {
        const double v = j.get<double>();
        // Written as a negated test so that NaN, which fails both comparisons, is reported too.
        if (!(v >= lo && v <= hi))
            ctx.Error(NumberText(v) + " is outside the range " + NumberText(lo) + " to " + NumberText(hi));
        return;
    }
    // Lists and vectors, as deep as the content's nesting limit lets them be.
    if (j.is_array())
        for (const Json& e : j) CheckRange(e, lo, hi, ctx);
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// Fields absent from the JSON keep the value `obj` already had.
void LoadFields(void* obj, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                std::string_view typeName) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object for ") + std::string(typeName) + ", got " +
                  JsonTypeName(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields) {
            if (f.name == it.key()) {
                field = &f;
                break;
            }
        }
        // Pushed before the unknown-key test so that this error names the key as well.
        LoadContext::Scope scope(ctx, it.key());
        if (!field) {
            ctx.Error("unknown field of " + std::string(typeName));
            continue;
        }
        field->load(obj, it.value(), ctx);
        // Looks at the JSON because `obj` is untyped here. A value that is not an array is left to
        // the field's loader to report.
        if (field->nonEmpty && it.value().is_array() && it.value().empty()) ctx.Error("must not be empty");
    }
    for (const auto& f : fields) {
        // Only the key's presence counts: an explicit null passes this test.
        if ((f.required || f.nonEmpty) && !j.contains(f.name)) {
            LoadContext::Scope scope(ctx, f.name);
            ctx.Error(f.nonEmpty ? "must not be empty" : "is required");
        }
    }
}

Json FieldsToJson(const void* obj, const std::vector<FieldInfo>& fields) {
    // Starts as an object so that a type without fields gives {} and not null.
    Json j = Json::object();
    for (const auto& f : fields) j[f.name] = f.toJson(obj);
    return j;
}

void AddPendingRef(LoadContext& ctx, const std::string& path, std::string wanted,
                   std::function<bool(GameObject*)> bind) {
    if (!ctx.pending) {
        ctx.Error("references cannot be used here");
        return;
    }
    // The field path is stored as text now, since the scopes that make it up are popped before the
    // callback runs.
    ctx.pending->push_back(
        {path, ctx.file, ctx.objectPath, ctx.FieldPath(), std::move(bind), std::move(wanted), ctx.scopeRoot});
}

std::optional<int> ParseIntKey(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops at the first non-digit, so "12a" parses as 12 with `ptr` short of the end
    // and is refused; a value too large for int sets `ec`.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

}  // namespace engine
