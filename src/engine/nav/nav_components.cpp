/*
 * Hands what the game and the engine ask of surfaces and agents on to the world's navigation,
 * which keeps the meshes and the crowd. Enabling registers a component there and disabling removes
 * it. Destroying removes it once more, which does nothing if it is already gone.
 */
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() {
    return world().navigation().Build(*this);
}
void NavMeshSurface::BuildNavMeshInBackground() {
    world().navigation().BuildInBackground(*this);
}
bool NavMeshSurface::HasNavMesh() const {
    return world().navigation().HasMesh(*this);
}
// A surface must be registered by then, as building fails for an unknown one; a mesh built earlier
// is kept.
void NavMeshSurface::Start() {
    if (buildOnStart && !HasNavMesh()) BuildNavMesh();
}
void NavMeshSurface::OnEnable() {
    world().navigation().AddSurface(*this);
}
void NavMeshSurface::OnDisable() {
    world().navigation().RemoveSurface(*this);
}
void NavMeshSurface::OnDestroy() {
    world().navigation().RemoveSurface(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return world().navigation().SetDestination(*this, target);
}
void NavMeshAgent::ResetPath() {
    world().navigation().ResetPath(*this);
}
bool NavMeshAgent::Warp(const glm::vec3& position) {
    return world().navigation().Warp(*this, position);
}
void NavMeshAgent::OnEnable() {
    world().navigation().AddAgent(*this);
}
void NavMeshAgent::OnDisable() {
    world().navigation().RemoveAgent(*this);
}
void NavMeshAgent::OnDestroy() {
    world().navigation().RemoveAgent(*this);
}

}  // namespace engine
