/*
 * Feeds two text fields, one with collected log messages and one with a cell's saved record, and
 * ties the panel to the build kind. OnInit sets the starting state and connects the log and the
 * button; from then on messages and clicks drive the updates. The cell text is a snapshot that
 * changes only when ShowCellInfo runs.
 */
#include "events/debug_system.h"

#include <sstream>

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/ui/widgets.h"

void DebugSystem::OnInit() {
    analyticsText.clear();
    ShowCellInfo();
    logConnection = world().log.Subscribe(
        [this](std::string_view message, engine::LogType type) { OnLogReceived(message, {}, type); });
    if (debugButton) {
        clickConnection = debugButton->onClick.Listen([this] { DebugButtonClicked(); });
        // The corner button exists only for developers.
        debugButton->gameObject().SetActive(developmentBuild);
    }
    // The call is made with false too, so a panel left active in the scene is hidden at start.
    if (debugPanel) debugPanel->SetActive(debugShow && developmentBuild);
}

void DebugSystem::ShowCellInfo() {
    // A missing player record gives null as well, which RefreshCellText shows as "not bought".
    data = player ? FindPrisonData(*player, cellIndex) : nullptr;
    RefreshCellText();
}

void DebugSystem::OnLogReceived(std::string_view condition, std::string_view /*stackTrace*/,
                                engine::LogType type) {
    if (type != engine::LogType::Log) return;
    if (condition.find("eventName") == std::string_view::npos) return;
    // The break goes before each message, so the collected text also begins with two newlines.
    analyticsText += "\n\n";
    analyticsText += condition;
    if (textField) textField->text = analyticsText;
}

void DebugSystem::DebugButtonClicked() {
    if (!developmentBuild) return;
    debugShow = !debugShow;
    if (debugShow) ShowCellInfo();  // the record may have changed since
    if (debugPanel) debugPanel->SetActive(debugShow);
}

void DebugSystem::RefreshCellText() {
    if (!cellField) return;
    std::ostringstream out;
    out << "Cell " << cellIndex;
    // For cell 3 the first line reads "Cell 3: not bought" without a record, and "Cell 3 (locked)"
    // with one whose prison is not unlocked.
    if (!data) {
        out << ": not bought";
    } else {
        out << (data->prisonUnlocked ? "" : " (locked)") << "\nbeds " << data->unlockedBedCount << ", free "
            << data->freeBedCount << "\nprisoners " << data->prisonerCount << "\nupgrade "
            << data->currentUpgrade << (data->maximumUpgrades ? " (max)" : "") << "\nbroken "
            << data->brokenItems.size() << ", furniture " << data->prisonUpgrades.size();
    }
    cellField->text = out.str();
}
