#pragma once
// The restore of bought zones and cells at start, called by the world set-up
// (LoadingSystem::GetZonesSaves and GetPrisonSaves). The scene starts with
// every purchasable thing in its locked form; these make it match the save.
// Entries are scene objects carrying UnlockZoneComponent or
// UnlockPrisonComponent; their position in the list is their save id.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}
struct PlayerData;
struct GameConfig;
class PrisonComponent;

// Sets each zone's save id to its index and shows the bought form of every
// zone in PlayerData.unlockedZones, in list order. Ids without a zone are
// skipped. Returns how many saved ids named no zone.
int RestoreZones(const std::vector<engine::Ref<engine::GameObject>>& unlockZones, const PlayerData& player);

// Opens the bought cells and makes the next sale marker available, sets the
// save ids and prices, initialises every cell and its count label, shows the
// installed and broken furniture. Prisoners who were serving: while the
// tutorial runs their beds are freed (`save` is called); afterwards the beds
// of those who had not reached the cell are freed and `createPrisoner`
// re-creates the serving ones (the entry's prisonerCount), once per cell
// (without it every bed is freed).
void RestorePrisonCells(const std::vector<engine::Ref<engine::GameObject>>& unlockPrisonCells,
                        PlayerData& player, const GameConfig& config,
                        const std::function<void(PrisonComponent&)>& createPrisoner,
                        const std::function<void()>& save);

// The hiring markers of one kind of helper: each marker's save id is set to
// its index and its price taken from `prices` (when it has an entry); every
// hired id puts its marker into the hired form (`applyHired`). Ids without a
// marker are skipped. Returns how many saved ids named no marker.
template <class Zone, class ApplyHired>
int RestoreHelperZones(const std::vector<engine::Ref<engine::GameObject>>& zones, const std::vector<float>& prices,
                       const std::optional<std::vector<int>>& hired, ApplyHired applyHired) {
    std::vector<Zone*> markers(zones.size(), nullptr);
    for (size_t i = 0; i < zones.size(); ++i) {
        engine::GameObject* o = zones[i].Get();
        Zone* zone = o ? o->GetComponent<Zone>() : nullptr;
        if (!zone) continue;
        markers[i] = zone;
        zone->saveID = static_cast<int>(i);
        if (i < prices.size()) zone->SetCost(prices[i]);
    }
    int unknown = 0;
    if (!hired) return 0;
    for (int id : *hired) {
        Zone* zone = id >= 0 && static_cast<size_t>(id) < markers.size() ? markers[static_cast<size_t>(id)] : nullptr;
        if (!zone) {
            ++unknown;
            continue;
        }
        applyHired(*zone);
    }
    return unknown;
}
