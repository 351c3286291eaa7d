#include "engine/nav/nav_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/free_slots.h"
#include "engine/core/world.h"
#include "engine/nav/crowd_worker.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr int kInitialCrowdCapacity = 128;
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr size_t kDestinationCache = 64;                      // a power of two
constexpr float kPlacementExtents[3] = {2.0f, 4.0f, 2.0f};    // agents join the mesh this close to it
constexpr float kDestinationExtents[3] = {5.0f, 4.0f, 5.0f};  // destinations snap from this far
constexpr float kNarrowExtent = 0.05f;
constexpr float kArrivalDistance = 0.05f;
constexpr float kMovedDistance = 1e-3f;
constexpr float kFloorSnap = 0.75f;
constexpr float kPi = 3.14159265358979f;
// The crowd steers and moves its walkers at a fixed rate of its own, not
// at every frame: steering round walls and neighbours need not be worked
// out at the display rate, and a fixed step makes a walk the same in game
// time at any frame rate. A walker is shown one step behind the crowd,
// going evenly from where the crowd had it to where it has it now, and is
// turned every frame (see Place). A frame longer than several steps moves
// the crowd by several steps, the last one taking the rest. At 15 steps a
// second walkers still keep apart and arrive as at the display rate, and
// their motion on screen changes at most by what their acceleration gives
// in a fifteenth of a second; at 12 or fewer it grows jerky.
//
// A step runs on a thread of its own while the frames go on, and what it
// worked out is taken in at the next step (see Collect): walkers are shown
// two steps behind the crowd, and what the game asks of them takes effect
// at the next step, as it would at once, but is seen a step later. The
// thread is used only for a crowd big enough to be worth handing over;
// either way a walk is the same.
constexpr float kCrowdStep = 1.0f / 15.0f;
constexpr float kCrowdStepEpsilon = 1e-5f;
constexpr int kMaxCrowdStepsPerFrame = 4;
constexpr size_t kWalkersForThread = 8;
// A crowd of this many walkers or more looks at neighbours less far off
// and tries fewer ways round them (see StepParams).
constexpr size_t kBigCrowd = 64;
// The avoidance set of a walker with neighbours: eleven ways to try, in
// two rings of five about its way, refined once.
constexpr unsigned char kAvoidance = 0;
// This many radii from its goal a walker no longer steers round anything.
constexpr float kStraightInRadii = 2.0f;
// A walker in a big crowd with this many neighbours looks for them next
// time only as far as the farthest of them, but never nearer than this
// share of its usual range (see NeighbourRange).
constexpr int kCloseNeighbours = 4;
constexpr float kNearestRange = 0.35f;
static_assert(kCloseNeighbours <= DT_CROWDAGENT_MAX_NEIGHBOURS);
// The avoidance set of a walker in a big crowd with as many neighbours as
// the crowd keeps: six ways to try instead of eleven.
constexpr unsigned char kDenseAvoidance = 4;

// Lengths on the ground (no hypot: these are short, and it is slow).
float Length2D(float x, float z) {
    return std::sqrt(x * x + z * z);
}
float Dist2D(const float* a, const float* b) {
    return Length2D(a[0] - b[0], a[2] - b[2]);
}
float Dist2D(const glm::vec3& a, const glm::vec3& b) {
    return Length2D(a.x - b.x, a.z - b.z);
}
// Whether the transform stands elsewhere than where navigation last put it.
bool MovedFrom(const glm::vec3& now, const glm::vec3& written) {
    const float dx = now.x - written.x, dz = now.z - written.z;
    return dx * dx + dz * dz > kMovedDistance * kMovedDistance;
}

bool SameDestination(const glm::vec3& a, const glm::vec3& b) {
    return !MovedFrom(a, b) && std::abs(a.y - b.y) <= kMovedDistance;
}

float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

nav::Footprint BoxFootprint(const Transform& t, const glm::vec3& center, const glm::vec3& size, float faceY) {
    nav::Footprint f;
    const glm::vec3 h = size * 0.5f;
    const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
        f.corners[k] = t.TransformPoint(center + glm::vec3(sx[k] * h.x, faceY, sz[k] * h.z));
    f.minY = f.maxY = f.corners[0].y;
    for (int k = 0; k < 8; ++k) {
        const float y =
            t.TransformPoint(center + glm::vec3(sx[k % 4] * h.x, k < 4 ? -h.y : h.y, sz[k % 4] * h.z)).y;
        f.minY = std::min(f.minY, y);
        f.maxY = std::max(f.maxY, y);
    }
    return f;
}

}  // namespace

// What a crowd step left of one agent, copied out by the thread that ran the
// step while the agent is at hand there: the main thread then reads these few
// values rather than the agent, which the next step needs on the worker.
struct StepResult {
    float npos[3] = {0.0f, 0.0f, 0.0f};
    float vel[3] = {0.0f, 0.0f, 0.0f};
    float remaining = 0.0f;       // along its corners, while its target is valid
    float closeNeighbour = 0.0f;  // squared distance of the kCloseNeighbours-th nearest, when it has as many
    float radius = 0.0f;          // the one the step went by
    unsigned char targetState = 0;
    unsigned char nneis = 0;
    bool active = false;
    bool straightToEnd = false;  // its way ahead is one straight line to its end
};

// A mesh built off the main thread, with what it was built from, and its
// query and crowd made ready there too.
struct BuiltMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    std::string error;
    std::vector<nav::Footprint> floors;

    void Free() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
    }
};

struct NavWorld::Impl {
    struct SurfaceRec {
        NavMeshSurface* surface = nullptr;
        uint32_t generation = 1;
        dtNavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;
        dtCrowd* crowd = nullptr;
        int capacity = 0;
        std::vector<float> floorHeights;
        // Mesh points found for destinations lately, by where they were
        // asked for: walkers are sent to the same few spots over and over.
        // Exact, as the mesh does not change under it (a new mesh clears it).
        struct Destination {
            glm::vec3 asked{0.0f};
            dtPolyRef ref = 0;  // 0: empty
            float point[3] = {0.0f, 0.0f, 0.0f};
        };
        std::array<Destination, kDestinationCache> destinations{};
        std::vector<StepResult> results;  // by crowd index
        std::future<BuiltMesh> job;       // a background build under way
        bool again = false;               // the geometry changed while it ran
    };
    struct AgentRec {
        NavMeshAgent* agent = nullptr;
        uint32_t generation = 1;
        int surface = -1;
        int idx = -1;
        glm::vec3 lastWritten{0.0f};
        dtCrowdAgentParams pushed{};
        bool warned = false;
        // The largest turn in one frame, for the frame length and angular
        // speed it was worked out for.
        float turnFor = -1.0f;
        float maxTurnCos = 1.0f, maxTurnHalfCos = 1.0f, maxTurnHalfSin = 0.0f;
        // Where the crowd had it before and after the step taken in last:
        // it is shown on its way from one to the other; and its velocity.
        float from[3] = {0.0f, 0.0f, 0.0f};
        float to[3] = {0.0f, 0.0f, 0.0f};
        float vel[3] = {0.0f, 0.0f, 0.0f};
        // Halted at its goal by the last step; it arrives when it is shown
        // there, at the next.
        bool halting = false;
        // In the step under way, with where it stood and what it was after
        // when that step was launched: its result is judged by these.
        bool inStep = false;
        float launchedFrom[3] = {0.0f, 0.0f, 0.0f};
        bool launchedHalting = false, launchedHasDestination = false, launchedArrived = false;
        // What the game asked of it since: done to the crowd when the step
        // is taken in, and it outweighs what the step found.
        enum class Ask : uint8_t { none, target, stop } ask = Ask::none;
        // Put on the mesh while a step was out: it joins the crowd at this
        // point when the step is taken in (idx is -1 until then).
        bool joining = false;
        float joinAt[3] = {0.0f, 0.0f, 0.0f};
        dtPolyRef askRef = 0;
        float askPoint[3] = {0.0f, 0.0f, 0.0f};
    };

    explicit Impl(World& w) : world(w), waitForBuilds(dynamic_cast<VirtualClock*>(&w.clock()) != nullptr) {}
    ~Impl() {
        worker.Wait();
        for (SurfaceRec& s : surfaces) {
            DropJob(s);
            FreeMesh(s);
        }
    }

    World& world;
    // On the virtual clock a background build is waited for at the next
    // update, so that runs repeat exactly; on the real clock it is swapped
    // in at the first update after it finished.
    bool waitForBuilds;
    std::vector<SurfaceRec> surfaces;
    std::vector<AgentRec> agents;
    std::vector<uint32_t> freeAgents;
    dtQueryFilter filter;
    float sinceCrowd = 0.0f;  // game time since the crowd's last step
    size_t walkers = 0;       // agents in a crowd at its last update
    nav::CrowdWorker worker;
    bool stepOut = false;  // a step was launched and is not taken in yet
    bool crowdThread = true;
    // Agents gone while a step was out, by surface and crowd index: they
    // leave the crowd when the step is taken in, so that a crowd destroyed
    // at once does not wait for it.
    std::vector<std::pair<int, int>> leaving;

    int FindSurface(const NavMeshSurface& s) const {
        const HandleId id = s.navSlot;
        if (!id || id.index > surfaces.size()) return -1;
        const SurfaceRec& r = surfaces[id.index - 1];
        return (r.generation == id.generation && r.surface == &s) ? static_cast<int>(id.index - 1) : -1;
    }
    int FindAgent(const NavMeshAgent& a) const {
        const HandleId id = a.navSlot;
        if (!id || id.index > agents.size()) return -1;
        const AgentRec& r = agents[id.index - 1];
        return (r.generation == id.generation && r.agent == &a) ? static_cast<int>(id.index - 1) : -1;
    }

    void FreeMesh(SurfaceRec& s) {
        worker.Wait();
        ForgetLeaving(s);
        for (AgentRec& a : agents) {
            if (a.agent && a.surface >= 0 && &surfaces[a.surface] == &s) {
                a.surface = a.idx = -1;
                a.inStep = false;
                a.joining = false;
                a.ask = AgentRec::Ask::none;
                a.agent->state.onMesh = false;
                a.agent->state.velocity = glm::vec3(0.0f);
            }
        }
        dtFreeCrowd(s.crowd);
        dtFreeNavMeshQuery(s.query);
        dtFreeNavMesh(s.mesh);
        s.crowd = nullptr;
        s.query = nullptr;
        s.mesh = nullptr;
        s.floorHeights.clear();
        s.destinations.fill({});
        s.results.clear();
    }

    // The crowd's values for `a`.
    static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
        dtCrowdAgentParams p;
        std::memset(&p, 0, sizeof(p));
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.1f, a.height);
        p.maxAcceleration = std::max(0.0f, a.acceleration);
        p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f * static_cast<float>(std::clamp(a.avoidancePriority, 0, 99)) / 50.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = kAvoidance;  // the quality levels set up in NewCrowd
        return p;
    }
    // The values for the next step of a walker the crowd left as `ag` at
    // the last one: it works out only what it needs there.
    dtCrowdAgentParams StepParams(const NavMeshAgent& a, const StepResult& ag) const {
        dtCrowdAgentParams p = ParamsOf(a);
        // Its way ahead is one straight line to its end: there is no corner
        // to cut, so the crowd need not look for a shortcut.
        if (ag.straightToEnd)
            p.updateFlags = static_cast<unsigned char>(p.updateFlags & ~DT_CROWD_OPTIMIZE_VIS);
        // No one about it: nothing to steer round or keep apart from. Walls
        // need no avoidance, its corridor keeps it on the mesh, whose edges
        // stand off the walls by the agents' radius.
        if (ag.nneis == 0)
            p.updateFlags = static_cast<unsigned char>(p.updateFlags &
                                                       ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
        // Near its goal it walks straight in, as otherwise it might halt
        // short of it for ever, walking on the spot: avoidance keeps a
        // walker a radius off every edge of the mesh, nearer to which a goal
        // may lie, and neighbours standing metres off push it away by
        // separation as hard as it walks in when it slows down to arrive.
        // Walkers still never walk into each other (the crowd keeps them
        // apart where they touch).
        if (a.state.remaining < kStraightInRadii * p.radius)
            p.updateFlags = static_cast<unsigned char>(p.updateFlags &
                                                       ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
        if (walkers >= kBigCrowd) {
            p.collisionQueryRange = NeighbourRange(ag, p.collisionQueryRange);
            if (ag.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS) p.obstacleAvoidanceType = kDenseAvoidance;
        }
        return p;
    }
    // In a big crowd a walker that had a few neighbours about it at the last
    // update looks for neighbours next time only as far as the
    // kCloseNeighbours-th nearest (rounded up to whole radii, so that the
    // range changes only now and then), never nearer than a third of its
    // usual range. In a packed room that still finds the neighbours it could
    // run into for far less than searching the whole usual range, and as the
    // separation from neighbours reaches as far as the search, walkers press
    // less hard into each other; a walker whose neighbours thin out finds
    // fewer and looks as far as usual again.
    static float NeighbourRange(const StepResult& ag, float full) {
        if (ag.nneis < kCloseNeighbours) return full;
        const float radius = ag.radius;
        const float near = std::sqrt(ag.closeNeighbour);
        return std::clamp(std::ceil(near / radius) * radius, kNearestRange * full, full);
    }
    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed && a.separationWeight == b.separationWeight &&
               a.collisionQueryRange == b.collisionQueryRange && a.updateFlags == b.updateFlags &&
               a.obstacleAvoidanceType == b.obstacleAvoidanceType;
    }

    // A crowd on `mesh`, or null. Touches nothing else, so a background
    // build makes its crowd too.
    static dtCrowd* NewCrowd(dtNavMesh* mesh, int capacity, float agentRadius) {
        dtCrowd* crowd = dtAllocCrowd();
        const float maxRadius = std::max(1.0f, agentRadius * 2.0f);
        if (!crowd || !crowd->init(capacity, maxRadius, mesh)) {
            dtFreeCrowd(crowd);
            return nullptr;
        }
        dtObstacleAvoidanceParams ap;
        std::memcpy(&ap, crowd->getObstacleAvoidanceParams(0), sizeof(ap));
        const unsigned char divs[5] = {5, 5, 7, 7, 5}, rings[5] = {2, 2, 2, 3, 1}, depth[5] = {1, 2, 3, 3, 1};
        for (int i = 0; i < 5; ++i) {
            ap.velBias = 0.5f;
            ap.adaptiveDivs = divs[i];
            ap.adaptiveRings = rings[i];
            ap.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &ap);
        }
        return crowd;
    }

    // Those about to leave a crowd that is freed leave with it.
    void ForgetLeaving(const SurfaceRec& s) {
        const int si = static_cast<int>(&s - surfaces.data());
        std::erase_if(leaving, [si](const std::pair<int, int>& l) { return l.first == si; });
    }

    // Takes a removed agent out of its crowd, at once or, while a step is
    // out, when it is taken in.
    void Leave(AgentRec& r) {
        r.joining = false;
        if (r.surface >= 0 && r.idx >= 0 && surfaces[r.surface].crowd) {
            if (stepOut) {
                leaving.emplace_back(r.surface, r.idx);
            } else {
                surfaces[r.surface].crowd->removeAgent(r.idx);
            }
        }
        r.surface = r.idx = -1;
        if (r.agent) {
            r.agent->state.onMesh = false;
            r.agent->state.velocity = glm::vec3(0.0f);
        }
    }

    static dtNavMeshQuery* NewQuery(const dtNavMesh* mesh) {
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        if (query && dtStatusFailed(query->init(mesh, kQueryNodes))) {
            dtFreeNavMeshQuery(query);
            return nullptr;
        }
        return query;
    }

    bool CreateCrowd(SurfaceRec& s, int capacity) {
        worker.Wait();
        ForgetLeaving(s);
        dtFreeCrowd(s.crowd);
        s.crowd = NewCrowd(s.mesh, capacity, s.surface->agentRadius);
        if (!s.crowd) return false;
        s.capacity = capacity;
        s.results.assign(static_cast<size_t>(s.crowd->getAgentCount()), StepResult{});
        return true;
    }

    bool Nearest(const SurfaceRec& s, const glm::vec3& p, const float* extents, dtPolyRef& ref,
                 float* out) const {
        if (!s.query) return false;
        const float pos[3] = {p.x, p.y, p.z};
        ref = 0;
        if (dtStatusFailed(s.query->findNearestPoly(pos, extents, &filter, &ref, out))) return false;
        return ref != 0;
    }

    bool NearestDestination(SurfaceRec& s, const glm::vec3& p, dtPolyRef& ref, float* out) const {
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
    bool NearestUnder(const SurfaceRec& s, const glm::vec3& p, dtPolyRef& ref, float* out) const {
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

    float FloorY(const SurfaceRec& s, float meshY) const {
        float best = meshY, bestDiff = kFloorSnap;
        for (float h : s.floorHeights) {
            if (std::abs(h - meshY) < bestDiff) {
                bestDiff = std::abs(h - meshY);
                best = h;
            }
        }
        return best;
    }

    void WritePosition(AgentRec& r, const SurfaceRec& s, const float* npos) {
        Transform& t = r.agent->gameObject().transform;
        const glm::vec3 p(npos[0], FloorY(s, npos[1]), npos[2]);
        if (t.position() != p) t.SetPosition(p);
        r.lastWritten = t.position();
    }

    // The mesh point for the agent's destination goes to the crowd now, or,
    // while a step is out, when it is taken in. The mesh is only read here,
    // as the step on the worker does.
    void RequestTarget(AgentRec& r) {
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
        } else if (!s.crowd->requestMoveTarget(r.idx, ref, pt)) {
            a.state.hasDestination = false;
            return;
        }
        a.state.arrived = false;
        r.halting = false;
        a.state.remaining = Dist2D(r.to, pt);
    }

    void StopMoving(AgentRec& r) {
        r.halting = false;
        if (r.surface < 0) return;
        if (stepOut || r.joining) {
            r.ask = AgentRec::Ask::stop;
        } else {
            surfaces[r.surface].crowd->resetMoveTarget(r.idx);
        }
    }

    // What the game asked of the agent while the step was out.
    void DoAsked(AgentRec& r) {
        const AgentRec::Ask ask = r.ask;
        r.ask = AgentRec::Ask::none;
        dtCrowd& crowd = *surfaces[r.surface].crowd;
        if (ask == AgentRec::Ask::target && !crowd.requestMoveTarget(r.idx, r.askRef, r.askPoint))
            r.agent->state.hasDestination = false;
        else if (ask == AgentRec::Ask::stop)
            crowd.resetMoveTarget(r.idx);
    }

    // Puts the agent into the crowd of the first surface it stands on.
    // While a step is out the agent is put where it joins the mesh at once
    // and joins the crowd when the step is taken in (see Join).
    bool Attach(uint32_t slot) {
        AgentRec& r = agents[slot];
        NavMeshAgent& a = *r.agent;
        const glm::vec3 pos = a.gameObject().transform.position();
        for (size_t si = 0; si < surfaces.size(); ++si) {
            SurfaceRec& s = surfaces[si];
            if (!s.crowd) continue;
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
            int idx = s.crowd->addAgent(pt, &params);
            if (idx < 0) {
                Grow(static_cast<int>(si));
                if (!agents[slot].agent || !s.crowd) return false;
                idx = s.crowd->addAgent(pt, &params);
                if (idx < 0) return false;
            }
            AgentRec& rec = agents[slot];
            rec.surface = static_cast<int>(si);
            rec.idx = idx;
            rec.pushed = params;
            HarvestOne(s, idx);
            Placed(rec, s, s.crowd->getAgent(idx)->npos);
            return true;
        }
        a.state.onMesh = false;
        if (!r.warned &&
            std::any_of(surfaces.begin(), surfaces.end(), [](const SurfaceRec& s) { return s.crowd; })) {
            r.warned = true;
            world.log.Warn("NavMeshAgent on " + a.gameObject().Path() + " is not near a navigation mesh");
        }
        return false;
    }

    void Detach(AgentRec& r) {
        Leave(r);
        r.halting = false;
        r.inStep = false;
        r.ask = AgentRec::Ask::none;
    }

    // The agent stands at `at` on surface `s` now, not moving, and walks on
    // to its destination if it has one.
    void Placed(AgentRec& r, const SurfaceRec& s, const float* at) {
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
    bool Join(uint32_t slot) {
        AgentRec& r = agents[slot];
        r.joining = false;
        SurfaceRec& s = surfaces[r.surface];
        const dtCrowdAgentParams params = ParamsOf(*r.agent);
        const int idx = s.crowd->addAgent(r.joinAt, &params);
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
        const float* at = s.crowd->getAgent(idx)->npos;
        std::memcpy(r.from, at, sizeof(r.from));
        std::memcpy(r.to, at, sizeof(r.to));
        WritePosition(r, s, at);
        return true;
    }

    void AttachPending() {
        for (uint32_t i = 0; i < agents.size(); ++i) {
            AgentRec& r = agents[i];
            if (r.agent && r.surface < 0 && r.agent->isActiveAndEnabled()) Attach(i);
        }
    }

    // A full crowd is replaced by one twice the size with the same agents.
    void Grow(int si) {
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

    void Collect(const NavMeshSurface& surface, nav::BuildInput& in) const {
        in.settings = {surface.agentRadius, surface.agentHeight, surface.agentMaxClimb, surface.cellSize,
                       surface.cellHeight};
        std::vector<NavMeshFloor*> floors;
        std::vector<NavMeshObstacle*> obstacles;
        std::vector<BoxCollider*> boxes;
        if (surface.childrenOnly) {
            surface.gameObject().GetComponentsInChildren(floors, false);
            surface.gameObject().GetComponentsInChildren(obstacles, false);
            if (surface.collectColliders) surface.gameObject().GetComponentsInChildren(boxes, false);
        } else {
            world.FindObjectsOfType(floors);
            world.FindObjectsOfType(obstacles);
            if (surface.collectColliders) world.FindObjectsOfType(boxes);
        }
        for (NavMeshFloor* f : floors)
            in.floors.push_back(
                BoxFootprint(f->gameObject().transform, f->center, f->size, f->size.y * 0.5f));
        for (NavMeshObstacle* o : obstacles) {
            if (o->carve)
                in.obstacles.push_back(
                    BoxFootprint(o->gameObject().transform, o->center, o->size, -o->size.y * 0.5f));
        }
        for (BoxCollider* b : boxes) {
            const GameObject& g = b->gameObject();
            // Moving things and explicitly described obstacles are not walls.
            if (b->isTrigger || g.GetComponentInParent<Rigidbody>() ||
                g.GetComponentInParent<NavMeshAgent>() || g.GetComponent<NavMeshObstacle>())
                continue;
            in.obstacles.push_back(BoxFootprint(g.transform, b->center, b->size, -b->size.y * 0.5f));
        }
    }

    bool Build(int si) {
        SurfaceRec& s = surfaces[si];
        DropJob(s);
        nav::BuildInput in;
        Collect(*s.surface, in);
        BuiltMesh built;
        built.mesh = nav::BuildMesh(in, built.error);
        built.floors = std::move(in.floors);
        return Install(si, std::move(built));
    }

    // Starts a build from a snapshot of the geometry as it stands now; the
    // current mesh stays in use until the new one is swapped in.
    void StartJob(int si) {
        SurfaceRec& s = surfaces[si];
        auto in = std::make_shared<nav::BuildInput>();
        Collect(*s.surface, *in);
        s.again = false;
        const int capacity = std::max(kInitialCrowdCapacity, s.capacity);
        const float agentRadius = s.surface->agentRadius;
        s.job = std::async(std::launch::async, [in, capacity, agentRadius] {
            BuiltMesh built;
            built.mesh = nav::BuildMesh(*in, built.error);
            built.floors = std::move(in->floors);
            if (built.mesh) {
                built.query = NewQuery(built.mesh);
                built.crowd = built.query ? NewCrowd(built.mesh, capacity, agentRadius) : nullptr;
                built.capacity = capacity;
            }
            return built;
        });
    }

    void RequestBuild(int si) {
        SurfaceRec& s = surfaces[si];
        if (s.job.valid()) {
            s.again = true;  // built afresh once the one under way is done
        } else {
            StartJob(si);
        }
    }

    // Forgets a build under way (its result is freed when it is done).
    static void DropJob(SurfaceRec& s) {
        if (!s.job.valid()) return;
        s.job.get().Free();
        s.again = false;
    }

    // At the start of a navigation update: finished builds are swapped in.
    void SwapFinishedBuilds() {
        for (size_t si = 0; si < surfaces.size(); ++si) {
            SurfaceRec& s = surfaces[si];
            if (!s.job.valid()) continue;
            if (!waitForBuilds && s.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                continue;
            BuiltMesh built = s.job.get();
            if (s.again) {
                // Built from geometry that has changed since: build again.
                built.Free();
                StartJob(static_cast<int>(si));
                if (!waitForBuilds) continue;
                built = surfaces[si].job.get();
            }
            Install(static_cast<int>(si), std::move(built));
        }
    }

    // Puts a built mesh in place of the surface's current one; agents join
    // the new crowd where they stand and keep their destinations.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the callers move the mesh in
    bool Install(int si, BuiltMesh built) {
        SurfaceRec& s = surfaces[si];
        FreeMesh(s);
        s.mesh = built.mesh;
        if (!s.mesh) {
            world.log.Warn("navigation mesh of " + s.surface->gameObject().Path() +
                           " not built: " + built.error);
            return false;
        }
        if (built.crowd && built.capacity >= s.capacity) {
            s.query = built.query;
            s.crowd = built.crowd;
            s.capacity = built.capacity;
            s.results.assign(static_cast<size_t>(s.crowd->getAgentCount()), StepResult{});
        } else {
            dtFreeCrowd(built.crowd);
            s.query = built.query ? built.query : NewQuery(s.mesh);
        }
        if (!s.query || (!s.crowd && !CreateCrowd(s, std::max(kInitialCrowdCapacity, s.capacity)))) {
            world.log.Error("navigation mesh of " + s.surface->gameObject().Path() + " could not be queried");
            FreeMesh(s);
            return false;
        }
        for (const nav::Footprint& f : built.floors) {
            const float y = (f.corners[0].y + f.corners[2].y) * 0.5f;
            if (std::none_of(s.floorHeights.begin(), s.floorHeights.end(),
                             [&](float h) { return std::abs(h - y) < 0.01f; }))
                s.floorHeights.push_back(y);
        }
        AttachPending();
        return true;
    }

    // Turns the transform towards `vel` by at most the agent's angular speed
    // over `dt`. The angle between heading and motion is worked out from
    // their cross and dot products, and the turn's quaternion from half-angle
    // identities, so that a frame of walkers costs no trigonometry (but for
    // the largest turn, worked out once per agent and frame length).
    void TurnTowards(AgentRec& r, const float* vel, float dt) {
        NavMeshAgent& a = *r.agent;
        // Below a slow walk the heading would jitter with the last corrections.
        if (!a.updateRotation || vel[0] * vel[0] + vel[2] * vel[2] < 0.09f) return;
        Transform& t = a.gameObject().transform;
        const glm::quat q = t.rotation();
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        const float norm2 = (f.x * f.x + f.z * f.z) * (vel[0] * vel[0] + vel[2] * vel[2]);
        if (norm2 < 1e-12f) {
            // Facing straight up or down: no heading to compare.
            TurnByAngle(t, q, std::atan2(vel[0], vel[2]) - std::atan2(f.x, f.z), a.angularSpeed * dt);
            return;
        }
        const float inv = 1.0f / std::sqrt(norm2);
        const float sinTurn = (vel[0] * f.z - vel[2] * f.x) * inv;
        const float cosTurn = std::clamp((vel[0] * f.x + vel[2] * f.z) * inv, -1.0f, 1.0f);
        if (cosTurn > 0.0f && std::abs(sinTurn) <= 1e-6f) return;  // facing its way already
        const float maxTurn = a.angularSpeed * dt * kPi / 180.0f;
        if (maxTurn <= 0.0f) return;
        if (maxTurn != r.turnFor) {
            r.turnFor = maxTurn;
            r.maxTurnCos = maxTurn >= kPi ? -1.0f : std::cos(maxTurn);
            r.maxTurnHalfCos = std::cos(0.5f * std::min(maxTurn, kPi));
            r.maxTurnHalfSin = std::sin(0.5f * std::min(maxTurn, kPi));
        }
        float halfCos, halfSin;
        if (cosTurn >= r.maxTurnCos) {
            // Within this frame's reach: turns to face the motion exactly.
            halfCos = std::sqrt(0.5f * (1.0f + cosTurn));
            // sin(x) = 2 sin(x/2) cos(x/2) keeps small turns exact; about a
            // half turn the cosine form is the exact one.
            halfSin = halfCos > 0.5f ? sinTurn / (2.0f * halfCos)
                                     : std::copysign(std::sqrt(0.5f * (1.0f - cosTurn)), sinTurn);
        } else {
            halfCos = r.maxTurnHalfCos;
            halfSin = std::copysign(r.maxTurnHalfSin, sinTurn);
        }
        t.SetRotation(glm::quat(halfCos, 0.0f, halfSin, 0.0f) * q);
    }

    static void TurnByAngle(Transform& t, const glm::quat& q, float angle, float maxDegrees) {
        const float maxTurn = maxDegrees * kPi / 180.0f;
        const float turn = std::clamp(WrapAngle(angle), -maxTurn, maxTurn);
        if (std::abs(turn) > 1e-6f) t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * q);
    }

    static void Harvest(const dtCrowdAgent& ag, StepResult& out) {
        out.active = ag.active;
        if (!ag.active) return;
        std::memcpy(out.npos, ag.npos, sizeof(out.npos));
        std::memcpy(out.vel, ag.vel, sizeof(out.vel));
        out.targetState = ag.targetState;
        out.remaining = ag.targetState == DT_CROWDAGENT_TARGET_VALID ? Remaining(ag) : 0.0f;
        out.nneis = static_cast<unsigned char>(ag.nneis);
        out.radius = ag.params.radius;
        out.closeNeighbour = ag.nneis >= kCloseNeighbours ? ag.neis[kCloseNeighbours - 1].dist : 0.0f;
        out.straightToEnd = ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
    }
    static void Harvest(dtCrowd& crowd, std::vector<StepResult>& results) {
        for (int i = 0; i < crowd.getAgentCount(); ++i)
            Harvest(*crowd.getAgent(i), results[static_cast<size_t>(i)]);
    }
    // The agent at `idx` as it stands in the crowd now (the worker idle).
    void HarvestOne(SurfaceRec& s, int idx) {
        Harvest(*s.crowd->getAgent(idx), s.results[static_cast<size_t>(idx)]);
    }

    // A crowd step: the crowds move, and what the main thread needs of
    // their agents is copied out.
    struct StepJob final : nav::CrowdWorker::Job {
        struct Entry {
            dtCrowd* crowd;
            std::vector<StepResult>* results;
        };
        std::vector<Entry> entries;
        float dt = 0.0f;
        void Run() override {
            for (const Entry& e : entries) {
                e.crowd->update(dt, nullptr);
                Harvest(*e.crowd, *e.results);
            }
        }
    };
    StepJob stepJob;

    static float Remaining(const dtCrowdAgent& ag) {
        if (ag.ncorners == 0) return Dist2D(ag.npos, ag.targetPos);
        float d = Dist2D(ag.npos, &ag.cornerVerts[0]);
        for (int i = 1; i < ag.ncorners; ++i)
            d += Dist2D(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
        if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
            d += Dist2D(&ag.cornerVerts[(ag.ncorners - 1) * 3], ag.targetPos);
        return d;
    }

    // Every frame: each walker is shown as far from where the crowd had it
    // before the step taken in last towards where that step took it as the
    // game time since is of a step. Its motion on screen is thus as even as
    // the crowd's steps and never goes past where the crowd took it (a
    // goal, a wall), at the cost of being behind the crowd.
    void Place(float dt) {
        const float along = std::clamp(sinceCrowd / kCrowdStep, 0.0f, 1.0f);
        for (AgentRec& r : agents) {
            if (!r.agent || r.surface < 0) continue;
            NavMeshAgent& a = *r.agent;
            // Moved by someone else: the next crowd step takes it from there.
            if (MovedFrom(a.gameObject().transform.position(), r.lastWritten)) continue;
            float p[3];
            for (int k = 0; k < 3; ++k) p[k] = r.from[k] + (r.to[k] - r.from[k]) * along;
            WritePosition(r, surfaces[r.surface], p);
            TurnTowards(r, r.vel, dt);
        }
    }

    // Takes in the step launched last: where it took each walker, and
    // whether a walker got to its goal, judged as the walker stood when the
    // step was launched. What the game asked of a walker since then
    // outweighs what the step found, as it came later.
    void Collect() {
        worker.Wait();
        if (!stepOut) return;
        stepOut = false;
        for (const auto& [si, idx] : leaving) surfaces[si].crowd->removeAgent(idx);
        leaving.clear();
        walkers = 0;
        for (AgentRec& r : agents) {
            if (!r.agent || r.surface < 0) continue;
            ++walkers;
            if (!r.inStep) continue;
            SurfaceRec& s = surfaces[r.surface];
            NavMeshAgent& a = *r.agent;
            StepResult& res = s.results[static_cast<size_t>(r.idx)];
            if (!res.active) continue;
            r.inStep = false;
            std::memcpy(r.from, r.launchedFrom, sizeof(r.from));
            std::memcpy(r.to, res.npos, sizeof(r.to));
            bool halting = r.launchedHalting, has = r.launchedHasDestination, arrived = r.launchedArrived;
            float remaining = a.state.remaining;
            if (halting) {
                // Shown at its goal now.
                halting = false;
                arrived = has;
            } else if (has && !arrived) {
                if (res.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                    has = false;
                } else if (res.targetState == DT_CROWDAGENT_TARGET_VALID) {
                    remaining = res.remaining;
                    if (remaining <= std::max(a.stoppingDistance, kArrivalDistance)) {
                        // Halt here rather than drift on towards the point.
                        s.crowd->resetMoveTarget(r.idx);
                        dtCrowdAgent* ag = s.crowd->getEditableAgent(r.idx);
                        for (int k = 0; k < 3; ++k)
                            ag->vel[k] = ag->dvel[k] = ag->nvel[k] = res.vel[k] = 0.0f;
                        halting = true;
                    }
                } else {
                    remaining = Dist2D(glm::vec3(res.npos[0], 0.0f, res.npos[2]), a.state.destination);
                }
            }
            if (r.ask == AgentRec::Ask::none) {
                r.halting = halting;
                a.state.hasDestination = has;
                a.state.arrived = arrived;
                a.state.remaining = remaining;
            } else {
                DoAsked(r);
            }
            std::memcpy(r.vel, res.vel, sizeof(r.vel));
            a.state.velocity = {res.vel[0], 0.0f, res.vel[2]};
        }
    }

    // Pushes what changed since the last step to the crowd and launches
    // the next step.
    void Launch(float step) {
        for (uint32_t i = 0; i < agents.size(); ++i) {
            AgentRec& r = agents[i];
            if (!r.agent) continue;
            if (r.surface < 0) continue;
            NavMeshAgent& a = *r.agent;
            if (MovedFrom(a.gameObject().transform.position(), r.lastWritten)) {
                // Moved by someone else: the agent goes where the transform is.
                Detach(r);
                if (Attach(i)) MarkLaunched(agents[i]);
                continue;
            }
            if (r.joining && !Join(i)) continue;
            if (r.ask != AgentRec::Ask::none) DoAsked(agents[i]);
            const dtCrowdAgentParams p =
                StepParams(a, surfaces[r.surface].results[static_cast<size_t>(r.idx)]);
            if (!SameParams(p, r.pushed)) {
                surfaces[r.surface].crowd->updateAgentParameters(r.idx, &p);
                r.pushed = p;
            }
            MarkLaunched(r);
        }
        stepJob.entries.clear();
        for (SurfaceRec& s : surfaces)
            if (s.crowd) stepJob.entries.push_back({s.crowd, &s.results});
        stepJob.dt = step;
        worker.Launch(stepJob, crowdThread && walkers >= kWalkersForThread);
        stepOut = true;
    }

    void MarkLaunched(AgentRec& r) {
        std::memcpy(r.launchedFrom, surfaces[r.surface].results[static_cast<size_t>(r.idx)].npos,
                    sizeof(r.launchedFrom));
        r.launchedHalting = r.halting;
        r.launchedHasDestination = r.agent->state.hasDestination;
        r.launchedArrived = r.agent->state.arrived;
        r.inStep = true;
    }

    void Update(float dt) {
        SwapFinishedBuilds();
        sinceCrowd += dt;
        for (int n = 1; sinceCrowd + kCrowdStepEpsilon >= kCrowdStep; ++n) {
            // A very long frame: the last step takes what is left.
            const float step = n < kMaxCrowdStepsPerFrame ? std::min(kCrowdStep, sinceCrowd) : sinceCrowd;
            Collect();
            Launch(step);
            sinceCrowd = std::max(0.0f, sinceCrowd - step);
        }
        Place(dt);
    }
};

NavWorld::NavWorld(World& world) : impl(std::make_unique<Impl>(world)) {}
NavWorld::~NavWorld() = default;

void NavWorld::Update(float dt) {
    if (dt > 0.0f) impl->Update(dt);
}

void NavWorld::Clear() {
    impl->worker.Wait();
    impl->stepOut = false;
    impl->leaving.clear();
    impl->sinceCrowd = 0.0f;
    impl->walkers = 0;
    for (auto& s : impl->surfaces) {
        Impl::DropJob(s);
        impl->FreeMesh(s);
        const uint32_t gen = s.generation + 1;
        s = Impl::SurfaceRec{};
        s.generation = gen;
    }
    impl->freeAgents.clear();
    for (uint32_t i = 0; i < impl->agents.size(); ++i) {
        const uint32_t gen = impl->agents[i].generation + 1;
        impl->agents[i] = Impl::AgentRec{};
        impl->agents[i].generation = gen;
        impl->freeAgents.push_back(i);
    }
}

void NavWorld::Rebuild() {
    for (size_t i = 0; i < impl->surfaces.size(); ++i)
        if (impl->surfaces[i].surface) impl->Build(static_cast<int>(i));
}

void NavWorld::RebuildInBackground() {
    for (size_t i = 0; i < impl->surfaces.size(); ++i)
        if (impl->surfaces[i].surface) impl->RequestBuild(static_cast<int>(i));
}

bool NavWorld::BuildInBackground(NavMeshSurface& surface) {
    const int si = impl->FindSurface(surface);
    if (si < 0) return false;
    impl->RequestBuild(si);
    return true;
}

bool NavWorld::BuildPending() const {
    return std::any_of(impl->surfaces.begin(), impl->surfaces.end(),
                       [](const Impl::SurfaceRec& s) { return s.job.valid(); });
}

void NavWorld::SetWaitForBackgroundBuilds(bool wait) {
    impl->waitForBuilds = wait;
}

void NavWorld::SetCrowdThread(bool onThread) {
    impl->crowdThread = onThread;
}

bool NavWorld::Build(NavMeshSurface& surface) {
    const int si = impl->FindSurface(surface);
    return si >= 0 && impl->Build(si);
}

bool NavWorld::HasMesh(const NavMeshSurface& surface) const {
    const int si = impl->FindSurface(surface);
    return si >= 0 && impl->surfaces[si].mesh;
}

bool NavWorld::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) const {
    out.clear();
    for (const Impl::SurfaceRec& s : impl->surfaces) {
        dtPolyRef startRef, endRef;
        float start[3], end[3];
        if (!impl->Nearest(s, from, kPlacementExtents, startRef, start)) continue;
        if (!impl->Nearest(s, to, kDestinationExtents, endRef, end)) return false;
        dtPolyRef polys[kMaxPathPolys];
        int count = 0;
        if (dtStatusFailed(s.query->findPath(startRef, endRef, start, end, &impl->filter, polys, &count,
                                             kMaxPathPolys)) ||
            count == 0)
            return false;
        const bool complete = polys[count - 1] == endRef;
        if (!complete) s.query->closestPointOnPoly(polys[count - 1], end, end, nullptr);
        float corners[kMaxPathPolys * 3];
        int ncorners = 0;
        if (dtStatusFailed(s.query->findStraightPath(start, end, polys, count, corners, nullptr, nullptr,
                                                     &ncorners, kMaxPathPolys)))
            return false;
        for (int i = 0; i < ncorners; ++i)
            out.emplace_back(corners[i * 3], impl->FloorY(s, corners[i * 3 + 1]), corners[i * 3 + 2]);
        return complete;
    }
    return false;
}

bool NavWorld::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& out) const {
    const float extents[3] = {maxDistance, 4.0f, maxDistance};
    for (const Impl::SurfaceRec& s : impl->surfaces) {
        dtPolyRef ref;
        float pt[3];
        if (!impl->Nearest(s, position, extents, ref, pt)) continue;
        if (Dist2D(glm::vec3(pt[0], pt[1], pt[2]), position) > maxDistance) continue;
        out = {pt[0], impl->FloorY(s, pt[1]), pt[2]};
        return true;
    }
    return false;
}

size_t NavWorld::ActiveAgentCount() const {
    return static_cast<size_t>(
        std::count_if(impl->agents.begin(), impl->agents.end(),
                      [](const Impl::AgentRec& r) { return r.agent && r.surface >= 0; }));
}

void NavWorld::AddSurface(NavMeshSurface& s) {
    if (impl->FindSurface(s) >= 0) return;
    uint32_t slot = 0;
    while (slot < impl->surfaces.size() && impl->surfaces[slot].surface) ++slot;
    if (slot == impl->surfaces.size()) impl->surfaces.emplace_back();
    impl->surfaces[slot].surface = &s;
    s.navSlot = {slot + 1, impl->surfaces[slot].generation};
}

void NavWorld::RemoveSurface(NavMeshSurface& s) {
    const int si = impl->FindSurface(s);
    if (si < 0) return;
    Impl::SurfaceRec& r = impl->surfaces[si];
    Impl::DropJob(r);
    impl->FreeMesh(r);
    const uint32_t gen = r.generation + 1;
    r = Impl::SurfaceRec{};
    r.generation = gen;
    s.navSlot = {};
    impl->AttachPending();
}

void NavWorld::AddAgent(NavMeshAgent& a) {
    if (impl->FindAgent(a) >= 0) return;
    const uint32_t slot = TakeSlot(impl->agents, impl->freeAgents);
    impl->agents[slot].agent = &a;
    a.navSlot = {slot + 1, impl->agents[slot].generation};
    a.state = NavMeshAgent::State{};
    impl->Attach(slot);
}

void NavWorld::RemoveAgent(NavMeshAgent& a) {
    const int slot = impl->FindAgent(a);
    if (slot < 0) return;
    Impl::AgentRec& r = impl->agents[slot];
    impl->Leave(r);
    const uint32_t gen = r.generation + 1;
    r = Impl::AgentRec{};
    r.generation = gen;
    impl->freeAgents.push_back(static_cast<uint32_t>(slot));
    a.navSlot = {};
    a.state.hasDestination = false;
    a.state.arrived = false;
}

bool NavWorld::SetDestination(NavMeshAgent& a, const glm::vec3& target) {
    const int slot = impl->FindAgent(a);
    if (slot < 0) return false;
    Impl::AgentRec& r = impl->agents[slot];
    // Told again where it already walks (a helper following someone who
    // stands still, every frame): it keeps the way it has, rather than
    // having it worked out afresh.
    if (r.surface >= 0 && a.hasPath() && SameDestination(a.state.destination, target)) return true;
    a.state.destination = target;
    a.state.hasDestination = true;
    a.state.arrived = false;
    if (r.surface < 0) {
        // Walks there once a mesh is built under it.
        a.state.remaining = Dist2D(a.gameObject().transform.position(), target);
        return true;
    }
    impl->RequestTarget(r);
    return a.state.hasDestination;
}

void NavWorld::ResetPath(NavMeshAgent& a) {
    const int slot = impl->FindAgent(a);
    a.state.hasDestination = false;
    a.state.arrived = false;
    a.state.remaining = 0.0f;
    if (slot < 0) return;
    impl->StopMoving(impl->agents[slot]);
}

bool NavWorld::Warp(NavMeshAgent& a, const glm::vec3& position) {
    a.gameObject().transform.SetPosition(position);
    const int slot = impl->FindAgent(a);
    if (slot < 0) return false;
    impl->Detach(impl->agents[slot]);
    return impl->Attach(static_cast<uint32_t>(slot));
}

}  // namespace engine
