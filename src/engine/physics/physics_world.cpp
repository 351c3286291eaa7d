#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/free_slots.h"
#include "engine/physics/physics_impl.h"

namespace engine {
namespace {

ShapeKey KeyOf(const Collider& c) {
    ShapeKey k{c.isTrigger, c.center, glm::vec3(0.0f)};
    switch (c.shape()) {
        case ColliderShape::Box:
            k.dims = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderShape::Capsule:
            k.dims = {static_cast<const CapsuleCollider&>(c).radius,
                      static_cast<const CapsuleCollider&>(c).height, 0};
            break;
        case ColliderShape::Sphere:
            k.dims = {static_cast<const SphereCollider&>(c).radius, 0, 0};
            break;
    }
    return k;
}

// Whether the designer values differ from those `key` was built from; the
// per-step form of KeyOf(c) != key, reading only what the shape has.
bool DesignerChanged(const Collider& c, ColliderShape shape, const ShapeKey& key) {
    if (c.isTrigger != key.isTrigger || c.center != key.center) return true;
    switch (shape) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(c).size != key.dims;
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            return capsule.radius != key.dims.x || capsule.height != key.dims.y;
        }
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(c).radius != key.dims.x;
    }
    return true;
}

BodyKey KeyOf(const Rigidbody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.isKinematic, rb.freezeRotation};
}

constexpr float kMinExtent = 0.005f;
// A standalone collider that jumps further (or turns further) than this in
// one step is teleported rather than swept, so it does not fling bodies it
// lands on.
constexpr float kTeleportDistance = 1.0f;
constexpr float kTeleportTurn = 1.5f;  // radians; the solver clamps a step's turn near there
// A walking solid joins the solver when it comes this close to a dynamic body
// (it can push it only from there) and leaves it beyond the second distance,
// so that one walking along the edge does not go in and out every step.
constexpr float kAnchorReach = 1.5f;
constexpr float kLoosenReach = 2.5f;
// How far a loose collider's box in the tree reaches beyond its shape, and
// how many steps of its last move it reaches ahead.
constexpr float kLooseMargin = 0.5f;
constexpr float kLooseLead = 8.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kPi = 3.14159265358979f;

b2Vec2 ToPlane(const glm::vec3& p) {
    return {p.x, p.z};
}

// Yaw in radians: 0 faces +z, positive turns +z towards +x.
float YawOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

// Mapping world (x, z) to plane (x, y) flips handedness, so plane angles are
// negative yaws.
float PlaneAngle(const glm::quat& q) {
    return -YawOf(q);
}

// The plane rotation by PlaneAngle(q), worked out without trigonometry: the
// forward direction on the plane is its cosine and (negated) sine.
b2Rot PlaneRot(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const float length = std::sqrt(f.x * f.x + f.z * f.z);
    b2Rot r;
    if (length < 1e-12f) {
        r.SetIdentity();  // facing straight up or down: no yaw
    } else {
        r.s = -f.x / length;
        r.c = f.z / length;
    }
    return r;
}

float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Changes whenever a transform on the chain from `o` up to (not including)
// `stop` changes, or the chain itself does.
uint32_t ChainSignature(const GameObject* o, const GameObject* stop = nullptr) {
    uint32_t h = 2166136261u;
    for (; o && o != stop; o = o->parent()) {
        h = (h ^ o->transform.version) * 16777619u;
        h = (h ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o) >> 3)) * 16777619u;
    }
    return h;
}

float ShapeRadius(const Collider& c) {
    return c.shape() == ColliderShape::Capsule ? static_cast<const CapsuleCollider&>(c).radius
                                               : static_cast<const SphereCollider&>(c).radius;
}

// The collider's outline on the ground plane at `scl`, centred at `centre`
// and turned by `angle` in the frame it is kept in: a box, or else a circle
// (a capsule or sphere seen from above). Returns whether it is the box.
bool PlaneShape(const Collider& c, const glm::vec3& scl, b2Vec2 centre, float angle, b2PolygonShape& box,
                b2CircleShape& circle) {
    if (c.shape() == ColliderShape::Box) {
        const glm::vec3 size = static_cast<const BoxCollider&>(c).size;
        box.SetAsBox(std::max(kMinExtent, std::abs(size.x * scl.x) * 0.5f),
                     std::max(kMinExtent, std::abs(size.z * scl.z) * 0.5f), centre, angle);
        return true;
    }
    circle.m_radius = std::max(kMinExtent, ShapeRadius(c) * std::max(std::abs(scl.x), std::abs(scl.z)));
    circle.m_p = centre;
    return false;
}

HandleId MakeId(uint32_t slot, uint32_t generation) {
    return {slot + 1, generation};
}

}  // namespace

void PhysicsWorld::Impl::Reset() {
    ForgetWatches();
    b2 = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    listenTree = std::make_unique<b2DynamicTree>();
    looseTree = std::make_unique<b2DynamicTree>();
    loose.assign(colliders.size(), Loose{});
    looseCount = 0;
    deadLoose.clear();
    freeColliders.clear();
    for (uint32_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& r = colliders[i];
        const uint32_t gen = r.generation + 1;
        r = ColliderRec{};
        r.generation = gen;
        freeColliders.push_back(i);
    }
    freeBodies.clear();
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        BodyRec& r = bodies[i];
        const uint32_t gen = r.generation + 1;
        r = BodyRec{};
        r.generation = gen;
        freeBodies.push_back(i);
    }
    colliderCount = bodyCount = 0;
    pairs.clear();
    freePairs.clear();
    pairCount = 0;
    events.clear();
    touched.clear();
    movers.clear();
    probedColliders.clear();
    query.impl = this;
    approaches.impl = this;
}

// The nearest registered Rigidbody on the collider's object or above.
int PhysicsWorld::Impl::NearestBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        for (auto& comp : o->components()) {
            if (comp->destroyed) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                const int slot = FindBody(*rb);
                if (slot >= 0) return slot;
            }
        }
    }
    return -1;
}

void PhysicsWorld::Impl::DropFixture(ColliderRec& r) {
    DropListenProxy(r);
    if (r.fixture) r.fixture->GetBody()->DestroyFixture(r.fixture);
    r.fixture = nullptr;
    if (r.loose) {
        Loose& l = loose[&r - colliders.data()];
        if (l.proxy >= 0) {
            deadLoose.push_back(l.proxy);
            --looseCount;
        }
        l.proxy = -1;
        r.loose = false;
    }
}

void PhysicsWorld::Impl::FlushDeadLoose() {
    if (deadLoose.empty()) return;
    if (deadLoose.size() > looseCount) {
        looseTree = std::make_unique<b2DynamicTree>();
        for (uint32_t i = 0; i < colliders.size(); ++i) {
            if (!colliders[i].loose) continue;
            loose[i].proxy = -1;
            --looseCount;
            UpdateLooseProxy(i, b2Vec2(0.0f, 0.0f));
        }
    } else {
        for (const int32_t proxy : deadLoose) looseTree->DestroyProxy(proxy);
    }
    deadLoose.clear();
}

b2Body* PhysicsWorld::Impl::ObjectBody(const GameObject& o, bool moving) {
    // Asked when a solid is built, never per step: the object's own
    // components are a shorter search than any index kept up to date.
    for (const auto& comp : o.components()) {
        const auto* other = dynamic_cast<const Collider*>(comp.get());
        const int slot = other && !comp->destroyed ? FindCollider(*other) : -1;
        if (slot >= 0 && colliders[slot].ownBody) return colliders[slot].ownBody;
    }
    const Transform& t = o.transform;
    b2BodyDef def;
    def.type = moving ? b2_kinematicBody : b2_staticBody;
    def.position = ToPlane(t.position());
    def.angle = PlaneAngle(t.rotation());
    def.userData.pointer = reinterpret_cast<uintptr_t>(&o);
    return b2->CreateBody(&def);
}

void PhysicsWorld::Impl::ReleaseOwnBody(ColliderRec& r) {
    b2Body* body = r.ownBody;
    r.ownBody = nullptr;
    if (!body || body->GetFixtureList()) return;
    b2->DestroyBody(body);
}

void PhysicsWorld::Impl::UpdateLooseProxy(uint32_t slot, b2Vec2 moved) {
    Loose& l = loose[slot];
    // Worked out here, where its pose was just set, and kept for the
    // lookups of the step.
    l.shape()->ComputeAABB(&l.bounds, l.xf, 0);
    const b2AABB box = l.bounds;
    // Still within the box the tree holds for it: the tree need not hear of
    // it. The tree's own margins would have a walker taken out and put back
    // every few steps; these wider ones, stretched ahead along its way, a
    // few times as seldom (a lookup tests its shape exactly anyway).
    if (l.proxy >= 0 && l.held.Contains(box)) return;
    const b2Vec2 margin(kLooseMargin, kLooseMargin);
    const b2Vec2 lead = kLooseLead * moved;
    b2AABB held;
    held.lowerBound = box.lowerBound - margin + b2Min(lead, b2Vec2(0.0f, 0.0f));
    held.upperBound = box.upperBound + margin + b2Max(lead, b2Vec2(0.0f, 0.0f));
    if (l.proxy < 0) {
        l.proxy = looseTree->CreateProxy(held, reinterpret_cast<void*>(static_cast<uintptr_t>(slot)));
        ++looseCount;
    } else {
        looseTree->MoveProxy(l.proxy, held, b2Vec2(0.0f, 0.0f));
    }
    l.held = held;
}

// (Re)creates the collider's fixture on the body it belongs to now.
void PhysicsWorld::Impl::BuildFixture(uint32_t slot, bool looseSolid) {
    ColliderRec& r = colliders[slot];
    Collider& c = *r.collider;
    DropFixture(r);
    const int bs = NearestBody(c);
    const Transform& t = c.gameObject().transform;
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    const glm::vec3 scl = t.lossyScale();
    b2Vec2 offset(0.0f, 0.0f);
    float angle = 0.0f;
    b2Body* body = nullptr;
    // On its own, a trigger (or a solid asked to) keeps its shape out of the solver.
    const bool standsLoose = bs < 0 && (c.isTrigger || looseSolid);
    if (bs >= 0) {
        ReleaseOwnBody(r);
        const Transform& bt = bodies[bs].rb->gameObject().transform;
        const glm::quat bodyYaw = glm::angleAxis(YawOf(bt.rotation()), glm::vec3(0, 1, 0));
        const glm::vec3 rel = glm::inverse(bodyYaw) * (pos - bt.position());
        offset = {rel.x, rel.z};
        angle = WrapAngle(PlaneAngle(rot) - PlaneAngle(bt.rotation()));
        body = bodies[bs].body;
        r.signature = ChainSignature(&c.gameObject(), &bodies[bs].rb->gameObject());
        WatchChain(slot, &bodies[bs].rb->gameObject());
    } else if (standsLoose) {
        // On its own and touching nothing the solver moves.
        ReleaseOwnBody(r);
        r.signature = ChainSignature(&c.gameObject());
        WatchChain(slot, nullptr);
    } else {
        // One body for all of an object's solids: one pose to move and
        // no lookups of the object's colliders against each other.
        if (!r.ownBody) {
            r.ownBody = ObjectBody(c.gameObject(), r.moving);
        } else {
            r.ownBody->SetTransform(ToPlane(pos), PlaneAngle(rot));
        }
        if (r.ownBody->GetType() == b2_kinematicBody) r.moving = true;
        body = r.ownBody;
        r.signature = ChainSignature(&c.gameObject());
        WatchChain(slot, nullptr);
    }
    const int oldBody = r.bodySlot;
    r.bodySlot = bs;
    if (oldBody != bs) Reattach(slot, oldBody, bs);
    touched.push_back(slot);
    r.scale = scl;
    r.key = KeyOf(c);

    const b2Rot localRot(angle);
    const b2Vec2 centre = offset + b2Mul(localRot, b2Vec2(c.center.x * scl.x, c.center.z * scl.z));
    if (standsLoose) {
        r.loose = true;
        Loose& l = loose[slot];
        l.xf = b2Transform(ToPlane(pos), PlaneRot(rot));
        l.isBox = PlaneShape(c, scl, centre, angle, l.box, l.circle);
        UpdateLooseProxy(slot, b2Vec2(0.0f, 0.0f));
    } else {
        b2FixtureDef fd;
        fd.isSensor = c.isTrigger;
        fd.friction = 0.0f;  // slide along walls instead of sticking to them
        fd.density = 1.0f;
        fd.userData.pointer = slot;
        // Trigger overlaps are found by this world's own queries; the solver
        // need not track sensor contacts at all.
        if (c.isTrigger) fd.filter.maskBits = 0;
        b2PolygonShape box;
        b2CircleShape circle;
        fd.shape =
            PlaneShape(c, scl, centre, angle, box, circle) ? static_cast<const b2Shape*>(&box) : &circle;
        r.fixture = body->CreateFixture(&fd);
    }
    if (bs >= 0) ApplyMass(bs);
    if (oldBody >= 0 && oldBody != bs && bodies[oldBody].rb) ApplyMass(oldBody);
}

void PhysicsWorld::Impl::Reattach(uint32_t slot, int fromBody, int toBody) {
    if (fromBody >= 0) {
        std::vector<uint32_t>& list = bodies[fromBody].colliders;
        const auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    if (toBody >= 0) bodies[toBody].colliders.push_back(slot);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& br) {
    const Rigidbody& rb = *br.rb;
    b2Body* body = br.body;
    const b2BodyType type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (body->GetType() != type) body->SetType(type);
    body->SetLinearDamping(rb.drag);
    body->SetAngularDamping(rb.angularDrag);
    body->SetFixedRotation(rb.freezeRotation);
    br.key = KeyOf(rb);
    ApplyMass(static_cast<int>(&br - bodies.data()));
}

void PhysicsWorld::Impl::ApplyMass(int bs) {
    BodyRec& br = bodies[bs];
    b2Body* body = br.body;
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody) return;
    const float mass = br.rb->mass > 0.0f ? br.rb->mass : 1.0f;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0.0f) {
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = mass * 0.1f;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

void PhysicsWorld::Impl::SyncBodies(float dt) {
    for (BodyRec& br : bodies) {
        if (!br.rb) continue;
        Rigidbody& rb = *br.rb;
        b2Body* body = br.body;
        if (KeyOf(rb) != br.key) ApplyBodySettings(br);
        const Transform& t = rb.gameObject().transform;
        const uint32_t sig = ChainSignature(&rb.gameObject());
        if (sig != br.signature) {
            // Someone placed the object directly: the body follows.
            body->SetTransform(ToPlane(t.position()), PlaneAngle(t.rotation()));
            body->SetAwake(true);
            br.signature = sig;
        }
        if (rb.velocityDirty) {
            body->SetLinearVelocity(ToPlane(rb.linearVelocity));
            body->SetAngularVelocity(-rb.yawRate);
            rb.velocityDirty = false;
        }
        br.hasMoveRotation = rb.hasMoveRotation;
        if (rb.hasMoveRotation) {
            br.moveRotation = rb.moveRotation;
            body->SetTransform(body->GetPosition(), PlaneAngle(rb.moveRotation));
            rb.hasMoveRotation = false;
        }
        br.restoreVelocity = rb.hasMovePosition;
        br.hasMoveY = rb.hasMovePosition;
        if (rb.hasMovePosition) {
            br.velocityBeforeMove = body->GetLinearVelocity();
            br.moveY = rb.movePosition.y;
            const b2Vec2 d = ToPlane(rb.movePosition) - body->GetPosition();
            body->SetLinearVelocity((1.0f / dt) * d);
            body->SetAwake(true);
            rb.hasMovePosition = false;
        }
    }
}

bool PhysicsWorld::Impl::NearDynamic(const b2AABB& box, float margin) const {
    for (const b2AABB& d : dynamicBoxes) {
        if (box.lowerBound.x - margin > d.upperBound.x || d.lowerBound.x - margin > box.upperBound.x)
            continue;
        if (box.lowerBound.y - margin > d.upperBound.y || d.lowerBound.y - margin > box.upperBound.y)
            continue;
        return true;
    }
    return false;
}

bool PhysicsWorld::Impl::Approaches::QueryCallback(int32 proxy) {
    const auto slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(impl->looseTree->GetUserData(proxy)));
    const ColliderRec& r = impl->colliders[slot];
    if (!r.loose || r.key.isTrigger || impl->loose[slot].proxy != proxy) return true;
    if (b2TestOverlap(reach, impl->BoxOf(slot))) impl->approaching.push_back(slot);
    return true;
}

void PhysicsWorld::Impl::AnchorNearDynamics() {
    approaching.clear();
    for (const b2AABB& d : dynamicBoxes) {
        approaches.reach = {d.lowerBound - b2Vec2(kAnchorReach, kAnchorReach),
                            d.upperBound + b2Vec2(kAnchorReach, kAnchorReach)};
        looseTree->Query(&approaches, approaches.reach);
    }
    // In before the step, so that it is swept from the next one on.
    for (const uint32_t slot : approaching)
        if (colliders[slot].loose) BuildFixture(slot);
}

void PhysicsWorld::Impl::SyncColliders(float dt) {
    movers.clear();
    dynamicBoxes.clear();
    for (const BodyRec& br : bodies) {
        if (!br.rb || br.body->GetType() != b2_dynamicBody) continue;
        b2AABB box;
        bool solid = false;
        for (const b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            b2AABB fb;
            f->GetShape()->ComputeAABB(&fb, br.body->GetTransform(), 0);
            if (solid)
                box.Combine(fb);
            else
                box = fb;
            solid = true;
        }
        if (!solid) continue;  // nothing of it can be pushed
        const b2Vec2 travel = dt * br.body->GetLinearVelocity();
        box.lowerBound += b2Min(travel, b2Vec2(0.0f, 0.0f));
        box.upperBound += b2Max(travel, b2Vec2(0.0f, 0.0f));
        dynamicBoxes.push_back(box);
    }
    // Poses change only where a followed transform told of it.
    for (const int32_t w : changedWatches) {
        Watch& watch = watches[static_cast<size_t>(w)];
        watch.changed = false;
        for (const Watch::Follower& f : watch.colliders) Queue(f.slot);
    }
    changedWatches.clear();
    // In slot order, as a pass over all of them would take them (a slot
    // queued when it joined may have been left since).
    std::sort(candidates.begin(), candidates.end());
    for (const uint32_t slot : candidates)
        if (colliders[slot].collider) SyncCollider(slot, dt);
    for (const uint32_t slot : candidates) colliders[slot].queued = false;
    candidates.clear();
}

void PhysicsWorld::Impl::Queue(uint32_t slot) {
    ColliderRec& r = colliders[slot];
    if (r.queued || !r.collider) return;
    r.queued = true;
    candidates.push_back(slot);
}

void PhysicsWorld::Impl::SyncCollider(uint32_t i, float dt) {
    ColliderRec& r = colliders[i];
    const GameObject& o = *r.object;
    if (DesignerChanged(*r.collider, r.shape, r.key)) {
        BuildFixture(i);
        return;
    }
    if (r.bodySlot >= 0) {
        // Only a pose change relative to the body matters.
        if (ChainSignature(&o, &bodies[r.bodySlot].rb->gameObject()) != r.signature) BuildFixture(i);
        return;
    }
    const uint32_t sig = ChainSignature(&o);
    if (sig == r.signature) return;
    r.signature = sig;
    WatchChain(i, nullptr);  // it may hang from other objects now
    const Transform& t = o.transform;
    if (t.lossyScale() != r.scale) {
        BuildFixture(i);
        return;
    }
    if (r.loose) {
        // Nothing to sweep: it only needs to be where its object is by
        // the time overlaps are looked up.
        Loose& l = loose[i];
        const b2Vec2 from = l.xf.p;
        l.xf = b2Transform(ToPlane(t.position()), PlaneRot(t.rotation()));
        UpdateLooseProxy(i, l.xf.p - from);
        touched.push_back(i);
        return;
    }
    if (!r.moving) {
        r.moving = true;
        if (r.ownBody->GetType() != b2_kinematicBody) r.ownBody->SetType(b2_kinematicBody);
    }
    const b2Vec2 target = ToPlane(t.position());
    const float angle = PlaneAngle(t.rotation());
    const b2Vec2 d = target - r.ownBody->GetPosition();
    const float turn = WrapAngle(angle - r.ownBody->GetAngle());
    if (d.x == 0.0f && d.y == 0.0f && turn == 0.0f) return;  // a second collider of a body moved already
    b2AABB there;
    r.fixture->GetShape()->ComputeAABB(&there, b2Transform(target, b2Rot(angle)), 0);
    if (!NearDynamic(there, kLoosenReach)) {
        // Far from anything it could push: out of the solver until
        // something comes near (see AnchorNearDynamics).
        BuildFixture(i, true);
        return;
    }
    if (d.Length() > kTeleportDistance || std::abs(turn) > kTeleportTurn) {
        // A jump, not a walk: put it there without flinging what it lands on.
        r.ownBody->SetTransform(target, angle);
        r.ownBody->SetAwake(false);
        touched.push_back(i);
        return;
    }
    // Swept over the step as a kinematic body, so that bodies in the way
    // are pushed aside, and so that its broad-phase boxes stretch along
    // its path: moved by a pose alone, a walker outgrows its box every
    // step or two and is taken out of the tree and put back.
    r.ownBody->SetLinearVelocity((1.0f / dt) * d);
    r.ownBody->SetAngularVelocity(turn / dt);
    r.ownBody->SetAwake(true);
    r.hasTarget = true;
    r.targetPos = target;
    r.targetAngle = angle;
    movers.push_back(i);
}

void PhysicsWorld::Impl::WatchChain(uint32_t slot, const GameObject* stop) {
    ColliderRec& r = colliders[slot];
    size_t k = 0;
    GameObject* o = r.object;
    for (; o && o != stop && k < r.chainObjects.size() && r.chainObjects[k] == o; o = o->parent()) ++k;
    if (k == r.chainObjects.size() && (!o || o == stop)) return;  // the same objects
    chainScratch.clear();
    for (o = r.object; o && o != stop; o = o->parent()) chainScratch.push_back(o);
    Unwatch(r);
    for (GameObject* link : chainScratch) {
        Transform& t = link->transform;
        int32_t w = t.physicsWatch;
        if (w < 0 || static_cast<size_t>(w) >= watches.size() ||
            watches[static_cast<size_t>(w)].object.Get() != link) {
            w = TakeSlot(watches, freeWatches);
            watches[static_cast<size_t>(w)].object = link;
            t.physicsWatch = w;
        }
        std::vector<Watch::Follower>& list = watches[static_cast<size_t>(w)].colliders;
        r.chain.push_back({w, static_cast<uint32_t>(list.size())});
        list.push_back({slot, static_cast<uint32_t>(r.chain.size() - 1)});
    }
    r.chainObjects = chainScratch;
}

void PhysicsWorld::Impl::Unwatch(ColliderRec& r) {
    for (const ColliderRec::Link& link : r.chain) {
        Watch& watch = watches[static_cast<size_t>(link.watch)];
        std::vector<Watch::Follower>& list = watch.colliders;
        // The last follower takes the leaver's place: no search.
        const Watch::Follower last = list.back();
        list[link.at] = last;
        colliders[last.slot].chain[last.link].at = link.at;
        list.pop_back();
        if (!list.empty()) continue;
        GameObject* o = watch.object.Get();
        if (o && o->transform.physicsWatch == link.watch) o->transform.physicsWatch = -1;
        watch.object = nullptr;
        freeWatches.push_back(link.watch);
    }
    r.chain.clear();
    r.chainObjects.clear();
}

void PhysicsWorld::Impl::ForgetWatches() {
    for (Watch& watch : watches)
        if (GameObject* o = watch.object.Get()) o->transform.physicsWatch = -1;
    watches.clear();
    freeWatches.clear();
    changedWatches.clear();
    candidates.clear();
}

void PhysicsWorld::Impl::ReadBack() {
    for (uint32_t i : movers) {
        ColliderRec& r = colliders[i];
        if (!r.collider || !r.ownBody || !r.hasTarget) continue;
        r.ownBody->SetLinearVelocity(b2Vec2(0, 0));
        r.ownBody->SetAngularVelocity(0.0f);
        // Exactly where its object is, not a rounding off; a pose within the
        // swept box, so that it stays where it is in the tree.
        if (r.ownBody->GetPosition() != r.targetPos || r.ownBody->GetAngle() != r.targetAngle)
            r.ownBody->SetTransform(r.targetPos, r.targetAngle);
        r.hasTarget = false;
    }
    for (BodyRec& br : bodies) {
        if (!br.rb) continue;
        Rigidbody& rb = *br.rb;
        b2Body* body = br.body;
        if (br.restoreVelocity) {
            body->SetLinearVelocity(body->GetType() == b2_dynamicBody ? br.velocityBeforeMove : b2Vec2(0, 0));
            br.restoreVelocity = false;
        }
        const b2Vec2 v = body->GetLinearVelocity();
        rb.linearVelocity = {v.x, 0.0f, v.y};
        rb.yawRate = -body->GetAngularVelocity();

        Transform& t = rb.gameObject().transform;
        const b2Vec2 p = body->GetPosition();
        const glm::vec3 cur = t.position();
        const glm::vec3 np(p.x, br.hasMoveY ? br.moveY : cur.y, p.y);
        if (np != cur) t.SetPosition(np);
        const glm::quat base = br.hasMoveRotation ? br.moveRotation : t.rotation();
        const float turn = WrapAngle(-body->GetAngle() - YawOf(base));
        if (br.hasMoveRotation || std::abs(turn) > 1e-6f)
            t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * base);
        br.hasMoveY = br.hasMoveRotation = false;
        br.signature = ChainSignature(&rb.gameObject());
    }
}

PhysicsWorld::PhysicsWorld(World& world) : impl(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    impl->FlushDeadLoose();
    impl->SyncBodies(dt);
    impl->SyncColliders(dt);
    impl->AnchorNearDynamics();
    impl->b2->Step(dt, kVelocityIterations, kPositionIterations);
    impl->ReadBack();
    impl->FindOverlaps();
    impl->DeliverEvents();
}

void PhysicsWorld::Clear() {
    impl->Reset();
}

size_t PhysicsWorld::ColliderCount() const {
    return impl->colliderCount;
}
size_t PhysicsWorld::BodyCount() const {
    return impl->bodyCount;
}
size_t PhysicsWorld::OverlapCount() const {
    return impl->pairCount;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (impl->FindCollider(c) >= 0) return;
    const uint32_t slot = TakeSlot(impl->colliders, impl->freeColliders);
    if (impl->loose.size() < impl->colliders.size()) impl->loose.resize(impl->colliders.size());
    Impl::ColliderRec& r = impl->colliders[slot];
    r.collider = &c;
    r.object = &c.gameObject();
    r.shape = c.shape();
    r.moving = false;
    c.physicsSlot = MakeId(slot, r.generation);
    ++impl->colliderCount;
    impl->BuildFixture(slot);
    // Values set just after the collider was added (AddComponent, then its
    // fields) are taken at its first step.
    impl->Queue(slot);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    const int found = impl->FindCollider(c);
    if (found < 0) return;
    const auto slot = static_cast<uint32_t>(found);
    Impl::ColliderRec& r = impl->colliders[slot];
    GameObject* body = impl->BodyObjectOf(slot);
    const int bs = r.bodySlot;
    impl->Reattach(slot, bs, -1);
    impl->DropFixture(r);
    impl->ReleaseOwnBody(r);
    impl->Unwatch(r);
    std::vector<uint32_t> overlaps = std::move(r.pairs);
    const uint32_t generation = r.generation;
    const bool queued = r.queued;  // its place in the queue serves the slot's next collider
    r = Impl::ColliderRec{};
    r.generation = generation + 1;
    r.queued = queued;
    impl->freeColliders.push_back(slot);
    --impl->colliderCount;
    c.physicsSlot = {};
    if (bs >= 0) impl->ApplyMass(bs);
    impl->ReleaseOverlaps(slot, std::move(overlaps), c, body);
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    const int slot = impl->FindCollider(c);
    if (slot >= 0) impl->BuildFixture(static_cast<uint32_t>(slot));
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (impl->FindBody(rb) >= 0) return;
    const uint32_t slot = TakeSlot(impl->bodies, impl->freeBodies);
    Impl::BodyRec& br = impl->bodies[slot];
    const Transform& t = rb.gameObject().transform;
    b2BodyDef def;
    def.type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToPlane(t.position());
    def.angle = PlaneAngle(t.rotation());
    def.linearVelocity = ToPlane(rb.linearVelocity);
    def.angularVelocity = -rb.yawRate;
    def.linearDamping = rb.drag;
    def.angularDamping = rb.angularDrag;
    def.fixedRotation = rb.freezeRotation;
    def.allowSleep = false;
    br.rb = &rb;
    br.body = impl->b2->CreateBody(&def);
    br.signature = ChainSignature(&rb.gameObject());
    br.key = KeyOf(rb);
    rb.physicsSlot = MakeId(slot, br.generation);
    rb.velocityDirty = false;
    ++impl->bodyCount;
    // Colliders below that stood on their own now move with this body.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below) {
        const int cs = impl->FindCollider(*c);
        if (cs >= 0 && impl->NearestBody(*c) == static_cast<int>(slot))
            impl->BuildFixture(static_cast<uint32_t>(cs));
    }
    impl->ApplyMass(static_cast<int>(slot));
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    const int slot = impl->FindBody(rb);
    if (slot < 0) return;
    Impl::BodyRec& br = impl->bodies[slot];
    // Its own list, not a search of every collider: destroying many bodies stays linear.
    std::vector<uint32_t> attached = std::move(br.colliders);
    for (uint32_t i : attached) {
        Impl::ColliderRec& r = impl->colliders[i];
        impl->DropListenProxy(r);
        r.fixture = nullptr;  // destroyed with the body
        r.bodySlot = -1;
    }
    impl->b2->DestroyBody(br.body);
    const uint32_t generation = br.generation;
    br = Impl::BodyRec{};
    br.generation = generation + 1;
    impl->freeBodies.push_back(static_cast<uint32_t>(slot));
    --impl->bodyCount;
    rb.physicsSlot = {};
    // Its colliders stay in the world, on their own or with a body further up.
    for (uint32_t i : attached) impl->BuildFixture(i);
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    const int slot = impl->FindBody(rb);
    if (slot >= 0) impl->ApplyBodySettings(impl->bodies[slot]);
}

void PhysicsWorld::ListenersAdded(const GameObject& object) {
    for (const auto& comp : object.components()) {
        const auto* c = dynamic_cast<const Collider*>(comp.get());
        const int slot = c ? impl->FindCollider(*c) : -1;
        if (slot >= 0) impl->touched.push_back(static_cast<uint32_t>(slot));
    }
}

void PhysicsWorld::TransformChanged(int32_t watch) {
    if (watch < 0 || static_cast<size_t>(watch) >= impl->watches.size()) return;
    Impl::Watch& w = impl->watches[static_cast<size_t>(watch)];
    if (w.changed) return;
    w.changed = true;
    impl->changedWatches.push_back(watch);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    const int slot = impl->FindCollider(c);
    if (slot < 0) return nullptr;
    const int bs = impl->colliders[slot].bodySlot;
    return bs >= 0 ? impl->bodies[bs].rb : nullptr;
}

}  // namespace engine

// Box2D times every step, island and phase for its profile, which this game
// never reads; on some machines reading the clock that often costs more than
// a quiet step's solver. The dynamic linker binds the library's calls to these
// definitions (they are called through its procedure table), so its timer
// reads nothing; where it cannot, the library's own run, as before. (Box2D's
// timer has this layout on Linux only; the browser build links the library in
// whole and keeps its timer.)
#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif
