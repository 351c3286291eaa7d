/*
 * Fills the pause pages' texts from the player record at the moment the pages become visible.
 * OnUpdate compares this frame's visibility with the last one's, and on the change to visible
 * calls RefreshPages and then restarts the scroller. While the pages stay open it does not rewrite
 * the texts.
 */
#include "ui/pause_pages_system.h"

#include <string>

#include "data/game_config.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "ui/scroll_component.h"

namespace {

// An absent list counts as zero, the same as an empty one.
size_t CountOf(const std::optional<std::vector<int>>& list) { return list ? list->size() : 0; }

// As the upgrade windows caption a level: "LVL n", "MAX" at the last one.
std::string LevelCaption(int level, size_t tableSize) {
    // In a table of 5 rows, level 3 gives "LVL 3" and level 4 gives "MAX", as 4 + 1 >= 5. An empty
    // table never gives "MAX". The sign is tested before the cast because a negative level would
    // turn into a huge size_t.
    if (tableSize > 0 && level >= 0 && static_cast<size_t>(level) + 1 >= tableSize) return "MAX";
    return "LVL " + std::to_string(level);
}

}  // namespace

void PausePagesSystem::OnUpdate() {
    const bool shown = pagesRoot && pagesRoot->activeInHierarchy();
    if (shown && !wasShown) {
        RefreshPages();
        if (scroller) scroller->Init(3);
    }
    wasShown = shown;
}

void PausePagesSystem::RefreshPages() {
    if (!player) return;
    int cells = 0, beds = 0, inCells = 0;
    if (player->unlockedPrisonSaves)
        for (const auto& [id, cell] : *player->unlockedPrisonSaves) {
            // A saved cell not yet unlocked adds nothing to the totals, not even its beds.
            if (!cell.prisonUnlocked) continue;
            ++cells;
            beds += cell.unlockedBedCount;
            inCells += cell.prisonerCount;
        }
    if (prisonText)
        prisonText->text = "Cells bought: " + std::to_string(cells) + "\nBeds: " + std::to_string(beds) +
                           "\nPrisoners now: " + std::to_string(inCells) +
                           "\nServed in all: " + std::to_string(player->prisonerCount);
    if (helpersText)
        helpersText->text = "Admins: " + std::to_string(CountOf(player->unlockedAdmins)) +
                            "\nCleaners: " + std::to_string(CountOf(player->unlockedCleaners)) +
                            "\nClothes deliverers: " + std::to_string(CountOf(player->unlockedPantryWorkers)) +
                            "\nFood deliverers: " + std::to_string(CountOf(player->unlockedFoodWorkers));
    if (upgradesText && config)
        upgradesText->text = "Speed: " + LevelCaption(player->speedLevel, config->speedUpgrades.size()) +
                             "\nCapacity: " + LevelCaption(player->stackLevel, config->stackUpgrades.size()) +
                             "\nSecurity: " + LevelCaption(player->securityLevel, config->securityUpgrades.size());
}
