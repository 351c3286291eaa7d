/*
 * Gives the component registry a string name for four navigation component types and for their
 * tunable members, each name paired with a pointer to member. The strings stand apart from the C++
 * identifiers, so renaming a member alone leaves its registered name as it was, and a new member
 * stays unregistered until it gets a Field call here.
 */
#include "engine/nav/register.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshSurface>("NavMeshSurface")
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("buildOnStart", &NavMeshSurface::buildOnStart)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("childrenOnly", &NavMeshSurface::childrenOnly)
        .Field("collectColliders", &NavMeshSurface::collectColliders);
    registry.Register<NavMeshFloor>("NavMeshFloor")
        .Field("size", &NavMeshFloor::size)
        .Field("center", &NavMeshFloor::center);
    registry.Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("size", &NavMeshObstacle::size)
        .Field("center", &NavMeshObstacle::center)
        .Field("carve", &NavMeshObstacle::carve);
    // navSlot is left out on purpose of meaning: its index and generation only match a record of
    // the running NavWorld, which FindAgent checks.
    registry.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
