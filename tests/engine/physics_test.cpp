// Ground-plane physics: the avatar's body against walls, trigger enter and
// exit on both sides, colliders switched off, volumes that move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_parts.h"

namespace engine {
namespace {

struct TriggerLog : Component {
    struct Entry {
        bool enter;
        Component* other;  // the collider that came in or left
    };
    std::vector<Entry> entries;
    void OnTriggerEnter(Component& other) override { entries.push_back({true, &other}); }
    void OnTriggerExit(Component& other) override { entries.push_back({false, &other}); }
    int Count(bool enter, const Component* other) const {
        int n = 0;
        for (auto& e : entries) n += (e.enter == enter && e.other == other) ? 1 : 0;
        return n;
    }
};

// Pushes the body along +x through the physics step, as the avatar's
// movement does.
struct Walker : Component {
    float speed = 5.0f;
    void FixedUpdate() override {
        auto* rb = gameObject().GetComponent<Rigidbody>();
        rb->SetVelocity(glm::vec3(0.0f));
        const glm::vec3 p = rb->position();
        rb->MovePosition(glm::vec3(p.x + Time::fixedDeltaTime * speed, 0.0f, p.z));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    VirtualClock clock;
    World world{clock, AddSceneParts};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }

    GameObject* Avatar(glm::vec3 at, bool walking) {
        GameObject* o = world.CreateObject("avatar");
        o->tag = "Player";
        o->transform.SetPosition(at);
        o->AddComponent<Rigidbody>()->freezeRotation = true;
        o->AddComponent<CapsuleCollider>()->radius = 0.5f;
        o->AddComponent<TriggerLog>();
        if (walking) o->AddComponent<Walker>();
        return o;
    }

    GameObject* Box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger,
                    GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform.SetPosition(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        o->AddComponent<TriggerLog>();
        return o;
    }
};

TEST_F(PhysicsTest, BodyPushedIntoAWallStopsAtItAndWalksFreelyWithout) {
    struct Case {
        bool wall;
        float expectX;
    };
    for (const Case c : {Case{true, 2.0f}, Case{false, 15.0f}}) {
        SCOPED_TRACE(c.wall ? "wall" : "open");
        world.ClearScene();
        GameObject* avatar = Avatar({0, 0.3f, 0}, true);
        if (c.wall) Box("wall", {3, 1, 0}, {1, 2, 10}, false);  // face at x = 2.5
        float maxX = 0.0f;
        for (int i = 0; i < 180; ++i) {  // 3 s at 5 units/s
            Frames(1);
            maxX = std::max(maxX, avatar->transform.position().x);
        }
        const glm::vec3 p = avatar->transform.position();
        EXPECT_NEAR(p.x, c.expectX, 0.06f);
        EXPECT_LT(maxX, c.expectX + 0.06f);
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);  // the move's height is kept
    }
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesOnceWithTheOtherCollider) {
    // The avatar walks through a zone, and a character moved by its transform
    // (no body of its own) walks through both the avatar and a zone.
    GameObject* avatar = Avatar({0, 0, 0}, true);
    GameObject* zone = Box("zone", {5, 0, 0}, {2, 1, 2}, true);
    auto* avatarCollider = avatar->GetComponent<CapsuleCollider>();
    auto* zoneCollider = zone->GetComponent<BoxCollider>();
    auto* avatarLog = avatar->GetComponent<TriggerLog>();
    auto* zoneLog = zone->GetComponent<TriggerLog>();

    Frames(40);  // x = 3.3: close, not inside
    EXPECT_TRUE(avatarLog->entries.empty());
    Frames(20);  // x = 5: inside
    EXPECT_EQ(avatarLog->Count(true, zoneCollider), 1);
    EXPECT_EQ(zoneLog->Count(true, avatarCollider), 1);
    EXPECT_EQ(avatarLog->Count(false, zoneCollider), 0);
    Frames(60);  // x = 10: well past
    EXPECT_EQ(avatarLog->Count(true, zoneCollider), 1);
    EXPECT_EQ(avatarLog->Count(false, zoneCollider), 1);
    EXPECT_EQ(zoneLog->Count(false, avatarCollider), 1);
    EXPECT_EQ(zoneLog->entries.size(), 2u);
    EXPECT_EQ(avatarLog->entries.size(), 2u);
}

TEST_F(PhysicsTest, CharacterMovedByTransformMeetsTheAvatarAndZones) {
    struct Case {
        const char* name;
        bool trigger;  // the character's own collider
    };
    for (const Case c : {Case{"trigger", true}, Case{"solid", false}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* avatar = Avatar({0, 0, 0}, false);
        GameObject* zone = Box("zone", {0, 0, 10}, {2, 1, 2}, true);
        GameObject* prisoner = world.CreateObject("prisoner");
        prisoner->transform.SetPosition({0, 0, -5});
        auto* body = prisoner->AddComponent<CapsuleCollider>();
        body->radius = 0.4f;
        body->isTrigger = c.trigger;
        auto* prisonerLog = prisoner->AddComponent<TriggerLog>();
        auto* avatarLog = avatar->GetComponent<TriggerLog>();
        auto* zoneLog = zone->GetComponent<TriggerLog>();
        Frames(2);
        // Walk along +z through the avatar's spot and on into the zone.
        const float x = c.trigger ? 0.0f : 1.5f;  // a solid one passes beside the avatar
        int avatarEnters = 0;
        for (int i = 0; i <= 150; ++i) {
            prisoner->transform.SetPosition({x * 0.5f, 0, -5.0f + i * 0.1f});
            Frames(1);
            avatarEnters = avatarLog->Count(true, body);
        }
        if (c.trigger) {
            EXPECT_EQ(avatarEnters, 1);
            EXPECT_EQ(avatarLog->Count(false, body), 1);
            EXPECT_EQ(prisonerLog->Count(true, avatar->GetComponent<CapsuleCollider>()), 1);
            // Trigger against trigger, neither with a body of its own.
            EXPECT_EQ(zoneLog->Count(true, body), 1);
            EXPECT_EQ(prisonerLog->Count(true, zone->GetComponent<BoxCollider>()), 1);
        } else {
            // Solid against solid: no trigger news, but the zone hears it.
            EXPECT_EQ(avatarEnters, 0);
            EXPECT_EQ(zoneLog->Count(true, body), 1);
        }
    }
}

// Shapes meet where their outlines, with the thin skin a box keeps around
// it, touch: edge to edge, a ball against a side, a turned box's corner. A
// box test that spares the exact one must not lose any of these, nor let
// through shapes a little further apart.
TEST_F(PhysicsTest, ShapesThatTouchAreHeardAndShapesAHairApartAreNot) {
    struct Case {
        const char* name;
        float x;     // where the second shape stands; the zone's side is at x = 1
        bool ball;   // a sphere of radius 0.5, else a box 2 wide
        float turn;  // the box's yaw, degrees
        bool heard;
    };
    const float corner = std::sqrt(2.0f);  // centre to corner of a box 2 wide
    const std::vector<Case> cases = {
        {"boxes edge to edge", 2.0f, false, 0.0f, true},
        {"boxes within their skins", 2.015f, false, 0.0f, true},
        {"boxes a little apart", 2.05f, false, 0.0f, false},
        {"a ball against the side", 1.5f, true, 0.0f, true},
        {"a ball within the box's skin", 1.505f, true, 0.0f, true},
        {"a ball a little apart", 1.55f, true, 0.0f, false},
        {"a turned box's corner at the side", 1.0f + corner - 0.005f, false, 45.0f, true},
        {"a turned box's corner a little apart", 1.0f + corner + 0.05f, false, 45.0f, false},
    };
    // Each pair in a row of its own, far from the others.
    std::vector<std::pair<GameObject*, GameObject*>> pairs;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const float z = 10.0f * static_cast<float>(i);
        GameObject* zone = Box("zone", {0, 0, z}, {2, 1, 2}, true);
        GameObject* other = world.CreateObject("other");
        other->transform.SetPosition({c.x, 0, z});
        other->transform.SetEulerAngles({0, c.turn, 0});
        if (c.ball) {
            auto* s = other->AddComponent<SphereCollider>();
            s->radius = 0.5f;
            s->isTrigger = true;
        } else {
            auto* b = other->AddComponent<BoxCollider>();
            b->size = {2, 1, 2};
            b->isTrigger = true;
        }
        pairs.emplace_back(zone, other);
    }
    Frames(3);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto* log = pairs[i].first->GetComponent<TriggerLog>();
        EXPECT_EQ(log->Count(true, pairs[i].second->GetComponent<Collider>()), cases[i].heard ? 1 : 0);
    }
}

TEST_F(PhysicsTest, OnlyOverlapsSomeoneHearsAreKeptAndAnObjectNeverMeetsItself) {
    // Two characters made as the prisoners are: a trigger volume and a solid
    // capsule on one object, both moved by their transforms; the first walks
    // into the second and out again.
    struct Case {
        const char* name;
        bool firstListens;
        size_t overlaps;  // at the closest
    };
    for (const Case c : {Case{"nobody listens", false, 0}, Case{"the first listens", true, 3}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        auto character = [&](const char* name, float x) {
            GameObject* o = world.CreateObject(name);
            o->transform.SetPosition({x, 0, 0});
            auto* volume = o->AddComponent<CapsuleCollider>();
            volume->isTrigger = true;
            volume->radius = 0.6f;
            o->AddComponent<CapsuleCollider>()->radius = 0.3f;
            return o;
        };
        GameObject* a = character("a", -3.0f);
        GameObject* b = character("b", 0.0f);
        auto* bVolume = b->GetComponent<CapsuleCollider>();
        auto* bBody = static_cast<CapsuleCollider*>(b->components()[1].get());
        TriggerLog* log = c.firstListens ? a->AddComponent<TriggerLog>() : nullptr;
        size_t most = 0;
        for (int i = 0; i <= 60; ++i) {
            const float t = i <= 30 ? i / 30.0f : (60 - i) / 30.0f;
            a->transform.SetPosition({-3.0f + 3.0f * t, 0, 0});
            b->transform.SetPosition({0, 0, 0.01f * i});  // both move
            Frames(2);
            most = std::max(most, engine::Physics(world).OverlapCount());
        }
        EXPECT_EQ(most, c.overlaps);
        EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
        if (log) {
            // b's volume meets both of a's colliders, b's capsule a's volume;
            // a's own colliders are never news to it.
            EXPECT_EQ(log->Count(true, bVolume), 2);
            EXPECT_EQ(log->Count(true, bBody), 1);
            EXPECT_EQ(log->Count(false, bVolume), 2);
            EXPECT_EQ(log->Count(false, bBody), 1);
            EXPECT_EQ(log->entries.size(), 6u);
        }
    }
}

TEST_F(PhysicsTest, SolidCharacterMovedByTransformPushesTheAvatar) {
    GameObject* avatar = Avatar({0, 0, 0}, false);
    GameObject* guard = world.CreateObject("guard");
    guard->transform.SetPosition({-3, 0, 0});
    guard->AddComponent<CapsuleCollider>()->radius = 0.5f;
    Frames(2);
    for (int i = 0; i < 60; ++i) {
        guard->transform.SetPosition({-3.0f + i * 0.05f, 0, 0});
        Frames(1);
    }
    // The guard ends at x = -0.05; the avatar stands clear of him.
    EXPECT_GT(avatar->transform.position().x, 0.9f);
}

TEST_F(PhysicsTest, SwitchingAColliderOffEndsItsOverlapsAtOnce) {
    enum class How { Disable, Deactivate, Destroy };
    for (How how : {How::Disable, How::Deactivate, How::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        world.ClearScene();
        GameObject* avatar = Avatar({0, 0, 0}, false);
        GameObject* zone = Box("zone", {0, 0, 0}, {3, 1, 3}, true);
        auto* zoneCollider = zone->GetComponent<BoxCollider>();
        auto* avatarLog = avatar->GetComponent<TriggerLog>();
        Frames(2);
        ASSERT_EQ(avatarLog->Count(true, zoneCollider), 1);
        auto* zoneLog = zone->GetComponent<TriggerLog>();
        switch (how) {
            case How::Disable:
                zoneCollider->SetEnabled(false);
                break;
            case How::Deactivate:
                zone->SetActive(false);
                break;
            case How::Destroy:
                world.DestroyImmediate(zone);
                break;
        }
        EXPECT_EQ(avatarLog->Count(false, zoneCollider), 1);
        if (how == How::Disable) {
            EXPECT_EQ(zoneLog->Count(false, avatar->GetComponent<CapsuleCollider>()), 1);
        }
        Frames(10);
        EXPECT_EQ(avatarLog->entries.size(), 2u);
        EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
        if (how == How::Disable) {
            zoneCollider->SetEnabled(true);
            Frames(2);  // at least one physics step
            EXPECT_EQ(avatarLog->Count(true, zoneCollider), 2);
        }
    }
}

TEST_F(PhysicsTest, ExitInsideATriggerCallbackDisablingTheOtherIsDeliveredOnce) {
    // A zone that switches itself off when the avatar enters it, as a bought
    // zone does.
    struct SelfDisabling : Component {
        int exits = 0;
        void OnTriggerEnter(Component&) override {
            gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
        }
        void OnTriggerExit(Component&) override { ++exits; }
    };
    GameObject* avatar = Avatar({0, 0, 0}, false);
    GameObject* zone = world.CreateObject("zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    auto* zoneListener = zone->AddComponent<SelfDisabling>();
    auto* avatarLog = avatar->GetComponent<TriggerLog>();
    Frames(5);
    EXPECT_EQ(avatarLog->entries.size(), 2u);  // enter, then exit
    EXPECT_EQ(zoneListener->exits, 1);
    EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
}

TEST_F(PhysicsTest, MovingTriggerFollowsItsTransform) {
    GameObject* avatar = Avatar({0, 0, 0}, false);
    GameObject* zone = Box("zone", {10, 0, 0}, {1, 1, 1}, true);
    auto* zoneCollider = zone->GetComponent<BoxCollider>();
    auto* log = avatar->GetComponent<TriggerLog>();
    Frames(3);
    EXPECT_TRUE(log->entries.empty());
    zone->transform.SetPosition({0.5f, 0, 0});
    Frames(2);
    EXPECT_EQ(log->Count(true, zoneCollider), 1);
    zone->transform.SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_EQ(log->Count(false, zoneCollider), 1);
    // A parent moving carries the volume too.
    GameObject* holder = world.CreateObject("holder");
    holder->transform.SetPosition({0, 0, 20});
    zone->SetParent(holder);
    zone->transform.SetLocalPosition({0, 0, 0});
    Frames(2);
    holder->transform.SetPosition({0, 0, 0.3f});
    Frames(2);
    EXPECT_EQ(log->Count(true, zoneCollider), 2);
}

TEST_F(PhysicsTest, SensorOnAChildOfAStaticParentAndOnAChildOfTheBody) {
    // Zone: a plain parent with a trigger child one unit along x.
    GameObject* stall = world.CreateObject("stall");
    stall->transform.SetPosition({5, 0, 0});
    GameObject* stallZone = Box("stallZone", {0, 0, 0}, {1, 1, 1}, true, stall);
    stallZone->transform.SetLocalPosition({1, 0, 0});
    auto* zoneCollider = stallZone->GetComponent<BoxCollider>();

    // Avatar: its listener sensor sits on a child of the body.
    GameObject* avatar = Avatar({0, 0, 0}, true);
    GameObject* sensor = world.CreateObject("sensor", avatar);
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->isTrigger = true;
    sensorCollider->radius = 0.3f;
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    EXPECT_EQ(sensorCollider->attachedRigidbody(), avatar->GetComponent<Rigidbody>());
    EXPECT_EQ(zoneCollider->attachedRigidbody(), nullptr);

    Frames(45);  // x = 3.75
    EXPECT_TRUE(sensorLog->entries.empty());
    Frames(30);  // x = 6.25: inside the child zone at 5.5..6.5
    EXPECT_EQ(sensorLog->Count(true, zoneCollider), 1);
    // The body's object hears of its child's overlap as well as its own.
    auto* avatarLog = avatar->GetComponent<TriggerLog>();
    EXPECT_EQ(avatarLog->Count(true, zoneCollider), 2);
    auto* zoneLog = stallZone->GetComponent<TriggerLog>();
    EXPECT_EQ(zoneLog->Count(true, sensorCollider), 1);
    EXPECT_EQ(zoneLog->Count(true, avatar->GetComponent<CapsuleCollider>()), 1);
}

TEST_F(PhysicsTest, AColliderNobodyListensToStillReachesTheListenerItMeets) {
    // A collider with no listener of its own (as a prisoner's) walks by its
    // transform through one that listens.
    enum class Listener { avatar, solid, trigger };
    struct Case {
        const char* name;
        Listener listener;
        bool walkerIsTrigger;
        int expected;  // enters, and as many exits
    };
    for (const Case c : {Case{"trigger past the avatar", Listener::avatar, true, 1},
                         Case{"trigger past a solid", Listener::solid, true, 1},
                         Case{"trigger past a trigger", Listener::trigger, true, 1},
                         Case{"solid past a trigger", Listener::trigger, false, 1},
                         Case{"solid past a solid", Listener::solid, false, 0}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* listener = c.listener == Listener::avatar
                                   ? Avatar({0, 0, 0}, false)
                                   : Box("listener", {0, 0, 0}, {1, 1, 1}, c.listener == Listener::trigger);
        GameObject* walker = world.CreateObject("walker");
        walker->transform.SetPosition({-5, 0, 0});
        auto* shape = walker->AddComponent<CapsuleCollider>();
        shape->radius = 0.4f;
        shape->isTrigger = c.walkerIsTrigger;
        auto* log = listener->GetComponent<TriggerLog>();
        Frames(2);
        for (int i = 0; i <= 100; ++i) {
            walker->transform.SetPosition({-5.0f + 0.1f * i, 0, 0});
            Frames(1);
            if (i == 50) {
                EXPECT_EQ(engine::Physics(world).OverlapCount(), static_cast<size_t>(c.expected));
            }
        }
        EXPECT_EQ(log->Count(true, shape), c.expected);
        EXPECT_EQ(log->Count(false, shape), c.expected);
        EXPECT_EQ(log->entries.size(), static_cast<size_t>(2 * c.expected));
        EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
    }
}

TEST_F(PhysicsTest, ACharacterStandingStillThenWalkingPushesTheAvatarAndIsHeardOnce) {
    // Made as a prisoner is: a trigger volume and a solid capsule on one
    // object. It stands for a while (nothing moves it), then walks into the
    // avatar and past it.
    GameObject* avatar = Avatar({0, 0, 0}, false);
    GameObject* character = world.CreateObject("character");
    character->transform.SetPosition({-3, 0, 0.2f});
    auto* volume = character->AddComponent<CapsuleCollider>();
    volume->isTrigger = true;
    volume->radius = 0.6f;
    auto* body = character->AddComponent<CapsuleCollider>();
    body->radius = 0.3f;
    auto* log = avatar->GetComponent<TriggerLog>();
    Frames(120);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_NEAR(avatar->transform.position().x, 0.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) {
        character->transform.SetPosition({-3.0f + i * 0.05f, 0, 0.2f});
        Frames(1);
    }
    // It ends at x = -0.05: the avatar was pushed clear of its capsule and
    // hears its volume once, its capsule never (solid against solid).
    EXPECT_GT(avatar->transform.position().x, 0.5f);
    EXPECT_EQ(log->Count(true, volume), 1);
    EXPECT_EQ(log->Count(true, body), 0);
    character->transform.SetPosition({-10, 0, 0});
    Frames(2);
    EXPECT_EQ(log->Count(false, volume), 1);
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(PhysicsTest, TriggersDestroyedInOneFrameEndTheirOverlapsAndTheirPlacesServeNewOnes) {
    // A row of triggers nobody listens to, one of them on the avatar; all,
    // most or a few of them go at the end of one frame, then new ones come.
    struct Case {
        const char* name;
        int destroyed;  // the first ones of the row, the one on the avatar among them
    };
    constexpr int kRow = 40;
    for (const Case c : {Case{"all of them", kRow}, Case{"most", 30}, Case{"a few", 3}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* avatar = Avatar({0, 0, 0}, false);
        auto* log = avatar->GetComponent<TriggerLog>();
        std::vector<GameObject*> row;
        auto trigger = [&](const char* name, glm::vec3 at) {
            GameObject* o = world.CreateObject(name);
            o->transform.SetPosition(at);
            o->AddComponent<BoxCollider>()->isTrigger = true;
            return o;
        };
        row.reserve(kRow);
        for (int i = 0; i < kRow; ++i) row.push_back(trigger("item", {i * 3.0f, 0, 0}));
        auto* first = row[0]->GetComponent<BoxCollider>();
        Frames(2);
        ASSERT_EQ(log->Count(true, first), 1);
        ASSERT_EQ(log->entries.size(), 1u);
        for (int i = 0; i < c.destroyed; ++i) world.Destroy(row[i]);
        Frames(1);
        EXPECT_EQ(log->Count(false, first), 1);
        EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
        EXPECT_EQ(engine::Physics(world).ColliderCount(), static_cast<size_t>(1 + kRow - c.destroyed));

        // The avatar steps onto the last of the row (if it is still there,
        // standing where it stood) and new triggers take the freed places:
        // one lands on the avatar, the others far off.
        GameObject* survivor = c.destroyed < kRow ? row.back() : nullptr;
        const glm::vec3 spot = survivor ? survivor->transform.position() : glm::vec3(0.0f);
        avatar->transform.SetPosition(spot);
        GameObject* fresh = trigger("fresh", spot + glm::vec3(0.2f, 0, 0));
        for (int i = 0; i < 5; ++i) trigger("far", {-10.0f - i * 3.0f, 0, 0});
        Frames(2);
        EXPECT_EQ(log->Count(true, fresh->GetComponent<BoxCollider>()), 1);
        const size_t overlaps = survivor ? 2u : 1u;
        if (survivor) {
            EXPECT_EQ(log->Count(true, survivor->GetComponent<BoxCollider>()), 1);
        }
        EXPECT_EQ(engine::Physics(world).OverlapCount(), overlaps);
        EXPECT_EQ(log->entries.size(), 2 + overlaps);
    }
}

TEST_F(PhysicsTest, ASolidTurnedIntoATriggerLetsTheAvatarThroughAndIsHeard) {
    struct Case {
        const char* name;
        bool turned;
        float expectX;
        int enters;
    };
    for (const Case c :
         {Case{"stays solid", false, 2.0f, 0}, Case{"turned into a trigger", true, 15.0f, 1}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* avatar = Avatar({0, 0, 0}, true);
        GameObject* wall = Box("wall", {3, 1, 0}, {1, 2, 10}, false);
        auto* wallCollider = wall->GetComponent<BoxCollider>();
        Frames(10);  // built as a solid
        if (c.turned) {
            wallCollider->isTrigger = true;
            wallCollider->Refresh();
        }
        Frames(170);
        EXPECT_NEAR(avatar->transform.position().x, c.expectX, 0.06f);
        EXPECT_EQ(wall->GetComponent<TriggerLog>()->Count(true, avatar->GetComponent<CapsuleCollider>()),
                  c.enters);
        EXPECT_EQ(avatar->GetComponent<TriggerLog>()->Count(true, wallCollider), c.enters);
        EXPECT_EQ(avatar->GetComponent<TriggerLog>()->Count(false, wallCollider), c.enters);
    }
}

TEST_F(PhysicsTest, ATriggerHandedBetweenABodyAndItsOwnKeepsItsOverlap) {
    // A cart's volume (on a child, nobody listening) sits on the avatar
    // while the cart gains a body and loses it again.
    GameObject* avatar = Avatar({0, 0, 0}, false);
    auto* log = avatar->GetComponent<TriggerLog>();
    GameObject* cart = world.CreateObject("cart");
    cart->transform.SetPosition({10, 0, 0});
    GameObject* child = world.CreateObject("volume", cart);
    auto* volume = child->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    Frames(2);
    auto* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->isKinematic = true;
    EXPECT_EQ(volume->attachedRigidbody(), cartBody);
    cart->transform.SetPosition({0.3f, 0, 0});
    Frames(2);
    EXPECT_EQ(log->Count(true, volume), 1);
    world.DestroyImmediate(cartBody);
    EXPECT_EQ(volume->attachedRigidbody(), nullptr);
    Frames(3);
    EXPECT_EQ(engine::Physics(world).OverlapCount(), 1u);
    cart->transform.SetPosition({10, 0, 0});
    Frames(2);
    EXPECT_EQ(log->Count(true, volume), 1);
    EXPECT_EQ(log->Count(false, volume), 1);
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(PhysicsTest, SolidsThatMovedFarFromTheAvatarStillStopItAndPushIt) {
    // A crate is carried off (far from any body it could push) and set down
    // across the avatar's way, or set down and then pushed along into it;
    // one that never moved is the plain wall.
    enum class Crate { neverMoved, setDown, comesAtIt };
    struct Case {
        const char* name;
        Crate crate;
        bool avatarWalks;
    };
    for (const Case c : {Case{"never moved", Crate::neverMoved, true}, Case{"set down", Crate::setDown, true},
                         Case{"comes at it", Crate::comesAtIt, false}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* avatar = Avatar({0, 0, 0}, c.avatarWalks);
        GameObject* crate = world.CreateObject("crate");
        crate->transform.SetPosition(c.crate == Crate::neverMoved ? glm::vec3(6, 0, 0) : glm::vec3(40, 0, 0));
        crate->AddComponent<BoxCollider>()->size = {1, 1, 10};
        Frames(2);
        if (c.crate != Crate::neverMoved) {
            for (int i = 1; i <= 34; ++i) {  // carried in from x = 40 to x = 6
                crate->transform.SetPosition({40.0f - i, 0, 0});
                Frames(1);
            }
        }
        Frames(2);
        if (c.crate == Crate::comesAtIt) {
            for (int i = 1; i <= 100; ++i) {  // pushed on to x = 1 at 3 units/s
                crate->transform.SetPosition({6.0f - 0.05f * i, 0, 0});
                Frames(1);
            }
            // Its face ends at x = 0.5: the avatar (radius 0.5) went ahead of it.
            EXPECT_LT(avatar->transform.position().x, 0.0f + 1e-3f);
            EXPECT_GT(avatar->transform.position().x, -1.5f);
        } else {
            Frames(120);  // long enough to walk 10 units
            EXPECT_NEAR(avatar->transform.position().x, 5.0f, 0.06f);
        }
        EXPECT_NEAR(avatar->transform.position().z, 0.0f, 1e-3f);
    }
}

TEST_F(PhysicsTest, AColliderGoesWhereverWhatItHangsFromIsCarried) {
    // A load (a trigger or a solid, nobody listening to it) hangs from a
    // carrier that is walked by its transform onto a listening zone; the
    // load is put on the carrier in different ways, or taken off it.
    enum class Hang {
        child,              // made under the carrier
        grandchild,         // under an object under the carrier
        adopted,            // a root at first, then put under it (keeping where it is)
        adoptedKeepLocal,   // the same, keeping its local pose
        takenOff,           // made under it, then put back at the root
        formerCarrierGone,  // moved over from another carrier, which is then destroyed
        siblingsGone,       // one of many loads; the others are destroyed at once
    };
    struct Case {
        const char* name;
        Hang hang;
        int enters;
    };
    for (const bool solid : {false, true}) {
        for (const Case c : {Case{"child", Hang::child, 1}, Case{"grandchild", Hang::grandchild, 1},
                             Case{"adopted", Hang::adopted, 1},
                             Case{"adopted keeping its local pose", Hang::adoptedKeepLocal, 1},
                             Case{"taken off", Hang::takenOff, 0},
                             Case{"its former carrier gone", Hang::formerCarrierGone, 1},
                             Case{"its siblings gone", Hang::siblingsGone, 1}}) {
            SCOPED_TRACE(std::string(c.name) + (solid ? ", solid" : ", trigger"));
            world.ClearScene();
            GameObject* zone = Box("zone", {10, 0, 0}, {2, 1, 2}, true);
            auto* zoneLog = zone->GetComponent<TriggerLog>();
            GameObject* carrier = world.CreateObject("carrier");
            GameObject* hook = c.hang == Hang::grandchild ? world.CreateObject("hook", carrier) : carrier;
            auto makeLoad = [&](GameObject* parent) {
                GameObject* o = world.CreateObject("load", parent);
                auto* shape = o->AddComponent<SphereCollider>();
                shape->radius = 0.3f;
                shape->isTrigger = !solid;
                return o;
            };
            const bool startsElsewhere = c.hang == Hang::adopted || c.hang == Hang::adoptedKeepLocal ||
                                         c.hang == Hang::formerCarrierGone;
            GameObject* former = c.hang == Hang::formerCarrierGone ? world.CreateObject("former") : nullptr;
            GameObject* load = makeLoad(startsElsewhere ? former : hook);
            std::vector<GameObject*> siblings;
            if (c.hang == Hang::siblingsGone) {
                siblings.reserve(40);
                for (int i = 0; i < 40; ++i) siblings.push_back(makeLoad(hook));
            }
            Frames(2);
            switch (c.hang) {
                case Hang::adopted:
                case Hang::formerCarrierGone:
                    load->SetParent(carrier, true);
                    break;
                case Hang::adoptedKeepLocal:
                    load->SetParent(carrier, false);
                    break;
                case Hang::takenOff:
                    load->SetParent(nullptr, true);
                    break;
                default:
                    break;
            }
            if (former) world.Destroy(former);
            for (GameObject* o : siblings) world.Destroy(o);
            Frames(2);
            for (int i = 1; i <= 50; ++i) {  // walked to x = 10 at 6 units/s
                carrier->transform.SetPosition({0.2f * static_cast<float>(i), 0, 0});
                Frames(1);
            }
            Frames(2);
            auto* loadCollider = load->GetComponent<SphereCollider>();
            EXPECT_EQ(zoneLog->Count(true, loadCollider), c.enters);
            EXPECT_EQ(zoneLog->entries.size(), static_cast<size_t>(c.enters));
            EXPECT_EQ(engine::Physics(world).OverlapCount(), static_cast<size_t>(c.enters));
            // Carried on, it leaves the zone again.
            carrier->transform.SetPosition({30, 0, 0});
            Frames(2);
            EXPECT_EQ(zoneLog->Count(false, loadCollider), c.enters);
            EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
        }
    }
}

TEST_F(PhysicsTest, AWalkerNobodyListensToIsHeardByWhatComesInToItsWay) {
    // A volume nobody listens to walks a long way through empty space (it
    // stops looking for listeners while none is near), and what listens
    // stands in its way from the start or is the avatar's body standing
    // there; or, just after the walker lands somewhere, a small zone is put,
    // or moved from far off, a step ahead of it.
    enum class Listener { there, avatar, avatarFirst, putAhead, movedAhead };
    struct Case {
        const char* name;
        Listener listener;
    };
    // (The avatar made before the walker or after it: the two take the
    // physics world's records in either order.)
    for (const Case c :
         {Case{"there from the start", Listener::there}, Case{"the avatar", Listener::avatar},
          Case{"the avatar, made first", Listener::avatarFirst}, Case{"put just ahead", Listener::putAhead},
          Case{"moved just ahead", Listener::movedAhead}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* listener = c.listener == Listener::avatarFirst ? Avatar({10, 0, 0}, false) : nullptr;
        GameObject* walker = world.CreateObject("walker");
        walker->transform.SetPosition({-20, 0, 0});
        auto* volume = walker->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.3f;
        const bool ahead = c.listener == Listener::putAhead || c.listener == Listener::movedAhead;
        if (c.listener == Listener::avatar) listener = Avatar({10, 0, 0}, false);
        if (c.listener == Listener::there) listener = Box("zone", {10, 0, 0}, {2, 1, 2}, true);
        if (c.listener == Listener::movedAhead) listener = Box("zone", {0, 0, 60}, {0.2f, 1, 0.2f}, true);
        float x = -20.0f, speed = 0.05f;
        for (int i = 1; i <= 800; ++i) {  // at 3 units/s
            x += speed;
            if (ahead && i == 300) {
                // Lands at x = 0; the zone's near side is 0.2 ahead of the
                // walker's, well within what it last looked round.
                x = 0.0f;
                speed = 0.02f;
            }
            walker->transform.SetPosition({x, 0, 0});
            Frames(1);
            if (ahead && i == 302) {
                if (c.listener == Listener::putAhead) {
                    listener = Box("zone", {0.6f, 0, 0}, {0.2f, 1, 0.2f}, true);
                } else {
                    listener->transform.SetPosition({0.6f, 0, 0});
                }
                Frames(1);
                EXPECT_EQ(listener->GetComponent<TriggerLog>()->entries.size(), 0u);
            }
            if (ahead && i == 316) {  // x = 0.32: its near side a tenth in
                EXPECT_EQ(listener->GetComponent<TriggerLog>()->Count(true, volume), 1);
            }
            if (!ahead && i == 500) {  // x = 5: not yet there
                EXPECT_EQ(listener->GetComponent<TriggerLog>()->entries.size(), 0u);
            }
            if (!ahead && i == 588) {  // x = 9.4: a fifth of a unit in, heard as it came
                EXPECT_EQ(listener->GetComponent<TriggerLog>()->Count(true, volume), 1);
            }
        }
        auto* log = listener->GetComponent<TriggerLog>();
        EXPECT_EQ(log->Count(true, volume), 1);
        EXPECT_EQ(log->Count(false, volume), 1);
        EXPECT_EQ(log->entries.size(), 2u);
        EXPECT_EQ(engine::Physics(world).OverlapCount(), 0u);
    }
}

}  // namespace
TEST_F(PhysicsTest, AWalkerStandingInAZoneHearsOfWhatTheZonesNearItDo) {
    // A volume nobody listens to shuffles on the spot with its edge just
    // inside a zone's; meanwhile the zone slides off it by less than the
    // lookup trees notice, or far off, or a second zone is put on it.
    enum class Change { slidesOffALittle, movesFarOff, secondZone };
    struct Case {
        const char* name;
        Change change;
        int zoneEnters, zoneExits, secondEnters;
    };
    for (const Case c : {Case{"the zone slides off a little", Change::slidesOffALittle, 1, 1, 0},
                         Case{"the zone moves far off", Change::movesFarOff, 1, 1, 0},
                         Case{"a second zone is put on it", Change::secondZone, 1, 0, 1}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        GameObject* walker = world.CreateObject("walker");
        auto* volume = walker->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.3f;
        // The zone's near edge at x = 0.25, a twentieth inside the walker's.
        GameObject* zone = Box("zone", {1.25f, 0, 0}, {2, 1, 2}, true);
        GameObject* second = nullptr;
        for (int i = 0; i < 60; ++i) {
            walker->transform.SetPosition({0, 0, 0.001f * static_cast<float>(i % 2)});
            if (i == 30) {
                switch (c.change) {
                    case Change::slidesOffALittle:  // a gap of 0.04: the walker's edge at 0.3, the zone's at
                                                    // 0.34
                        zone->transform.SetPosition({1.34f, 0, 0});
                        break;
                    case Change::movesFarOff:
                        zone->transform.SetPosition({40, 0, 0});
                        break;
                    case Change::secondZone:
                        second = Box("second", {-0.5f, 0, 0}, {0.5f, 1, 0.5f}, true);
                        break;
                }
            }
            Frames(1);
        }
        const auto* log = zone->GetComponent<TriggerLog>();
        EXPECT_EQ(log->Count(true, volume), c.zoneEnters);
        EXPECT_EQ(log->Count(false, volume), c.zoneExits);
        if (second) {
            EXPECT_EQ(second->GetComponent<TriggerLog>()->Count(true, volume), c.secondEnters);
        }
    }
}

TEST_F(PhysicsTest, CollidersOfARemovedBodyStayInTheWorldAndOtherBodiesKeepTheirs) {
    // Two bodies, each with a collider of its own and one on a child; the
    // first is switched off, destroyed, or (with a body above it) handed up.
    enum class Removal { disable, destroy, toBodyAbove };
    for (const Removal removal : {Removal::disable, Removal::destroy, Removal::toBodyAbove}) {
        SCOPED_TRACE(static_cast<int>(removal));
        world.ClearScene();
        GameObject* outer = world.CreateObject("outer");
        Rigidbody* outerBody = removal == Removal::toBodyAbove ? outer->AddComponent<Rigidbody>() : nullptr;
        GameObject* first = world.CreateObject("first", outer);
        auto* firstBody = first->AddComponent<Rigidbody>();
        auto* own = first->AddComponent<SphereCollider>();
        GameObject* firstChild = world.CreateObject("firstChild", first);
        auto* childCollider = firstChild->AddComponent<SphereCollider>();
        GameObject* second = Avatar({10, 0, 0}, false);
        auto* secondCollider = second->GetComponent<CapsuleCollider>();
        GameObject* secondChild = world.CreateObject("secondChild", second);
        auto* secondChildCollider = secondChild->AddComponent<SphereCollider>();
        Frames(1);
        ASSERT_EQ(own->attachedRigidbody(), firstBody);
        ASSERT_EQ(childCollider->attachedRigidbody(), firstBody);
        const size_t colliders = engine::Physics(world).ColliderCount();
        const size_t bodies = engine::Physics(world).BodyCount();

        if (removal == Removal::destroy) {
            world.DestroyImmediate(firstBody);
        } else {
            firstBody->SetEnabled(false);
        }
        Frames(1);
        EXPECT_EQ(engine::Physics(world).ColliderCount(), colliders);
        EXPECT_EQ(engine::Physics(world).BodyCount(), bodies - 1);
        EXPECT_EQ(own->attachedRigidbody(), outerBody);
        EXPECT_EQ(childCollider->attachedRigidbody(), outerBody);
        EXPECT_EQ(secondCollider->attachedRigidbody(), second->GetComponent<Rigidbody>());
        EXPECT_EQ(secondChildCollider->attachedRigidbody(), second->GetComponent<Rigidbody>());

        // A body that comes back takes its colliders again; the second body's
        // removal then finds its own colliders only.
        if (removal != Removal::destroy) {
            firstBody->SetEnabled(true);
            Frames(1);
            EXPECT_EQ(own->attachedRigidbody(), firstBody);
            EXPECT_EQ(childCollider->attachedRigidbody(), firstBody);
        }
        second->GetComponent<Rigidbody>()->SetEnabled(false);
        Frames(1);
        EXPECT_EQ(secondCollider->attachedRigidbody(), nullptr);
        EXPECT_EQ(secondChildCollider->attachedRigidbody(), nullptr);
        EXPECT_EQ(own->attachedRigidbody(), removal == Removal::destroy ? outerBody : firstBody);
    }
}

}  // namespace engine
