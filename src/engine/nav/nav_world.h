#pragma once
// NavWorld: navigation meshes (one per enabled NavMeshSurface) and the crowd
// of agents walking on them. Back-end types stay in the implementation.
//
// Once per frame, after the Update callbacks, positions (y on the floor) and
// headings are written to the agents' transforms. The crowd moves at a fixed
// rate of its own, on a thread of its own for a big crowd: at each of its
// steps, what the last one worked out is taken in, and agents' designer
// values, destinations and moved transforms are pushed to the crowd.
//
// A part of its world (engine/core/world_part.h), stepped after the Update
// callbacks.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace engine {

class NavMeshSurface;
class NavMeshAgent;

class NavWorld final : public WorldPart {
public:
    explicit NavWorld(World& world);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Moves the crowd and writes agent positions to their transforms.
    void Update(float dt);
    void Step(float dt) override { Update(dt); }
    // Forgets every surface, mesh and agent (scene unload).
    void Clear() override;

    // Rebuilds every enabled surface, at once.
    void Rebuild();
    // Rebuilds every enabled surface off the main thread from a snapshot of
    // its geometry as it stands now; each new mesh replaces the old one at
    // the start of a navigation update (agents keep walking on the old one
    // until then, and keep their destinations). A request made while a build
    // runs is served by one more build once it is done.
    void RebuildInBackground();
    // The same for one surface; false when it is not enabled.
    bool BuildInBackground(NavMeshSurface& surface);
    bool BuildPending() const;
    // Whether an update waits for a background build to finish (the default
    // on the virtual clock, so that runs repeat exactly) or swaps it in only
    // once it is done (the default on the real clock).
    void SetWaitForBackgroundBuilds(bool wait);
    // Where the crowd steps: on the caller's thread always (never, as a
    // build without threads needs), on a thread of its own where that pays
    // (the default: see CrowdWorker::WorthAThread), or there always (tests).
    // Walks are the same either way.
    enum class CrowdThread { never, wherePaying, always };
    void SetCrowdThread(CrowdThread use);
    // true: wherePaying, false: never.
    void SetCrowdThread(bool onThread) {
        SetCrowdThread(onThread ? CrowdThread::wherePaying : CrowdThread::never);
    }
    // Where nobody watches (a catch-up on time away), the crowd steps every
    // kCoarseStep instead of kCrowdStep, and walkers walk their paths at top
    // speed without steering round each other: a walk takes about as long,
    // for a small part of the work. Positions are written at each step, and
    // walkers do not turn meanwhile.
    void SetCoarse(bool coarse);
    static constexpr float kCrowdStep = 1.0f / 15.0f;
    static constexpr float kCoarseStep = 0.25f;
    bool Build(NavMeshSurface& surface);
    bool HasMesh(const NavMeshSurface& surface) const;

    // Corner points of the shortest path on the mesh, from the mesh point
    // nearest `from` to the one nearest `to` (both included). Returns false
    // when there is no mesh there or the path falls short of `to`; `out` then
    // holds the best partial path (or nothing).
    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) const;
    // The mesh point nearest `position` within `maxDistance` on the ground.
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& out) const;
    // Agents walking in a crowd now.
    size_t ActiveAgentCount() const;

    // Component hooks.
    void AddSurface(NavMeshSurface& s);
    void RemoveSurface(NavMeshSurface& s);
    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);
    bool SetDestination(NavMeshAgent& a, const glm::vec3& target);
    void ResetPath(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const glm::vec3& position);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

// The world's navigation (every world engine/scene makes has one).
inline NavWorld& Navigation(const World& world) {
    return world.Part<NavWorld>();
}

}  // namespace engine
