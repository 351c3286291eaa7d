#pragma once
// What a header needs to declare a record's Describe or a loader's
// signature, without the JSON library and the field codecs: nearly every
// translation unit sees such headers, and parsing the full library in each
// one was a large share of the build.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
class GameObject;

template <class Owner>
class Fields;
struct LoadContext;

struct LoadError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    std::string ToString() const;
};

// Reference paths are resolved after every object exists; the codec leaves a
// pending entry that the loader resolves (or reports) later.
struct PendingRef {
    std::string path;
    std::string file, objectPath, field;
    // Returns false when the resolved object lacks the wanted component.
    std::function<bool(GameObject*)> bind;
    std::string wanted;               // for the error message
    GameObject* scopeRoot = nullptr;  // template root for relative lookup, or null
};

}  // namespace engine
