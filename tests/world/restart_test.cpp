// A record with everything bought, started twice on the default prison: the
// first start shows what the record holds, and the restart shows the same
// world again (objects, positions, prisoners per cell, labels, record).
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/services/file_preferences.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"
#include "logistics/item_component.h"
#include "prison/character_state.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "progression/unlock_prison_component.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/pantry_workers_system.h"
#include "world/loading_system.h"

namespace fs = std::filesystem;

namespace {

// Fixed step for Start's loop: one second is about 60 frames, half a second about 30, and zero
// seconds runs no frame at all.
constexpr float kFrame = 1.0f / 60.0f;

// What a player can see of the world, minus what moves by itself.
struct Snapshot {
    // A path maps to a list because several objects may share one; their positions stand in the
    // order of the walk, and the restart is compared index by index.
    std::map<std::string, std::vector<glm::vec3>> shown;  // active objects by path
    std::map<std::string, std::string> labels;            // shown text labels by path
    std::map<int, int> prisonersInCell;                   // save id -> serving prisoners
    std::vector<size_t> helpers;                          // cleaners, pantry workers, food workers
    nlohmann::json record;
};

// Whatever walks on the navigation mesh (prisoners, helpers, guards) and the
// items in stocks and piles.
bool Moves(const engine::GameObject& o) {
    return o.GetComponentInParent<engine::NavMeshAgent>() || o.GetComponentInParent<ItemComponent>();
}

// Walks depth first and stops at an inactive or moving object, so everything below such an object
// is left out as well. Labels are therefore recorded just for text that is really shown.
void Collect(const engine::GameObject& o, Snapshot& s) {
    if (!o.activeInHierarchy() || Moves(o)) return;
    s.shown[o.Path()].push_back(o.transform.position());
    if (auto* text = o.GetComponent<engine::TextWidget>()) s.labels[o.Path()] = text->text;
    for (const engine::GameObject* child : o.children()) Collect(*child, s);
}

Snapshot Take(GameHost& host) {
    Snapshot s;
    for (const engine::GameObject* root : host.world().roots()) Collect(*root, s);
    // Counts prisoners who are in the prison state and tied to a cell. A cell without any gets no
    // key in the map, so readers must check for the key before using at().
    for (PrisonerComponent* p : host.world().FindObjectsOfType<PrisonerComponent>())
        if (p->state == ECharacterState::inPrison && p->prison) ++s.prisonersInCell[p->prison->saveID];
    s.record = PlayerDataToJson(*Velden::Bootstrap::Instance()->GetPlayerData());
    s.record.erase("lastSaveTime");  // each start saves, stamped with its own time
    s.record.erase("latestSaveTime");
    const engine::World& w = host.world();
    s.helpers = {w.FindObjectOfType<CleanerSystem>()->cleaners.size(),
                 w.FindObjectOfType<PantryWorkersSystem>()->pantryWorkers.size(),
                 w.FindObjectOfType<FoodWorkersSystem>()->foodWorkers.size()};
    return s;
}

class RestartTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, which is why both SetUp and TearDown clear it.
    fs::path dataDir;
    std::unique_ptr<GameHost> host;

    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("cellblock-restart-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        // The host has to go before the directory does, since it flushes its store when destroyed
        // and could otherwise write files back after the removal.
        host.reset();
        fs::remove_all(dataDir);
    }
    // Replaces the running game, so pointers into the earlier world are dead after this call.
    // Loading and Cell look things up in the current host each time and must be called again.
    void Start(float seconds) {
        host.reset();  // one game at a time: its store is flushed first
        host = std::make_unique<GameHost>(HostOptions{.scenePath = GameHost::DefaultScenePath(),
                                                      .dataDir = dataDir.string(),
                                                      .logSink = {},
                                                      .wallClockStart = {}});
        std::string errors;
        ASSERT_TRUE(host->Start(errors)) << errors;
        for (float t = 0; t < seconds; t += kFrame) host->Frame(kFrame);
    }
    LoadingSystem& Loading() { return *host->world().FindObjectOfType<LoadingSystem>(); }
    // Goes from the unlock object at this index to the prison it sells, and gives null when that
    // object has no UnlockPrisonComponent. The tests use the same number as the key of the saved
    // cell.
    PrisonComponent* Cell(size_t id) {
        auto* sale = Loading().unlockPrisonCells[id]->GetComponent<UnlockPrisonComponent>();
        return sale ? sale->prison.Get() : nullptr;
    }

    // Every zone, cell and helper bought, every piece of furniture installed
    // in its last model, every cell full of serving prisoners; cell 0 has a
    // broken television and its furniture is not maxed.
    PlayerData EverythingBought() {
        // Needs a started host, because the numbers of zones, cells and pieces are read from the
        // loaded scene. The result is a plain record returned by value, so callers can destroy the
        // host and still use it.
        PlayerData d;
        d.firstStart = false;
        // Prisoners are brought back only once the tutorial is over; the last test changes this
        // one field and expects none.
        d.tutorState = ETutorState::tutorialEnd;
        d.money = 5000.0f;
        d.prisonerCount = 200;
        d.unlockedZones.emplace();
        // A zone's id in the record is its index in the loading system's list, so three zones give
        // 0, 1 and 2.
        for (size_t i = 0; i < Loading().unlockZones.size(); ++i)
            d.unlockedZones->push_back(static_cast<int>(i));
        // Every helper hired.
        auto all = [](const std::vector<engine::Ref<engine::GameObject>>& zones) {
            std::vector<int> ids;
            for (size_t i = 0; i < zones.size(); ++i) ids.push_back(static_cast<int>(i));
            return ids;
        };
        d.unlockedCleaners = all(Loading().cleanerZones);
        d.unlockedAdmins = all(Loading().adminZones);
        d.unlockedPantryWorkers = all(Loading().pantryWorkerZones);
        d.unlockedFoodWorkers = all(Loading().foodWorkerZones);
        auto& cells = d.unlockedPrisonSaves.emplace();
        for (size_t i = 0; i < Loading().unlockPrisonCells.size(); ++i) {
            PrisonData& c = cells[static_cast<int>(i)];
            c.prisonUnlocked = true;
            c.maximumUpgrades = i != 0;
            int beds = 0;
            std::vector<PrisonItemComponent*> items;  // also of cells not woken yet
            Cell(i)->gameObject().GetComponentsInChildren<PrisonItemComponent>(items, true);
            for (PrisonItemComponent* item : items) {
                const PrisonUpgrade& piece = item->itemData;
                c.prisonUpgrades.emplace_back(piece.itemType, piece.upgradeModels.back().modelType);
                // Relies on the order of the enum: each value up to and including bed_3 counts as
                // a bed. A cell where nothing counts still gets one bed from the max below.
                beds += piece.itemType <= EPrisonInventory::bed_3 ? 1 : 0;
            }
            c.unlockedBedCount = std::max(beds, 1);
            // Keeps the cell's counts in step: with 4 beds, 4 prisoners are booked, 4 are serving
            // and 0 beds are free.
            c.prisonerCount = c.servingCount = c.unlockedBedCount;
            c.freeBedCount = 0;
        }
        PrisonData& first = cells.at(0);
        // The entry starts with the model of whatever piece came last; the loop below replaces it
        // with the television's own model, so that type and model belong together.
        first.brokenItems.emplace_back(EPrisonInventory::tv, first.prisonUpgrades.back().modelType);
        for (const PrisonUpgrade& p : first.prisonUpgrades)
            if (p.itemType == EPrisonInventory::tv) first.brokenItems.back().modelType = p.modelType;
        return d;
    }
};

TEST_F(RestartTest, EverythingBoughtComesBackTheSameAfterARestart) {
    // The prison's layout first, from a throw-away first start.
    Start(0.0f);
    const PlayerData bought = EverythingBought();
    host.reset();
    // The throw-away start saved a record of its own. It is removed so that the next start finds
    // nothing but the one written below.
    fs::remove_all(dataDir);
    {
        // The block ends this store's life before Start opens the same directory for the game.
        engine::FilePreferences prefs(dataDir);
        prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(bought));
    }

    Start(1.0f);
    const Snapshot first = Take(*host);
    // The world shows what the record holds.
    const auto& cells = *bought.unlockedPrisonSaves;
    for (const auto& [id, saved] : cells) {
        SCOPED_TRACE("cell " + std::to_string(id));
        PrisonComponent* cell = Cell(static_cast<size_t>(id));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->gameObject().activeInHierarchy());
        EXPECT_FALSE(Loading().unlockPrisonCells[static_cast<size_t>(id)]->activeSelf());
        // The maxed cells' upgrade zones stay hidden.
        if (engine::GameObject* zone = cell->unlockZone.Get()) {
            // Cell 0 is the one cell saved without maximumUpgrades, so its zone must show while
            // the others stay hidden.
            EXPECT_EQ(zone->activeSelf(), !saved.maximumUpgrades);
        }
        for (auto& ref : cell->prisonItems) {
            PrisonItemComponent& item = *ref;
            EXPECT_TRUE(item.gameObject().activeSelf()) << item.gameObject().Path();
            EXPECT_EQ(item.itemData.modelType, item.itemData.upgradeModels.back().modelType);
            // Checked for every piece, so the test fails both when the television comes back whole
            // and when something else comes back broken.
            const bool broken = id == 0 && item.itemData.itemType == EPrisonInventory::tv;
            EXPECT_EQ(item.destroyed, broken) << item.gameObject().Path();
        }
        // The serving prisoners came back, at their cell, in the in-cell form.
        const int serving = saved.servingCount;
        EXPECT_EQ(static_cast<int>(cell->prisoners.size()), serving);
        EXPECT_EQ(first.prisonersInCell.count(id) ? first.prisonersInCell.at(id) : 0, serving);
        const glm::vec3 point = cell->prisonerPoint->transform.position();
        for (auto& p : cell->prisoners) {
            EXPECT_EQ(p->state, ECharacterState::inPrison);
            // Prisoners of one cell share this point but need not stand exactly on it, hence the
            // wide limit.
            EXPECT_LT(glm::distance(p->transform().position(), point), 3.0f);
            EXPECT_FALSE(p->capsuleColliderTrigger->enabled);
            EXPECT_TRUE(p->prisonerModel->activeSelf());
            EXPECT_TRUE(p->radialProgressbar->activeSelf());
        }
        if (!cell->single) {
            ASSERT_TRUE(cell->countText);
            EXPECT_EQ(cell->countText->text,
                      std::to_string(serving) + "/" + std::to_string(saved.unlockedBedCount));
        }
        // JSON object keys are text, so cell 2 is found under "2".
        const auto& now = first.record["unlockedPrisonSaves"][std::to_string(id)];
        EXPECT_EQ(now["prisonerCount"], serving);
        EXPECT_EQ(now["freeBedCount"], saved.freeBedCount);
    }

    // Each hired helper is at work.
    EXPECT_EQ(first.helpers,
              (std::vector<size_t>{bought.unlockedCleaners->size(), bought.unlockedPantryWorkers->size(),
                                   bought.unlockedFoodWorkers->size()}));
    // Without this, a scene with no cleaner zones would pass the comparison above with empty
    // lists.
    EXPECT_GT(first.helpers[0], 0u);

    // The directory is not rewritten this time: the second start reads what the first game saved
    // itself, so losses in saving show up as well as losses in loading.
    Start(1.0f);
    const Snapshot second = Take(*host);
    EXPECT_EQ(second.helpers, first.helpers);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.prisonersInCell, first.prisonersInCell);
    EXPECT_EQ(second.labels, first.labels);
    // With equal sizes, finding each path of the first start in the second also rules out extra
    // paths in the second.
    ASSERT_EQ(second.shown.size(), first.shown.size());
    for (const auto& [path, positions] : first.shown) {
        SCOPED_TRACE(path);
        auto found = second.shown.find(path);
        ASSERT_NE(found, second.shown.end());
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(found->second.size(), positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_LT(glm::distance(found->second[i], positions[i]), 0.05f);
    }
}

TEST_F(RestartTest, PrisonersStillWalkingInAreNotBroughtBack) {
    Start(0.0f);
    PlayerData d = EverythingBought();
    d.unlockedAdmins->clear();  // an admin would call a new prisoner for the freed bed at once
    // A reference into d, so the edit below reaches the serialized record, and the expectations
    // after the restart still read the saved numbers.
    PrisonData& cell0 = d.unlockedPrisonSaves->at(0);
    // With at least two booked, one can be walking while another serves, so the test sees one
    // dropped and one kept.
    ASSERT_GE(cell0.prisonerCount, 2);
    cell0.servingCount = cell0.prisonerCount - 1;  // one was on his way when the game stopped
    host.reset();
    fs::remove_all(dataDir);
    {
        engine::FilePreferences prefs(dataDir);
        prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(d));
    }
    Start(0.5f);
    PrisonComponent* cell = Cell(0);
    int inCell = 0;
    for (auto& p : cell->prisoners) inCell += p->state == ECharacterState::inPrison ? 1 : 0;
    // With 4 beds the record says 4 booked, 3 serving and 0 free. After the start 3 prisoners are
    // in the cell, 3 are booked, 1 bed is free and the label reads "3/4".
    EXPECT_EQ(inCell, cell0.servingCount);
    // Together with the count above, this shows that nobody in the cell's list is still on his
    // way.
    EXPECT_EQ(static_cast<int>(cell->prisoners.size()), cell0.servingCount);
    // His booking is given back: one bed free again, the counts agree.
    const PrisonData& now = Velden::Bootstrap::Instance()->GetPlayerData()->unlockedPrisonSaves->at(0);
    EXPECT_EQ(now.prisonerCount, cell0.servingCount);
    EXPECT_EQ(now.servingCount, cell0.servingCount);
    EXPECT_EQ(now.freeBedCount, cell0.freeBedCount + 1);
    EXPECT_EQ(cell->countText->text,
              std::to_string(cell0.servingCount) + "/" + std::to_string(cell0.unlockedBedCount));
}

TEST_F(RestartTest, DuringTheTutorialPrisonersAreNotBroughtBack) {
    Start(0.0f);
    PlayerData d = EverythingBought();
    d.tutorState = ETutorState::waitingPrisonerN_8;
    host.reset();
    fs::remove_all(dataDir);
    {
        engine::FilePreferences prefs(dataDir);
        prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(d));
    }
    Start(0.5f);
    EXPECT_TRUE(host->world().FindObjectsOfType<PrisonerComponent>().empty());
    const PlayerData& now = *Velden::Bootstrap::Instance()->GetPlayerData();
    for (const auto& [id, cell] : *now.unlockedPrisonSaves) {
        EXPECT_EQ(cell.prisonerCount, 0) << id;
        EXPECT_EQ(cell.servingCount, 0) << id;
        const PrisonData& saved = d.unlockedPrisonSaves->at(id);
        // Each booking turns back into a free bed: a full cell saved with 4 prisoners and 0 free
        // beds comes back with 0 and 4, so no bed stays taken by a prisoner who does not exist.
        EXPECT_EQ(cell.freeBedCount, saved.freeBedCount + saved.prisonerCount) << id;
    }
}

}  // namespace
