#pragma once
// PhysicsWorld: the ground-plane simulation (world x -> plane x, world z ->
// plane y). Components register themselves on enable and leave on disable;
// the world hands them generation-checked slots and keeps its back-end types
// to itself.
//
// Each fixed step: moved transforms are pushed to their bodies, queued body
// moves are applied, the simulation advances, bodies' poses are written back,
// and trigger overlaps that began or ended are delivered to both objects
// (and to the Rigidbody's object when a collider belongs to one). Disabling
// or destroying a collider that overlaps a trigger delivers the exit at once.
//
// A part of its world (engine/core/world_part.h): stepped at its fixed
// steps, and the world's scene watcher.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/world.h"

namespace engine {

class GameObject;
class Collider;
class Rigidbody;

class PhysicsWorld final : public WorldPart, public SceneWatcher {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: bodies move, trigger enter/exit are delivered.
    void Step(float dt) override;
    // Forgets every body and overlap without callbacks (scene unload).
    void Clear() override;

    // Registered colliders and bodies, and trigger overlaps now in effect.
    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t OverlapCount() const;

    // Component hooks.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RefreshCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RefreshBody(Rigidbody& rb);
    // The body a registered collider moves with, or null.
    Rigidbody* BodyOf(const Collider& c) const;
    // The object gained its first trigger callback: its overlaps are looked
    // up again at the next step, so that it hears of those already in effect.
    void ListenersAdded(const GameObject& object) override;
    // A transform this world follows changed (Transform::physicsWatch): the
    // colliders that move with it are looked at in the next step, and only
    // they.
    void TransformChanged(int32_t watch) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

// The world's physics (every world engine/scene makes has one).
inline PhysicsWorld& Physics(const World& world) {
    return world.Part<PhysicsWorld>();
}

}  // namespace engine
