// Scene graph, transforms, searches, lifecycle, references and templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"

using namespace engine;

namespace {

// Compares each axis on its own, so eps bounds the error per component and not the distance
// between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Overrides no callback, which makes it the empty case for the callback mask. The default
// constructor is spelled out because declaring the other one removes the implicit one.
struct Tagged : Component {
    std::string label;
    Tagged() = default;
    explicit Tagged(std::string l) : label(std::move(l)) {}
};

// Records every lifecycle call into a shared log.
struct Recorder : Component {
    // Borrowed from the test, which must keep the vector alive while callbacks can run. Awake()
    // already writes to it during AddComponent(), so it has to be passed through the constructor
    // and not set afterwards.
    std::vector<std::string>* log = nullptr;
    std::string id;
    Recorder() = default;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override { log->push_back(id + ".Update"); }
    void LateUpdate() override { log->push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { log->push_back(id + ".FixedUpdate"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

// Overrides a single callback, so its mask must equal kUpdate exactly. The counter shows how many
// frames reached it.
struct OnlyUpdate : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
struct DerivedUpdate : OnlyUpdate {};

// A template component that points at objects inside and outside its subtree.
struct Pointer : Component {
    Ref<GameObject> target;
    Ref<Tagged> tagged;
};

// Registers only the components that have fields to describe. The other types are added from code
// in the tests without being registered.
class SceneTest : public ::testing::Test {
protected:
    VirtualClock clock;
    World world{clock, AddSceneParts};
    ComponentRegistry registry;
    void SetUp() override {
        registry.Register<Tagged>("Tagged").Field("label", &Tagged::label);
        registry.Register<Pointer>("Pointer")
            .Field("target", &Pointer::target)
            .Field("tagged", &Pointer::tagged);
        world.registry = &registry;
    }
    // Advances by 1/60 s. The tests count on this step: two frames pass the 0.02 s physics step,
    // and thirty make 0.5 s.
    void Frame() { world.Frame(1.0f / 60.0f); }
};

// Needs no world, as the mask is worked out from the component type alone.
TEST(CallbackMask, OnlyOverriddenCallbacksAreListed) {
    EXPECT_EQ(CallbackMaskOf<Tagged>(), 0u);
    EXPECT_EQ(CallbackMaskOf<OnlyUpdate>(), static_cast<uint32_t>(kUpdate));
    // An intermediate class's override is inherited.
    EXPECT_EQ(CallbackMaskOf<DerivedUpdate>(), static_cast<uint32_t>(kUpdate));
    // Looks only at the two trigger bits, since Recorder overrides many other callbacks but
    // neither of these.
    EXPECT_EQ(CallbackMaskOf<Recorder>() & (kTriggerEnter | kTriggerExit), 0u);
}

TEST_F(SceneTest, WorldPoseFollowsParentAndSetParentKeepsOrNotWorldPose) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform.SetLocalPosition({10, 0, 0});
    // A yaw of 90 degrees turns +z into +x and +x into -z. The child's local (0, 0, 1) therefore
    // lands at x = 10 + 1 = 11, and the parent's right points along -z.
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    GameObject* child = world.CreateObject("child", parent);
    child->transform.SetLocalPosition({0, 0, 1});  // one unit ahead of the parent
    EXPECT_TRUE(Near(child->transform.position(), {11, 0, 0}));
    EXPECT_TRUE(Near(child->transform.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(parent->transform.right(), {0, 0, -1}));

    GameObject* other = world.CreateObject("other");
    other->transform.SetLocalPosition({0, 5, 0});
    // With true the world pose stays and the local one is recomputed: (11, 0, 0) below a parent at
    // (0, 5, 0) becomes local (11, -5, 0).
    child->SetParent(other, true);
    EXPECT_TRUE(Near(child->transform.position(), {11, 0, 0}));
    EXPECT_TRUE(Near(child->transform.forward(), {1, 0, 0}));
    // With false that local position is kept and the world position moves. Under the turned parent
    // it comes out at (10, -5, -11).
    child->SetParent(parent, false);
    EXPECT_TRUE(Near(child->transform.localPosition(), {11, -5, 0}));
    EXPECT_TRUE(Near(child->transform.position(), parent->transform.TransformPoint({11, -5, 0})));
}

TEST_F(SceneTest, EulerAnglesAreInZeroTo360AndLookAtFacesTarget) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles are set as given but read back wrapped into one turn: -90 becomes 270, 370 becomes 10
    // and -10 becomes 350.
    const Case cases[] = {{{0, -90, 0}, {0, 270, 0}},
                          {{30, 45, 0}, {30, 45, 0}},
                          {{0, 370, 0}, {0, 10, 0}},
                          {{-10, 0, 20}, {350, 0, 20}}};
    GameObject* o = world.CreateObject("o");
    for (const auto& c : cases) {
        o->transform.SetEulerAngles(c.in);
        EXPECT_TRUE(Near(o->transform.eulerAngles(), c.out, 1e-2f))
            << c.in.x << "," << c.in.y << "," << c.in.z;
    }
    o->transform.SetPosition({1, 0, 1});
    // The target differs from the object only in z, by -5, so forward must be -z, which is a yaw
    // of 180.
    o->transform.LookAt({1, 0, -4});
    EXPECT_TRUE(Near(o->transform.forward(), {0, 0, -1}));
    EXPECT_NEAR(o->transform.eulerAngles().y, 180.0f, 1e-2f);
}

TEST_F(SceneTest, SearchesAreDepthFirstParentFirstActiveOnly) {
    // Builds a with children a1 and a2, x below a1, and b with the inactive child off. The labels
    // repeat the names except for x, which is labelled a1x.
    GameObject* a = world.CreateObject("a");
    a->AddComponent<Tagged>("a");
    GameObject* a1 = world.CreateObject("a1", a);
    a1->AddComponent<Tagged>("a1");
    GameObject* a1x = world.CreateObject("x", a1);
    a1x->AddComponent<Tagged>("a1x");
    GameObject* a2 = world.CreateObject("a2", a);
    a2->AddComponent<Tagged>("a2");
    GameObject* b = world.CreateObject("b");
    b->AddComponent<Tagged>("b");
    GameObject* off = world.CreateObject("off", b);
    off->AddComponent<Tagged>("off");
    off->SetActive(false);
    GameObject* tmpl = world.CreateTemplate("tmpl");
    tmpl->AddComponent<Tagged>("tmpl");

    std::vector<std::string> order;
    for (Tagged* t : world.FindObjectsOfType<Tagged>()) order.push_back(t->label);
    // Each parent comes before its children, and a1's subtree is finished before a2. The labels
    // off and tmpl are missing because one object is inactive and the other is a template.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a1x", "a2", "b"}));
    // The search starts with the object itself, so its own component wins over those of its
    // children.
    EXPECT_EQ(a->GetComponentInChildren<Tagged>()->label, "a");
    EXPECT_EQ(a1->GetComponentInChildren<Tagged>()->label, "a1");
    EXPECT_EQ(world.Find("a/a1/x"), a1x);
    // A bare name matches at any depth, not only among the roots.
    EXPECT_EQ(world.Find("x"), a1x);
    EXPECT_EQ(world.Find("off"), off);       // name search sees inactive objects
    EXPECT_EQ(world.Find("tmpl"), nullptr);  // templates are not in the scene
    EXPECT_EQ(world.Find("a/nope"), nullptr);
    EXPECT_EQ(world.Find("a/x"), a1x);   // short form: the first "x" below "a"
    EXPECT_EQ(world.Find("a1/x"), a1x);  // ...from an object that is not a root
    // The x exists, but not below a2, so the first part of the path really does limit the search.
    EXPECT_EQ(world.Find("a2/x"), nullptr);
    EXPECT_FALSE(off->activeInHierarchy());
    b->SetActive(false);
    // Being active itself is not enough: with b switched off, off stays inactive in the hierarchy.
    off->SetActive(true);
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(SceneTest, LifecycleOrderAndOnlyLiveComponentsTick) {
    std::vector<std::string> log;
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>(&log, "r");
    // Both calls happen inside AddComponent(), before any frame runs. Start waits for the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    Frame();  // 1/60 s: no physics step yet
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    log.clear();
    Frame();  // accumulated 2/60 s >= 0.02: one fixed step before Update
    EXPECT_EQ(log, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    log.clear();
    o->SetActive(false);
    Frame();
    // Switching off gives one OnDisable, and the frame that follows adds no tick of any kind.
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
    log.clear();
    world.Destroy(o);
    EXPECT_TRUE(log.empty());  // deferred to the end of the frame
    Frame();
    // Only OnDestroy is logged. The object was already disabled, so OnDisable does not come a
    // second time.
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDestroy"}));
}

TEST_F(SceneTest, RefsTurnNullOnDestroyAndParentTakesSubtree) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    Tagged* t = child->AddComponent<Tagged>("t");
    Ref<GameObject> childRef = child;
    Ref<Tagged> compRef = t;
    EXPECT_TRUE(childRef);
    EXPECT_EQ(compRef.Get(), t);
    world.Destroy(parent);
    // Destroy() only marks the object, so references stay valid until the frame has run.
    EXPECT_TRUE(childRef);
    Frame();
    // Only the parent was destroyed, yet the child and its component went with it, and both kinds
    // of reference read as null.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    // A reused slot does not revive an old reference.
    GameObject* fresh = world.CreateObject("fresh");
    EXPECT_FALSE(childRef);
    EXPECT_NE(childRef.Get(), fresh);
}

TEST_F(SceneTest, DestroyNowAndAfterDelay) {
    GameObject* now = world.CreateObject("now");
    GameObject* later = world.CreateObject("later");
    Ref<GameObject> nowRef = now, laterRef = later;
    // Takes effect at once; the reference is null before any frame has run.
    world.DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
    world.Destroy(later, 0.5f);
    // After 29 frames about 0.483 s have passed, just short of the 0.5 s delay.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(laterRef);
    Frame();  // 30 frames = 0.5 s
    EXPECT_FALSE(laterRef);
}

TEST_F(SceneTest, DestroyingManyInOneFrameKeepsTheOrderAndTheRestOfTheScene) {
    // What an OnDestroy handler finds by name while the frame's destruction runs.
    struct Looker : Component {
        std::vector<std::string>* log = nullptr;
        std::string id, lookFor;
        // Logs its own id first, then whether lookFor can still be found. An empty lookFor skips
        // the search.
        void OnDestroy() override {
            log->push_back(id);
            if (!lookFor.empty() && world().Find(lookFor)) log->push_back(id + " found " + lookFor);
        }
    };
    std::vector<std::string> log;
    std::vector<GameObject*> roots;
    // Makes 6 roots with 3 children each, 24 objects in all.
    for (int r = 0; r < 6; ++r) {
        GameObject* root = world.CreateObject("r" + std::to_string(r));
        roots.push_back(root);
        for (int c = 0; c < 3; ++c)
            world.CreateObject("r" + std::to_string(r) + "c" + std::to_string(c), root);
    }
    // Sets the fields after AddComponent(), which is early enough here because Looker only reads
    // them in OnDestroy.
    auto looker = [&](GameObject* o, std::string lookFor) {
        auto* l = o->AddComponent<Looker>();
        l->log = &log;
        l->id = o->name;
        l->lookFor = std::move(lookFor);
    };
    looker(roots[1], "");
    looker(roots[0]->child(1), "r1");  // destroyed before it: not found
    looker(roots[3], "r4c0");          // destroyed after it, with r4: still there
    looker(roots[4]->child(0), "r3");
    looker(roots[4], "");
    world.Destroy(roots[1]);
    world.Destroy(roots[0]->child(1));
    world.Destroy(roots[3]);
    world.Destroy(roots[4]->child(0));  // and then its parent, in the same frame
    world.Destroy(roots[4]);
    Frame();
    // The handlers run in the order of the Destroy() calls. An object destroyed earlier can no
    // longer be found, one still waiting can, and r4 is logged once although its child was queued
    // before it.
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "r0c1", "r3", "r3 found r4c0", "r4c0", "r4"}));
    std::vector<std::string> left;
    for (GameObject* r : world.roots()) {
        left.push_back(r->name);
        for (GameObject* c : r->children()) left.push_back(c->name);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"r0", "r0c0", "r0c2", "r2", "r2c0", "r2c1", "r2c2", "r5",
                                              "r5c0", "r5c1", "r5c2"}));
    // Of the 24 objects, r1, r3 and r4 take 4 each and r0c1 is one more: 24 - 13 = 11.
    EXPECT_EQ(world.ObjectCount(), 11u);
    // The children close up after a removal, so index 1, which was r0c1, is now r0c2.
    EXPECT_EQ(world.Find("r0/r0c2"), roots[0]->child(1));
}

TEST_F(SceneTest, TemplateCopyRemapsInternalReferences) {
    GameObject* outside = world.CreateObject("outside");
    Tagged* outsideTag = outside->AddComponent<Tagged>("outside");
    GameObject* tmpl = world.CreateTemplate("Prisoner");
    // Parenting to a template makes the object part of it: head does not turn up in the scene
    // search at the end.
    GameObject* head = world.CreateObject("head", tmpl);
    Tagged* headTag = head->AddComponent<Tagged>("head");
    Pointer* p = tmpl->AddComponent<Pointer>();
    // The four references cover the possible directions: down to a child, out of the template, up
    // to the root, and to a component on the same object.
    p->target = head;
    p->tagged = outsideTag;
    Pointer* p2 = head->AddComponent<Pointer>();
    p2->target = tmpl;
    p2->tagged = headTag;

    GameObject* copy = world.Instantiate(*tmpl, {3, 0, 4}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_TRUE(Near(copy->transform.position(), {3, 0, 4}));
    GameObject* copyHead = copy->FindChild("head");
    ASSERT_NE(copyHead, nullptr);
    Pointer* cp = copy->GetComponent<Pointer>();
    EXPECT_EQ(cp->target.Get(), copyHead);    // inside: remapped
    EXPECT_EQ(cp->tagged.Get(), outsideTag);  // outside: kept
    Pointer* cp2 = copyHead->GetComponent<Pointer>();
    EXPECT_EQ(cp2->target.Get(), copy);
    EXPECT_EQ(cp2->tagged.Get(), copyHead->GetComponent<Tagged>());
    EXPECT_EQ(p->target.Get(), head);  // the template is untouched
    // The template itself is never found, the copy is.
    std::vector<std::string> labels;
    for (Tagged* t : world.FindObjectsOfType<Tagged>()) labels.push_back(t->label);
    // Three Tagged components exist, but the one in the template is skipped, so "head" appears
    // once, from the copy.
    EXPECT_EQ(labels, (std::vector<std::string>{"outside", "head"}));
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        OnlyUpdate* spawned = nullptr;
        void Update() override {
            // The check adds the component only once, so the count below belongs to a single
            // instance.
            if (!spawned) spawned = gameObject().AddComponent<OnlyUpdate>();
        }
    };
    GameObject* o = world.CreateObject("o");
    auto* s = o->AddComponent<Spawner>();
    Frame();
    ASSERT_NE(s->spawned, nullptr);
    // Would be 1 if the frame's update pass also picked up components added while it was running.
    EXPECT_EQ(s->spawned->updates, 0);
    Frame();
    EXPECT_EQ(s->spawned->updates, 1);
}

}  // namespace
