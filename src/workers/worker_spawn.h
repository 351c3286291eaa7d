#pragma once
// Spawning a hired helper from his template: a copy at `position` turned by
// `rotation`, at the root of the scene, whose post is where he stands.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

template <class T>
T* SpawnWorker(engine::World& world, const T& templateComponent, const glm::vec3& position,
               const glm::quat& rotation) {
    engine::GameObject* copy = world.Instantiate(templateComponent.gameObject(), position, rotation);
    T* worker = copy ? copy->GetComponent<T>() : nullptr;
    if (!worker) return nullptr;
    worker->startPos = position;
    worker->movePos = position;
    return worker;
}

inline glm::quat NoRotation() {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
