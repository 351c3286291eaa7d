#pragma once
// World: the host engine instance. It owns the scene's objects, the templates,
// the handle table, the loop and the platform services.
//
// Frame order (World::Frame), the one place it is defined:
//   1. input            the host has already written the joystick and pointer
//   2. start            Start() of components that became live since last frame
//   3. physics steps    per fixed 0.02 s step: FixedUpdate(), then the physics
//                       world step and its trigger enter/exit callbacks
//   4. update           Update()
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
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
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
class PhysicsWorld;
class NavWorld;
class TweenRunner;
class RoutineScheduler;
class Input;
class Collider;

struct Services {
    Preferences* prefs = nullptr;
    Analytics* analytics = nullptr;
    Haptics* haptics = nullptr;
    Sounds* sounds = nullptr;
};

class World {
public:
    explicit World(Clock& clock);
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

    PhysicsWorld& physics() { return *physicsWorld; }
    NavWorld& navigation() { return *navWorld; }
    TweenRunner& tweens() { return *tweenRunner; }
    RoutineScheduler& routines() { return *routineScheduler; }
    Clock& clock() const { return *clockSource; }
    HandleTable& handles() { return handleTable; }
    const HandleTable& handles() const { return handleTable; }
    // Where this world's objects and components live.
    BlockPool& blockPool() { return blocks; }
    Time time;
    Random random;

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
    void DeliverTriggerEnter(GameObject& self, Collider& other);
    void DeliverTriggerExit(GameObject& self, Collider& other);
    void TriggerListenersAdded(GameObject& o);

    size_t ObjectCount() const { return objectCount; }

private:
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
    std::unique_ptr<PhysicsWorld> physicsWorld;
    std::unique_ptr<NavWorld> navWorld;
    std::unique_ptr<TweenRunner> tweenRunner;
    std::unique_ptr<RoutineScheduler> routineScheduler;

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
