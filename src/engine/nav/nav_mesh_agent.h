#pragma once
// NavMeshAgent: a character walking on the navigation mesh in the crowd.
// While it is enabled on an active object it stands on the mesh where its
// transform is; disabling takes it out of the crowd (its path is dropped),
// enabling puts it back where the transform stands. The agent's position is
// written to the transform every frame; moving the transform directly moves
// the agent there. Designer values may be changed at any time; they reach the
// crowd on the next navigation update.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // top speed, units per second (0 halts)
    float angularSpeed = 120.0f;  // degrees per second the transform turns towards its motion
    float acceleration = 8.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0.0f;  // the agent halts this close to its destination
    // 0 (never gives way) to 99 (gives way most): how strongly it steers
    // clear of other agents.
    int avoidancePriority = 50;
    bool isStopped = false;  // halts without forgetting the destination
    bool updateRotation = true;

    // Sends the agent to the nearest mesh point to `target`. False when the
    // agent is not enabled or no mesh point is near the target.
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` at once; the
    // destination is kept.
    bool Warp(const glm::vec3& position);

    glm::vec3 destination() const { return state.destination; }
    glm::vec3 velocity() const { return state.velocity; }
    // Path length still to walk (straight-line while no path is known).
    float remainingDistance() const { return state.remaining; }
    // Walking towards a destination it has not reached yet.
    bool hasPath() const { return state.hasDestination && !state.arrived; }
    // Paths are computed at once.
    bool pathPending() const { return false; }
    bool isOnNavMesh() const { return state.onMesh; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: kept up to date by the navigation world.
    struct State {
        glm::vec3 destination{0.0f};
        glm::vec3 velocity{0.0f};
        float remaining = 0.0f;
        bool hasDestination = false;
        bool arrived = false;
        bool onMesh = false;
    };
    State state;
    HandleId navSlot;
};

}  // namespace engine
