#include "progression/nav_mesh_build_system.h"

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "events/signals.h"

void NavMeshBuildSystem::OnInit() {
    connections.Add(engine::Signals::Get<BuildNavMeshSignal>().Listen([this] { BuildNavMesh(); }));
}

void NavMeshBuildSystem::BuildNavMesh() {
    ++builds;
    // Off the main thread: buying a cell must not stall the frame.
    world().navigation().RebuildInBackground();
}
