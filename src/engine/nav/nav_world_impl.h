#pragma once
// The navigation world's workings, shared by its parts: meshes and their
// crowds (nav_world.cpp), agents on them and what the game asks of them
// (nav_agents.cpp), and the crowd's steps and what each frame shows of them
// (nav_crowd_step.cpp). Only those include this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/nav/crowd_worker.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"

namespace engine {
namespace nav {

inline constexpr size_t kDestinationCache = 64;                      // a power of two
inline constexpr float kPlacementExtents[3] = {2.0f, 4.0f, 2.0f};    // agents join the mesh this close to it
inline constexpr float kDestinationExtents[3] = {5.0f, 4.0f, 5.0f};  // destinations snap from this far
inline constexpr float kMovedDistance = 1e-3f;

// Lengths on the ground (no hypot: these are short, and it is slow).
inline float Length2D(float x, float z) {
    return std::sqrt(x * x + z * z);
}
inline float Dist2D(const float* a, const float* b) {
    return Length2D(a[0] - b[0], a[2] - b[2]);
}
inline float Dist2D(const glm::vec3& a, const glm::vec3& b) {
    return Length2D(a.x - b.x, a.z - b.z);
}
// Whether the transform stands elsewhere than where navigation last put it.
inline bool MovedFrom(const glm::vec3& now, const glm::vec3& written) {
    const float dx = now.x - written.x, dz = now.z - written.z;
    return dx * dx + dz * dz > kMovedDistance * kMovedDistance;
}

inline bool SameDestination(const glm::vec3& a, const glm::vec3& b) {
    return !MovedFrom(a, b) && std::abs(a.y - b.y) <= kMovedDistance;
}

}  // namespace nav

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
        // Its crowd, or null. Only making, freeing and launching a step touch
        // this; the rest reaches the crowd through Impl::Crowd().
        dtCrowd* ownCrowd = nullptr;
        bool HasCrowd() const { return ownCrowd != nullptr; }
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
        std::array<Destination, nav::kDestinationCache> destinations{};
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
        // Found facing `facingVel` turned as `facingTurn`: while neither
        // changes (a step's frames, between two turns) it still does.
        bool facing = false;
        glm::quat facingTurn{1.0f, 0.0f, 0.0f, 0.0f};
        float facingVel[2] = {0.0f, 0.0f};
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
    ~Impl();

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
    float crowdStep = NavWorld::kCrowdStep;
    bool coarse = false;       // nobody watches (SetCoarse)
    bool placeCoarse = false;  // a step was taken in this frame
    size_t walkers = 0;        // agents in a crowd at its last update
    nav::CrowdWorker worker;
    bool stepOut = false;  // a step was launched and is not taken in yet
    NavWorld::CrowdThread crowdThread = NavWorld::CrowdThread::wherePaying;
    // A second core to step the crowd on: with one, a thread only takes
    // turns with the frames and adds its switches.
    const bool spareCore = nav::CrowdWorker::UsableCores() >= 2;
    // Agents gone while a step was out, by surface and crowd index: they
    // leave the crowd when the step is taken in, so that a crowd destroyed
    // at once does not wait for it.
    std::vector<std::pair<int, int>> leaving;

    // A crowd step: the crowds move, and what the main thread needs of
    // their agents is copied out.
    struct StepJob final : nav::CrowdWorker::Job {
        struct Entry {
            dtCrowd* crowd;
            dtNavMeshQuery* query;
            std::vector<StepResult>* results;
        };
        std::vector<Entry> entries;
        float dt = 0.0f;
        bool coarse = false;          // nobody watches: see CoarseStep
        std::vector<dtPolyRef> path;  // CoarseStep's, kept between steps
        void Run() override;
        // Walkers walk their paths straight on (nav_coarse_step.cpp).
        void CoarseStep(const Entry& e);
    };
    // Polygons of a path the coarse step finds: the room of a crowd agent's corridor.
    static constexpr size_t kCoarsePathPolys = 256;
    StepJob stepJob;

    // A surface's crowd, for the main thread. A launched step moves it on
    // the worker until Collect takes the step in, and nothing may touch it
    // meanwhile: this stops the game if anything does.
    dtCrowd& Crowd(const SurfaceRec& s) const {
        if (stepOut || !s.ownCrowd) CrowdMisused(s);
        return *s.ownCrowd;
    }
    [[noreturn]] void CrowdMisused(const SurfaceRec& s) const;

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

    // Meshes and their crowds (nav_world.cpp).
    void FreeMesh(SurfaceRec& s);
    static dtCrowd* NewCrowd(dtNavMesh* mesh, int capacity, float agentRadius);
    static dtNavMeshQuery* NewQuery(const dtNavMesh* mesh);
    bool CreateCrowd(SurfaceRec& s, int capacity);
    void CollectGeometry(const NavMeshSurface& surface, nav::BuildInput& in) const;
    bool Build(int si);
    void StartJob(int si);
    void RequestBuild(int si);
    static void DropJob(SurfaceRec& s);
    void SwapFinishedBuilds();
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the callers move the mesh in
    bool Install(int si, BuiltMesh built);

    // Agents on the mesh and what the game asks of them (nav_agents.cpp).
    static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a);
    void ForgetLeaving(const SurfaceRec& s);
    void Leave(AgentRec& r);
    bool Nearest(const SurfaceRec& s, const glm::vec3& p, const float* extents, dtPolyRef& ref,
                 float* out) const;
    bool NearestDestination(SurfaceRec& s, const glm::vec3& p, dtPolyRef& ref, float* out) const;
    bool NearestUnder(const SurfaceRec& s, const glm::vec3& p, dtPolyRef& ref, float* out) const;
    float FloorY(const SurfaceRec& s, float meshY) const;
    void WritePosition(AgentRec& r, const SurfaceRec& s, const float* npos);
    void RequestTarget(AgentRec& r);
    void StopMoving(AgentRec& r);
    void DoAsked(AgentRec& r);
    bool Attach(uint32_t slot);
    void Detach(AgentRec& r);
    void Placed(AgentRec& r, const SurfaceRec& s, const float* at);
    bool Join(uint32_t slot);
    void AttachPending();
    void Grow(int si);

    // The crowd's steps and what each frame shows of them (nav_crowd_step.cpp).
    dtCrowdAgentParams StepParams(const NavMeshAgent& a, const StepResult& ag) const;
    static float NeighbourRange(const StepResult& ag, float full);
    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b);
    void TurnTowards(AgentRec& r, const float* vel, float dt);
    static void TurnByAngle(Transform& t, const glm::quat& q, float angle, float maxDegrees);
    static void Harvest(const dtCrowdAgent& ag, StepResult& out);
    static void Harvest(dtCrowd& crowd, std::vector<StepResult>& results);
    void HarvestOne(SurfaceRec& s, int idx);
    static float Remaining(const dtCrowdAgent& ag);
    void Place(float dt);
    void Collect();
    void Launch(float step, bool lastOfFrame);
    void MarkLaunched(AgentRec& r);
    void Update(float dt);
};

}  // namespace engine
