// Tearing objects down at the end of a frame: what the callbacks of the batch
// may do to each other, what listens afterwards, and that every block goes
// back to the pool exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/signals/signal_hub.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Logs its callbacks and, in OnDestroy, does what the case asks.
struct Actor : Component {
    enum class Act {
        none,
        destroyLater,
        destroyNow,
        destroyOwnObjectNow,
        destroyComponentLater,
        destroyComponentNow,
        addChild,
        addComponent
    };
    Log* log = nullptr;
    std::string id;
    Act act = Act::none;
    GameObject* object = nullptr;    // for destroyLater and destroyNow
    Component* component = nullptr;  // for destroyComponentNow
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override {
        log->push_back(id + ".OnDestroy");
        switch (act) {
            case Act::none:
                break;
            case Act::destroyLater:
                world().Destroy(object);
                break;
            case Act::destroyNow:
                world().DestroyImmediate(object);
                break;
            case Act::destroyOwnObjectNow:
                world().DestroyImmediate(&gameObject());
                break;
            case Act::destroyComponentLater:
                world().Destroy(component);
                break;
            case Act::destroyComponentNow:
                world().DestroyImmediate(component);
                break;
            case Act::addChild:
                world().CreateObject(id + "-late", &gameObject());
                break;
            case Act::addComponent:
                gameObject().AddComponent<Actor>()->log = log;
                break;
        }
    }
};

struct Ticker : Component {
    int* ticks = nullptr;
    void Update() override { ++*ticks; }
    void LateUpdate() override { ++*ticks; }
};

class TeardownTest : public ::testing::Test {
protected:
    VirtualClock clock;
    World world{clock, AddSceneParts};
    Log log;
    void Frame() { world.Frame(1.0f / 60.0f); }
    Actor* AddActor(GameObject* o, const std::string& id) {
        auto* a = o->AddComponent<Actor>();
        a->log = &log;
        a->id = id;
        return a;
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const GameObject* r : world.roots()) AddNames(*r, names);
        return names;
    }
    static void AddNames(const GameObject& o, std::vector<std::string>& names) {
        names.push_back(o.name);
        for (const GameObject* c : o.children()) AddNames(*c, names);
    }
};

// Three roots a, b, c with a child each (a/a1, b/b1, c/c1); a's and b's
// roots and children carry an Actor. The case picks what a's OnDestroy does
// and which objects are destroyed, in order, at the end of the frame.
TEST_F(TeardownTest, CallbacksOfTheBatchMayDestroyAndAddWithoutHarm) {
    using Act = Actor::Act;
    struct Case {
        const char* name;
        Act act;
        const char* target;  // object or component (by its object) the act aims at
        std::vector<const char*> destroyed;
        Log calls;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"a child and then its parent",
         Act::none,
         "",
         {"a1", "a"},
         {"a1.OnDisable", "a1.OnDestroy", "a.OnDisable", "a.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"a parent and then its child, already gone",
         Act::none,
         "",
         {"a", "a1"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"OnDestroy queues another object: it goes in the same frame",
         Act::destroyLater,
         "b",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy", "b.OnDisable", "b.OnDestroy",
          "b1.OnDisable", "b1.OnDestroy"},
         {"c", "c1"}},
        {"OnDestroy destroys another object at once, one destroyed before it too",
         Act::destroyNow,
         "b1",
         {"c", "a", "b"},
         {"a.OnDisable", "a.OnDestroy", "b1.OnDisable", "b1.OnDestroy", "a1.OnDisable", "a1.OnDestroy",
          "b.OnDisable", "b.OnDestroy"},
         {}},
        {"OnDestroy destroys its own object at once",
         Act::destroyOwnObjectNow,
         "",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"OnDestroy asks for a component of its child to go: it goes with the child",
         Act::destroyComponentLater,
         "a1",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"OnDestroy destroys a component of a child still to be torn down",
         Act::destroyComponentNow,
         "a1",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"OnDestroy destroys a component of a survivor",
         Act::destroyComponentNow,
         "b",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"OnDestroy adds a child: it goes with its parent",
         Act::addChild,
         "",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
        {"OnDestroy adds a component to its own object: it goes too, unwoken",
         Act::addComponent,
         "",
         {"a"},
         {"a.OnDisable", "a.OnDestroy", "a1.OnDisable", "a1.OnDestroy"},
         {"b", "b1", "c", "c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        log.clear();
        const size_t baseline = world.blockPool().LiveBlocks();
        std::vector<GameObject*> all;
        std::vector<Actor*> actors;
        for (const char* root : {"a", "b", "c"}) {
            GameObject* r = world.CreateObject(root);
            GameObject* child = world.CreateObject(std::string(root) + "1", r);
            all.insert(all.end(), {r, child});
            if (r->name != "c")
                actors.insert(actors.end(), {AddActor(r, r->name), AddActor(child, child->name)});
        }
        auto find = [&](const std::string& name) -> GameObject* {
            for (GameObject* o : all)
                if (o->name == name) return o;
            return nullptr;
        };
        actors[0]->act = c.act;
        if (GameObject* target = find(c.target)) {
            actors[0]->object = target;
            actors[0]->component = target->GetComponent<Actor>();
        }
        std::vector<Ref<GameObject>> refs(all.begin(), all.end());
        std::vector<Ref<Actor>> actorRefs(actors.begin(), actors.end());
        for (const char* name : c.destroyed) world.Destroy(find(name));
        Frame();
        Frame();  // and what the batch asked for in the next
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(SceneNames(), c.left);
        EXPECT_EQ(world.ObjectCount(), c.left.size());
        // Exactly the objects left still answer to their references.
        std::vector<std::string> alive;
        for (const Ref<GameObject>& r : refs)
            if (r) alive.push_back(r->name);
        std::vector<std::string> left = c.left;
        std::sort(alive.begin(), alive.end());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(alive, left);
        for (const Ref<Actor>& a : actorRefs) EXPECT_TRUE(!a || !a->destroyed);
        // Every block of what went is back, once: nothing leaked, nothing
        // freed twice.
        world.ClearScene();
        EXPECT_EQ(world.blockPool().LiveBlocks(), baseline);
        EXPECT_EQ(world.handles().LiveCount(), 0u);
    }
}

// A component listening to a signal that a later victim of the same batch
// dispatches from its OnDestroy: once its own object has gone, it hears
// nothing more; one still waiting for its turn hears it.
TEST_F(TeardownTest, AListenerThatWentBeforeInTheBatchIsNeverCalled) {
    struct Listener : Component {
        Connection connection;
        int* heard = nullptr;
        void Listen(Signal<>& s) {
            connection = s.Listen([this] { ++*heard; });
        }
    };
    struct Shouter : Component {
        Signal<>* signal = nullptr;
        void OnDestroy() override { signal->Dispatch(); }
    };
    struct Case {
        const char* name;
        bool listenerFirst;
        int heard;
    };
    for (const Case& c :
         {Case{"listener destroyed first", true, 0}, Case{"listener destroyed after", false, 1}}) {
        SCOPED_TRACE(c.name);
        Signal<> signal;
        int heard = 0;
        GameObject* listening = world.CreateObject("listening");
        auto* l = listening->AddComponent<Listener>();
        l->heard = &heard;
        l->Listen(signal);
        GameObject* shouting = world.CreateObject("shouting");
        shouting->AddComponent<Shouter>()->signal = &signal;
        world.Destroy(c.listenerFirst ? listening : shouting);
        world.Destroy(c.listenerFirst ? shouting : listening);
        Frame();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(signal.ListenerCount(), 0u);
        signal.Dispatch();
        EXPECT_EQ(heard, c.heard);
    }
}

// A crowd with per-frame callbacks torn down among survivors: the survivors
// keep ticking, the crowd never does again, and a crowd spawned after it
// ticks in its place.
TEST_F(TeardownTest, UpdateListsLoseTheDestroyedAndKeepTheRest) {
    int crowdTicks = 0, survivorTicks = 0;
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = world.CreateObject("crowd" + std::to_string(i));
        o->AddComponent<Ticker>()->ticks = &crowdTicks;
        world.CreateObject("hat", o)->AddComponent<Ticker>()->ticks = &crowdTicks;
        if (i % 10 == 0) world.CreateObject("survivor")->AddComponent<Ticker>()->ticks = &survivorTicks;
        crowd.push_back(o);
    }
    Frame();
    EXPECT_EQ(crowdTicks, 50 * 2 * 2);
    EXPECT_EQ(survivorTicks, 5 * 2);
    for (GameObject* o : crowd) world.Destroy(o);
    Frame();  // the frame that destroys them still ticks them
    crowdTicks = survivorTicks = 0;
    Frame();
    EXPECT_EQ(crowdTicks, 0);
    EXPECT_EQ(survivorTicks, 5 * 2);
    for (int i = 0; i < 20; ++i) world.CreateObject("next")->AddComponent<Ticker>()->ticks = &crowdTicks;
    Frame();
    EXPECT_EQ(crowdTicks, 20 * 2);
    EXPECT_EQ(world.ObjectCount(), 25u);
}

}  // namespace
