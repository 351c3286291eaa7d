// The crowd's step where nobody watches (a catch-up on time away): each
// walker walks the corners of its path at its top speed, without steering
// round walls or neighbours, and a path asked for is found at once. It
// costs a small part of a crowd step, taken about four times less often,
// and a walk takes about as long as in the crowd (see kCrowdPace).
#include <cmath>
#include <cstring>

#include "engine/nav/nav_world_impl.h"

namespace engine {
using namespace nav;  // the navigation parts' shared helpers
namespace {

// Nearer than this a corner counts as reached.
constexpr float kCornerReached = 1e-3f;
// The share of its top speed a walker in the crowd makes good on average
// while it walks: it speeds up from standing, slows into corners and its
// goal, and gives way to others (88 % over twenty minutes of the full
// prison at 60 frames a second). A coarse walk goes at that pace, so that
// it takes about as long.
constexpr float kCrowdPace = 0.88f;

void Corners(dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, &query, &filter);
}

// The path to the target the game asked for, as the crowd would find it
// over several steps; false when there is none.
bool PathFor(dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter,
             std::vector<dtPolyRef>& path) {
    int n = 0;
    const dtStatus status = query.findPath(ag.corridor.getFirstPoly(), ag.targetRef, ag.npos, ag.targetPos,
                                           &filter, path.data(), &n, static_cast<int>(path.size()));
    if (dtStatusFailed(status) || n == 0) return false;
    float target[3];
    std::memcpy(target, ag.targetPos, sizeof(target));
    // Short of the target: to the nearest point of the last polygon it reaches.
    if (path[static_cast<size_t>(n) - 1] != ag.targetRef &&
        dtStatusFailed(
            query.closestPointOnPoly(path[static_cast<size_t>(n) - 1], ag.targetPos, target, nullptr)))
        return false;
    ag.corridor.setCorridor(target, path.data(), n);
    ag.partial = path[static_cast<size_t>(n) - 1] != ag.targetRef;
    return true;
}

}  // namespace

void NavWorld::Impl::StepJob::CoarseStep(const Entry& e) {
    dtCrowd& crowd = *e.crowd;
    dtNavMeshQuery& query = *e.query;
    const dtQueryFilter& filter = *crowd.getFilter(0);
    if (path.empty()) path.resize(kCoarsePathPolys);
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        dtCrowdAgent& ag = *crowd.getEditableAgent(i);
        if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
        ag.nneis = 0;
        const float was[3] = {ag.npos[0], ag.npos[1], ag.npos[2]};
        for (int k = 0; k < 3; ++k) ag.vel[k] = ag.dvel[k] = ag.nvel[k] = 0.0f;
        if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_FAILED ||
            ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            continue;
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
            // Asked for since the last step: found now, whole.
            if (!PathFor(ag, query, filter, path)) {
                ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
                ag.ncorners = 0;
                continue;
            }
            ag.targetState = DT_CROWDAGENT_TARGET_VALID;
            ag.targetReplan = false;
            ag.ncorners = 0;
        }
        // Along the corners found at the end of the last step (or now, for
        // a new path): each one passed moves the corridor on to it, and the
        // corners are found once more where the walker ends up.
        if (ag.ncorners == 0) Corners(ag, query, filter);
        float left = ag.params.maxSpeed * kCrowdPace * dt;
        for (int c = 0; c < ag.ncorners && left > 0.0f; ++c) {
            const float* corner = &ag.cornerVerts[c * 3];
            const float d = Dist2D(ag.npos, corner);
            float to[3];
            if (d <= left) {
                std::memcpy(to, corner, sizeof(to));
            } else {
                const float f = left / d;
                for (int k = 0; k < 3; ++k) to[k] = ag.npos[k] + (corner[k] - ag.npos[k]) * f;
            }
            ag.corridor.movePosition(to, &query, &filter);
            const float moved = Dist2D(ag.npos, ag.corridor.getPos());
            std::memcpy(ag.npos, ag.corridor.getPos(), sizeof(ag.npos));
            // Held back by the mesh's edge: on again at the next step.
            if (moved + kCornerReached < std::min(d, left)) break;
            left -= moved;
        }
        Corners(ag, query, filter);
        if (dt > 0.0f)
            for (int k = 0; k < 3; k += 2) ag.vel[k] = ag.dvel[k] = ag.nvel[k] = (ag.npos[k] - was[k]) / dt;
    }
}

}  // namespace engine
