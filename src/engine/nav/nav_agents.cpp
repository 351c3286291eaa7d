// Agents on the navigation mesh: joining and leaving a crowd, and what the
// game asks of them, done at once or, while a crowd step is out, when it is
// taken in.
#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/nav/nav_world_impl.h"

namespace engine {
using namespace nav;  // the navigation parts' shared helpers
namespace {

constexpr float kNarrowExtent = 0.05f;
constexpr float kFloorSnap = 0.75f;
// The avoidance set of a walker with neighbours: eleven ways to try, in
// two rings of five about its way, refined once.
constexpr unsigned char kAvoidance = 0;
constexpr float kQueryRadii = 8.0f;

}  // namespace

// The crowd's values for `a`.
dtCrowdAgentParams NavWorld::Impl::ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
    // Neighbours and walls are looked for within eight radii (the crowd's
    // costliest lookups grow with the square of this): far enough to steer
    // round a walker coming the other way at a walk, and to keep apart.
    p.collisionQueryRange = p.radius * kQueryRadii;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f * static_cast<float>(std::clamp(a.avoidancePriority, 0, 99)) / 50.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidance;  // the quality levels set up in NewCrowd
    return p;
}

// Those about to leave a crowd that is freed leave with it.
void NavWorld::Impl::ForgetLeaving(const SurfaceRec& s) {
    const int si = static_cast<int>(&s - surfaces.data());
    std::erase_if(leaving, [si](const std::pair<int, int>& l) { return l.first == si; });
}

// Takes a removed agent out of its crowd, at once or, while a step is
// out, when it is taken in.
void NavWorld::Impl::Leave(AgentRec& r) {
    r.joining = false;
    if (r.surface >= 0 && r.idx >= 0 && surfaces[r.surface].HasCrowd()) {
        if (stepOut) {
            leaving.emplace_back(r.surface, r.idx);
        } else {
            Crowd(surfaces[r.surface]).removeAgent(r.idx);
        }
    }
    r.surface = r.idx = -1;
    if (r.agent) {
        r.agent->state.onMesh = false;
        r.agent->state.velocity = glm::vec3(0.0f);
    }
}

bool NavWorld::Impl::Nearest(const SurfaceRec& s, const glm::vec3& p, const float* extents, dtPolyRef& ref,
                             float* out) const {
    if (!s.query) return false;
    const float pos[3] = {p.x, p.y, p.z};
    ref = 0;
    if (dtStatusFailed(s.query->findNearestPoly(pos, extents, &filter, &ref, out))) return false;
    return ref != 0;
}

bool NavWorld::Impl::NearestDestination(SurfaceRec& s, const glm::vec3& p, dtPolyRef& ref, float* out) const {
    const uint32_t h = (std::bit_cast<uint32_t>(p.x) * 73856093u) ^
                       (std::bit_cast<uint32_t>(p.y) * 19349663u) ^
                       (std::bit_cast<uint32_t>(p.z) * 83492791u);
    SurfaceRec::Destination& d = s.destinations[(h ^ (h >> 16)) & (kDestinationCache - 1)];
    if (d.ref && d.asked == p) {
        ref = d.ref;
        std::memcpy(out, d.point, sizeof(d.point));
        return true;
    }
    if (!NearestUnder(s, p, ref, out) && !Nearest(s, p, kDestinationExtents, ref, out)) return false;
    d.asked = p;
    d.ref = ref;
    std::memcpy(d.point, out, sizeof(d.point));
    return true;
}

// The mesh point right under or over `p`, looked for in a narrow box: a
// point within climbing height of a polygon's surface is nearer that
// polygon than any other is, and any other as near lies under it too,
// so this finds what the wide search would, with far fewer polygons to
// look at. False when there is none such; the wide search decides then.
bool NavWorld::Impl::NearestUnder(const SurfaceRec& s, const glm::vec3& p, dtPolyRef& ref, float* out) const {
    if (!s.query) return false;
    const float pos[3] = {p.x, p.y, p.z};
    const float narrow[3] = {kNarrowExtent, kDestinationExtents[1], kNarrowExtent};
    bool over = false;
    ref = 0;
    if (dtStatusFailed(s.query->findNearestPoly(pos, narrow, &filter, &ref, out, &over)) || !ref || !over)
        return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(s.mesh->getTileAndPolyByRef(ref, &tile, &poly))) return false;
    return std::abs(out[1] - p.y) <= tile->header->walkableClimb;
}

float NavWorld::Impl::FloorY(const SurfaceRec& s, float meshY) const {
    float best = meshY, bestDiff = kFloorSnap;
    for (float h : s.floorHeights) {
        if (std::abs(h - meshY) < bestDiff) {
            bestDiff = std::abs(h - meshY);
            best = h;
        }
    }
    return best;
}

void NavWorld::Impl::WritePosition(AgentRec& r, const SurfaceRec& s, const float* npos) {
    Transform& t = r.agent->gameObject().transform;
    const glm::vec3 p(npos[0], FloorY(s, npos[1]), npos[2]);
    if (t.position() != p) t.SetPosition(p);
    r.lastWritten = t.position();
}

// The mesh point for the agent's destination goes to the crowd now, or,
// while a step is out, when it is taken in. The mesh is only read here,
// as the step on the worker does.
void NavWorld::Impl::RequestTarget(AgentRec& r) {
    NavMeshAgent& a = *r.agent;
    SurfaceRec& s = surfaces[r.surface];
    dtPolyRef ref;
    float pt[3];
    if (!NearestDestination(s, a.state.destination, ref, pt)) {
        a.state.hasDestination = false;
        return;
    }
    if (stepOut || r.joining) {
        r.ask = AgentRec::Ask::target;
        r.askRef = ref;
        std::memcpy(r.askPoint, pt, sizeof(pt));
    } else if (!Crowd(s).requestMoveTarget(r.idx, ref, pt)) {
        a.state.hasDestination = false;
        return;
    }
    a.state.arrived = false;
    r.halting = false;
    a.state.remaining = Dist2D(r.to, pt);
}

void NavWorld::Impl::StopMoving(AgentRec& r) {
    r.halting = false;
    if (r.surface < 0) return;
    if (stepOut || r.joining) {
        r.ask = AgentRec::Ask::stop;
    } else {
        Crowd(surfaces[r.surface]).resetMoveTarget(r.idx);
    }
}

// What the game asked of the agent while the step was out.
void NavWorld::Impl::DoAsked(AgentRec& r) {
    const AgentRec::Ask ask = r.ask;
    r.ask = AgentRec::Ask::none;
    dtCrowd& crowd = Crowd(surfaces[r.surface]);
    if (ask == AgentRec::Ask::target && !crowd.requestMoveTarget(r.idx, r.askRef, r.askPoint))
        r.agent->state.hasDestination = false;
    else if (ask == AgentRec::Ask::stop)
        crowd.resetMoveTarget(r.idx);
}

// Puts the agent into the crowd of the first surface it stands on.
// While a step is out the agent is put where it joins the mesh at once
// and joins the crowd when the step is taken in (see Join).
bool NavWorld::Impl::Attach(uint32_t slot) {
    AgentRec& r = agents[slot];
    NavMeshAgent& a = *r.agent;
    const glm::vec3 pos = a.gameObject().transform.position();
    for (size_t si = 0; si < surfaces.size(); ++si) {
        SurfaceRec& s = surfaces[si];
        if (!s.HasCrowd()) continue;
        dtPolyRef ref;
        float pt[3];
        if (!Nearest(s, pos, kPlacementExtents, ref, pt)) continue;
        if (stepOut) {
            r.surface = static_cast<int>(si);
            r.idx = -1;
            r.joining = true;
            std::memcpy(r.joinAt, pt, sizeof(pt));
            Placed(r, s, pt);
            return true;
        }
        const dtCrowdAgentParams params = ParamsOf(a);
        int idx = Crowd(s).addAgent(pt, &params);
        if (idx < 0) {
            Grow(static_cast<int>(si));
            if (!agents[slot].agent || !s.HasCrowd()) return false;
            idx = Crowd(s).addAgent(pt, &params);
            if (idx < 0) return false;
        }
        AgentRec& rec = agents[slot];
        rec.surface = static_cast<int>(si);
        rec.idx = idx;
        rec.pushed = params;
        HarvestOne(s, idx);
        Placed(rec, s, Crowd(s).getAgent(idx)->npos);
        return true;
    }
    a.state.onMesh = false;
    if (!r.warned &&
        std::any_of(surfaces.begin(), surfaces.end(), [](const SurfaceRec& s) { return s.HasCrowd(); })) {
        r.warned = true;
        world.log.Warn("NavMeshAgent on " + a.gameObject().Path() + " is not near a navigation mesh");
    }
    return false;
}

void NavWorld::Impl::Detach(AgentRec& r) {
    Leave(r);
    r.halting = false;
    r.inStep = false;
    r.ask = AgentRec::Ask::none;
}

// The agent stands at `at` on surface `s` now, not moving, and walks on
// to its destination if it has one.
void NavWorld::Impl::Placed(AgentRec& r, const SurfaceRec& s, const float* at) {
    r.warned = false;
    r.halting = false;
    r.inStep = false;
    r.ask = AgentRec::Ask::none;
    std::memcpy(r.from, at, sizeof(r.from));
    std::memcpy(r.to, at, sizeof(r.to));
    std::memset(r.vel, 0, sizeof(r.vel));
    r.agent->state.onMesh = true;
    WritePosition(r, s, at);
    if (r.agent->state.hasDestination) RequestTarget(r);
}

// An agent put on the mesh while the last step was out joins the crowd
// where it was put; false when it could not.
bool NavWorld::Impl::Join(uint32_t slot) {
    AgentRec& r = agents[slot];
    r.joining = false;
    SurfaceRec& s = surfaces[r.surface];
    const dtCrowdAgentParams params = ParamsOf(*r.agent);
    const int idx = Crowd(s).addAgent(r.joinAt, &params);
    if (idx < 0) {
        // A full crowd: the others move to a bigger one, and it joins
        // that afresh (and is sent to its destination again).
        r.surface = -1;
        Grow(static_cast<int>(&s - surfaces.data()));
        return agents[slot].agent && Attach(slot);
    }
    r.idx = idx;
    r.pushed = params;
    HarvestOne(s, idx);
    const float* at = Crowd(s).getAgent(idx)->npos;
    std::memcpy(r.from, at, sizeof(r.from));
    std::memcpy(r.to, at, sizeof(r.to));
    WritePosition(r, s, at);
    return true;
}

void NavWorld::Impl::AttachPending() {
    for (uint32_t i = 0; i < agents.size(); ++i) {
        AgentRec& r = agents[i];
        if (r.agent && r.surface < 0 && r.agent->isActiveAndEnabled()) Attach(i);
    }
}

// A full crowd is replaced by one twice the size with the same agents.
void NavWorld::Impl::Grow(int si) {
    SurfaceRec& s = surfaces[si];
    std::vector<uint32_t> moved;
    for (uint32_t i = 0; i < agents.size(); ++i) {
        if (agents[i].agent && agents[i].surface == si) {
            moved.push_back(i);
            agents[i].surface = agents[i].idx = -1;
        }
    }
    if (!CreateCrowd(s, s.capacity * 2)) return;
    for (uint32_t i : moved) Attach(i);
}

}  // namespace engine
