#pragma once
// NavMeshSystem: owns the rebuilds of the navigation mesh. It makes sure the
// mesh exists at start and rebuilds it whenever the walkable world changes
// (BuildNavMeshSignal: a zone, a cell or a helper was bought, furniture was
// installed); helpers, prisoners and the avatar's walks all use it.
#include "engine/core/ref.h"
#include "framework/game_system.h"
#include "engine/signals/connection_list.h"

namespace engine {
class NavMeshSurface;
}

class NavMeshSystem : public Velden::GameSystem {
public:
    // The surface to build; empty: the one on this object, else every surface.
    engine::Ref<engine::NavMeshSurface> nav;

    void OnInit() override;
    void BuildNavMesh();
    int BuildCount() const { return builds; }

private:
    engine::ConnectionList connections;
    int builds = 0;
};
