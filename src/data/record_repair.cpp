/*
 * Brings a loaded player record back within the bounds that the game's content allows and notes
 * each change. RepairPlayerData first corrects the plain numbers and id lists, then makes sure
 * that a started game has its first cell, and lastly goes through the cells. Repairer does the
 * single corrections and writes to the note list it shares with RepairPlayerData. The order
 * matters within a cell, because later limits are computed from values already corrected.
 */
#include "data/record_repair.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "data/save_time.h"

namespace {

// Holds the note list by reference, so the list must outlive it. The field argument of its methods
// is only text for the note and does not select what is changed.
class Repairer {
public:
    explicit Repairer(std::vector<std::string>& notes) : notes(notes) {}

    // Needs lo <= hi, as std::clamp does; the callers see to that with std::max or by checking the
    // table size. A value already in range leaves no note.
    void Int(const std::string& field, int& v, int lo, int hi) {
        const int fixed = std::clamp(v, lo, hi);
        if (fixed == v) return;
        notes.push_back(field + " " + std::to_string(v) + " -> " + std::to_string(fixed));
        v = fixed;
    }
    void Money(const std::string& field, float& v) {
        // The finite test is needed besides the comparison because infinity is also >= 0. NaN,
        // infinity and negative amounts become 0, as there is no nearest sensible amount to keep.
        if (std::isfinite(v) && v >= 0.0f) return;
        notes.push_back(field + " " + std::to_string(v) + " -> 0");
        v = 0.0f;
    }
    void Level(const std::string& field, int& v, int tableSize) {
        // A size of zero or less gives no last index to clamp to, so the level is left as it is.
        if (tableSize > 0) Int(field, v, 0, tableSize - 1);
    }
    void Time(const std::string& field, double& v) {
        if (IsCalendarTime(v)) return;
        notes.push_back(field + " " + std::to_string(v) + " -> 0");
        v = 0.0;
    }
    // Kept once each, in their order, and only ids of the table.
    void Ids(const std::string& field, std::optional<std::vector<int>>& list, int tableSize) {
        // An absent list stays absent, since the record tells that apart from an empty one.
        if (!list) return;
        std::vector<int> kept;
        // With a known table size a flag per id finds repeats; a negative size means no upper
        // bound, so a flag array cannot be sized and the hash set is used instead. For size 3, the
        // list 2, 5, 2, -1, 0 becomes 2, 0 with three ids dropped.
        std::vector<bool> seen(tableSize > 0 ? static_cast<size_t>(tableSize) : 0u, false);
        std::unordered_set<int> seenUnchecked;
        for (int id : *list) {
            if (id < 0 || (tableSize >= 0 && id >= tableSize)) continue;
            // The range check above must come first, since it keeps this index inside seen.
            if (tableSize >= 0 ? seen[static_cast<size_t>(id)] : !seenUnchecked.insert(id).second) continue;
            if (tableSize >= 0) seen[static_cast<size_t>(id)] = true;
            kept.push_back(id);
        }
        // Ids are only dropped, never altered or reordered, so equal sizes mean an unchanged list.
        if (kept.size() == list->size()) return;
        notes.push_back(field + ": " + std::to_string(list->size() - kept.size()) +
                        " ids negative, past the table or repeated, dropped");
        *list = std::move(kept);
    }

    // The counts are corrected from the outside in, each bounding the next. In a cell of 3 beds, a
    // record with 9 unlocked beds, 5 prisoners and 4 serving ends with 3, 3 and 3. Clamping the
    // prisoners before the beds would let too many through. A negative upgradeSteps means the
    // number of steps is not known, and the general record limit applies.
    void Cell(int id, PrisonData& d, int beds, int upgradeSteps, const PrisonUpgrade& firstPiece) {
        const std::string at = "unlockedPrisonSaves." + std::to_string(id) + ".";
        Int(at + "unlockedBedCount", d.unlockedBedCount, 1, std::max(beds, 1));
        Int(at + "prisonerCount", d.prisonerCount, 0, d.unlockedBedCount);
        Int(at + "servingCount", d.servingCount, 0, d.prisonerCount);
        Int(at + "currentUpgrade", d.currentUpgrade, 0, upgradeSteps >= 0 ? upgradeSteps : kMaxRecordCount);
        // Each piece once: every one installed adds to every payment. (A
        // kind may hold two models: a bought single cell has its sleeping
        // place both as the cell's own piece and as a bed model.)
        std::vector<PrisonUpgrade> installed;
        const size_t models = engine::EnumNames<EPrisonUpgradeType>::values.size();
        std::vector<bool> seen((engine::EnumNames<EPrisonInventory>::values.size()) * models, false);
        for (const PrisonUpgrade& piece : d.prisonUpgrades) {
            // Gives each pair of kind and model a slot of its own: with 16 models, a tv (3) of
            // model tv_1 (6) gets 3 * 16 + 6 = 54. Inside this loop the name at is that slot and
            // hides the path string outside.
            const size_t at =
                static_cast<size_t>(piece.itemType) * models + static_cast<size_t>(piece.modelType);
            if (at >= seen.size() || seen[at]) continue;
            seen[at] = true;
            installed.push_back(piece);
        }
        if (installed.size() != d.prisonUpgrades.size()) {
            notes.push_back(at +
                            "prisonUpgrades: " + std::to_string(d.prisonUpgrades.size() - installed.size()) +
                            " repeated pieces dropped");
            d.prisonUpgrades = std::move(installed);
        }
        // Has to come before the broken list is checked, because broken pieces are matched against
        // the installed ones.
        if (d.prisonUpgrades.empty() && d.prisonUnlocked) {
            notes.push_back(at + "prisonUpgrades: none; its first piece put back");
            d.prisonUpgrades.push_back(firstPiece);
        }
        // A broken piece is a piece of installed furniture, broken once.
        std::vector<PrisonUpgrade> broken;
        for (const PrisonUpgrade& piece : d.brokenItems) {
            // Compares the kind alone, so a broken piece still counts as installed when its model
            // differs. With bed_1 and tv installed, a broken list of tv, tv, shelf shrinks to one
            // tv.
            const auto same = [&](const PrisonUpgrade& p) { return p.itemType == piece.itemType; };
            // Both lists hold a few pieces at most by now, so this stays small.
            const bool isInstalled = std::any_of(d.prisonUpgrades.begin(), d.prisonUpgrades.end(), same);
            if (isInstalled && std::none_of(broken.begin(), broken.end(), same)) broken.push_back(piece);
            // By now broken has an entry for every installed piece and no kind twice, so nothing
            // further could be added and a very long damaged list is not walked to its end.
            if (broken.size() == d.prisonUpgrades.size()) break;
        }
        if (broken.size() != d.brokenItems.size()) {
            notes.push_back(at + "brokenItems: " + std::to_string(d.brokenItems.size() - broken.size()) +
                            " pieces that are not installed or broken twice dropped");
            d.brokenItems = std::move(broken);
        }
        // The comparison below relies on the three bed kinds being the first values of the enum.
        // With 3 unlocked beds, 1 prisoner and 1 broken bed, at most 1 can be free. Two prisoners
        // and a broken bed in a cell of 2 would give -1, which std::max lifts to 0 so that the
        // clamp keeps valid bounds.
        int brokenBeds = 0;
        for (const PrisonUpgrade& piece : d.brokenItems)
            if (piece.itemType <= EPrisonInventory::bed_3) ++brokenBeds;
        // At most the beds neither taken nor broken; the game's own
        // bookkeeping keeps it there, so only a damaged number is touched.
        Int(at + "freeBedCount", d.freeBedCount, 0,
            std::max(0, d.unlockedBedCount - d.prisonerCount - brokenBeds));
    }

private:
    std::vector<std::string>& notes;
};

}  // namespace

// Changes the record in place and returns a note for each correction; an empty result means that
// nothing was changed.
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
    r.Time("lastSaveTime", player.lastSaveTime);
    r.Time("latestSaveTime", player.latestSaveTime);
    r.Ids("unlockedZones", player.unlockedZones, limits.zones);
    r.Ids("unlockedCleaners", player.unlockedCleaners, limits.cleanerZones);
    r.Ids("unlockedAdmins", player.unlockedAdmins, limits.adminZones);
    r.Ids("unlockedPantryWorkers", player.unlockedPantryWorkers, limits.pantryWorkerZones);
    r.Ids("unlockedFoodWorkers", player.unlockedFoodWorkers, limits.foodWorkerZones);

    // A cell id past the end of singleCells counts as an ordinary cell and gets a bed.
    const auto firstPiece = [&](size_t id) {
        return id < limits.singleCells.size() && limits.singleCells[id]
                   ? PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::single)
                   : PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1);
    };
    // Past its first start a game always has its cells, and cell 0 open:
    // without them nothing could be called in and the game would stand still.
    const size_t cellCount = limits.bedsPerCell.size();
    // Before the first start, missing cells are normal and are left for the set-up to create.
    // Cells made here keep the PrisonData defaults, one unlocked and free bed and still locked;
    // only cell 0 is opened below.
    if (!player.firstStart && cellCount > 0) {
        if (!player.unlockedPrisonSaves || player.unlockedPrisonSaves->empty()) {
            notes.push_back("unlockedPrisonSaves: no cells; made anew as at a first start");
            auto& cells = player.unlockedPrisonSaves.emplace();
            for (size_t i = 0; i < cellCount; ++i)
                cells[static_cast<int>(i)].prisonUpgrades.push_back(firstPiece(i));
        }
        // The index operator adds cell 0 when the record has other cells but not this one. Such a
        // new cell has no furniture, and the later call to Cell gives it its first piece once it
        // is unlocked.
        PrisonData& first = (*player.unlockedPrisonSaves)[0];
        if (!first.prisonUnlocked) {
            notes.push_back(
                "unlockedPrisonSaves.0.prisonUnlocked false -> true (every game has its first cell)");
            first.prisonUnlocked = true;
        }
    }
    if (!player.unlockedPrisonSaves) return notes;
    auto& cells = *player.unlockedPrisonSaves;
    // The step forward is in the body because erase already returns the next entry; advancing in
    // the loop header as well would skip a cell after each one dropped.
    for (auto it = cells.begin(); it != cells.end();) {
        const int id = it->first;
        // The test for a negative id comes before the cast, which would turn it into a huge
        // number. Having passed, the id is a valid index into bedsPerCell below.
        if (id < 0 || static_cast<size_t>(id) >= cellCount) {
            notes.push_back("unlockedPrisonSaves." + std::to_string(id) + ": no such cell, dropped");
            it = cells.erase(it);
            continue;
        }
        r.Cell(id, it->second, limits.bedsPerCell[static_cast<size_t>(id)], limits.upgradeSteps,
               firstPiece(static_cast<size_t>(id)));
        ++it;
    }
    return notes;
}
