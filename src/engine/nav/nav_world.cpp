// Navigation meshes: built from the scene's floors and obstacles, at once or
// off the main thread from a snapshot, and swapped in with their crowds; and
// the calls the engine and the game make of the navigation world.
#include "engine/nav/nav_world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/threads.h"
#include "engine/core/free_slots.h"
#include "engine/nav/nav_world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
using namespace nav;  // the navigation parts' shared helpers
namespace {

// The least capacity a surface's crowd is made with; a surface that has had a larger one gets that
// size again on a rebuild.
constexpr int kInitialCrowdCapacity = 128;
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;

// The corners go round the box on the face at `faceY`, so corners 0 and 2 lie opposite each other,
// which Install relies on for the height of a floor's middle. The height range covers the whole
// box and not just that face: an obstacle 2 high centred on y = 1, untilted and unscaled, has its
// corners at 0 and a range of 0 to 2.
nav::Footprint BoxFootprint(const Transform& t, const glm::vec3& center, const glm::vec3& size, float faceY) {
    nav::Footprint f;
    const glm::vec3 h = size * 0.5f;
    const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
        f.corners[k] = t.TransformPoint(center + glm::vec3(sx[k] * h.x, faceY, sz[k] * h.z));
    f.minY = f.maxY = f.corners[0].y;
    // All eight corners are looked at, the lower four first and then the upper four, because on a
    // tilted box the lowest and highest points may be on either face.
    for (int k = 0; k < 8; ++k) {
        const float y =
            t.TransformPoint(center + glm::vec3(sx[k % 4] * h.x, k < 4 ? -h.y : h.y, sz[k % 4] * h.z)).y;
        f.minY = std::min(f.minY, y);
        f.maxY = std::max(f.maxY, y);
    }
    return f;
}

}  // namespace

NavWorld::Impl::~Impl() {
    // The step on the worker uses the crowds, so it has to end before they are freed.
    worker.Wait();
    for (SurfaceRec& s : surfaces) {
        DropJob(s);
        FreeMesh(s);
    }
}

void NavWorld::Impl::CrowdMisused(const SurfaceRec& s) const {
    // The worker may be writing the crowd right now: going on would race it.
    std::fprintf(stderr, "fatal: the crowd of %s was touched %s\n",
                 s.surface ? s.surface->gameObject().Path().c_str() : "a surface",
                 s.ownCrowd ? "while a step was out" : "but there is none");
    std::abort();
}

// Takes the surface's agents off the mesh and frees the crowd, query and mesh. The agents'
// destinations stay in their state, so that AttachPending can send them on over another mesh, and
// s.capacity stays too, so that the next crowd is no smaller. With inStep cleared, a later Collect
// passes over these agents and does not look for their results.
void NavWorld::Impl::FreeMesh(SurfaceRec& s) {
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
    dtFreeCrowd(s.ownCrowd);
    dtFreeNavMeshQuery(s.query);
    dtFreeNavMesh(s.mesh);
    s.ownCrowd = nullptr;
    s.query = nullptr;
    s.mesh = nullptr;
    s.floorHeights.clear();
    s.destinations.fill({});
    s.results.clear();
}

// A crowd on `mesh`, or null. Touches nothing else, so a background
// build makes its crowd too.
dtCrowd* NavWorld::Impl::NewCrowd(dtNavMesh* mesh, int capacity, float agentRadius) {
    dtCrowd* crowd = dtAllocCrowd();
    // The largest agent radius the crowd will be set up for, at least 1: a surface radius of 0.4
    // gives 1.0, one of 0.75 gives 1.5.
    const float maxRadius = std::max(1.0f, agentRadius * 2.0f);
    if (!crowd || !crowd->init(capacity, maxRadius, mesh)) {
        dtFreeCrowd(crowd);
        return nullptr;
    }
    dtObstacleAvoidanceParams ap;
    std::memcpy(&ap, crowd->getObstacleAvoidanceParams(0), sizeof(ap));
    // Sets 0 to 4 differ in how many velocities a walker tries: one for standing still plus
    // directions times rings. Set 0 tries 5 * 2 + 1 = 11 in a pass, and set 4, which StepParams
    // picks for dense crowds, 5 * 1 + 1 = 6. What is not set here keeps the values of Detour's own
    // set 0.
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

dtNavMeshQuery* NavWorld::Impl::NewQuery(const dtNavMesh* mesh) {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (query && dtStatusFailed(query->init(mesh, kQueryNodes))) {
        dtFreeNavMeshQuery(query);
        return nullptr;
    }
    return query;
}

// Replaces the crowd with an empty one on the same mesh. Agents' indices belong to the old crowd,
// so whoever calls this has to attach them again. The results get one entry for each agent place
// in the crowd, as they are looked up by the agent's crowd index. On failure the surface is left
// without a crowd and its capacity is unchanged.
bool NavWorld::Impl::CreateCrowd(SurfaceRec& s, int capacity) {
    worker.Wait();
    ForgetLeaving(s);
    dtFreeCrowd(s.ownCrowd);
    s.ownCrowd = NewCrowd(s.mesh, capacity, s.surface->agentRadius);
    if (!s.HasCrowd()) return false;
    s.capacity = capacity;
    s.results.assign(static_cast<size_t>(s.ownCrowd->getAgentCount()), StepResult{});
    return true;
}

void NavWorld::Impl::CollectGeometry(const NavMeshSurface& surface, nav::BuildInput& in) const {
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
    // A floor is described by its top face and an obstacle by its bottom face, hence the opposite
    // signs of the half height.
    for (NavMeshFloor* f : floors)
        in.floors.push_back(BoxFootprint(f->gameObject().transform, f->center, f->size, f->size.y * 0.5f));
    for (NavMeshObstacle* o : obstacles) {
        if (o->carve)
            in.obstacles.push_back(
                BoxFootprint(o->gameObject().transform, o->center, o->size, -o->size.y * 0.5f));
    }
    for (BoxCollider* b : boxes) {
        const GameObject& g = b->gameObject();
        // Moving things and explicitly described obstacles are not walls.
        if (b->isTrigger || g.GetComponentInParent<Rigidbody>() || g.GetComponentInParent<NavMeshAgent>() ||
            g.GetComponent<NavMeshObstacle>())
            continue;
        in.obstacles.push_back(BoxFootprint(g.transform, b->center, b->size, -b->size.y * 0.5f));
    }
}

bool NavWorld::Impl::Build(int si) {
    SurfaceRec& s = surfaces[si];
    // A background build still under way is dropped first; otherwise its older geometry would
    // replace this mesh at a later update. This waits for that build to end.
    DropJob(s);
    nav::BuildInput in;
    CollectGeometry(*s.surface, in);
    BuiltMesh built;
    built.mesh = nav::BuildMesh(in, built.error);
    built.floors = std::move(in.floors);
    return Install(si, std::move(built));
}

// Starts a build from a snapshot of the geometry as it stands now; the
// current mesh stays in use until the new one is swapped in.
void NavWorld::Impl::StartJob(int si) {
    SurfaceRec& s = surfaces[si];
    auto in = std::make_shared<nav::BuildInput>();
    CollectGeometry(*s.surface, *in);
    s.again = false;
    // Everything the build needs is copied before it starts, so the task never reads the scene or
    // the surface's record, which may change meanwhile. The capacity is thus the one wanted now;
    // Install checks it again when the mesh comes in.
    const int capacity = std::max(kInitialCrowdCapacity, s.capacity);
    const float agentRadius = s.surface->agentRadius;
    s.job = std::async(kBackgroundLaunch, [in, capacity, agentRadius] {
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

void NavWorld::Impl::RequestBuild(int si) {
    SurfaceRec& s = surfaces[si];
    if (s.job.valid()) {
        // However many requests come during a build, they add up to one more build, made from the
        // geometry as it stands when that one starts.
        s.again = true;  // built afresh once the one under way is done
    } else {
        StartJob(si);
    }
}

// Forgets a build under way (its result is freed when it is done).
void NavWorld::Impl::DropJob(SurfaceRec& s) {
    if (!s.job.valid()) return;
    // get() waits for the build and leaves the future invalid, which is what marks the surface as
    // having no build pending. A repeat asked for meanwhile is forgotten with it.
    s.job.get().Free();
    s.again = false;
}

// At the start of a navigation update: finished builds are swapped in.
void NavWorld::Impl::SwapFinishedBuilds() {
    for (size_t si = 0; si < surfaces.size(); ++si) {
        SurfaceRec& s = surfaces[si];
        if (!s.job.valid()) continue;
        // Only a build still running is put off to a later update. A deferred task reports another
        // status than timeout, so it goes on to get() and is run there.
        if (!waitForBuilds && s.job.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            continue;
        BuiltMesh built = s.job.get();
        if (s.again) {
            // Built from geometry that has changed since: build again.
            built.Free();
            StartJob(static_cast<int>(si));
            // When builds are waited for, the second one is taken in during this same update;
            // otherwise the surface keeps its current mesh until a later one.
            if (!waitForBuilds) continue;
            built = surfaces[si].job.get();
        }
        Install(static_cast<int>(si), std::move(built));
    }
}

// Puts a built mesh in place of the surface's current one; agents join
// the new crowd where they stand and keep their destinations.
// NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the callers move the mesh in
bool NavWorld::Impl::Install(int si, BuiltMesh built) {
    SurfaceRec& s = surfaces[si];
    // The old mesh goes before the new one is checked, so a failed build leaves the surface with
    // no mesh and its agents off it, their destinations kept.
    FreeMesh(s);
    s.mesh = built.mesh;
    if (!s.mesh) {
        world.log.Warn("navigation mesh of " + s.surface->gameObject().Path() + " not built: " + built.error);
        return false;
    }
    // The crowd made in the background is used only if it is as large as the surface needs by now.
    // If it was made for 128 while s.capacity has since become 256, it is freed and a crowd of 256
    // is made below, on the query that came with the mesh.
    if (built.crowd && built.capacity >= s.capacity) {
        s.query = built.query;
        s.ownCrowd = built.crowd;
        s.capacity = built.capacity;
        s.results.assign(static_cast<size_t>(s.ownCrowd->getAgentCount()), StepResult{});
    } else {
        dtFreeCrowd(built.crowd);
        s.query = built.query ? built.query : NewQuery(s.mesh);
    }
    if (!s.query || (!s.HasCrowd() && !CreateCrowd(s, std::max(kInitialCrowdCapacity, s.capacity)))) {
        world.log.Error("navigation mesh of " + s.surface->gameObject().Path() + " could not be queried");
        FreeMesh(s);
        return false;
    }
    for (const nav::Footprint& f : built.floors) {
        // Opposite corners average to the height of the face's middle, also on a sloping floor.
        // Heights less than 0.01 apart count as one, so floors at 0 and 0.005 leave a single
        // entry.
        const float y = (f.corners[0].y + f.corners[2].y) * 0.5f;
        if (std::none_of(s.floorHeights.begin(), s.floorHeights.end(),
                         [&](float h) { return std::abs(h - y) < 0.01f; }))
            s.floorHeights.push_back(y);
    }
    // Comes last, as agents can join only once the crowd, its results and the floor heights are in
    // place.
    AttachPending();
    return true;
}

NavWorld::NavWorld(World& world) : impl(std::make_unique<Impl>(world)) {}
NavWorld::~NavWorld() = default;

void NavWorld::Update(float dt) {
    // With no time passing nothing moves, and finished background builds are not swapped in
    // either.
    if (dt > 0.0f) impl->Update(dt);
}

// Empties the records but keeps their slots. Each generation goes up by one, so a navSlot handed
// out earlier no longer carries the generation of its record. With stepOut cleared, the next
// Collect takes in nothing from the step that was out.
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
    // Every slot is listed as free below, so the old list has to go first or a slot could be
    // handed out twice.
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

// True means that a build was requested, not that it will give a mesh; false means the surface is
// not registered.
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

void NavWorld::SetCrowdThread(CrowdThread use) {
    impl->crowdThread = use;
}

void NavWorld::SetCoarse(bool coarse) {
    // The time gathered towards the next step is kept and from now on measured against the new
    // step length.
    impl->coarse = coarse;
    impl->crowdStep = coarse ? kCoarseStep : kCrowdStep;
}

bool NavWorld::Build(NavMeshSurface& surface) {
    const int si = impl->FindSurface(surface);
    return si >= 0 && impl->Build(si);
}

bool NavWorld::HasMesh(const NavMeshSurface& surface) const {
    const int si = impl->FindSurface(surface);
    return si >= 0 && impl->surfaces[si].mesh;
}

// The first surface with mesh near `from` decides the outcome; the others are not tried after it.
// When the goal cannot be reached, the result is false but `out` still holds the way to the point
// closest to it on the last polygon reached, so callers must not take false to mean an empty path.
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
        // Moves the end onto the last polygon the search reached, as the straight path has to end
        // within the polygons it is given.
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
        // The search area is a box, whose corners lie farther off than maxDistance: with a
        // distance of 1, a point 0.9 away along both x and z is about 1.27 away and is refused.
        // The first surface with a point in range answers, even if a later one has a nearer point.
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
    // The slot is stored one up, so that slot 0 is told apart from an index of 0.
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
    // Agents that stood on this surface may find a place on another one.
    impl->AttachPending();
}

void NavWorld::AddAgent(NavMeshAgent& a) {
    if (impl->FindAgent(a) >= 0) return;
    const uint32_t slot = TakeSlot(impl->agents, impl->freeAgents);
    impl->agents[slot].agent = &a;
    a.navSlot = {slot + 1, impl->agents[slot].generation};
    // Starts from a blank state, so a destination from before the agent was disabled does not come
    // back. If no mesh is under it, the agent stays registered with surface below 0 and can be
    // attached after a later build.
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
    // The flag was set above, so it is false here only if the request for the target gave the
    // destination up.
    return a.state.hasDestination;
}

void NavWorld::ResetPath(NavMeshAgent& a) {
    const int slot = impl->FindAgent(a);
    // The state is cleared even for an agent that is not registered; only a registered one has a
    // crowd walk to stop.
    a.state.hasDestination = false;
    a.state.arrived = false;
    a.state.remaining = 0.0f;
    if (slot < 0) return;
    impl->StopMoving(impl->agents[slot]);
}

bool NavWorld::Warp(NavMeshAgent& a, const glm::vec3& position) {
    // The transform is set first because attaching puts the agent where its transform stands. It
    // therefore moves even when the result is false, for an agent not registered or a place it
    // cannot be attached at.
    a.gameObject().transform.SetPosition(position);
    const int slot = impl->FindAgent(a);
    if (slot < 0) return false;
    impl->Detach(impl->agents[slot]);
    return impl->Attach(static_cast<uint32_t>(slot));
}

}  // namespace engine
