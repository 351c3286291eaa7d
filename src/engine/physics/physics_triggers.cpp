// Trigger overlaps: found after each step by querying around every moving
// body, compared with the previous step's set, and delivered to both sides.
#include <algorithm>
#include <vector>

#include "engine/physics/physics_impl.h"

namespace engine {

bool PhysicsWorld::Impl::Overlaps::ReportFixture(b2Fixture* f) {
    if (f->GetBody() == probe->GetBody()) return true;
    if (!f->IsSensor() && !probe->IsSensor()) return true;
    if (!b2TestOverlap(probe->GetShape(), 0, f->GetShape(), 0, probe->GetBody()->GetTransform(),
                       f->GetBody()->GetTransform()))
        return true;
    auto sa = static_cast<uint32_t>(probe->GetUserData().pointer);
    auto sb = static_cast<uint32_t>(f->GetUserData().pointer);
    if (sa > sb) std::swap(sa, sb);
    impl->next.push_back({sa, impl->colliders[sa].generation, sb, impl->colliders[sb].generation, 0});
    return true;
}

// Removes every overlap of `slot` and tells both sides it ended.
void PhysicsWorld::Impl::ReleaseOverlaps(uint32_t slot, uint32_t generation, Collider& gone,
                                         GameObject* goneBody) {
    std::vector<Pair> ended;
    for (const Pair& p : current) {
        if ((p.a == slot && p.genA == generation) || (p.b == slot && p.genB == generation))
            ended.push_back(p);
    }
    if (ended.empty()) return;
    std::erase_if(current, [&](const Pair& p) {
        return (p.a == slot && p.genA == generation) || (p.b == slot && p.genB == generation);
    });
    struct Exit {
        Ref<Collider> other;
        uint8_t sides;  // bit 0: the gone collider's side, bit 1: the other's
    };
    std::vector<Exit> exits;
    for (const Pair& p : ended) {
        if (!p.entered) continue;
        const bool goneIsA = p.a == slot;
        const uint32_t other = goneIsA ? p.b : p.a;
        const uint32_t otherGen = goneIsA ? p.genB : p.genA;
        if (colliders[other].generation != otherGen || !colliders[other].collider) continue;
        const auto sides =
            goneIsA ? p.entered : static_cast<uint8_t>(((p.entered & 1) << 1) | (p.entered >> 1));
        exits.push_back({Ref<Collider>(colliders[other].collider), sides});
    }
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

void PhysicsWorld::Impl::Probe(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        query.probe = f;
        b2->QueryAABB(&query, box);
    }
}

void PhysicsWorld::Impl::FindOverlaps() {
    next.clear();
    // Only pairs with a side that moved in this step can change; static pairs
    // never count. Bodies are looked up every step, standalone colliders only
    // when they moved (items resting in a stock cost nothing).
    for (ColliderRec& r : colliders) r.probed = r.collider && r.bodySlot >= 0;
    for (BodyRec& br : bodies)
        if (br.rb) Probe(br.body);
    auto probe = [&](uint32_t i) {
        ColliderRec& r = colliders[i];
        if (!r.collider || !r.ownBody || r.probed) return;
        r.probed = true;
        Probe(r.ownBody);
    };
    for (uint32_t i : movers) probe(i);
    for (uint32_t i : touched)
        if (i < colliders.size()) probe(i);
    touched.clear();
    // Overlaps between colliders that stood still carry over as they were.
    for (const Pair& p : current) {
        const ColliderRec& a = colliders[p.a];
        const ColliderRec& b = colliders[p.b];
        if (a.probed || b.probed || !a.collider || !b.collider) continue;
        if (a.generation != p.genA || b.generation != p.genB) continue;
        next.push_back(p);
    }
    std::sort(next.begin(), next.end());
    next.erase(
        std::unique(next.begin(), next.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
        next.end());
}

void PhysicsWorld::Impl::Diff() {
    events.clear();
    size_t i = 0, j = 0;
    auto event = [&](Pair& p, bool enter) {
        events.push_back(
            {p, enter, Ref<Collider>(colliders[p.a].collider), Ref<Collider>(colliders[p.b].collider)});
    };
    while (i < current.size() || j < next.size()) {
        if (j == next.size() || (i < current.size() && current[i] < next[j])) {
            if (current[i].entered) event(current[i], false);
            ++i;
        } else if (i == current.size() || next[j] < current[i]) {
            event(next[j], true);
            ++j;
        } else {
            next[j].entered = current[i].entered;
            ++i;
            ++j;
        }
    }
    current.swap(next);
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
                auto it = std::lower_bound(current.begin(), current.end(), e.pair);
                if (it == current.end() || !it->SameAs(e.pair)) break;
                it->entered |= side;
                DeliverPair(e, true, side);
            }
        } else if (e.ca && e.cb) {
            DeliverPair(e, false, e.pair.entered);
        }
    }
    events.clear();
}

}  // namespace engine
