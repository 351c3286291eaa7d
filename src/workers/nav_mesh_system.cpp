#include "workers/nav_mesh_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "workers/signals.h"

void NavMeshSystem::OnInit() {
    connections.Add(engine::Signals::Get<BuildNavMeshSignal>().Listen([this] { BuildNavMesh(); }));
    if (!nav) nav = gameObject().GetComponent<engine::NavMeshSurface>();
    // The surface builds on its own start; build here only when it has not.
    if (engine::NavMeshSurface* surface = nav.Get(); surface && !surface->HasNavMesh())
        surface->BuildNavMesh();
}

void NavMeshSystem::BuildNavMesh() {
    ++builds;
    // Off the main thread: buying a cell must not stall the frame.
    if (engine::NavMeshSurface* surface = nav.Get()) {
        surface->BuildNavMeshInBackground();
    } else {
        engine::Navigation(world()).RebuildInBackground();
    }
}
