/*
 * Replays the saved purchases onto the scene's locked objects. Both restores use a list index as
 * the save id and look objects up through ComponentAt, which turns a bad index, an empty reference
 * or a missing component into null, so stale ids are passed over. RestorePrisonCells makes four
 * passes whose order matters: it opens the bought cells, then numbers, prices and initialises the
 * cells while settling their bed counts, then offers the next markers, and fits the furniture
 * last. The saved cell records are changed along the way, not just read.
 */
#include "progression/restore_progress.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "progression/unlock_prison_component.h"
#include "progression/unlock_zone_component.h"

namespace {
template <class T>
T* ComponentAt(const std::vector<engine::Ref<engine::GameObject>>& list, size_t i) {
    if (i >= list.size()) return nullptr;
    engine::GameObject* o = list[i].Get();
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

int RestoreZones(const std::vector<engine::Ref<engine::GameObject>>& unlockZones, const PlayerData& player) {
    // Numbering covers bought and unbought zones alike, and comes before the early return so that
    // it also happens when the save has no zone list.
    for (size_t i = 0; i < unlockZones.size(); ++i)
        if (auto* zone = ComponentAt<UnlockZoneComponent>(unlockZones, i)) zone->saveID = static_cast<int>(i);
    int unknown = 0;
    if (!player.unlockedZones) return 0;
    for (int id : *player.unlockedZones) {
        auto* zone =
            id >= 0 ? ComponentAt<UnlockZoneComponent>(unlockZones, static_cast<size_t>(id)) : nullptr;
        // With three zones in the list, saved ids 0, 2 and 7 apply two zones and return 1, because
        // 7 is past the end.
        if (!zone) {
            ++unknown;
            continue;
        }
        zone->ApplyUnlocked();
    }
    return unknown;
}

void RestorePrisonCells(const std::vector<engine::Ref<engine::GameObject>>& unlockPrisonCells,
                        PlayerData& player, const GameConfig& config,
                        const std::function<void(PrisonComponent&)>& createPrisoner,
                        const std::function<void()>& save) {
    if (!player.unlockedPrisonSaves) return;
    auto& saves = *player.unlockedPrisonSaves;

    // Each bought cell's next marker is offered once the price list is read.
    std::vector<UnlockPrisonComponent*> due;
    for (auto& [key, data] : saves) {
        if (!data.prisonUnlocked || key < 0) continue;
        auto* marker = ComponentAt<UnlockPrisonComponent>(unlockPrisonCells, static_cast<size_t>(key));
        if (!marker) continue;
        PrisonComponent* cell = marker->prison.Get();
        if (cell) cell->gameObject().SetActive(true);
        marker->gameObject().SetActive(false);
        if (UnlockPrisonComponent* next = marker->nextPrisonUnlock.Get()) due.push_back(next);
        if (cell && data.maximumUpgrades)
            if (engine::GameObject* zone = cell->unlockZone.Get()) zone->SetActive(false);
    }

    for (size_t i = 0; i < unlockPrisonCells.size(); ++i) {
        auto* marker = ComponentAt<UnlockPrisonComponent>(unlockPrisonCells, i);
        if (!marker) continue;
        const int id = static_cast<int>(i);
        marker->saveID = id;
        // A marker past the end of the price list keeps the cost and offer it already had.
        if (i < config.prisonUpgrades.size()) {
            marker->SetCost(config.prisonUpgrades[i].unlockCost);
            marker->offerFromPrisoner = config.prisonUpgrades[i].offerFromPrisoner;
        }
        PrisonComponent* cell = marker->prison.Get();
        if (!cell) continue;
        cell->saveID = id;
        cell->Init();
        auto found = saves.find(id);
        // A cell without a record is still numbered and initialised above; it just has no beds to
        // settle.
        if (found == saves.end()) continue;
        PrisonData& data = found->second;
        cell->RefreshPrisonerCountText(data.unlockedBedCount);
        if (player.tutorState != ETutorState::tutorialEnd || !createPrisoner) {
            // Prisoners are not brought back during the tutorial (nor without
            // a way to re-create them); their beds are free again.
            data.freeBedCount += data.prisonerCount;
            data.prisonerCount = 0;
            data.servingCount = 0;
            if (save) save();
        } else {
            // Only those who were serving come back; the ones still walking,
            // queueing or escorted are gone, and so are their bookings.
            const int away = data.prisonerCount - std::clamp(data.servingCount, 0, data.prisonerCount);
            if (away > 0) {
                data.freeBedCount += away;
                data.prisonerCount -= away;
                if (save) save();
            }
            // Brings an out-of-range serving count back in line; otherwise the two numbers already
            // agree here. createPrisoner runs even when the count is zero.
            data.servingCount = data.prisonerCount;
            createPrisoner(*cell);
        }
    }

    // Needs the save ids set by the loop above. If cells 0 and 1 are bought and each names the
    // following marker, marker 1 is collected too but skipped here as already bought, and only
    // marker 2 is offered.
    for (UnlockPrisonComponent* next : due) {
        auto found = saves.find(next->saveID);
        if (found == saves.end() || !found->second.prisonUnlocked) next->Offer(player.prisonerCount);
    }

    for (auto& [key, data] : saves) {
        if (!data.prisonUnlocked || key < 0) continue;
        auto* marker = ComponentAt<UnlockPrisonComponent>(unlockPrisonCells, static_cast<size_t>(key));
        PrisonComponent* cell = marker ? marker->prison.Get() : nullptr;
        if (!cell) continue;
        // Pieces are matched by item type, so two items of one type in a cell both get the model.
        // The broken state is set after the models.
        for (const PrisonUpgrade& piece : data.prisonUpgrades)
            for (auto& ref : cell->prisonItems)
                if (PrisonItemComponent* item = ref.Get(); item && item->itemData.itemType == piece.itemType)
                    item->InstallModel(piece.modelType);
        for (const PrisonUpgrade& piece : data.brokenItems)
            for (auto& ref : cell->prisonItems)
                if (PrisonItemComponent* item = ref.Get(); item && item->itemData.itemType == piece.itemType)
                    item->SetDestroyState(true);
    }
}
