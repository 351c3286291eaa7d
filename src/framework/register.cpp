/*
 * Ties the name strings of the framework's components and their designer fields to the C++ classes
 * and members behind them. The strings stand apart from the identifiers, so renaming a member here
 * does not rename its field.
 */
#include "framework/register.h"

#include "engine/camera/camera.h"
#include "framework/bootstrap.h"
#include "framework/camera_installer.h"
#include "framework/game_state_component.h"
#include "framework/game_state_installer.h"
#include "framework/injections_installer.h"
#include "framework/player_data_installer.h"

void RegisterFrameworkComponents(engine::ComponentRegistry& r) {
    using namespace Velden;
    // The configuration asset reaches the bootstrap from the host, not from
    // a scene field.
    r.Register<Bootstrap>("Bootstrap");
    r.Register<GameStateComponent>("GameStateComponent").Field("id", &GameStateComponent::id);
    r.Register<GameStateInstaller>("GameStateInstaller")
        .Field("useArray", &GameStateInstaller::useArray)
        .Field("firstGameState", &GameStateInstaller::firstGameState)
        .Field("gameStatesOrder", &GameStateInstaller::gameStatesOrder);
    // No fields: the prison number is taken from the bootstrap in Process, and the record is
    // loaded there.
    r.Register<PlayerDataInstaller>("PlayerDataInstaller");
    r.Register<InjectionsInstaller>("InjectionsInstaller");
    // Range names no field itself, so its place in the chain matters: 1 to 100000 belongs to
    // targetResolution, 0.01 to 100 to screenRatioClamp.
    r.Register<CameraInstaller>("CameraInstaller")
        .Field("scaleFOV", &CameraInstaller::scaleFOV)
        .Field("allCameras", &CameraInstaller::allCameras)
        .Field("clampAspectRatio", &CameraInstaller::clampAspectRatio)
        .Field("cameras", &CameraInstaller::cameras)
        .Field("targetResolution", &CameraInstaller::targetResolution)
        .Range(1, 100000)
        .Field("screenRatioClamp", &CameraInstaller::screenRatioClamp)
        .Range(0.01, 100);
}
