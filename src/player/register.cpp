/*
 * Publishes the player's components and its movement system to the engine's registry, pairing
 * types and member pointers with string names. The Field calls are chained on the Register call
 * they follow, so a field must stay in the chain of the class that owns it. The movement system
 * goes through RegisterGameSystem instead and lists no fields here.
 */
#include "player/register.h"
#include "engine/core/world.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "events/player_trigger_listener_component.h"
#include "framework/register_system.h"
#include "player/camera_billboard.h"
#include "player/follow_camera.h"
#include "player/player_component.h"
#include "player/player_move_system.h"

void RegisterPlayerComponents(engine::ComponentRegistry& r) {
    // The compiler checks the member pointers but not the quoted names: renaming a C++ field
    // breaks the build here, while a mistyped string compiles.
    r.Register<PlayerComponent>("PlayerComponent")
        .Field("cameraTarget", &PlayerComponent::cameraTarget)
        .Field("stackPoint", &PlayerComponent::stackPoint)
        .Field("animator", &PlayerComponent::animator)
        .Field("rb", &PlayerComponent::rb)
        .Field("capsuleCollider", &PlayerComponent::capsuleCollider)
        .Field("triggerListener", &PlayerComponent::triggerListener);
    Velden::RegisterGameSystem<PlayerMoveSystem>(r, "PlayerMoveSystem");
    r.Register<CameraBillboard>("CameraBillboard")
        .Field("BillboardX", &CameraBillboard::BillboardX)
        .Field("BillboardY", &CameraBillboard::BillboardY)
        .Field("BillboardZ", &CameraBillboard::BillboardZ)
        .Field("OffsetToCamera", &CameraBillboard::OffsetToCamera);
    r.Register<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset)
        .Field("eulerAngles", &FollowCamera::eulerAngles)
        .Field("smoothTime", &FollowCamera::smoothTime)
        .Range(0, 100)
        .Field("boundsMin", &FollowCamera::boundsMin)
        .Field("boundsMax", &FollowCamera::boundsMax);
}
