/*
 * Builds a world's physics, navigation, routines and tweens and hands them to it. Physics also
 * becomes its scene watcher and the scheduler its routine runner.
 */
#include "engine/scene/scene_parts.h"

#include <memory>

#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/routines/scheduler.h"
#include "engine/tween/tween.h"

namespace engine {

void AddSceneParts(World& world) {
    PhysicsWorld& physics = world.AddPart(std::make_unique<PhysicsWorld>(world), PartStage::fixedStep);
    world.SetSceneWatcher(&physics);
    world.AddPart(std::make_unique<NavWorld>(world), PartStage::afterUpdate);
    // Kept as a reference because the unique_ptr is moved into the world.
    RoutineScheduler& routines =
        world.AddPart(std::make_unique<RoutineScheduler>(world), PartStage::afterUpdate);
    world.SetRoutineRunner(&routines);
    world.AddPart(std::make_unique<TweenRunner>(world), PartStage::afterUpdate);
}

}  // namespace engine
