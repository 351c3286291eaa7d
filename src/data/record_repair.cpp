/*
 * Brings a loaded player record back into range, in place, and notes each change. RepairPlayerData
 * walks the record and hands each value to the Repairer method for its kind, which leaves a sound
 * value alone or corrects it and adds a line to the shared notes. Order matters inside a cell,
 * where later limits are computed from numbers already repaired.
 */
#include "data/record_repair.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps only a reference to the notes, so the vector must outlive it.
class Repairer {
public:
    explicit Repairer(std::vector<std::string>& notes) : notes(notes) {}

    // Both bounds are inclusive, and lo must not exceed hi, or std::clamp is undefined; the
    // callers guard this with std::max or a size check. With bounds 0 and 4, a speedLevel of 7
    // becomes 4 and is noted as "speedLevel 7 -> 4".
    void Int(const std::string& field, int& v, int lo, int hi) {
        const int fixed = std::clamp(v, lo, hi);
        if (fixed == v) return;
        notes.push_back(field + " " + std::to_string(v) + " -> " + std::to_string(fixed));
        v = fixed;
    }
    // NaN, infinities and negative amounts become 0; a finite amount has no upper limit.
    void Money(const std::string& field, float& v) {
        if (std::isfinite(v) && v >= 0.0f) return;
        notes.push_back(field + " " + std::to_string(v) + " -> 0");
        v = 0.0f;
    }
    // A table of 5 entries allows levels 0 to 4. Size 0 is skipped, as it would give an upper
    // bound of -1.
    void Level(const std::string& field, int& v, int tableSize) {
        if (tableSize > 0) Int(field, v, 0, tableSize - 1);
    }
    // An absent list stays absent. The first occurrence of each id is kept in its place: 3, -1, 3,
    // 7 becomes 3, 7, with 2 noted as dropped.
    void Ids(const std::string& field, std::optional<std::vector<int>>& list) {
        if (!list) return;
        std::vector<int> kept;
        kept.reserve(list->size());
        for (int id : *list)
            if (id >= 0 && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
        // The loop can only leave ids out, so equal sizes mean nothing changed.
        if (kept.size() == list->size()) return;
        notes.push_back(field + ": " + std::to_string(list->size() - kept.size()) + " bad or repeated ids dropped");
        *list = std::move(kept);
    }

    // Each step relies on the ones before it. With 4 beds, a cell claiming 9 unlocked, 2
    // prisoners, 3 serving, one broken bed and 5 free ends with 4 unlocked, 2 serving and 4 - 2 -
    // 1 = 1 free.
    void Cell(int id, PrisonData& d, int beds) {
        const std::string at = "unlockedPrisonSaves." + std::to_string(id) + ".";
        Int(at + "unlockedBedCount", d.unlockedBedCount, 1, std::max(beds, 1));
        Int(at + "prisonerCount", d.prisonerCount, 0, d.unlockedBedCount);
        Int(at + "servingCount", d.servingCount, 0, d.prisonerCount);
        Int(at + "currentUpgrade", d.currentUpgrade, 0, kMaxRecordCount);
        // A broken piece is a piece of installed furniture, broken once.
        std::vector<PrisonUpgrade> broken;
        for (const PrisonUpgrade& piece : d.brokenItems) {
            // Pieces match by kind alone; a differing modelType neither drops a piece nor makes it
            // distinct.
            const auto same = [&](const PrisonUpgrade& p) { return p.itemType == piece.itemType; };
            const bool installed = std::any_of(d.prisonUpgrades.begin(), d.prisonUpgrades.end(), same);
            if (installed && std::none_of(broken.begin(), broken.end(), same)) broken.push_back(piece);
        }
        if (broken.size() != d.brokenItems.size()) {
            notes.push_back(at + "brokenItems: " + std::to_string(d.brokenItems.size() - broken.size()) +
                            " pieces that are not installed or broken twice dropped");
            d.brokenItems = std::move(broken);
        }
        // Counted after the filter above, so dropped pieces do not reduce the free beds. The
        // comparison relies on the three bed kinds having the lowest enumerator values; `single`
        // is not counted.
        int brokenBeds = 0;
        for (const PrisonUpgrade& piece : d.brokenItems)
            if (piece.itemType <= EPrisonInventory::bed_3) ++brokenBeds;
        // At most the beds neither taken nor broken; the game's own
        // bookkeeping keeps it there, so only a damaged number is touched.
        Int(at + "freeBedCount", d.freeBedCount, 0, std::max(0, d.unlockedBedCount - d.prisonerCount - brokenBeds));
    }

private:
    std::vector<std::string>& notes;
};

}  // namespace

std::vector<std::string> RepairPlayerData(PlayerData& player, const RecordLimits& limits) {
    std::vector<std::string> notes;
    Repairer r(notes);
    r.Money("money", player.money);
    r.Money("moneyInStack", player.moneyInStack);
    r.Int("prisonerCount", player.prisonerCount, 0, kMaxRecordCount);
    r.Int("stopRaidCount", player.stopRaidCount, 0, kMaxRecordCount);
    r.Level("securityLevel", player.securityLevel, limits.securityLevels);
    r.Level("speedLevel", player.speedLevel, limits.speedLevels);
    r.Level("stackLevel", player.stackLevel, limits.stackLevels);
    r.Ids("unlockedZones", player.unlockedZones);
    r.Ids("unlockedCleaners", player.unlockedCleaners);
    r.Ids("unlockedAdmins", player.unlockedAdmins);
    r.Ids("unlockedPantryWorkers", player.unlockedPantryWorkers);
    r.Ids("unlockedFoodWorkers", player.unlockedFoodWorkers);
    if (!player.unlockedPrisonSaves) return notes;
    auto& cells = *player.unlockedPrisonSaves;
    for (auto it = cells.begin(); it != cells.end();) {
        const int id = it->first;
        // The id indexes bedsPerCell, so three entries keep ids 0 to 2, and an empty list drops
        // every cell.
        if (id < 0 || static_cast<size_t>(id) >= limits.bedsPerCell.size()) {
            notes.push_back("unlockedPrisonSaves." + std::to_string(id) + ": no such cell, dropped");
            // erase returns the next cell, so the loop advances the iterator itself only when a
            // cell is kept.
            it = cells.erase(it);
            continue;
        }
        r.Cell(id, it->second, limits.bedsPerCell[static_cast<size_t>(id)]);
        ++it;
    }
    return notes;
}
