#pragma once
// Scene and template files (JSON). Everything is validated before anything
// starts: unknown component types or fields, wrong value types, references
// that resolve to nothing and empty arrays that must not be empty are errors
// naming the file, the object path and the field. The format is documented in
// content/README.md.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/registry.h"

namespace engine {

class World;
class GameObject;

class SceneLoader {
public:
    // Limits that keep a broken scene from exhausting the stack or the clock.
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr int kMaxFiles = 256;       // scene and template files, includes counted each time
    static constexpr int kMaxObjectDepth = 64;  // levels of "children"
    static constexpr double kMinScale = 1e-3;   // of each axis of an object's scale
    static constexpr double kMaxScale = 1e3;

    SceneLoader(World& world, const ComponentRegistry& registry) : world(world), registry(registry) {}

    // Reads a scene file: its template files first, then its objects. Objects
    // are created asleep; call Finish() once every file is read.
    void LoadScene(const std::string& path);
    // Reads one template file (one root object).
    void LoadTemplate(const std::string& path);
    // Resolves all references collected so far (from scene, templates and any
    // asset that pushed into pending()). On success wakes the scene and
    // returns true; on any error clears the world and returns false.
    // `check`, when given, runs after the references resolve and before
    // anything wakes, to add errors of meaning the caller knows about.
    bool Finish(const std::function<void(std::vector<LoadError>&)>& check = {});

    std::vector<LoadError>& errors() { return errorList; }
    std::vector<PendingRef>& pending() { return pendingList; }
    // One line per error, for the command line.
    std::string ErrorText() const;
    // The configuration asset named by the scene ("config"), if any.
    const std::string& ConfigPath() const { return configFile; }

private:
    bool ReadJson(const std::string& path, Json& out);
    GameObject* LoadObject(const Json& j, GameObject* parent, bool asTemplate, const std::string& file,
                           const std::string& parentPath, GameObject* scopeRoot, int depth = 0);
    // The parts of a scene file, each checked for its shape.
    void LoadTemplateList(const Json& list, const std::string& path, const std::filesystem::path& dir);
    void LoadRootObjects(const Json& list, const std::string& path);
    void LoadIncludes(const Json& list, const std::string& path, const std::filesystem::path& dir);
    void LoadComponents(GameObject& o, const Json& comps, LoadContext& ctx);
    // False (with an error) when one more file would exceed the budget.
    bool CountFile(const std::string& path);
    GameObject* Resolve(const PendingRef& ref) const;

    World& world;
    const ComponentRegistry& registry;
    std::vector<LoadError> errorList;
    std::vector<PendingRef> pendingList;
    bool began = false;
    // Files being read, outermost first: an include of one of them is a cycle.
    std::vector<std::string> includeStack;
    int filesRead = 0;
    std::set<std::string> rootNames;  // of the scene's root objects read so far
    std::string configFile;
};

}  // namespace engine
