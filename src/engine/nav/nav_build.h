#pragma once
// Internal: turns collected floor and obstacle boxes into a Detour mesh.
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace engine::nav {

struct BuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
};

// Four corners on the ground in order around the box.
struct Footprint {
    glm::vec3 corners[4];
    float minY = 0.0f, maxY = 0.0f;
};

struct BuildInput {
    BuildSettings settings;
    std::vector<Footprint> floors;     // corners at the walkable top
    std::vector<Footprint> obstacles;  // cut out where they stand in the way
};

// A new mesh (free with dtFreeNavMesh), or null with `error` set when
// nothing walkable came out.
dtNavMesh* BuildMesh(const BuildInput& input, std::string& error);

}  // namespace engine::nav
