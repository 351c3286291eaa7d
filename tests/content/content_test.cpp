// The default prison as the game runs it: it loads, every cell is complete,
// every tutorial step has a target, the stable names stand where the avatar
// uses them, and prisoners can walk from the entrance to the queue, the cells
// and the exits.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "host/game_host.h"
#include "intake/prisoner_queue_component.h"
#include "intake/prisoner_spawn_point_component.h"
#include "prison/behind_scene_point.h"
#include "prison/door_component.h"
#include "prison/need_food_check_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "progression/unlock_prison_component.h"
#include "progression/unlock_zone_component.h"
#include "tutorial/tutorial_system.h"
#include "world/loading_system.h"

namespace fs = std::filesystem;

namespace {

// Has to equal the length of LoadingSystem's unlockPrisonCells; StableNames also builds its cell
// names from it.
constexpr int kCellCount = 8;

// Numbers start at 0, so the eight cells are Cell0 to Cell7.
std::string CellName(int n) {
    return "Cell" + std::to_string(n);
}

// Each test gets its own running host and its own data folder, so what one test unlocks or saves
// does not reach the next.
class DefaultPrison : public ::testing::Test {
protected:
    // Built from the process id and the test's name, which keeps test processes running side by
    // side out of each other's records.
    fs::path dataDir;
    std::unique_ptr<GameHost> host;

    void SetUp() override {
        // A fresh record: the game starts as on a new player's first launch.
        dataDir =
            fs::temp_directory_path() / ("cellblock-content-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run under the same name would bring its saved record along,
        // and the game would not begin as a first launch.
        fs::remove_all(dataDir);
        host = std::make_unique<GameHost>(HostOptions{.scenePath = GameHost::DefaultScenePath(),
                                                      .dataDir = dataDir.string(),
                                                      .logSink = {},
                                                      .wallClockStart = {}});
        std::string errors;
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the host without checking it again.
        ASSERT_TRUE(host->Start(errors)) << "the default prison does not load:\n" << errors;
        // A start can succeed and still leave messages; the default prison must load without one.
        ASSERT_TRUE(errors.empty()) << errors;
    }
    void TearDown() override {
        // The host goes first, so it is gone before the folder it was given is deleted.
        host.reset();
        fs::remove_all(dataDir);
    }

    engine::World& world() { return host->world(); }

    // The cells in save-id order, as the world set-up numbers them.
    std::vector<PrisonComponent*> Cells() {
        // A marker that is missing or sells no cell leaves a null entry, so an index still equals
        // the save id. Callers therefore check the entries before using them.
        std::vector<PrisonComponent*> cells;
        auto* loading = world().FindObjectOfType<LoadingSystem>();
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns one. The caller gets an empty list.
        if (!loading) {
            ADD_FAILURE() << "no LoadingSystem in the default prison";
            return cells;
        }
        for (auto& ref : loading->unlockPrisonCells) {
            auto* marker = ref ? ref->GetComponent<UnlockPrisonComponent>() : nullptr;
            cells.push_back(marker ? marker->prison.Get() : nullptr);
        }
        return cells;
    }

    // Every tag the avatar's trigger listener reacts to.
    std::vector<std::string> ListenedTags() {
        // An empty result means the avatar has no listener or that no tag is set, and the caller
        // asserts against it. Empty tags are dropped because HasTrigger compares for equality and
        // would accept a trigger whose own tag is empty.
        auto* l = world().Find("Avatar")->GetComponent<PlayerTriggerListenerComponent>();
        if (!l) return {};
        std::vector<std::string> tags;
        for (const std::string* t :
             {&l->clothTag, &l->stockTag, &l->collectorZoneTag, &l->lockPrisonZoneTag, &l->unlockZoneTag,
              &l->selectPrisonerZoneTag, &l->upgradePrisonTag, &l->prisonItemTag, &l->securityUpgradeTag,
              &l->playerUpgradeTag, &l->unlockCleanerTag, &l->unlockAdminTag, &l->unlockPantryWorkerTag,
              &l->needFoodTag, &l->unlockFoodDeliverTag, &l->trashTag, &l->prisonerTag})
            if (!t->empty()) tags.push_back(*t);
        return tags;
    }
};

// A trigger volume on `o` or below it (inactive and disabled ones count: sale
// markers and upgrade zones are switched on later), tagged with `tag`.
bool HasTrigger(const engine::GameObject& o, const std::string& tag) {
    // The tag is read from the object that carries the collider, not from `o`, so a tag on the
    // root alone does not count.
    std::vector<engine::BoxCollider*> boxes;
    o.GetComponentsInChildren<engine::BoxCollider>(boxes, true);
    for (engine::BoxCollider* b : boxes)
        if (b->isTrigger && b->gameObject().tag == tag) return true;
    return false;
}

// A trigger volume the avatar's listener reports, on `o` or below it.
bool HasListenedTrigger(const engine::GameObject& o, const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        if (HasTrigger(o, tag)) return true;
    return false;
}

// An object counts as below itself, and a null `o` gives false, so callers can pass an empty
// reference's pointer.
bool IsBelow(const engine::GameObject* o, const engine::GameObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The furniture a cell must carry: its first sleeping place and every piece
// of the upgrade chain (single cells skip the chain's beds).
std::vector<EPrisonInventory> ExpectedFurniture(const PrisonComponent& cell, const GameConfig& config) {
    // With a chain of tv and bed_2, an ordinary cell is expected to carry bed_1, tv and bed_2, and
    // a single cell just single and tv.
    std::vector<EPrisonInventory> kinds{cell.single ? EPrisonInventory::single : EPrisonInventory::bed_1};
    for (EPrisonInventory k : config.prisonUpgradeChains)
        if (!(cell.single && PrisonItemComponent::IsBedKind(k))) kinds.push_back(k);
    return kinds;
}

// The models an upgrade may install on a piece: a bed shows its own model;
// other pieces offer three variants in enum order from their first one.
std::vector<EPrisonUpgradeType> ExpectedModels(EPrisonInventory kind) {
    using K = EPrisonInventory;
    using M = EPrisonUpgradeType;
    // Relies on the three variants having consecutive enum values: from tv_1 it returns tv_1 and
    // the two values after it. Inserting a value between variants would make the test look for the
    // wrong models.
    auto three = [](M first) {
        const auto v = static_cast<std::int32_t>(first);
        return std::vector<M>{first, static_cast<M>(v + 1), static_cast<M>(v + 2)};
    };
    // Without a default case a compiler can warn when a new kind of furniture has no entry here.
    switch (kind) {
        case K::bed_1:
            return {M::bed_1};
        case K::bed_2:
            return {M::bed_2};
        case K::bed_3:
            return {M::bed_3};
        case K::tv:
            return three(M::tv_1);
        case K::toilet:
            return three(M::wc_1);
        case K::table:
            return three(M::table_1);
        case K::shelf:
            return three(M::shelf_1);
        case K::single:
            return {M::single, M::bed_1};  // a bought single cell records the bed model
    }
    // Reached only by a kind without a case. The empty list makes the model check in
    // EveryCellIsComplete pass over that piece.
    return {};
}

TEST_F(DefaultPrison, EveryCellIsComplete) {
    const std::vector<PrisonComponent*> cells = Cells();
    // Has to be fatal, since the loop below indexes the list up to kCellCount.
    ASSERT_EQ(cells.size(), static_cast<size_t>(kCellCount)) << "LoadingSystem.unlockPrisonCells";
    auto* l = world().Find("Avatar")->GetComponent<PlayerTriggerListenerComponent>();
    ASSERT_NE(l, nullptr);
    int singles = 0;
    for (int n = 0; n < kCellCount; ++n) {
        const std::string name = CellName(n);
        SCOPED_TRACE(name);
        PrisonComponent* cell = cells[static_cast<size_t>(n)];
        // Ends the whole test, because everything after it reads the cell; later cells are then
        // not looked at.
        ASSERT_NE(cell, nullptr) << "sale marker " << n << " sells no cell";
        engine::GameObject& root = cell->gameObject();
        EXPECT_EQ(root.name, name) << "cells must be listed in save-id order";
        // Comparing addresses catches a second object of the same name that the lookup returns
        // instead of the cell.
        EXPECT_EQ(world().Find(name), &root) << name << " does not find the cell root";
        // Both numbers must agree: FirstStartInit stores a cell's data under its list position,
        // while CreatePrisoner looks it up by saveID. A mismatch would restore another cell's
        // prisoners.
        EXPECT_EQ(cell->saveID, n);
        singles += cell->single ? 1 : 0;

        ASSERT_TRUE(cell->door) << "no DoorComponent in the cell";
        EXPECT_FALSE(cell->movePoints.empty()) << "no walk points";
        for (auto& p : cell->movePoints)
            EXPECT_TRUE(p && IsBelow(p.Get(), root)) << "walk point outside the cell";
        ASSERT_TRUE(cell->prisonerPoint) << "no entry point (prisonerPoint)";
        EXPECT_TRUE(IsBelow(cell->prisonerPoint.Get(), root));

        // Names are put together from the cell's, such as Cell2Feed and Cell2Upgrade, and looked
        // up from the world, not from the cell.
        engine::GameObject* feed = world().Find(name + "Feed");
        ASSERT_NE(feed, nullptr) << name << "Feed is missing";
        EXPECT_EQ(feed->parent(), &root) << "the feeding zone finds its cell as its parent";
        EXPECT_NE(feed->GetComponent<NeedFoodCheckComponent>(), nullptr) << name << "Feed";
        EXPECT_TRUE(HasTrigger(*feed, l->needFoodTag))
            << name << "Feed has no trigger tagged " << l->needFoodTag;

        engine::GameObject* upgrade = world().Find(name + "Upgrade");
        ASSERT_NE(upgrade, nullptr) << name << "Upgrade is missing";
        EXPECT_EQ(upgrade->parent(), &root) << "the upgrade zone finds its cell as its parent";
        EXPECT_EQ(cell->unlockZone.Get(), upgrade) << "PrisonComponent.unlockZone";
        // The reference is tested before it is followed, so a missing ring fails the check instead
        // of crashing.
        EXPECT_TRUE(cell->triggerImage && IsBelow(&cell->triggerImage->gameObject(), *upgrade))
            << "PrisonComponent.triggerImage is not the upgrade zone's ring";
        EXPECT_TRUE(HasTrigger(*upgrade, l->upgradePrisonTag)) << name << "Upgrade";

        std::vector<PrisonItemComponent*> items;
        // Inactive pieces are included, because furniture that has not been bought yet must be in
        // the scene too.
        root.GetComponentsInChildren<PrisonItemComponent>(items, true);
        for (EPrisonInventory kind : ExpectedFurniture(*cell, host->config())) {
            const std::string kindName(engine::EnumToString(kind));
            SCOPED_TRACE(kindName);
            std::vector<PrisonItemComponent*> found;
            for (PrisonItemComponent* item : items)
                if (item->itemData.itemType == kind) found.push_back(item);
            // Exactly one piece: a missing one and a duplicate both fail. It is fatal because
            // front() below needs an element.
            ASSERT_EQ(found.size(), 1u) << "pieces of kind " << kindName;
            PrisonItemComponent& item = *found.front();
            EXPECT_EQ(item.gameObject().name, kindName);
            // The same piece must be found by its full path and by a short one that leaves out the
            // levels between cell and piece.
            EXPECT_EQ(world().Find("Cells/" + name + "/Furniture/" + kindName), &item.gameObject());
            EXPECT_EQ(world().Find(name + "/" + kindName), &item.gameObject()) << "the short path";
            // The parent is checked before its own parent is read, so a piece at the top of the
            // scene compares null with the cell and fails cleanly.
            EXPECT_EQ(item.gameObject().parent() ? item.gameObject().parent()->parent() : nullptr, &root)
                << "a piece is a grandchild of its cell";
            EXPECT_TRUE(HasTrigger(item.gameObject(), l->prisonItemTag));
            for (EPrisonUpgradeType model : ExpectedModels(kind)) {
                bool shown = false;
                // One entry has to satisfy everything at once: the right model type, an intact
                // object and a broken one. For a tv this search runs three times, once for each
                // variant.
                for (const UpgradeModel& m : item.itemData.upgradeModels)
                    shown |= m.modelType == model && m.normalObject && m.destroyObject;
                EXPECT_TRUE(shown) << "no intact and broken look for model " << engine::EnumToString(model);
            }
        }
    }
    // StableNames counts on Cell3 and Cell6 being single cells.
    EXPECT_GE(singles, 2) << "single cells";
}

TEST_F(DefaultPrison, EveryTutorialStepHasATarget) {
    auto* tutorial = world().FindObjectOfType<TutorialSystem>();
    ASSERT_NE(tutorial, nullptr);
    // The step count is settled first, so a missing step shows up here and not as a loop that
    // simply ends early.
    ASSERT_EQ(tutorial->tutorSteps.size(), TutorialSystem::kStepCount);
    for (size_t i = 0; i < tutorial->tutorSteps.size(); ++i) {
        const auto& step = tutorial->tutorSteps[i];
        EXPECT_TRUE(step.tutorPoint) << "step " << i << " (" << engine::EnumToString(step.state)
                                     << ") has no tutorPoint";
        // The step at index 0 must hold the state with value 0, and so on; a reordered list fails
        // even when each step has a target.
        EXPECT_EQ(static_cast<size_t>(step.state), i) << "steps are indexed by state value";
    }
}

// How the avatar uses a stable name.
enum class Use {
    Avatar,    // the avatar itself
    Trigger,   // it walks into a trigger on the object or below it
    Queue,     // the waiting prisoner at the queue's front carries the trigger
    FreeZone,  // opened by the game, never bought: no buy marker
    Button,    // a window button, tapped
    Place,     // a place in the world the game sends characters to
};

struct StableName {
    std::string name;
    Use use;
};

// Joins a fixed list with names generated for the hire markers, the worker windows and the cells.
// The expected use decides which check the test applies to each name.
std::vector<StableName> StableNames() {
    std::vector<StableName> names = {
        {"Avatar", Use::Avatar},
        {"SelectZone", Use::Trigger},
        {"QueueStart", Use::Queue},
        {"ClothesStock", Use::Trigger},
        {"FoodStock", Use::Trigger},
        {"MoneyStock", Use::Trigger},
        {"Trash", Use::Trigger},
        {"LaundryZone", Use::Trigger},
        {"ShowerZone", Use::Trigger},
        {"KitchenZone", Use::FreeZone},
        {"CleanerRoom", Use::FreeZone},
        {"AdminRoom", Use::FreeZone},
        {"WorkerRoom", Use::FreeZone},
        {"DeliverRoom", Use::FreeZone},
        {"ZoneWindow/Buy", Use::Button},
        {"ZoneWindow/Exit", Use::Button},
        {"CellWindow/Buy", Use::Button},
        {"CellWindow/Exit", Use::Button},
        {"SecurityCheckpoint", Use::Place},
        {"RaidSpawn", Use::Place},
        {"PoliceButton", Use::Button},
        {"StopRaidWindow/Call", Use::Button},
        {"StopRaidWindow/Exit", Use::Button},
        {"SecurityUpgradeZone", Use::Trigger},
        {"SecurityWindow/Upgrade", Use::Button},
        {"SecurityWindow/Exit", Use::Button},
    };
    for (const char* marker : {"AdminHire0", "CleanerHire0", "CleanerHire1", "PantryHire0", "PantryHire1",
                               "FoodHire0", "FoodHire1"})
        names.push_back({marker, Use::Trigger});
    // Gives pairs such as AdminWindow/Buy and AdminWindow/Exit.
    for (const char* window : {"AdminWindow", "CleanerWindow", "PantryWorkerWindow", "FoodWorkerWindow"}) {
        names.push_back({std::string(window) + "/Buy", Use::Button});
        names.push_back({std::string(window) + "/Exit", Use::Button});
    }
    for (int n = 0; n < kCellCount; ++n) {
        const std::string cell = CellName(n);
        names.push_back({cell, Use::Trigger});  // its door, furniture and feeding zone
        // Cell0 has no sale marker in the list, as FirstStartInit unlocks it from the beginning.
        if (n >= 1) names.push_back({cell + "Sale", Use::Trigger});
        names.push_back({cell + "Upgrade", Use::Trigger});
        names.push_back({cell + "Feed", Use::Trigger});
        // Cells 3 and 6 are the single ones: Cell2 gets all five names, while Cell3 gets tv,
        // toilet, table and shelf here and its single bed just below. These numbers have to follow
        // the scene if its single cells move.
        for (const char* kind : {"bed_1", "tv", "toilet", "table", "shelf"})
            if (!(n == 3 || n == 6) || std::string(kind) != "bed_1")
                names.push_back({cell + "/" + kind, Use::Trigger});
        if (n == 3 || n == 6) names.push_back({cell + "/single", Use::Trigger});
    }
    return names;
}

TEST_F(DefaultPrison, StableNamesStandWhereTheyAreUsed) {
    const std::vector<std::string> tags = ListenedTags();
    ASSERT_FALSE(tags.empty()) << "the avatar listens to no trigger tag";
    for (const StableName& s : StableNames()) {
        SCOPED_TRACE(s.name);
        engine::GameObject* o = world().Find(s.name);
        // Fatal because the checks below use the object, so the first name that does not resolve
        // hides the ones after it.
        ASSERT_NE(o, nullptr) << s.name << " does not resolve";
        switch (s.use) {
            case Use::Avatar:
                EXPECT_NE(o->GetComponent<PlayerTriggerListenerComponent>(), nullptr);
                break;
            case Use::Trigger:
                EXPECT_TRUE(HasListenedTrigger(*o, tags)) << s.name << " has no trigger the avatar reacts to";
                break;
            case Use::Queue:
                EXPECT_NE(o->GetComponent<PrisonerQueueComponent>(), nullptr);
                break;
            case Use::FreeZone:
                EXPECT_NE(o->GetComponent<UnlockZoneComponent>(), nullptr);
                break;
            case Use::Button:
                EXPECT_NE(o->GetComponent<engine::ButtonWidget>(), nullptr) << s.name << " is no button";
                break;
            // For a place, resolving the name is the whole check.
            case Use::Place:
                break;
        }
    }
}

// Walkable targets of the prisoners' routes. A target inside a cell must be
// entered through the cell's door.
struct NavTarget {
    std::string what;
    glm::vec3 at;
    // Left null for targets outside the cells; ExpectReachable then checks only that a path
    // exists.
    const engine::GameObject* door = nullptr;
};

// Where the path last crosses the door's plane (local z = 0), in the door's
// local x; false when it never does.
bool LastDoorCrossing(const std::vector<glm::vec3>& path, const engine::Transform& door, float& x) {
    // Points are turned into the door's own space, so the test works for a door facing any
    // direction. A path with fewer than two points crosses nothing.
    bool crossed = false;
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 a = door.InverseTransformPoint(path[i - 1]), b = door.InverseTransformPoint(path[i]);
        // A step counts when its ends lie on different sides, with z = 0 belonging to the positive
        // side. The signs then differ, so the division below cannot be by zero.
        if ((a.z < 0.0f) == (b.z < 0.0f)) continue;
        // Interpolates to z = 0: from x 1, z -1 to x 2, z 3 the crossing lies a quarter of the way
        // along, at x 1.25. Later crossings overwrite earlier ones, which leaves the one that
        // finally enters the cell.
        x = a.x + (b.x - a.x) * (-a.z / (b.z - a.z));
        crossed = true;
    }
    return crossed;
}

class DefaultPrisonNavigation : public DefaultPrison {
protected:
    glm::vec3 Spawn() {
        auto spawns = world().FindObjectsOfType<PrisonerSpawnPointComponent>();
        // The origin is returned only to have a value; the failure is already recorded.
        if (spawns.empty()) {
            ADD_FAILURE() << "no PrisonerSpawnPointComponent";
            return glm::vec3(0.0f);
        }
        return spawns.front()->gameObject().transform.position();
    }

    // Walks from one start to each target. A missing path is recorded and the next target is
    // tried, while a failed ASSERT leaves this helper but not the test that called it.
    void ExpectReachable(const glm::vec3& from, const std::vector<NavTarget>& targets) {
        std::vector<glm::vec3> path;
        for (const NavTarget& t : targets) {
            SCOPED_TRACE(t.what);
            if (!engine::Navigation(world()).FindPath(from, t.at, path)) {
                ADD_FAILURE() << "no walkable path from the spawn point to " << t.what << " at (" << t.at.x
                              << ", " << t.at.z << ")";
                continue;
            }
            if (!t.door) continue;
            auto* box = t.door->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << "the door has no volume";
            float x = 0.0f;
            // A path can end at the target without using the door, so its existence alone does not
            // prove a proper way in.
            ASSERT_TRUE(LastDoorCrossing(path, t.door->transform, x))
                << "the path never passes the door's line";
            // The crossing must lie within half the door's width of its centre. With a centre at
            // 0.5 and a width of 2, x 1.2 is 0.7 away and passes, while 1.8 is 1.3 away and fails.
            EXPECT_LE(std::abs(x - box->center.x), box->size.x * 0.5f)
                << "the path enters the cell " << x << " m beside the door's centre: through a wall";
        }
    }

    // Lists all spawn points, so the others are tested against the one Spawn picks as the start.
    std::vector<NavTarget> IntakeTargets() {
        std::vector<NavTarget> targets;
        for (auto* s : world().FindObjectsOfType<PrisonerSpawnPointComponent>())
            targets.push_back({"spawn point " + s->gameObject().name, s->gameObject().transform.position()});
        targets.push_back({"QueueStart", world().Find("QueueStart")->transform.position()});
        for (auto* e : world().FindObjectsOfType<BehindScenePoint>())
            targets.push_back({"exit " + e->gameObject().name, e->gameObject().transform.position()});
        return targets;
    }

    // The cell's prisonerPoint and its walk points must be set, as they are followed without a
    // check. A cell without a door gives targets that skip the doorway test.
    std::vector<NavTarget> CellTargets(PrisonComponent& cell) {
        const std::string name = cell.gameObject().name;
        const engine::GameObject* door = cell.door ? &cell.door->gameObject() : nullptr;
        std::vector<NavTarget> targets{
            {name + " entry point", cell.prisonerPoint->transform.position(), door}};
        for (auto& p : cell.movePoints)
            targets.push_back({name + " walk point " + p->name, p->transform.position(), door});
        return targets;
    }
};

// Uses the mesh exactly as the game's start left it, with no rebuild, so it also covers the mesh a
// new player begins with.
TEST_F(DefaultPrisonNavigation, AtStartTheEntranceReachesQueueFirstCellAndExits) {
    const std::vector<PrisonComponent*> cells = Cells();
    ASSERT_FALSE(cells.empty());
    ASSERT_TRUE(cells.front() && cells.front()->prisonerPoint);
    std::vector<NavTarget> targets = IntakeTargets();
    for (const NavTarget& t : CellTargets(*cells.front())) targets.push_back(t);
    ExpectReachable(Spawn(), targets);
}

TEST_F(DefaultPrisonNavigation, EveryBoughtCellIsReachable) {
    // Shown the way a purchase shows a cell (its walls join the mesh), then
    // the mesh rebuilt as the purchase asks.
    const std::vector<PrisonComponent*> cells = Cells();
    ASSERT_EQ(cells.size(), static_cast<size_t>(kCellCount));
    for (PrisonComponent* cell : cells) {
        ASSERT_NE(cell, nullptr);
        cell->gameObject().SetActive(true);
    }
    // One rebuild after all cells are shown is enough; the paths below would otherwise be searched
    // on a mesh without their walls.
    engine::Navigation(world()).Rebuild();
    std::vector<NavTarget> targets = IntakeTargets();
    for (PrisonComponent* cell : cells) {
        ASSERT_TRUE(cell->prisonerPoint) << cell->gameObject().name;
        for (const NavTarget& t : CellTargets(*cell)) targets.push_back(t);
    }
    ExpectReachable(Spawn(), targets);
}

TEST_F(DefaultPrisonNavigation, HelpersReachTheirStocksTheQueueAndEveryCell) {
    // Every room open and every cell bought, as in a grown prison.
    for (const char* room : {"KitchenZone", "CleanerRoom", "AdminRoom", "WorkerRoom", "DeliverRoom"})
        world().Find(room)->GetComponent<UnlockZoneComponent>()->ApplyUnlocked();
    const std::vector<PrisonComponent*> cells = Cells();
    // Cells are also switched on because prisonItems stays empty until a cell has woken, and the
    // cleaning spots below are read from that list.
    for (PrisonComponent* cell : cells) cell->gameObject().SetActive(true);
    engine::Navigation(world()).Rebuild();
    std::vector<NavTarget> targets = {
        {"laundry spot", world().Find("ClothesStock/CharactersPoint")->transform.position()},
        {"kitchen spot", world().Find("FoodStock/CharactersPoint")->transform.position()},
        {"QueueStart", world().Find("QueueStart")->transform.position()}};
    for (PrisonComponent* cell : cells) {
        for (const NavTarget& t : CellTargets(*cell)) targets.push_back(t);
        // Pieces without a characterPoint offer no cleaning spot and are left out.
        for (auto& piece : cell->prisonItems)
            if (piece && piece->characterPoint)
                targets.push_back({cell->gameObject().name + " cleaning spot " + piece->gameObject().name,
                                   piece->characterPoint->transform.position()});
    }
    // All posts are tried against the same full list of targets, so each helper's start must reach
    // the stocks, the queue and every cell.
    for (const char* post : {"CleanerHire0/Post", "CleanerHire1/Post", "PantryHire0/Post", "PantryHire1/Post",
                             "FoodHire0/Post", "FoodHire1/Post"}) {
        SCOPED_TRACE(post);
        engine::GameObject* o = world().Find(post);
        ASSERT_NE(o, nullptr);
        ExpectReachable(o->transform.position(), targets);
    }
}

TEST_F(DefaultPrisonNavigation, ALockedRoomIsFencedOffUntilItOpens) {
    const char* rooms[] = {"KitchenZone", "CleanerRoom", "AdminRoom", "WorkerRoom", "DeliverRoom"};
    const glm::vec3 from = world().Find("Avatar")->transform.position();
    // How close a walk from the avatar's start gets to the room's middle.
    auto closest = [&](const glm::vec3& to) {
        // The search result is ignored on purpose of the measure: what counts is where the path
        // ends. Height is left out, so an end at x 3, z 4 is 5 away from a room at 0, 0. An empty
        // path gives 1e9, which passes the locked check and fails the open one.
        std::vector<glm::vec3> path;
        engine::Navigation(world()).FindPath(from, to, path);
        return path.empty() ? 1e9f
                            : glm::distance(glm::vec2(path.back().x, path.back().z), glm::vec2(to.x, to.z));
    };
    engine::Navigation(world()).Rebuild();
    for (const char* room : rooms) {
        SCOPED_TRACE(room);
        engine::GameObject* locked = world().Find(std::string(room) + "/Locked");
        ASSERT_NE(locked, nullptr);
        std::vector<engine::BoxCollider*> rails;
        // Inactive colliders are not collected here, so the rails must be switched on while the
        // room is locked.
        locked->GetComponentsInChildren(rails, false);
        // Triggers are filtered out because they do not block the way; exactly four solid
        // colliders must remain.
        EXPECT_EQ(std::count_if(rails.begin(), rails.end(), [](auto* c) { return !c->isTrigger; }), 4)
            << "a solid rail on each side";
        EXPECT_GT(closest(world().Find(room)->transform.position()), 1.5f)
            << "the walk gets into the locked room";
    }
    // Every room is opened before the single rebuild, since the walk to one room may lead past
    // another.
    for (const char* room : rooms) world().Find(room)->GetComponent<UnlockZoneComponent>()->ApplyUnlocked();
    engine::Navigation(world()).Rebuild();
    for (const char* room : rooms) {
        SCOPED_TRACE(room);
        // Aims at a spot 1.5 further along z than the room's CameraPoint; the camera's height does
        // not matter to the distance measured by closest.
        const glm::vec3 inside = world().Find(std::string(room) + "/CameraPoint")->transform.position() +
                                 glm::vec3(0.0f, 0.0f, 1.5f);
        EXPECT_LT(closest(inside), 0.5f) << "the open room is walked into";
    }
}

TEST_F(DefaultPrisonNavigation, BanditsReachTheCheckpointEveryCellAndTheStreet) {
    const std::vector<PrisonComponent*> cells = Cells();
    for (PrisonComponent* cell : cells) {
        ASSERT_NE(cell, nullptr);
        cell->gameObject().SetActive(true);
    }
    engine::Navigation(world()).Rebuild();
    engine::GameObject* spawn = world().Find("RaidSpawn");
    ASSERT_NE(spawn, nullptr);
    std::vector<NavTarget> fromSpawn;
    // The stops are numbered from 0, so CheckPoint0 to CheckPoint2 must all exist.
    for (int i = 0; i < 3; ++i) {
        const std::string stop = "SecurityCheckpoint/CheckPoints/CheckPoint" + std::to_string(i);
        engine::GameObject* o = world().Find(stop);
        ASSERT_NE(o, nullptr) << stop;
        fromSpawn.push_back({stop, o->transform.position()});
    }
    ExpectReachable(spawn->transform.position(), fromSpawn);
    // From the checkpoint on to the cells and back out to the street.
    std::vector<NavTarget> onward;
    // Picks the entry points by the word "entry" in the label CellTargets writes. Changing that
    // label would empty this part of the list without any failure.
    for (PrisonComponent* cell : cells)
        for (const NavTarget& t : CellTargets(*cell))
            if (t.what.find("entry") != std::string::npos) onward.push_back(t);
    for (auto* e : world().FindObjectsOfType<BehindScenePoint>())
        onward.push_back({"exit " + e->gameObject().name, e->gameObject().transform.position()});
    // The second leg starts at the first stop, which exists because the loop above has added
    // three.
    ExpectReachable(fromSpawn.front().at, onward);
    engine::GameObject* police = world().Find("PoliceStart");
    ASSERT_NE(police, nullptr);
    // The police must reach the same three stops from their own starting place.
    ExpectReachable(police->transform.position(), fromSpawn);
}

}  // namespace
