#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/prefetch.h"
#include "engine/core/registry.h"

namespace engine {

namespace detail {

// Fallback services for a world whose host installed none: they keep state in
// memory (preferences) or do nothing.
class InMemoryPreferences final : public Preferences {
public:
    bool HasKey(std::string_view key) const override { return values.count(std::string(key)) > 0; }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        auto it = values.find(std::string(key));
        return it == values.end() || it->second.isInt ? std::string(fallback) : it->second.s;
    }
    int32_t GetInt(std::string_view key, int32_t fallback) const override {
        auto it = values.find(std::string(key));
        return it == values.end() || !it->second.isInt ? fallback : it->second.i;
    }
    void SetString(std::string_view key, std::string_view value) override {
        values[std::string(key)] = {false, std::string(value), 0};
    }
    void SetInt(std::string_view key, int32_t value) override {
        values[std::string(key)] = {true, {}, value};
    }
    void DeleteKey(std::string_view key) override { values.erase(std::string(key)); }
    void Flush() override {}

private:
    struct Value {
        bool isInt;
        std::string s;
        int32_t i;
    };
    std::map<std::string, Value, std::less<>> values;
};

class NullAnalytics final : public Analytics {
public:
    bool IsInitialized() const override { return false; }
    void DesignEvent(std::string_view, float) override {}
};

class NullHaptics final : public Haptics {
public:
    void Play(HapticKind) override {}
};

class NullSounds final : public Sounds {
public:
    void Play(SoundCue) override {}
};

}  // namespace detail

struct WorldFallbacks {
    detail::InMemoryPreferences prefs;
    detail::NullAnalytics analytics;
    detail::NullHaptics haptics;
    detail::NullSounds sounds;
};

namespace {
// Virtual-clock steps of 1/60 s do not add up exactly.
constexpr double kStepEpsilon = 1e-7;
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

const ComponentType* World::RegisteredType(std::type_index type) const {
    return registry ? registry->Find(type) : nullptr;
}

World::World(Clock& clock, void (*addParts)(World&))
    : clockSource(&clock), maxPhysicsSteps(kMaxPhysicsStepsPerFrame) {
    startReal = clock.RealSeconds();
    fallbacks = std::make_unique<WorldFallbacks>();
    if (addParts) addParts(*this);
}

World::~World() {
    ClearScene();
    // Last added first: a part may lean on one added before it.
    sceneWatcher = nullptr;
    runnerOfRoutines = nullptr;
    fixedParts.clear();
    frameParts.clear();
    while (!parts.empty()) parts.pop_back();
    FreeGraveyard();
}

WorldPart& World::AddPartInternal(const void* key, std::unique_ptr<WorldPart> part, PartStage stage) {
    if (WorldPart* had = FindPartInternal(key)) {
        log.Error("a world has one part of each class; a second is not added");
        return *had;
    }
    WorldPart& added = *part;
    (stage == PartStage::fixedStep ? fixedParts : frameParts).push_back(&added);
    parts.push_back({key, std::move(part)});
    return added;
}

void World::MissingPart(const char* type) {
    // A world made without engine/scene's parts: a fault of the program.
    std::fprintf(stderr, "fatal: the world has no part %s (engine::AddSceneParts adds them)\n", type);
    std::abort();
}

WorldPart* World::FindPartInternal(const void* key) const {
    for (const AddedPart& p : parts)
        if (p.key == key) return p.part.get();
    return nullptr;
}

Preferences& World::prefs() const {
    return services.prefs ? *services.prefs : fallbacks->prefs;
}
Analytics& World::analytics() const {
    return services.analytics ? *services.analytics : fallbacks->analytics;
}
Haptics& World::haptics() const {
    return services.haptics ? *services.haptics : fallbacks->haptics;
}
Sounds& World::sounds() const {
    return services.sounds ? *services.sounds : fallbacks->sounds;
}

// --- objects ----------------------------------------------------------------

GameObject* World::NewObject(std::string name) {
    auto* o = new (blocks) GameObject(*this, std::move(name));
    o->SetHandleInternal(handleTable.Add(o));
    return o;
}

void World::FreeObject(std::unique_ptr<GameObject>& o) {
    // Its components go first, in order, while the object is whole.
    o->componentsInternal().clear();
    o.reset();
}

void World::FreeGraveyard() {
    // Objects destroyed outside the end-of-frame batch (or kept by it), in
    // the order they went, each with its components (not its children,
    // which follow it): each level is asked for a few objects ahead of the
    // one below it, so that their misses overlap.
    constexpr size_t kStep = 4;
    constexpr size_t kComponentBytes = 2 * prefetch::kLine;
    const size_t n = graveyard.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 3 * kStep < n) prefetch::Object(*graveyard[i + 3 * kStep]);
        if (i + 2 * kStep < n) prefetch::Lists(*graveyard[i + 2 * kStep]);
        if (i + kStep < n) prefetch::Components(*graveyard[i + kStep], kComponentBytes);
        FreeObject(graveyard[i]);
    }
    graveyard.clear();
}

void World::FreeTornDown(size_t first) {
    for (size_t i = first; i < graveyard.size(); ++i) {
        std::unique_ptr<GameObject>& o = graveyard[i];
        if (!o->IsTeardownRootInternal()) {
            FreeObject(o);
            continue;
        }
        // Its parent's list or the roots still hold it until the batch's
        // sweep: it stays, empty, till then. Its children are freed or kept
        // on their own.
        o->componentsInternal().clear();
        o->childListInternal().clear();
        kept.push_back(std::move(o));
    }
    graveyard.resize(first);
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    GameObject* o = NewObject(std::move(name));
    ++objectCount;
    if (parent) {
        o->SetTemplateInternal(parent->IsTemplate());
        o->SetParentPointerInternal(parent);
        parent->AddChildInternal(o);
    } else {
        rootList.push_back(o);
    }
    o->RefreshActiveInternal();
    return o;
}

GameObject* World::CreateTemplate(std::string name) {
    GameObject* o = NewObject(std::move(name));
    o->SetTemplateInternal(true);
    ++objectCount;
    templateRoots.push_back(o);
    return o;
}

GameObject* World::FindTemplate(std::string_view name) const {
    for (GameObject* t : templateRoots)
        if (t->name == name) return t;
    return nullptr;
}

void World::AddRootInternal(GameObject* o, int index) {
    if (index < 0 || index >= static_cast<int>(rootList.size())) {
        rootList.push_back(o);
    } else {
        rootList.insert(rootList.begin() + index, o);
    }
}

void World::RemoveRootInternal(GameObject* o) {
    std::erase(rootList, o);
}

namespace {

// The first object named `name` in the subtree of `from` (itself excluded),
// depth first, parent before children.
GameObject* FindDescendant(const GameObject& from, std::string_view name) {
    for (GameObject* c : from.children()) {
        if (c->IsDestroyed()) continue;  // still listed while a batch is destroyed
        if (c->name == name) return c;
        if (GameObject* d = FindDescendant(*c, name)) return d;
    }
    return nullptr;
}

}  // namespace

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : rootList)
            if (r->name == first)
                if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
        // Short form: each part names the first object so named below the
        // previous one ("Cell0/bed_1" for "Cells/Cell0/Furniture/bed_1").
        GameObject* cur = Find(first);
        while (cur && slash != std::string_view::npos) {
            path = path.substr(slash + 1);
            slash = path.find('/');
            cur = FindDescendant(*cur, path.substr(0, slash));
        }
        return cur;
    }
    // Depth first over the whole scene, parent before children.
    for (GameObject* r : rootList) {
        if (r->IsDestroyed()) continue;
        if (r->name == path) return r;
        if (GameObject* d = FindDescendant(*r, path)) return d;
    }
    return nullptr;
}

void World::CopyTree(const GameObject& src, GameObject* dstParent,
                     std::vector<std::pair<HandleId, HandleId>>& map, std::vector<GameObject*>& created) {
    GameObject* dst = CreateObject(src.name, dstParent);
    // The lists' storage is cut right after the object and before its parts,
    // so that the whole copy lies in the order the scene walks it.
    dst->componentsInternal().reserve(src.components().size());
    dst->childListInternal().reserve(src.children().size());
    dst->tag = src.tag;
    dst->transform.SetLocalPosition(src.transform.localPosition());
    dst->transform.SetLocalRotation(src.transform.localRotation());
    dst->transform.SetLocalScale(src.transform.localScale());
    if (!src.activeSelf()) dst->SetActive(false);
    map.push_back({src.handle(), dst->handle()});
    created.push_back(dst);
    for (const auto& c : src.components()) {
        if (c->destroyed) continue;
        const ComponentType* type = c->type();
        if (!type || !type->copyIn) {
            log.Error("cannot copy component of unregistered type on " + src.Path());
            continue;
        }
        auto copy = type->copyIn(*c, blocks);
        copy->enabled = c->enabled;
        Component* added = dst->AddComponentRaw(std::move(copy), type->callbacks, type);
        map.push_back({c->handle(), added->handle()});
    }
    for (GameObject* child : src.children()) CopyTree(*child, dst, map, created);
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent) {
    return Instantiate(source, source.transform.position(), source.transform.rotation(), parent);
}

GameObject* World::Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    std::vector<std::pair<HandleId, HandleId>> map;
    std::vector<GameObject*> created;
    BeginLoad();
    CopyTree(source, parent, map, created);
    GameObject* root = created.front();
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
    // References into the source's own subtree now point into the copy.
    const RefVisitor remap = [&](RefBase& ref) {
        if (!ref.Table()) return;
        for (auto& [from, to] : map) {
            if (ref.Id() == from) {
                ref.RebindInternal(to);
                return;
            }
        }
    };
    for (GameObject* o : created) {
        for (auto& c : o->components()) {
            if (!c->type()) continue;
            for (const auto& f : c->type()->fields) f.visitRefs(c.get(), remap);
        }
    }
    EndLoad();
    if (!root->IsTemplate()) WakeSubtree(*root);
    return root;
}

void World::EndLoad() {
    if (loadDepth > 0) --loadDepth;
}

void World::ComponentAdded(Component& c) {
    GameObject& o = c.gameObject();
    // One added to an object being torn down goes with it, never woken.
    if (o.IsTemplate() || o.IsDestroyed() || loadDepth > 0 || !o.activeInHierarchy()) return;
    Wake(c);
    Enable(c);
}

void World::Wake(Component& c) {
    if (c.awoken || c.destroyed) return;
    c.awoken = true;
    const uint32_t m = c.callbacks();
    if (m & kUpdate) updateList.push_back({&c, c.handle()});
    if (m & kLateUpdate) lateList.push_back({&c, c.handle()});
    if (m & kFixedUpdate) fixedList.push_back({&c, c.handle()});
    if (m & kAwake) c.Awake();
}

void World::Enable(Component& c) {
    if (c.enabledCalled || c.destroyed || !c.enabled || !c.awoken || !c.gameObject().activeInHierarchy())
        return;
    c.enabledCalled = true;
    if (!c.started) startList.push_back({&c, c.handle()});
    if (c.callbacks() & kOnEnable) c.OnEnable();
}

void World::Disable(Component& c) {
    if (!c.enabledCalled) return;
    c.enabledCalled = false;
    if (c.callbacks() & kOnDisable) c.OnDisable();
}

void World::WakeSubtree(GameObject& root) {
    if (root.IsTemplate() || !root.activeInHierarchy()) return;
    // Awake may add components or children; walk by index.
    for (size_t i = 0; i < root.components().size(); ++i) Wake(*root.components()[i]);
    for (size_t i = 0; i < root.components().size(); ++i) Enable(*root.components()[i]);
    for (size_t i = 0; i < root.childCount(); ++i) WakeSubtree(*root.child(i));
}

void World::ActiveChanged(GameObject& o, bool /*wasActive*/) {
    if (o.IsTemplate() || loadDepth > 0) return;
    if (o.activeInHierarchy()) {
        WakeSubtree(o);
    } else {
        for (size_t i = 0; i < o.components().size(); ++i) Disable(*o.components()[i]);
        for (size_t i = 0; i < o.childCount(); ++i) {
            GameObject* child = o.child(i);
            if (child->activeSelf()) ActiveChanged(*child, true);
        }
    }
}

void World::EnabledChanged(Component& c) {
    GameObject& o = c.gameObject();
    if (o.IsTemplate() || loadDepth > 0) return;
    if (c.enabled) {
        if (!o.activeInHierarchy()) return;
        Wake(c);
        Enable(c);
    } else {
        Disable(c);
    }
}

void World::DeliverTriggerEnter(GameObject& self, Component& other) {
    for (size_t i = 0; i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        if ((c.callbacks() & kTriggerEnter) && c.awoken && c.isActiveAndEnabled()) c.OnTriggerEnter(other);
    }
}

void World::TriggerListenersAdded(GameObject& o) {
    if (sceneWatcher) sceneWatcher->ListenersAdded(o);
}

void World::DeliverTriggerExit(GameObject& self, Component& other) {
    for (size_t i = 0; i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        if ((c.callbacks() & kTriggerExit) && c.awoken && !c.destroyed && c.enabled) c.OnTriggerExit(other);
    }
}

// --- destruction --------------------------------------------------------------

void World::Destroy(GameObject* o, float delaySeconds) {
    if (!o || o->IsDestroyed()) return;
    if (delaySeconds > 0.0f) {
        delayedDestroy.push_back({Ref<GameObject>(o), time.time + delaySeconds});
    } else {
        destroyQueue.push_back(Ref<GameObject>(o));
    }
}

void World::Destroy(Component* c) {
    if (c && !c->destroyed) componentDestroyQueue.push_back(Ref<Component>(c));
}

void World::Unlist(Component& /*c*/) {
    // The passes skip destroyed components, and the lists drop them all in
    // one sweep at the end of the frame (before their memory is freed), so
    // destroying many costs no search.
    listsDirty = true;
}

void World::Unlist(GameObject& o) {
    if (!o.components().empty()) listsDirty = true;
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->destroyed) return;
    Disable(*c);
    if (c->awoken && (c->callbacks() & kOnDestroy)) c->OnDestroy();
    if (c->destroyed) return;  // its object went with it, from OnDestroy
    c->destroyed = true;
    if (runnerOfRoutines) runnerOfRoutines->StopAllOwnedBy(c->handle());
    Unlist(*c);
    handleTable.Remove(c->handle());
    GameObject& o = c->gameObject();
    o.ComponentLeftInternal(*c);
    // A component of an object being torn down stays in its list (which the
    // teardown walks) and goes with the object.
    if (o.IsDestroyed()) return;
    auto& list = o.componentsInternal();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            componentGraveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void World::DestroyTree(GameObject* o) {
    o->MarkDestroyedInternal();
    // By index: a callback may add components (or destroy them, which leaves
    // them listed while the object goes).
    auto& list = o->componentsInternal();
    for (size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (!c.destroyed) Disable(c);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.destroyed) continue;
        if (c.awoken && (c.callbacks() & kOnDestroy)) c.OnDestroy();
        c.destroyed = true;
        if (runnerOfRoutines) runnerOfRoutines->StopAllOwnedBy(c.handle());
        handleTable.Remove(c.handle());
    }
    Unlist(*o);
    // Children may have been added by OnDestroy; iterate what is there now
    // (children destroyed earlier in a batch are still listed).
    for (size_t i = 0; i < o->childCount(); ++i)
        if (!o->child(i)->IsDestroyed()) DestroyTree(o->child(i));
    handleTable.Remove(o->handle());
    --objectCount;
    graveyard.emplace_back(o);
}

void World::DestroyImmediate(GameObject* o) {
    if (!o || o->IsDestroyed()) return;
    o->MarkTeardownRootInternal();
    if (GameObject* p = o->parent()) {
        // In a batch the parent's list is swept once at its end.
        if (batchDestroying) {
            sweepParents.push_back(Ref<GameObject>(p));
        } else {
            p->RemoveChildInternal(o);
        }
        o->SetParentPointerInternal(nullptr);
    } else if (o->IsTemplate()) {
        std::erase(templateRoots, o);
    } else if (batchDestroying) {
        sweepRoots = true;
    } else {
        RemoveRootInternal(o);
    }
    DestroyTree(o);
}

void World::SweepDestroyed() {
    auto destroyed = [](const GameObject* g) { return g->IsDestroyed(); };
    if (sweepRoots) std::erase_if(rootList, destroyed);
    sweepRoots = false;
    // A parent destroyed in the batch as well has no list to sweep (and
    // its memory may be gone): its reference is null.
    sweptParents.clear();
    for (const Ref<GameObject>& p : sweepParents)
        if (GameObject* alive = p.Get()) sweptParents.push_back(alive);
    sweepParents.clear();
    std::sort(sweptParents.begin(), sweptParents.end());
    sweptParents.erase(std::unique(sweptParents.begin(), sweptParents.end()), sweptParents.end());
    for (GameObject* p : sweptParents) p->SweepDestroyedChildrenInternal();
}

void World::ClearScene() {
    while (!rootList.empty()) DestroyImmediate(rootList.back());
    while (!templateRoots.empty()) DestroyImmediate(templateRoots.back());
    destroyQueue.clear();
    delayedDestroy.clear();
    componentDestroyQueue.clear();
    deferred.clear();
    for (AddedPart& p : parts) p.part->Clear();
    RunDestruction();
}

void World::RunDestruction() {
    if (!delayedDestroy.empty()) {
        const double now = time.time + 1e-6;
        for (auto& d : delayedDestroy)
            if (d.target && now >= d.at) destroyQueue.push_back(d.target);
        std::erase_if(delayedDestroy, [&](const Delayed& d) { return !d.target || now >= d.at; });
    }
    // By reference: one asked for may have gone with its object since.
    for (size_t i = 0; i < componentDestroyQueue.size(); ++i)
        DestroyImmediate(componentDestroyQueue[i].Get());
    componentDestroyQueue.clear();
    // One batch: the scene's lists are swept once at its end rather than
    // searched for every object. Each tree is freed as soon as it is torn
    // down, while its memory is still in the cache (a crowd's trees have
    // long left it, and a second walk over them costs as much as the
    // first), all but its root, which the scene's lists still name until the
    // sweep. Nothing else can reach the rest: a destroyed object's handles
    // are gone, and the engine's parts let go of it in its callbacks.
    batchDestroying = true;
    for (size_t i = 0; i < destroyQueue.size(); ++i) {
        GameObject* o = destroyQueue[i].Get();
        if (!o) continue;
        const size_t first = graveyard.size();
        prefetch::Tree(*o);
        DestroyImmediate(o);
        FreeTornDown(first);
    }
    batchDestroying = false;
    SweepDestroyed();
    destroyQueue.clear();
    if (listsDirty) {
        // By handle: the memory of a listed component may be gone already.
        auto gone = [this](const Listed& l) { return !handleTable.Alive(l.id); };
        std::erase_if(updateList, gone);
        std::erase_if(lateList, gone);
        std::erase_if(fixedList, gone);
        std::erase_if(startList, gone);
        listsDirty = false;
    }
    FreeGraveyard();
    kept.clear();
    componentGraveyard.clear();
}

// --- loop -------------------------------------------------------------------

void World::Defer(std::function<void()> fn) {
    deferred.push_back(std::move(fn));
}

void World::EndOfFrame() {
    OnEndOfFrame.Dispatch();
    prefs().Flush();
}

void World::CallList(std::vector<Listed>& list, void (Component::*fn)()) {
    // Components added during the pass have not started and wait for the next frame.
    const size_t count = list.size();
    constexpr size_t kAhead = 4;  // asked for early, so that the misses overlap
    for (size_t i = 0; i < count && i < kAhead; ++i) __builtin_prefetch(list[i].component);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(list[i + kAhead].component);
        Component* c = list[i].component;
        // One switched off (or on an inactive object) is passed over
        // without a look at its object.
        if (!c || !c->enabledCalled) continue;
        if (c->started && !c->destroyed && c->enabled && c->gameObject().activeInHierarchy()) (c->*fn)();
    }
}

void World::RunStarts() {
    // Start may create components that start in this same pass.
    for (size_t i = 0; i < startList.size(); ++i) {
        Component* c = startList[i].component;
        if (!c || c->started || c->destroyed || !c->isActiveAndEnabled()) continue;
        c->started = true;
        if (c->callbacks() & kStart) c->Start();
    }
    // One switched off before it started leaves too: enabling it again lists
    // it anew, so a crowd spawned inactive is not looked at every frame.
    std::erase_if(startList, [](const Listed& l) {
        const Component* c = l.component;
        return !c || c->started || c->destroyed || !c->enabledCalled;
    });
}

void World::SetMaxPhysicsStepsPerFrame(int steps) {
    maxPhysicsSteps = steps > 0 ? steps : kMaxPhysicsStepsPerFrame;
}

void World::Frame(float dt) {
    clockSource->FrameStep(dt);
    time.deltaTime = dt;
    time.time += dt;
    const double realNow = clockSource->RealSeconds() - startReal;
    time.unscaledDeltaTime = static_cast<float>(realNow - time.realTime);
    time.realTime = realNow;
    ++time.frameCount;

    RunStarts();

    fixedAccumulator += dt;
    int steps = 0;
    while (fixedAccumulator + kStepEpsilon >= Time::fixedDeltaTime) {
        fixedAccumulator -= Time::fixedDeltaTime;
        if (steps++ >= maxPhysicsSteps) continue;  // drop steps rather than spiral
        time.inFixedStep = true;
        CallList(fixedList, &Component::FixedUpdate);
        for (WorldPart* p : fixedParts) p->Step(Time::fixedDeltaTime);
        time.inFixedStep = false;
    }

    CallList(updateList, &Component::Update);
    for (WorldPart* p : frameParts) p->Step(dt);
    CallList(lateList, &Component::LateUpdate);

    // Continuations queued by continuations run in the same pass.
    for (int guard = 0; !deferred.empty() && guard < 64; ++guard) {
        deferredRunning.swap(deferred);
        for (auto& fn : deferredRunning) fn();
        deferredRunning.clear();
    }

    RunDestruction();
    EndOfFrame();
    pointer.EndFrame();

    if (pendingSceneLoad >= 0) {
        const int index = pendingSceneLoad;
        pendingSceneLoad = -1;
        ClearScene();
        if (sceneLoader) sceneLoader(*this, index);
    }
}

}  // namespace engine
