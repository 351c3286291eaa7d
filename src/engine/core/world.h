#pragma once
// World: the host engine instance. It owns the scene's objects, the templates,
// the handle table, the loop and the platform services.
//
// Frame order (World::Frame), the one place it is defined:
//   1. input            the host has already written the joystick and pointer
//   2. start            Start() of components that became live since last frame
//   3. fixed steps      per fixed 0.02 s step: FixedUpdate(), then the parts
//                       of PartStage::fixedStep (physics: the step and its
//                       trigger enter/exit callbacks)
//   4. update           Update()
//   5-7. parts          those of PartStage::afterUpdate, in the order they
//                       were added; engine/scene adds them so:
//   5. navigation       crowd agents move; positions written to transforms
//   6. routines         timed and asynchronous routines resume
//   7. tweens           tweens advance
//   8. late update      LateUpdate()
//   9. deferred         continuations queued with Defer()
//  10. destruction      objects destroyed this frame (and delayed ones now due)
//  11. end of frame     OnEndOfFrame listeners (the coalesced save of the
//                       player record), then the preferences store's file
//                       is written if anything changed
//  12. scene load       a requested scene reload happens here
//  (13. drawing         by the host, after Frame returns)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/core/world_part.h"
#include "engine/input/pointer.h"
#include "engine/input/viewport.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/services/log.h"
#include "engine/services/preferences.h"
#include "engine/services/sounds.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"

namespace engine {

class ComponentRegistry;

struct Services {
    Preferences* prefs = nullptr;
    Analytics* analytics = nullptr;
    Haptics* haptics = nullptr;
    Sounds* sounds = nullptr;
};

class World {
public:
    // `addParts` gives the world the parts that run beside the scene
    // (engine::AddSceneParts, of engine/scene, gives it all of the engine's).
    explicit World(Clock& clock, void (*addParts)(World&) = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services -------------------------------------------------------
    Services services;  // set by the host; null services do nothing
    Preferences& prefs() const;
    Analytics& analytics() const;
    Haptics& haptics() const;
    Sounds& sounds() const;
    LogStream log;
    PointerInput pointer;                         // written by the front end before each frame
    Viewport viewport;                            // the screen, set by the front end
    const ComponentRegistry* registry = nullptr;  // for type names and copies
    // The registered type of a class, or null without a registry or when the
    // class is not registered.
    const ComponentType* RegisteredType(std::type_index type) const;

    Clock& clock() const { return *clockSource; }
    HandleTable& handles() { return handleTable; }
    const HandleTable& handles() const { return handleTable; }
    // Where this world's objects and components live.
    BlockPool& blockPool() { return blocks; }
    Time time;
    Random random;

    // --- parts ----------------------------------------------------------
    // Adds a part of the engine that runs beside the scene (engine/core/
    // world_part.h); the world steps it at `stage`, after those added there
    // before it, clears it with the scene and destroys it, last added first,
    // before the scene's memory goes. One of each class: a second is refused
    // (with an error line) and the first returned.
    template <class T>
    T& AddPart(std::unique_ptr<T> part, PartStage stage) {
        return static_cast<T&>(AddPartInternal(&kWorldPartKey<T>, std::move(part), stage));
    }
    // The part of class T, or null if the world has none.
    template <class T>
    T* FindPart() const {
        return static_cast<T*>(FindPartInternal(&kWorldPartKey<T>));
    }
    // The part of class T, which the world must have.
    template <class T>
    T& Part() const {
        T* part = FindPart<T>();
        if (!part) MissingPart(typeid(T).name());
        return *part;
    }
    // The one that follows transforms and trigger listeners, and the one that
    // runs routines (each set by the part that does it; null: none).
    void SetSceneWatcher(SceneWatcher* watcher) { sceneWatcher = watcher; }
    void SetRoutineRunner(RoutineRunner* runner) { runnerOfRoutines = runner; }
    RoutineRunner* routineRunner() const { return runnerOfRoutines; }
    // A transform the scene watcher follows changed (Transform::Changed).
    void WatchedTransformChanged(int32_t watch) const {
        if (sceneWatcher) sceneWatcher->TransformChanged(watch);
    }

    // --- objects --------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A template root: outside the scene, never searched, never live.
    GameObject* CreateTemplate(std::string name);
    GameObject* FindTemplate(std::string_view name) const;
    const std::vector<GameObject*>& templates() const { return templateRoots; }
    // Deep copy of `source` (a template or a live object) with its
    // components; references into the source's subtree are remapped to the copy.
    GameObject* Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);

    // Destruction at the end of the frame, after `delaySeconds` of game time,
    // or at once. Destroying an object destroys its subtree.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Destroys every object and template (scene unload).
    void ClearScene();

    const std::vector<GameObject*>& roots() const { return rootList; }
    // Active components of type T in scene order: depth first, parent before
    // children, children in order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (GameObject* r : rootList) r->GetComponentsInChildren<T>(out, false);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> v;
        FindObjectsOfType(v);
        return v;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* r : rootList)
            if (auto* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    // "A/B/C" from the roots; a plain name finds the first object so named,
    // depth first. A path that is not exact is read in short form: each part
    // is the first object so named below the one before ("Cell0/bed_1").
    // Inactive objects count too.
    GameObject* Find(std::string_view pathOrName) const;

    // --- loop -----------------------------------------------------------
    // Advances one frame of `dt` seconds of game time (see the order above).
    void Frame(float dt);
    // The most physics steps a frame runs; the rest of its time is dropped
    // rather than stepped (a slow frame must not make the next slower). A
    // catch-up on time away, with the avatar standing still and nobody
    // watching, runs one a frame: the step then only finds who stands in
    // which trigger volume. 0 restores the usual limit.
    void SetMaxPhysicsStepsPerFrame(int steps);
    // Runs `fn` after the late update of the current frame (or the next, if
    // called after that point). Continuations queued by continuations run in
    // the same pass.
    void Defer(std::function<void()> fn);
    // Work collected during a frame and done once at its end (step 11).
    Signal<> OnEndOfFrame;
    // Step 11 on demand: the host calls it before it quits, so nothing
    // asked for in the last frame (or between frames) is lost.
    void EndOfFrame();
    // Asks for the scene to be reloaded at the end of this frame.
    void RequestSceneLoad(int sceneIndex) { pendingSceneLoad = sceneIndex; }
    std::function<void(World&, int)> sceneLoader;  // set by the host

    // While loading, new components are not woken; EndLoad wakes the subtree.
    void BeginLoad() { ++loadDepth; }
    void EndLoad();
    bool IsLoading() const { return loadDepth > 0; }

    // --- internal, used by GameObject and Component ----------------------
    void ComponentAdded(Component& c);
    void ActiveChanged(GameObject& o, bool wasActive);
    void EnabledChanged(Component& c);
    void WakeSubtree(GameObject& root);
    void AddRootInternal(GameObject* o, int index = -1);
    void RemoveRootInternal(GameObject* o);
    // `other` is the collider of the object that came in or left.
    void DeliverTriggerEnter(GameObject& self, Component& other);
    void DeliverTriggerExit(GameObject& self, Component& other);
    void TriggerListenersAdded(GameObject& o);

    size_t ObjectCount() const { return objectCount; }

private:
    WorldPart& AddPartInternal(const void* key, std::unique_ptr<WorldPart> part, PartStage stage);
    WorldPart* FindPartInternal(const void* key) const;
    [[noreturn]] static void MissingPart(const char* type);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void DestroyTree(GameObject* o);
    void RunStarts();
    void RunDestruction();
    // A component in a callback list, with its handle: the end-of-frame
    // sweep finds the destroyed ones without reading freed memory.
    struct Listed {
        Component* component;
        HandleId id;
    };
    void CallList(std::vector<Listed>& list, void (Component::*fn)());
    void Unlist(Component& c);
    void Unlist(GameObject& o);  // all its components
    void SweepDestroyed();
    void CopyTree(const GameObject& src, GameObject* dstParent,
                  std::vector<std::pair<HandleId, HandleId>>& map, std::vector<GameObject*>& created);

    // First, so that it goes last: every object and component is freed into it.
    BlockPool blocks;
    Clock* clockSource;
    HandleTable handleTable;
    struct AddedPart {
        const void* key;
        std::unique_ptr<WorldPart> part;
    };
    std::vector<AddedPart> parts;  // in the order they were added
    std::vector<WorldPart*> fixedParts, frameParts;
    SceneWatcher* sceneWatcher = nullptr;
    RoutineRunner* runnerOfRoutines = nullptr;

    std::vector<GameObject*> rootList;
    std::vector<GameObject*> templateRoots;
    std::vector<std::unique_ptr<GameObject>> graveyard;  // freed at end of frame
    std::vector<std::unique_ptr<GameObject>> kept;       // emptied roots of the batch, freed after it
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::unique_ptr<struct WorldFallbacks> fallbacks;
    std::vector<Listed> updateList, lateList, fixedList, startList;
    bool listsDirty = false;
    // While the end-of-frame batch destroys objects, lists of the scene
    // still hold them; they are swept at its end.
    bool batchDestroying = false;
    bool sweepRoots = false;
    std::vector<Ref<GameObject>> sweepParents;
    std::vector<GameObject*> sweptParents;
    GameObject* NewObject(std::string name);
    void FreeObject(std::unique_ptr<GameObject>& o);
    void FreeGraveyard();
    // Frees the objects the batch put in the graveyard from `first` on,
    // keeping the roots of teardowns, emptied, for its end.
    void FreeTornDown(size_t first);
    struct Delayed {
        Ref<GameObject> target;
        double at;
    };
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Delayed> delayedDestroy;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<std::function<void()>> deferred, deferredRunning;
    int loadDepth = 0;
    int pendingSceneLoad = -1;
    double startReal = 0.0;
    double fixedAccumulator = 0.0;
    int maxPhysicsSteps;
    size_t objectCount = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(alignof(T) <= BlockPool::kAlignment, "components are at most 16-byte aligned");
    std::unique_ptr<T> c(new (world().blockPool()) T(std::forward<Args>(args)...));
    return static_cast<T*>(
        AddComponentRaw(std::move(c), CallbackMaskOf<T>(), world().RegisteredType(typeid(T))));
}

}  // namespace engine
