/*
 * Builds a world's scene from JSON scene and template files in two phases. Loading creates the
 * objects, fills their components and queues each reference to another object, since its target
 * may come from a file not yet read. Finish comes last: it binds the queued references, ends the
 * world's load and wakes the roots. Problems are gathered in one shared error list instead of
 * stopping the load, so a single run reports as many as it can, and one entry is enough for Finish
 * to empty the world.
 */
#include "engine/io/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/bounded_file.h"
#include "engine/base/json_limits.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Marks a reference that names a template instead of an object in the scene, as in
// "template:Bed/Pillow".
constexpr std::string_view kTemplatePrefix = "template:";

// An absent key gives the fallback without an error. The scope is opened only for a key that is
// there, so that an error from the codec names it.
glm::vec3 ReadVec3(const Json& j, const char* key, glm::vec3 fallback, LoadContext& ctx) {
    if (!j.contains(key)) return fallback;
    LoadContext::Scope s(ctx, key);
    glm::vec3 v = fallback;
    FieldCodec<glm::vec3>::Load(v, j[key], ctx);
    return v;
}
}  // namespace

// Each failure adds one error and returns false, so callers only have to return. `out` is written
// on success alone.
bool SceneLoader::ReadJson(const std::string& path, Json& out) {
    std::string text, why;
    switch (ReadBoundedFile(path, kMaxContentFileBytes, text, why)) {
        case FileRead::missing:
            errorList.push_back({path, "", "", "cannot open the file"});
            return false;
        case FileRead::refused:
            // A pipe could be read forever, a device fill memory.
            errorList.push_back({path, "", "", why});
            return false;
        case FileRead::ok:
            break;
    }
    LimitedJson parsed = ParseJsonLimited(text);
    if (parsed.value.is_discarded()) {
        errorList.push_back({path, "", "", "not valid JSON: " + parsed.error});
        return false;
    }
    if (parsed.tooDeep) {
        errorList.push_back(
            {path, "", "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
        return false;
    }
    out = std::move(parsed.value);
    return true;
}

// Calls itself through LoadIncludes for the files this one includes. May be called several times
// before Finish; the files then add to the same load.
void SceneLoader::LoadScene(const std::string& path) {
    // The world counts nested loads and Finish ends just one, so an included or second file must
    // not begin another: the count would stay above zero and the world would go on loading.
    if (!began) {
        world.BeginLoad();
        began = true;
    }
    if (!CountFile(path)) return;
    Json j;
    if (!ReadJson(path, j)) return;
    if (!j.is_object()) {
        errorList.push_back(
            {path, "", "", "a scene file holds an object with \"templates\" and \"objects\""});
        return;
    }
    std::error_code ec;
    // The canonical form lets the cycle check recognise one file under two spellings, such as
    // "a/../b.json" and "b.json". The push comes after the early returns above, so it is matched
    // by the pop at the end.
    includeStack.push_back(std::filesystem::weakly_canonical(path, ec).string());
    const auto dir = std::filesystem::path(path).parent_path();
    // An unknown key is reported but the rest of the file still loads, to show its other errors in
    // the same run.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "templates" && it.key() != "objects" && it.key() != "include" &&
            it.key() != "config" && it.key() != "comment")
            errorList.push_back({path, "", it.key(), "unknown key of a scene file"});
    }
    if (j.contains("templates")) LoadTemplateList(j["templates"], path, dir);
    if (j.contains("config")) {
        if (!j["config"].is_string()) {
            errorList.push_back({path, "", "config", "expected the path of the configuration asset"});
        } else {
            // Relative to the directory of this file. The includes are read later, so an included
            // file that names a configuration replaces this one.
            configFile = (dir / j["config"].get<std::string>()).lexically_normal().string();
        }
    }
    // Must come before the includes, whose root objects may name these as their "parent".
    if (j.contains("objects")) LoadRootObjects(j["objects"], path);
    // Included files add their templates and root objects after these, so
    // the scene can be split by subsystem; references resolve across files.
    if (j.contains("include")) LoadIncludes(j["include"], path, dir);
    // Only files still being read count towards a cycle; two files may therefore include the same
    // third one without being reported as one.
    includeStack.pop_back();
}

// Paths are relative to the listing file's directory. A bad entry is skipped and the ones after it
// still load.
void SceneLoader::LoadTemplateList(const Json& list, const std::string& path,
                                   const std::filesystem::path& dir) {
    if (!list.is_array()) {
        errorList.push_back({path, "", "templates", "expected an array of template file paths"});
        return;
    }
    for (const auto& t : list) {
        if (!t.is_string()) {
            errorList.push_back({path, "", "templates", "expected a file path"});
            continue;
        }
        LoadTemplate((dir / t.get<std::string>()).string());
    }
}

void SceneLoader::LoadRootObjects(const Json& list, const std::string& path) {
    if (!list.is_array()) {
        errorList.push_back({path, "", "objects", "expected an array of objects"});
        return;
    }
    for (const auto& o : list) {
        // A root may name an existing parent ("parent": "Game/GameState"),
        // so that an included file can add systems under a state.
        GameObject* parent = nullptr;
        std::string parentPath;
        if (o.is_object() && o.contains("parent")) {
            // The assignment inside the condition runs only when "parent" is a string. A missing
            // parent skips the object with all its children, as there is nowhere to put them.
            if (!o["parent"].is_string() || !(parent = world.Find(o["parent"].get<std::string>()))) {
                errorList.push_back({path, o.value("name", std::string()), "parent",
                                     "the parent must name an object loaded before this file"});
                continue;
            }
            // Lets errors in the object and its children be reported below the parent's path.
            parentPath = parent->Path();
        }
        LoadObject(o, parent, false, path, parentPath, nullptr);
    }
}

void SceneLoader::LoadIncludes(const Json& list, const std::string& path, const std::filesystem::path& dir) {
    if (!list.is_array()) {
        errorList.push_back({path, "", "include", "expected an array of scene file paths"});
        return;
    }
    std::error_code ec;
    for (const auto& inc : list) {
        if (!inc.is_string()) {
            errorList.push_back({path, "", "include", "expected a file path"});
            continue;
        }
        const std::string target = (dir / inc.get<std::string>()).string();
        const std::string canonical = std::filesystem::weakly_canonical(target, ec).string();
        // The stack holds the chain of files now open, outermost first. If a includes b and b
        // includes a, the message reads "a -> b -> a".
        if (std::find(includeStack.begin(), includeStack.end(), canonical) != includeStack.end()) {
            std::string cycle;
            for (auto it = std::find(includeStack.begin(), includeStack.end(), canonical);
                 it != includeStack.end(); ++it)
                cycle += *it + " -> ";
            errorList.push_back({path, "", "include", "include cycle: " + cycle + canonical});
        } else if (static_cast<int>(includeStack.size()) > kMaxIncludeDepth) {
            // The outermost file is itself on the stack, so the limit counts levels below it: with
            // a limit of 2, an include and its include load (stack sizes 1 and 2), and the next
            // one down is refused at size 3.
            errorList.push_back({path, "", "include", "includes nest too deeply"});
        } else {
            LoadScene(target);
        }
    }
}

// Bounds the total, which the depth limit alone does not: ten includes in each file multiply at
// every level. Files are counted before they are opened, so unreadable ones count too. With a
// limit of 3, the third file passes, the fourth is reported and the fifth is skipped without a
// word.
bool SceneLoader::CountFile(const std::string& path) {
    if (++filesRead <= kMaxFiles) return true;
    // Reported once: later files are skipped silently.
    if (filesRead == kMaxFiles + 1)
        errorList.push_back({path, "", "",
                             "more than " + std::to_string(kMaxFiles) +
                                 " scene and template files are read; the includes fan out too far"});
    return false;
}

// A template file holds one object, which becomes the template's root. It can also be called
// before any scene, hence its own start of the load.
void SceneLoader::LoadTemplate(const std::string& path) {
    if (!began) {
        world.BeginLoad();
        began = true;
    }
    if (!CountFile(path)) return;
    Json j;
    if (!ReadJson(path, j)) return;
    LoadObject(j, nullptr, true, path, "", nullptr);
}

// Creates one object, then its components, then its children by recursion. Returns null only when
// the object has no usable name; other errors are noted and the object is built all the same.
GameObject* SceneLoader::LoadObject(const Json& j, GameObject* parent, bool asTemplate,
                                    const std::string& file, const std::string& parentPath,
                                    GameObject* scopeRoot, int depth) {
    // One context for each object, so errors and queued references carry its own file and path,
    // while the two lists they go to are the loader's.
    LoadContext ctx;
    ctx.numberLimit = kMaxContentNumber;
    ctx.file = file;
    ctx.errors = &errorList;
    ctx.pending = &pendingList;
    // Without a name the object has no path of its own, so the error is placed at its parent's.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        ctx.objectPath = parentPath;
        ctx.Error("an object needs a \"name\" string");
        return nullptr;
    }
    const std::string name = j["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.objectPath = path;

    GameObject* o = nullptr;
    // Only the root of a template is registered as one; its descendants are plain objects below
    // it. A duplicate is still created, so that its contents are checked as well.
    if (asTemplate && !parent) {
        if (world.FindTemplate(name)) ctx.Error("a template named \"" + name + "\" already exists");
        o = world.CreateTemplate(name);
    } else {
        // Roots are found by name ("parent", references, the game's own
        // lookups), so two of one name would make the second unreachable.
        if (!parent && !rootNames.insert(name).second)
            ctx.Error("a root object named \"" + name + "\" already exists");
        o = world.CreateObject(name, parent);
    }
    // The template's root is handed down to the whole subtree, and Resolve looks up plain
    // references from there. They thus stay inside the subtree, where World::Instantiate can remap
    // them to the copy.
    if (!scopeRoot && asTemplate) scopeRoot = o;
    ctx.scopeRoot = scopeRoot;

    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"name",  "tag",        "active",   "position", "rotation",
                                      "scale", "components", "children", "comment",  "parent"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            LoadContext::Scope s(ctx, it.key());
            ctx.Error("unknown key of an object");
        }
    }
    if (j.contains("tag")) {
        LoadContext::Scope s(ctx, "tag");
        FieldCodec<std::string>::Load(o->tag, j["tag"], ctx);
    }
    o->transform.SetLocalPosition(ReadVec3(j, "position", {0, 0, 0}, ctx));
    o->transform.SetLocalEulerAngles(ReadVec3(j, "rotation", {0, 0, 0}, ctx));
    o->transform.SetLocalScale(ReadVec3(j, "scale", {1, 1, 1}, ctx));
    if (j.contains("scale")) {
        // A zero scale has no inverse; whatever it holds would vanish.
        LoadContext::Scope s(ctx, "scale");
        CheckRange(j["scale"], kMinScale, kMaxScale, ctx);
    }

    if (j.contains("components")) LoadComponents(*o, j["components"], ctx);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            LoadContext::Scope s(ctx, "children");
            ctx.Error("expected an array of objects");
        } else {
            if (depth >= kMaxObjectDepth) {
                LoadContext::Scope s(ctx, "children");
                ctx.Error("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            } else {
                // The children get the same scope root but a longer path: "Shop" below "Game" is
                // reported as "Game/Shop".
                for (const auto& child : j["children"])
                    LoadObject(child, o, asTemplate, file, path, scopeRoot, depth + 1);
            }
        }
    }
    // Applied last, once components and children exist. Only false needs a call.
    if (j.contains("active")) {
        LoadContext::Scope s(ctx, "active");
        bool active = true;
        FieldCodec<bool>::Load(active, j["active"], ctx);
        if (!active) o->SetActive(false);
    }
    return o;
}

void SceneLoader::LoadComponents(GameObject& o, const Json& comps, LoadContext& ctx) {
    if (!comps.is_array()) {
        LoadContext::Scope s(ctx, "components");
        ctx.Error("expected an array of components");
        return;
    }
    for (size_t i = 0; i < comps.size(); ++i) {
        const Json& c = comps[i];
        LoadContext::Scope s(ctx, "components[" + std::to_string(i) + "]");
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.Error("a component needs a \"type\" string");
            continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = registry.Find(typeName);
        // A registered type that has no creation function cannot be built from a file and is
        // reported like an unknown one.
        if (!type || !type->createIn) {
            LoadContext::Scope t(ctx, "type");
            ctx.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        LoadContext::Scope t(ctx, typeName);
        // Comes from the world's own pool, into which its objects and components are freed.
        auto comp = type->createIn(o.world().blockPool());
        // Works on a copy, from which "type" and "enabled" are taken out, leaving LoadFields the
        // component's own fields.
        Json fields = c;
        fields.erase("type");
        if (fields.contains("enabled")) {
            LoadContext::Scope e(ctx, "enabled");
            FieldCodec<bool>::Load(comp->enabled, fields["enabled"], ctx);
            fields.erase("enabled");
        }
        // Adding before loading keeps the component's address stable
        // for the references its fields leave pending.
        Component* added = o.AddComponentRaw(std::move(comp), type->callbacks, type);
        LoadFields(added, type->fields, fields, ctx, typeName);
    }
}

// Tries the template prefix first, even for a reference made inside a template.
// "template:Bed/Pillow" finds the template "Bed", then its child "Pillow"; without a slash the
// template itself is the result.
GameObject* SceneLoader::Resolve(const PendingRef& ref) const {
    std::string_view p = ref.path;
    if (p.substr(0, kTemplatePrefix.size()) == kTemplatePrefix) {
        p.remove_prefix(kTemplatePrefix.size());
        auto slash = p.find('/');
        GameObject* t = world.FindTemplate(p.substr(0, slash));
        if (!t || slash == std::string_view::npos) return t;
        return t->FindChild(p.substr(slash + 1));
    }
    if (ref.scopeRoot) {
        // Inside a template, paths are relative to the template's root.
        return ref.scopeRoot->FindChild(p);
    }
    // A plain name prefers a root. With the roots "Game", which has a child "Shop", and "Shop", a
    // depth-first search alone would return the child.
    if (p.find('/') == std::string_view::npos) {
        for (GameObject* r : world.roots())
            if (r->name == p) return r;
    }
    return world.Find(p);
}

// Returns true with the scene awake, or false with the world emptied and the errors kept for
// ErrorText.
bool SceneLoader::Finish(const std::function<void(std::vector<LoadError>&)>& check) {
    for (const PendingRef& ref : pendingList) {
        GameObject* target = Resolve(ref);
        if (!target) {
            errorList.push_back(
                {ref.file, ref.objectPath, ref.field, "reference \"" + ref.path + "\" resolves to nothing"});
            continue;
        }
        // The object was found but does not carry the component the field asks for.
        if (!ref.bind(target)) {
            errorList.push_back({ref.file, ref.objectPath, ref.field,
                                 "\"" + ref.path + "\" has no " + ref.wanted + " component"});
        }
    }
    pendingList.clear();
    // Runs with references bound and nothing woken yet. The errors it adds fail the load like the
    // loader's own.
    if (check) check(errorList);
    // Done on failure too, so that the world does not stay in its loading state.
    if (began) world.EndLoad();
    began = false;
    // All or nothing: ClearScene also removes objects and templates that were in the world before
    // this load.
    if (!errorList.empty()) {
        world.ClearScene();
        return false;
    }
    // Goes by index and reads the size afresh on each pass, so a root appended during waking is
    // woken too, and a reallocated list does no harm.
    for (size_t i = 0; i < world.roots().size(); ++i) world.WakeSubtree(*world.roots()[i]);
    return true;
}

std::string SceneLoader::ErrorText() const {
    std::string s;
    for (const auto& e : errorList) s += e.ToString() + "\n";
    return s;
}

}  // namespace engine
