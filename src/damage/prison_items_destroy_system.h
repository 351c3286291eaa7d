#pragma once
// PrisonItemsDestroySystem: released prisoners leave their cell in a mess.
// From the fifth prisoner of the game on, every release breaks the cell's
// first intact bed, and each installed non-bed piece breaks with a 9 %
// chance. The avatar repairs a broken piece by standing at it until its ring
// fills; an arrow points the way to the nearest broken piece while the
// avatar is far from it.
#include <vector>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "framework/game_system.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PrisonComponent;
class PrisonItemComponent;
class PrisonerFreeSignal;
class TutorSignal;
class PrisonerSystem;
class PlayerMoveSystem;

class PrisonItemsDestroySystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<engine::GameObject> cleanArrow;  // turned toward a broken piece

    void OnInit() override;
    void OnUpdate() override;

    void PrisonerFree(PrisonComponent* prison);
    void BrokeItem(PrisonItemComponent* prisonItem, int prisonID);
    void OnPrisonItemEnter(engine::Transform& other);
    void OnPrisonItemExit(const engine::Transform* volume);
    void CleanArrow();

    PrisonItemComponent* currentItem() const;

    static constexpr int kFirstBreakingPrisoner = 5;
    static constexpr int kBreakRollBelow = 91;  // a roll 0..99 below this spares the piece
    static constexpr float kRepairReach = 2.0f;
    static constexpr float kArrowHideDistance = 5.0f;

private:
    PlayerMoveSystem* playerMove = nullptr;
    PrisonerSystem* prisonerSystem = nullptr;
    PrisonData* CellData(int prisonID) const;
    void SetCleaning(bool on) const;
    void FinishRepair(PrisonItemComponent& item);
    void PlayBreak(PrisonItemComponent& item);
    void StartRepair(PrisonItemComponent& item);
    // A broken piece whose volume the avatar stands in, or null.
    PrisonItemComponent* BrokenUnderfoot() const;

    engine::Ref<PrisonItemComponent> current;
    // The furniture volumes the avatar stands in. Pieces of a cell stand close
    // and their volumes overlap, so the avatar can reach one without entering
    // it anew; standing there still repairs it.
    std::vector<engine::Ref<PrisonItemComponent>> underfoot;
    PrisonerFreeSignal* prisonerFreeSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    engine::ConnectionList connections;
};

// A completed repair, whoever made it: the piece intact again with its ring
// and effect reset, its record taken off the cell's broken list, and a
// repaired bed's place free again. The caller saves.
void RecordRepair(PlayerData& player, PrisonItemComponent& item);
