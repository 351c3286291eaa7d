#pragma once
// DeleteObjectsSystem: characters that have walked off stage wait in its
// queue and are destroyed one per timeToDelete, newest first, so that a crowd
// leaving at once does not cost one heavy frame.
#include <vector>

#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

class DeleteObjectsSystem : public Velden::GameSystem {
public:
    float timeToDelete = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> deleteQueue;

    void OnInit() override;
    engine::Routine DeleteObjectCoroutine();
};
