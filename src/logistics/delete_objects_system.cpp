/*
 * One endless routine drains the queue, taking one entry per wait; an entry whose object is
 * already gone still uses up its turn.
 */
#include "logistics/delete_objects_system.h"

#include "engine/core/world.h"

void DeleteObjectsSystem::OnInit() {
    StartRoutine(DeleteObjectCoroutine());
}

engine::Routine DeleteObjectsSystem::DeleteObjectCoroutine() {
    while (true) {
        co_await engine::WaitSeconds(timeToDelete);
        auto& queue = deleteQueue;
        if (queue.empty()) continue;
        engine::GameObject* last = queue.back().Get();
        queue.pop_back();
        if (last) world().Destroy(last);
    }
}
