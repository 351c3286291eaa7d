#pragma once
// PrisonerNeedFoodSystem: feeding by the avatar. While it stands in a cell's
// feeding zone with meals on its pile, one meal every 0.1 s flies to the
// first hungry prisoner of that cell, highest meal first.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

namespace engine {
class Transform;
}
class ItemComponent;
class PrisonComponent;
class PrisonerComponent;
class RemoveItemInStackSignal;
class TutorSignal;
class StackSystem;
class PlayerMoveSystem;

class PrisonerNeedFoodSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    // The cell whose feeding zone the avatar entered last; empty outside.
    engine::Ref<PrisonComponent> currentPrison;

    void OnInit() override;

    void OnCheckFoodEnter(engine::Transform& other);
    void OnCheckFoodExit();
    // The feeding loop: one pass, then again 0.1 s later while the avatar
    // stays in a feeding zone.
    engine::Routine TimeToCheckPrisoners(engine::Ref<PrisonComponent> prison);
    void MoveItemToPrisoner(ItemComponent* item, PrisonerComponent* prisoner, float time, float height);
    // The eating pause: he stands still for 3.7 s of real time.
    engine::Routine EatingEffect(engine::Ref<PrisonerComponent> prisoner);

    // One pass of the loop; true when a meal was handed over.
    bool FeedOnce(PrisonComponent& prison);

    static constexpr float kPassInterval = 0.1f;
    static constexpr int kEatingMs = 3700;

private:
    PlayerMoveSystem* playerMove = nullptr;
    StackSystem* stackSystem = nullptr;
    RemoveItemInStackSignal* removeItemInStackSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    engine::ConnectionList connections;
};
