#pragma once
// NavMeshBuildSystem: rebuilds the navigation surfaces whenever the walkable
// area changes (BuildNavMeshSignal: a zone or cell was opened).
#include "framework/game_system.h"
#include "engine/signals/connection_list.h"

class NavMeshBuildSystem : public Velden::GameSystem {
public:
    void OnInit() override;
    void BuildNavMesh();
    int BuildCount() const { return builds; }

private:
    engine::ConnectionList connections;
    int builds = 0;
};
