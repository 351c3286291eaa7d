#pragma once
// The trash bin: while the avatar stands in it, the top item of the pile
// flies into the bin once per GameConfig.timeToSendItem and is destroyed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

class ItemComponent;
class RemoveItemInStackSignal;
class StackSystem;
class PlayerMoveSystem;

class TrashComponent : public engine::Component {
public:
    // Where thrown items land; its rotation is theirs at the end.
    engine::Ref<engine::GameObject> destroyItemPoint;
};

class TrashSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<TrashComponent> currentTrash;
    engine::RoutineHandle sendRoutine;

    void OnInit() override;
    void OnTrashEnter(engine::Transform& other);
    void OnTrashExit();
    engine::Routine SendItemToTrash();
    void MoveItemToTrash(ItemComponent* item, engine::GameObject* endPoint, float time, float height);

private:
    PlayerMoveSystem* playerMove = nullptr;
    StackSystem* stackSystem = nullptr;
    RemoveItemInStackSignal* removeItemInStackSignal = nullptr;
    engine::ConnectionList connections;
};
