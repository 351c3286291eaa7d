#pragma once
// PrisonerSystem: life in the cells. Every frame it runs each imprisoned
// prisoner's term clock, lets him wander between his cell's walk points and
// makes him hungry halfway through; a finished term releases him, and a
// released prisoner walks off stage and is handed to the deferred deletion.
// The raid releases prisoners through PrisonerFree as well.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

namespace engine {
class GameObject;
}
class PopupComponent;
class PrisonerComponent;
class PrisonComponent;
class RefreshRequirementsSignal;
class PrisonerFreeSignal;
class TutorSignal;
class BehindScenePoint;
class DeleteObjectsSystem;
class PlayerMoveSystem;

class PrisonerSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<PopupComponent> popupText;        // designer reference, unused
    engine::Ref<engine::GameObject> popupParent;  // designer reference, unused
    // Every cell bought (a cell not bought is hidden, so not found) and every
    // prisoner on the premises; whoever reads them is handed this system at
    // start.
    std::vector<engine::Ref<PrisonComponent>> allPrisons;
    std::vector<engine::Ref<PrisonerComponent>> allPrisoners;
    // Where leavers walk off stage; handed over by the world set-up.
    std::vector<engine::Ref<BehindScenePoint>> behindScenePoints;
    // Released prisoners still walking off stage, in order of release.
    std::vector<engine::Ref<PrisonerComponent>> freePrisoners;
    bool prisonerCam = false;  // the camera follows an escaping prisoner

    void OnInit() override;
    void OnUpdate() override;

    // Releases a prisoner: the end of his term (prisonBreak false) or a raid
    // opening his cell (true).
    void PrisonerFree(PrisonerComponent* prisoner, bool prisonBreak);
    // Removes the first entry equal to `prisoner` from allPrisoners.
    void RemovePrisoner(PrisonerComponent* prisoner);
    // The speech bubble of a release: always on a jailbreak, else by chance.
    void CreateFreePrisonerText(PrisonerComponent* prisoner, bool prisonBreak);
    // Waits `delayTime` ms, then brings the camera back over `moveToPlayerTime` s.
    engine::Routine MoveCameraToPlayer(int delayTime, float moveToPlayerTime);

    // The term now: GameConfig.timeOfImprisonment, halved early in the tutorial.
    float TermSeconds() const;
    // Hunger onset for one imprisoned prisoner (after the term and wandering).
    void CheckHunger(PrisonerComponent& prisoner);
    // Finds every cell in the scene again (a cell was bought).
    void RefreshPrisons();

    // The lists of `s`; empty without one (a harness with no cells).
    static const std::vector<engine::Ref<PrisonComponent>>& Cells(const PrisonerSystem* s);
    static const std::vector<engine::Ref<PrisonerComponent>>& Prisoners(const PrisonerSystem* s);
    static const std::vector<engine::Ref<BehindScenePoint>>& Exits(const PrisonerSystem* s);

    // Chance in percent that a normal release shows a bubble.
    static constexpr int kFreeTextChance = 19;

private:
    PlayerMoveSystem* playerMove = nullptr;
    DeleteObjectsSystem* deleteObjects = nullptr;
    // Returns true when the prisoner was released (the cell's pass ends).
    bool TickPrisoner(PrisonComponent& cell, PrisonerComponent& prisoner, float dt);
    void RemoveArrivedFreePrisoner();
    void FollowEscapee(PrisonerComponent& prisoner);

    RefreshRequirementsSignal* refreshReqSignal = nullptr;
    PrisonerFreeSignal* prisonerFreeSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
};
