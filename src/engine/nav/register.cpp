/*
 * Ties four navigation component types to the names and member pointers they are registered by.
 * Each Register call opens a chain in which Field names a member and Range bounds the Field just
 * before it, so the order of the calls matters. Fields without a Range, such as the flags and the
 * centers, are given no limits here.
 */
#include "engine/nav/register.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry) {
    // Both cell measures and the agent's radius and height are bounded above zero, while
    // agentMaxClimb may be 0.
    registry.Register<NavMeshSurface>("NavMeshSurface")
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Range(0.05, 2)
        .Field("buildOnStart", &NavMeshSurface::buildOnStart)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Range(0.1, 10)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Range(0, 5)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Range(0.05, 2)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Range(0.01, 2)
        .Field("childrenOnly", &NavMeshSurface::childrenOnly)
        .Field("collectColliders", &NavMeshSurface::collectColliders);
    registry.Register<NavMeshFloor>("NavMeshFloor")
        .Field("size", &NavMeshFloor::size)
        .Range(0, 10000)
        .Field("center", &NavMeshFloor::center);
    registry.Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("size", &NavMeshObstacle::size)
        .Range(0, 10000)
        .Field("center", &NavMeshObstacle::center)
        .Field("carve", &NavMeshObstacle::carve);
    // The speeds, acceleration and stoppingDistance may be 0, but radius and height start at 0.01.
    registry.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Range(0, 100)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Range(0, 100000)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Range(0, 100000)
        .Field("radius", &NavMeshAgent::radius)
        .Range(0.01, 5)
        .Field("height", &NavMeshAgent::height)
        .Range(0.01, 10)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Range(0, 100)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Range(0, 99)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
