// Trigger overlaps: after each step, only colliders that moved (and every
// Rigidbody's) are looked up; each overlapping pair is recorded once, only
// when a trigger callback on either side will hear of it, and indexed from
// both colliders so that ending it costs no search. Enters and exits found in
// a step are delivered in pair order to both sides.
#include <algorithm>
#include <vector>

#include "engine/core/free_slots.h"
#include "engine/physics/physics_impl.h"

namespace engine {

bool PhysicsWorld::Impl::Overlaps::ReportFixture(b2Fixture* f) {
    impl->Consider(probe, probeBox, static_cast<uint32_t>(f->GetUserData().pointer));
    return true;
}

bool PhysicsWorld::Impl::Overlaps::QueryCallback(int32 proxy) {
    const auto slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)));
    // A box left behind by a trigger that has gone (its slot may be taken by
    // now) is passed over.
    if (tree == impl->looseTree.get() && impl->loose[slot].proxy != proxy) return true;
    if (!impl->HasShape(slot)) return true;
    if (impl->colliders[slot].bodySlot < 0) {
        if (nearCount < ColliderRec::kNearListeners) {
            nearSlots[nearCount] = slot;
            nearProxies[nearCount] = proxy;
            ++nearCount;
        } else {
            nearMore = true;
        }
    }
    impl->Consider(probe, probeBox, slot);
    return true;
}

namespace {
// The exact test counts shapes within a hair of each other (its own
// tolerance) as overlapping; boxes further apart than this cannot be.
constexpr float kBoxGap = 1e-3f;

bool BoxesApart(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x - kBoxGap > b.upperBound.x || b.lowerBound.x - kBoxGap > a.upperBound.x ||
           a.lowerBound.y - kBoxGap > b.upperBound.y || b.lowerBound.y - kBoxGap > a.upperBound.y;
}

// How deep a point must lie within a shape for the shapes to count as
// overlapping without the exact test: far beyond its rounding.
constexpr float kSurelyInside = 1e-3f;

// Whether `p` (in the polygon's own frame) lies deep inside the polygon.
bool DeepInPolygon(const b2PolygonShape& poly, b2Vec2 p) {
    for (int32 i = 0; i < poly.m_count; ++i)
        if (b2Dot(poly.m_normals[i], p - poly.m_vertices[i]) > -kSurelyInside) return false;
    return true;
}

// Whether a point of `a` lies deep inside `b` (a polygon or a circle):
// then the two overlap for certain. Most pairs the lookups find again
// step after step lie like this (the items of a pile in a doorway, the
// pile in its carrier's reach), and this spares them the exact test,
// which iterates.
bool PointOfAInB(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    if (b.GetType() == b2Shape::e_polygon) {
        const auto& poly = static_cast<const b2PolygonShape&>(b);
        if (a.GetType() == b2Shape::e_circle)
            return DeepInPolygon(poly, b2MulT(xb, b2Mul(xa, static_cast<const b2CircleShape&>(a).m_p)));
        if (a.GetType() != b2Shape::e_polygon) return false;
        const auto& pa = static_cast<const b2PolygonShape&>(a);
        const b2Transform ab = b2MulT(xb, xa);
        for (int32 i = 0; i < pa.m_count; ++i)
            if (DeepInPolygon(poly, b2Mul(ab, pa.m_vertices[i]))) return true;
        return false;
    }
    if (b.GetType() != b2Shape::e_circle) return false;
    const auto& circle = static_cast<const b2CircleShape&>(b);
    const b2Vec2 c = b2Mul(xb, circle.m_p);
    const float reach = circle.m_radius - kSurelyInside;
    if (reach <= 0.0f) return false;
    if (a.GetType() == b2Shape::e_circle)
        return b2DistanceSquared(b2Mul(xa, static_cast<const b2CircleShape&>(a).m_p), c) < reach * reach;
    if (a.GetType() != b2Shape::e_polygon) return false;
    const auto& pa = static_cast<const b2PolygonShape&>(a);
    for (int32 i = 0; i < pa.m_count; ++i)
        if (b2DistanceSquared(b2Mul(xa, pa.m_vertices[i]), c) < reach * reach) return true;
    return false;
}

bool SurelyOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    return PointOfAInB(a, xa, b, xb) || PointOfAInB(b, xb, a, xa);
}
}  // namespace

void PhysicsWorld::Impl::Consider(uint32_t sa, const b2AABB& boxA, uint32_t sb) {
    if (sa == sb) return;
    const ColliderRec& a = colliders[sa];
    const ColliderRec& b = colliders[sb];
    if (!a.key.isTrigger && !b.key.isTrigger) return;
    // A pair of two looked-up colliders is recorded from the lower slot's side.
    if (b.probed && sb < sa) return;
    if (CarrierOf(sa) == CarrierOf(sb)) return;
    if (!Listens(sa) && !Listens(sb)) return;
    // The trees hand over fattened boxes; most of what they find is near,
    // not touching, and the box test spares the exact one.
    if (BoxesApart(boxA, BoxOf(sb))) return;
    const b2Shape* shapeA = ShapeOf(sa);
    const b2Shape* shapeB = ShapeOf(sb);
    const b2Transform& poseA = PoseOf(sa);
    const b2Transform& poseB = PoseOf(sb);
    if (!SurelyOverlap(*shapeA, poseA, *shapeB, poseB) && !b2TestOverlap(shapeA, 0, shapeB, 0, poseA, poseB))
        return;
    Touch(sa, sb);
}

void PhysicsWorld::Impl::UpdateListenProxy(uint32_t slot) {
    ColliderRec& r = colliders[slot];
    if (!HasShape(slot) || !Listens(slot)) return;
    const b2AABB box = BoxOf(slot);
    bool changed = true;
    if (r.listenProxy < 0) {
        r.listenProxy = listenTree->CreateProxy(box, reinterpret_cast<void*>(static_cast<uintptr_t>(slot)));
    } else {
        changed = listenTree->MoveProxy(r.listenProxy, box, b2Vec2(0.0f, 0.0f));
    }
    if (changed && r.bodySlot < 0) ++listenStamp;
}

void PhysicsWorld::Impl::DropListenProxy(ColliderRec& r) {
    if (r.listenProxy >= 0) listenTree->DestroyProxy(r.listenProxy);
    r.listenProxy = -1;
}

bool PhysicsWorld::Impl::Listens(uint32_t slot) const {
    const ColliderRec& r = colliders[slot];
    if (!r.collider) return false;
    if (r.object->TriggerListenerCount() > 0) return true;
    return r.bodySlot >= 0 && bodies[r.bodySlot].rb->gameObject().TriggerListenerCount() > 0;
}

void PhysicsWorld::Impl::Touch(uint32_t sa, uint32_t sb) {
    if (sa > sb) std::swap(sa, sb);
    const PairKey key{sa, colliders[sa].generation, sb, colliders[sb].generation};
    // Search the shorter of the two lists; a collider overlaps a handful.
    const std::vector<uint32_t>& list =
        colliders[sa].pairs.size() <= colliders[sb].pairs.size() ? colliders[sa].pairs : colliders[sb].pairs;
    for (uint32_t id : list) {
        if (pairs[id].key == key) {
            pairs[id].seen = stepStamp;
            return;
        }
    }
    const uint32_t id = TakeSlot(pairs, freePairs);
    pairs[id] = Pair{key, 0, true, stepStamp};
    ++pairCount;
    colliders[sa].pairs.push_back(id);
    colliders[sb].pairs.push_back(id);
    events.push_back(
        {key, id, true, 0, Ref<Collider>(colliders[sa].collider), Ref<Collider>(colliders[sb].collider)});
}

void PhysicsWorld::Impl::UnlinkPair(uint32_t pair, uint32_t fromSlot) {
    std::vector<uint32_t>& list = colliders[fromSlot].pairs;
    auto it = std::find(list.begin(), list.end(), pair);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

void PhysicsWorld::Impl::FreePair(uint32_t pair) {
    pairs[pair].live = false;
    freePairs.push_back(pair);
    --pairCount;
}

// Removes the overlaps `slot` took part in and tells both sides they ended.
// NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the caller moves the list in
void PhysicsWorld::Impl::ReleaseOverlaps(uint32_t slot, std::vector<uint32_t> pairIds, Collider& gone,
                                         GameObject* goneBody) {
    if (pairIds.empty()) return;
    struct Exit {
        PairKey key;
        Ref<Collider> other;
        uint8_t sides;  // bit 0: the gone collider's side, bit 1: the other's
    };
    std::vector<Exit> exits;
    for (uint32_t id : pairIds) {
        const Pair p = pairs[id];
        const bool goneIsA = p.key.a == slot;
        const uint32_t other = goneIsA ? p.key.b : p.key.a;
        UnlinkPair(id, other);
        FreePair(id);
        if (!p.entered) continue;
        const uint32_t otherGen = goneIsA ? p.key.genB : p.key.genA;
        if (colliders[other].generation != otherGen || !colliders[other].collider) continue;
        const auto sides =
            goneIsA ? p.entered : static_cast<uint8_t>(((p.entered & 1) << 1) | (p.entered >> 1));
        exits.push_back({p.key, Ref<Collider>(colliders[other].collider), sides});
    }
    std::sort(exits.begin(), exits.end(), [](const Exit& x, const Exit& y) { return x.key < y.key; });
    const Ref<Collider> goneRef(&gone);
    const Ref<GameObject> goneBodyRef(goneBody);
    for (Exit& e : exits) {
        if (!e.other || !goneRef) continue;
        Collider& other = *e.other;
        const int otherSlot = FindCollider(other);
        GameObject* otherBody = otherSlot >= 0 ? BodyObjectOf(otherSlot) : nullptr;
        Deliver(gone, goneBodyRef.Get(), other, otherBody, false, e.sides);
    }
}

// Both objects (and each one's Rigidbody object) hear of the other collider.
void PhysicsWorld::Impl::Deliver(Collider& a, GameObject* aBody, Collider& b, GameObject* bBody, bool enter,
                                 uint8_t sides) {
    const Ref<Collider> ra(&a), rb(&b);
    const Ref<GameObject> oa(&a.gameObject()), ob(&b.gameObject());
    const Ref<GameObject> ba(aBody && aBody != &a.gameObject() ? aBody : nullptr);
    const Ref<GameObject> bb(bBody && bBody != &b.gameObject() ? bBody : nullptr);
    auto send = [&](const Ref<GameObject>& self, const Ref<Collider>& other) {
        if (!self || !other) return;
        if (enter) {
            world.DeliverTriggerEnter(*self, *other);
        } else {
            world.DeliverTriggerExit(*self, *other);
        }
    };
    if (sides & 1) {
        send(oa, rb);
        send(ba, rb);
    }
    if (sides & 2) {
        send(ob, ra);
        send(bb, ra);
    }
}

void PhysicsWorld::Impl::MarkProbed(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (colliders[static_cast<uint32_t>(f->GetUserData().pointer)].probed)
            return;  // the body is listed already
        MarkProbed(static_cast<uint32_t>(f->GetUserData().pointer));
    }
}

void PhysicsWorld::Impl::MarkProbed(uint32_t slot) {
    ColliderRec& r = colliders[slot];
    if (r.probed) return;
    r.probed = true;
    probedColliders.push_back(slot);
}

namespace {
// How far around a collider that nobody listens to a lookup reaches.
constexpr float kClearMargin = 1.0f;
}  // namespace

void PhysicsWorld::Impl::Probe(uint32_t slot) {
    const b2AABB box = BoxOf(slot);
    query.probe = slot;
    query.probeBox = box;
    if (Listens(slot)) {
        // The solver's fixtures, then the standalone triggers.
        b2->QueryAABB(&query, box);
        query.tree = looseTree.get();
        looseTree->Query(&query, box);
        return;
    }
    // A collider nobody hears of needs only the colliders someone does.
    ColliderRec& r = colliders[slot];
    if (r.clearStamp == listenStamp && r.clear.Contains(box)) {
        // No listener near but bodies' own, which move every step, and
        // those it met when it looked last (none of which has left its box
        // in the tree since, nor has another come in: that would have
        // changed the stamp).
        for (const uint32_t other : bodyListeners)
            if (b2TestOverlap(box, listenTree->GetFatAABB(colliders[other].listenProxy)))
                Consider(slot, box, other);
        for (int k = 0; k < r.nearCount; ++k) {
            const uint32_t other = r.nearSlots[k];
            const ColliderRec& o = colliders[other];
            if (o.listenProxy == r.nearProxies[k] && o.bodySlot < 0 && HasShape(other))
                Consider(slot, box, other);
        }
        return;
    }
    // Looked up a little wider, so that while the listeners near stay
    // where they are, the next steps need not look again.
    const b2Vec2 margin(kClearMargin, kClearMargin);
    const b2AABB reach{box.lowerBound - margin, box.upperBound + margin};
    query.tree = listenTree.get();
    query.nearCount = 0;
    query.nearMore = false;
    listenTree->Query(&query, reach);
    r.clear = reach;
    r.clearStamp = query.nearMore ? 0 : listenStamp;
    r.nearCount = static_cast<uint8_t>(query.nearCount);
    for (int k = 0; k < query.nearCount; ++k) {
        r.nearSlots[k] = query.nearSlots[k];
        r.nearProxies[k] = query.nearProxies[k];
    }
}

void PhysicsWorld::Impl::FindOverlaps() {
    ++stepStamp;
    // Only pairs with a side that moved in this step can change; pairs of
    // colliders that stood still carry over as they are. Bodies are looked
    // up every step, standalone colliders only when they moved (items
    // resting in a stock cost nothing).
    for (BodyRec& br : bodies)
        if (br.rb) MarkProbed(br.body);
    auto mark = [&](uint32_t i) {
        if (i >= colliders.size()) return;
        ColliderRec& r = colliders[i];
        if (!r.collider || r.probed) return;
        if (r.ownBody) {
            MarkProbed(r.ownBody);
        } else if (r.loose) {
            MarkProbed(i);
        }
    };
    for (uint32_t i : movers) mark(i);
    for (uint32_t i : touched) mark(i);
    touched.clear();
    // Boxes first, so that every probe sees the others where they are now.
    for (uint32_t slot : probedColliders) UpdateListenProxy(slot);
    bodyListeners.clear();
    for (uint32_t slot : probedColliders)
        if (colliders[slot].bodySlot >= 0 && colliders[slot].listenProxy >= 0) bodyListeners.push_back(slot);
    for (uint32_t slot : probedColliders) Probe(slot);
    // Overlaps of looked-up colliders that were not found again have ended.
    for (uint32_t slot : probedColliders) {
        std::vector<uint32_t>& list = colliders[slot].pairs;
        for (size_t k = 0; k < list.size();) {
            const uint32_t id = list[k];
            const Pair p = pairs[id];
            if (p.seen == stepStamp) {
                ++k;
                continue;
            }
            if (p.entered) {
                events.push_back({p.key, id, false, p.entered, Ref<Collider>(colliders[p.key.a].collider),
                                  Ref<Collider>(colliders[p.key.b].collider)});
            }
            UnlinkPair(id, p.key.a == slot ? p.key.b : p.key.a);
            list[k] = list.back();
            list.pop_back();
            FreePair(id);
        }
    }
    for (uint32_t slot : probedColliders) colliders[slot].probed = false;
    probedColliders.clear();
    // The changes are few; deliver them in pair order, as a player of the
    // same moves would see them every time.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
}

void PhysicsWorld::Impl::DeliverPair(const Event& e, bool enter, uint8_t sides) {
    const int sa = FindCollider(*e.ca), sb = FindCollider(*e.cb);
    Deliver(*e.ca, sa >= 0 ? BodyObjectOf(sa) : nullptr, *e.cb, sb >= 0 ? BodyObjectOf(sb) : nullptr, enter,
            sides);
}

void PhysicsWorld::Impl::DeliverEvents() {
    // Handlers may enable, disable or destroy colliders: every event is
    // checked against the state as it is when its turn comes.
    for (size_t k = 0; k < events.size(); ++k) {
        const Event e = events[k];
        if (e.enter) {
            // Side by side, so that an overlap ended by the first side's
            // handler is never announced to the second.
            for (uint8_t side : {uint8_t{1}, uint8_t{2}}) {
                if (!e.ca || !e.cb) break;
                Pair& p = pairs[e.pair];
                if (!p.live || !(p.key == e.key)) break;
                p.entered |= side;
                DeliverPair(e, true, side);
            }
        } else if (e.ca && e.cb) {
            DeliverPair(e, false, e.entered);
        }
    }
    events.clear();
}

}  // namespace engine
