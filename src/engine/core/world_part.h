#pragma once
// What the world knows of the engine's parts that run beside the scene
// (physics, navigation, routines, tweens): no more than these interfaces.
// The parts are libraries above the scene; each is added to a world at
// start (engine/scene does it for every world the game makes) and finds the
// scene's objects through the world's own interface, while the world never
// learns how they work.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace engine {

class GameObject;

// Where in the frame the world steps a part (see World::Frame).
enum class PartStage : uint8_t {
    fixedStep,    // each fixed step, after the FixedUpdate callbacks
    afterUpdate,  // once a frame, after the Update callbacks
};

class WorldPart {
public:
    virtual ~WorldPart() = default;
    // Its turn in the frame: `dt` game seconds (the fixed step's length at
    // PartStage::fixedStep, the frame's otherwise).
    virtual void Step(float dt) = 0;
    // The scene is unloaded: forget everything in it, calling nobody.
    virtual void Clear() {}
};

// Told of the scene's changes that a part follows without looking every
// frame: a transform it watches (Transform::physicsWatch) changed, an object
// gained its first trigger callback.
class SceneWatcher {
public:
    virtual ~SceneWatcher() = default;
    virtual void TransformChanged(int32_t watch) = 0;
    virtual void ListenersAdded(const GameObject& object) = 0;
};

// Runs the routines components start (Component::StartRoutine).
class RoutineRunner {
public:
    virtual ~RoutineRunner() = default;
    // Takes a routine that has run to its first wait; it ends when the
    // component `owner` is gone.
    virtual RoutineHandle Start(HandleId owner, Routine routine) = 0;
    virtual void Stop(RoutineHandle handle) = 0;
    // Every routine of a component that is being destroyed.
    virtual void StopAllOwnedBy(HandleId owner) = 0;
};

// What a part is found by: the address of a constant of its class's own, so
// that the world holds no list of the parts there are.
template <class T>
inline constexpr char kWorldPartKey = 0;

}  // namespace engine
