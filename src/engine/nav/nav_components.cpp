/*
 * Passes what the game and the engine ask of a surface or an agent on to the navigation world of
 * its scene world, which keeps the meshes, crowds and paths. Enabling registers the component
 * there. Disabling and destroying both take it out, so a removal may come twice and the second
 * finds no record.
 */
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() {
    return Navigation(world()).Build(*this);
}
void NavMeshSurface::BuildNavMeshInBackground() {
    Navigation(world()).BuildInBackground(*this);
}
bool NavMeshSurface::HasNavMesh() const {
    return Navigation(world()).HasMesh(*this);
}
void NavMeshSurface::Start() {
    // A mesh built before this point is kept, so the work is not done twice.
    if (buildOnStart && !HasNavMesh()) BuildNavMesh();
}
void NavMeshSurface::OnEnable() {
    Navigation(world()).AddSurface(*this);
}
void NavMeshSurface::OnDisable() {
    Navigation(world()).RemoveSurface(*this);
}
void NavMeshSurface::OnDestroy() {
    Navigation(world()).RemoveSurface(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return Navigation(world()).SetDestination(*this, target);
}
void NavMeshAgent::ResetPath() {
    Navigation(world()).ResetPath(*this);
}
bool NavMeshAgent::Warp(const glm::vec3& position) {
    return Navigation(world()).Warp(*this, position);
}
void NavMeshAgent::OnEnable() {
    Navigation(world()).AddAgent(*this);
}
void NavMeshAgent::OnDisable() {
    Navigation(world()).RemoveAgent(*this);
}
void NavMeshAgent::OnDestroy() {
    Navigation(world()).RemoveAgent(*this);
}

}  // namespace engine
