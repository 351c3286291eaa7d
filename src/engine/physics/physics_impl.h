#pragma once
// Internal to the physics world: its records and back-end state, shared by
// physics_world.cpp (bodies, fixtures, the step) and physics_triggers.cpp
// (trigger overlaps and their callbacks). Not for use outside this folder.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// The designer values a fixture was built from; a change means a rebuild.
struct ShapeKey {
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    glm::vec3 dims{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

struct BodyKey {
    float mass = 1.0f, drag = 0.0f, angularDrag = 0.0f;
    bool isKinematic = false, freezeRotation = false;
    bool operator==(const BodyKey&) const = default;
};

struct PhysicsWorld::Impl {
    struct ColliderRec {
        Collider* collider = nullptr;
        GameObject* object = nullptr;  // the collider's, kept to spare a look at the collider
        uint32_t generation = 1;
        b2Body* ownBody = nullptr;  // standalone solids only; shared by one object's solids
        int bodySlot = -1;          // Rigidbody record it belongs to
        b2Fixture* fixture = nullptr;
        // A standalone trigger, or a standalone solid that walks far from
        // every dynamic body, has no fixture: the solver does not need it, so
        // its shape and pose are kept in Impl::loose and its box in
        // Impl::looseTree. A solid is put back into the solver when a dynamic
        // body comes near.
        bool loose = false;
        ColliderShape shape = ColliderShape::Box;  // its class's, kept to spare a virtual call per step
        uint32_t signature = 0;
        glm::vec3 scale{1.0f};
        bool moving = false;          // has moved at least once: kinematic from then on
        bool probed = false;          // its overlaps are looked up in this step
        std::vector<uint32_t> pairs;  // overlaps it takes part in (indices into Impl::pairs)
        int32_t listenProxy = -1;     // its box in Impl::listenTree, once it listens
        // Around it, as the listening tree stood at Impl::listenStamp, a box
        // that holds no listener but bodies' own: while it stays within and
        // overlaps nothing, it need not look in the tree.
        b2AABB clear;
        uint32_t clearStamp = 0;
        // The listeners that are not bodies' own whose boxes met `clear`
        // then (slot and box in the listening tree): while it stays within,
        // they are all it need look at besides the bodies'.
        static constexpr int kNearListeners = 4;
        uint8_t nearCount = 0;
        uint32_t nearSlots[kNearListeners] = {};
        int32_t nearProxies[kNearListeners] = {};
        ShapeKey key;
        // The transforms whose changes move it (Impl::watches): its object
        // and those above it, up to its body's object; and the objects
        // themselves, to tell when the chain is another one.
        struct Link {
            int32_t watch;
            uint32_t at;  // its place in the watch's list
        };
        std::vector<Link> chain;
        std::vector<GameObject*> chainObjects;
        bool queued = false;  // in Impl::candidates for this step
        bool hasTarget = false;
        b2Vec2 targetPos{0, 0};
        float targetAngle = 0.0f;
    };
    struct BodyRec {
        Rigidbody* rb = nullptr;
        uint32_t generation = 1;
        b2Body* body = nullptr;
        uint32_t signature = 0;
        BodyKey key;
        bool restoreVelocity = false;
        b2Vec2 velocityBeforeMove{0, 0};
        bool hasMoveY = false;
        float moveY = 0.0f;
        bool hasMoveRotation = false;
        glm::quat moveRotation{1, 0, 0, 0};
        std::vector<uint32_t> colliders;  // the collider slots attached to it
    };
    // An overlap of a trigger with another collider; a < b.
    struct PairKey {
        uint32_t a, genA, b, genB;
        bool operator==(const PairKey&) const = default;
        bool operator<(const PairKey& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            if (genA != o.genA) return genA < o.genA;
            return genB < o.genB;
        }
    };
    struct Pair {
        PairKey key;
        uint8_t entered = 0;  // bit 0: a's side heard the enter, bit 1: b's side
        bool live = false;
        uint32_t seen = 0;  // the last step that found it
    };
    struct Event {
        PairKey key;
        uint32_t pair;
        bool enter;
        uint8_t entered;  // exits: the sides that heard the enter
        Ref<Collider> ca, cb;
    };
    // The shape and pose of a standalone trigger, by collider slot.
    struct Loose {
        b2PolygonShape box;
        b2CircleShape circle;
        bool isBox = false;
        b2Transform xf;
        int32_t proxy = -1;  // its box in Impl::looseTree
        b2AABB held;         // the box given to the tree for it
        b2AABB bounds;       // its shape's box where it stands (set with its pose)
        const b2Shape* shape() const {
            return isBox ? static_cast<const b2Shape*>(&box) : static_cast<const b2Shape*>(&circle);
        }
    };
    // Finds the standalone solids near a dynamic body.
    struct Approaches {
        Impl* impl = nullptr;
        b2AABB reach;
        bool QueryCallback(int32 proxy);
    };
    class Overlaps final : public b2QueryCallback {
    public:
        Impl* impl = nullptr;
        uint32_t probe = 0;  // the collider slot looked up
        b2AABB probeBox;     // its box as it stands now
        b2DynamicTree* tree = nullptr;
        // The boxes met of listeners that are not bodies' own (the first
        // few; `nearMore` when there were more).
        int nearCount = 0;
        bool nearMore = false;
        uint32_t nearSlots[ColliderRec::kNearListeners] = {};
        int32_t nearProxies[ColliderRec::kNearListeners] = {};
        bool ReportFixture(b2Fixture* f) override;
        // For the engine's own trees (listening colliders, standalone triggers).
        bool QueryCallback(int32 proxy);
    };

    // A transform that colliders move with, and those colliders.
    struct Watch {
        struct Follower {
            uint32_t slot;
            uint32_t link;  // its place in the collider's chain
        };
        Ref<GameObject> object;
        std::vector<Follower> colliders;
        bool changed = false;  // in Impl::changedWatches
    };

    explicit Impl(World& w) : world(w) { Reset(); }

    World& world;
    std::unique_ptr<b2World> b2;
    std::vector<ColliderRec> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    size_t colliderCount = 0, bodyCount = 0;
    // Overlaps in effect, each once, indexed from both colliders' records.
    std::vector<Pair> pairs;
    std::vector<uint32_t> freePairs;
    size_t pairCount = 0;
    uint32_t stepStamp = 0;
    std::vector<Event> events;
    std::vector<uint32_t> movers;
    // Colliders whose overlaps are looked up in this step.
    std::vector<uint32_t> probedColliders;
    // Parallel to `colliders`; used by standalone triggers only.
    std::vector<Loose> loose;
    // Standalone colliders created, rebuilt or teleported since the last
    // overlap search; with the movers they are all that can change overlaps.
    std::vector<uint32_t> touched;
    Overlaps query;
    // The colliders something listens to, by box: a collider nobody listens
    // to looks only here, so a crowd of them never looks at each other.
    std::unique_ptr<b2DynamicTree> listenTree;
    // Bumped whenever a box of a listener that is not a body's enters the
    // listening tree or moves in it; those of bodies move every step and are
    // looked at one by one (Impl::bodyListeners).
    uint32_t listenStamp = 1;
    std::vector<uint32_t> bodyListeners;
    // Every standalone trigger, by box: what a listening collider looks up
    // besides the solver's fixtures.
    std::unique_ptr<b2DynamicTree> looseTree;
    size_t looseCount = 0;
    // Boxes of triggers that left, taken out of looseTree before its next
    // lookup: a crowd destroyed at once rebuilds the tree from what stays
    // instead of taking out thousands one by one.
    std::vector<int32_t> deadLoose;
    // The boxes of the dynamic bodies in this step, swept along their
    // velocity: only solids near them need the solver.
    std::vector<b2AABB> dynamicBoxes;
    std::vector<uint32_t> approaching;
    Approaches approaches;
    // Transforms followed for their colliders, those changed since the last
    // step, and the colliders the step looks at: the changed transforms'
    // and those whose designer values changed.
    std::vector<Watch> watches;
    std::vector<int32_t> freeWatches;
    std::vector<int32_t> changedWatches;
    std::vector<uint32_t> candidates;
    std::vector<GameObject*> chainScratch;

    void Reset();

    int FindCollider(const Collider& c) const {
        const HandleId id = c.physicsSlot;
        if (!id || id.index > colliders.size()) return -1;
        const ColliderRec& r = colliders[id.index - 1];
        return (r.generation == id.generation && r.collider == &c) ? static_cast<int>(id.index - 1) : -1;
    }
    int FindBody(const Rigidbody& rb) const {
        const HandleId id = rb.physicsSlot;
        if (!id || id.index > bodies.size()) return -1;
        const BodyRec& r = bodies[id.index - 1];
        return (r.generation == id.generation && r.rb == &rb) ? static_cast<int>(id.index - 1) : -1;
    }

    // The nearest registered Rigidbody on the collider's object or above.
    int NearestBody(const Collider& c) const;

    GameObject* BodyObjectOf(uint32_t slot) const {
        const int bs = colliders[slot].bodySlot;
        return bs >= 0 ? &bodies[bs].rb->gameObject() : nullptr;
    }

    // Takes the collider's shape out of the solver and out of every tree.
    void DropFixture(ColliderRec& r);
    // Moves collider `slot` from one body's list of attached colliders to another's (-1: none).
    void Reattach(uint32_t slot, int fromBody, int toBody);
    // The object's shared body (that of another of its standalone solids, or
    // a new one, created static or kinematic once it moves).
    b2Body* ObjectBody(const GameObject& o, bool moving);
    // Lets go of the collider's own body; the last collider to leave destroys it.
    void ReleaseOwnBody(ColliderRec& r);

    // Whether anything hears of overlaps of this collider: a trigger
    // callback on its object or on its Rigidbody's object.
    bool Listens(uint32_t slot) const;
    // Records that `sa` and `sb` overlap in this step.
    void Touch(uint32_t sa, uint32_t sb);
    void UnlinkPair(uint32_t pair, uint32_t fromSlot);
    // The collider's shape, its pose, and what it moves with (colliders
    // that move together never meet).
    const b2Shape* ShapeOf(uint32_t slot) const {
        const ColliderRec& r = colliders[slot];
        return r.fixture ? r.fixture->GetShape() : loose[slot].shape();
    }
    const b2Transform& PoseOf(uint32_t slot) const {
        const ColliderRec& r = colliders[slot];
        return r.fixture ? r.fixture->GetBody()->GetTransform() : loose[slot].xf;
    }
    const void* CarrierOf(uint32_t slot) const {
        const ColliderRec& r = colliders[slot];
        if (r.bodySlot >= 0) return bodies[r.bodySlot].body;
        return r.object;
    }
    bool HasShape(uint32_t slot) const { return colliders[slot].fixture || colliders[slot].loose; }
    b2AABB BoxOf(uint32_t slot) const {
        if (!colliders[slot].fixture) return loose[slot].bounds;
        b2AABB box;
        ShapeOf(slot)->ComputeAABB(&box, PoseOf(slot), 0);
        return box;
    }
    // Whether `probe` (standing in `probeBox`) and `other` overlap in a way
    // someone hears of; records it.
    void Consider(uint32_t probe, const b2AABB& probeBox, uint32_t other);
    // Puts a standalone trigger's box into the tree where it is now;
    // `moved` is how far it went, so that its box stretches ahead of it.
    void UpdateLooseProxy(uint32_t slot, b2Vec2 moved);
    void FlushDeadLoose();
    // Puts a listening collider's box into the listening tree where it is now.
    void UpdateListenProxy(uint32_t slot);
    void DropListenProxy(ColliderRec& r);
    void FreePair(uint32_t pair);

    // (Re)creates the collider's fixture on the body it belongs to now, or
    // its own shape when it stands loose (always for a trigger on its own;
    // for a solid on its own, when `looseSolid`).
    void BuildFixture(uint32_t slot, bool looseSolid = false);
    // Whether `box` comes within `margin` of a dynamic body.
    bool NearDynamic(const b2AABB& box, float margin) const;
    // Puts the loose solids that a dynamic body comes near into the solver.
    void AnchorNearDynamics();

    void ApplyBodySettings(BodyRec& br);

    void ApplyMass(int bs);

    // Removes the overlaps `slot` took part in and tells both sides they ended.
    void ReleaseOverlaps(uint32_t slot, std::vector<uint32_t> pairIds, Collider& gone, GameObject* goneBody);

    // Both objects (and each one's Rigidbody object) hear of the other collider.
    void Deliver(Collider& a, GameObject* aBody, Collider& b, GameObject* bBody, bool enter, uint8_t sides);

    void SyncBodies(float dt);

    void SyncColliders(float dt);
    void SyncCollider(uint32_t slot, float dt);
    void Queue(uint32_t slot);
    // Follows the transforms from the collider's object up to (not
    // including) `stop`, the object of the body it belongs to; nothing is
    // done when they are those followed already.
    void WatchChain(uint32_t slot, const GameObject* stop);
    void Unwatch(ColliderRec& r);
    void ForgetWatches();

    void ReadBack();

    // Marks the colliders of `body` (or the one collider) as looked up in this step.
    void MarkProbed(b2Body* body);
    void MarkProbed(uint32_t slot);
    void Probe(uint32_t slot);

    // Finds the overlaps that began or ended in this step around what moved.
    void FindOverlaps();

    void DeliverPair(const Event& e, bool enter, uint8_t sides);

    void DeliverEvents();
};

}  // namespace engine
