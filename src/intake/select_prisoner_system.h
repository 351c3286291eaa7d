#pragma once
// SelectPrisonerSystem: calls prisoners for the free beds. Standing in the
// selection zone until its ring has drained books every free bed of the
// bought cells at once; once an admin is hired the call also happens by
// itself every second.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "engine/tween/tween.h"
#include "framework/game_system.h"

namespace engine {
class Transform;
}
class SelectZoneComponent;
class CreatePrisonerSignal;
class PrisonerSystem;
class PlayerMoveSystem;

class SelectPrisonerSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<SelectZoneComponent> selectZone;  // the zone stood in while a call is pending
    float currentTime = 0.0f;                     // time stood in the zone
    float timeToCheckFreePlace = 1.0f;            // interval of the automatic call
    float currentTimeToCheck = 0.0f;

    void OnInit() override;
    void OnUpdate() override;

    void OnSelectZoneEnter(engine::Transform& other);
    void OnSelectZoneExit();
    // Books every free bed and announces the booked cells, one id per bed.
    void CallPrisoners();

    static constexpr float kRefillTime = 0.3f;
    static constexpr float kBubbleTime = 2.0f;
    static constexpr const char* kRepairFirst = "Repair the bed first";
    static constexpr const char* kAllFull = "All cells are full";

private:
    PlayerMoveSystem* playerMove = nullptr;
    PrisonerSystem* prisonerSystem = nullptr;
    void RefillRing(SelectZoneComponent& zone);
    // Why a call found no bed: broken beds, or every bed taken.
    const char* NoBedReason() const;
    void ShowBubble(SelectZoneComponent& zone, const char* text);
    void UpdateBubble(float dt);

    engine::Ref<SelectZoneComponent> bubbleZone;
    float bubbleLeft = 0.0f;

    CreatePrisonerSignal* createPrisonerSignal = nullptr;
    engine::TweenId refill;
    engine::ConnectionList connections;
};
