#pragma once
// Walkable geometry for the navigation mesh. A NavMeshSurface builds its mesh
// on request (BuildNavMesh), synchronously and in full, from the active
// NavMeshFloor boxes it collects, cut by the active carving NavMeshObstacle
// boxes and (with collectColliders) the enabled solid BoxColliders that stand
// still (no Rigidbody or NavMeshAgent above them). An object with a
// NavMeshObstacle whose carve is false keeps its BoxCollider out of the mesh.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    float agentRadius = 0.4f;    // walls and obstacles are kept this far from the mesh
    float agentHeight = 2.0f;    // obstacles lower than this above a floor block it
    float agentMaxClimb = 0.4f;  // floor steps up to this height join
    float cellSize = 0.3f;       // horizontal resolution; 0.25-0.3 keeps rebuilds inside a frame
    float cellHeight = 0.2f;
    bool childrenOnly = true;  // collect below this object, or from the whole scene
    bool collectColliders = true;
    bool buildOnStart = true;  // the scene's mesh exists before the first frame's agents move

    // Rebuilds this surface's mesh; agents keep their destinations. Returns
    // false when no walkable area came out of it.
    bool BuildNavMesh();
    // Rebuilds it off the main thread; the new mesh replaces the current one
    // at a later navigation update (see NavWorld::RebuildInBackground).
    void BuildNavMeshInBackground();
    // Whether the last build produced a mesh.
    bool HasNavMesh() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    HandleId navSlot;  // internal: the navigation world's record
};

// A walkable box on the ground: its top face (centre + size/2 up) is floor.
class NavMeshFloor : public Component {
public:
    glm::vec3 size{10.0f, 0.0f, 10.0f};
    glm::vec3 center{0.0f};
};

// A box cut out of the mesh at build time when `carve` is set.
class NavMeshObstacle : public Component {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    bool carve = true;
};

}  // namespace engine
