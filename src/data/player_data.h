#pragma once
// The player record: the only state of the game that is saved. Everything
// else is rebuilt from it at each start.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/reflect_fwd.h"

// Tutorial steps, in the order the tutorial walks them.
enum class ETutorState : std::int32_t {
    moveToSelectPrisoner = 0,
    takeClothes = 1,
    moveToPrisoner = 2,
    waitingPrisonerN_5 = 3,
    prisonCellCleaning = 4,
    waitingPrisonerN_8 = 5,
    unlockSecondPrisonCell = 6,
    waitingPrisonerN_15 = 7,
    prisonUpgrade = 8,
    waitingPrisonerN_35 = 9,
    waitingRaid = 10,
    upgradeSecurity = 11,
    playerUpgrade = 12,
    waitingPrisonerN_50 = 13,
    waitingPrisonerHungry = 14,
    lookHungryPrisonerAndUnlockDinningRoom = 15,
    moveToTakeFood = 16,
    feedPrisoner = 17,
    tutorialEnd = 18,
};

// Kinds of cell furniture.
enum class EPrisonInventory : std::int32_t {
    bed_1 = 0,
    bed_2 = 1,
    bed_3 = 2,
    tv = 3,
    toilet = 4,
    table = 5,
    shelf = 6,
    single = 7,
};

// Furniture models; the variants of one kind are consecutive.
enum class EPrisonUpgradeType : std::int32_t {
    bed_1 = 0,
    bed_2 = 1,
    bed_3 = 2,
    wc_1 = 3,
    wc_2 = 4,
    wc_3 = 5,
    tv_1 = 6,
    tv_2 = 7,
    tv_3 = 8,
    table_1 = 9,
    table_2 = 10,
    table_3 = 11,
    shelf_1 = 12,
    shelf_2 = 13,
    shelf_3 = 14,
    single = 15,
};

// The first of the three consecutive models a cell upgrade offers for a
// furniture piece: every bed kind (and the single cell's place) offers beds.
EPrisonUpgradeType FirstVariant(EPrisonInventory piece);

namespace engine {

template <>
struct EnumNames<ETutorState> {
    using E = ETutorState;
    static constexpr std::array<std::pair<E, std::string_view>, 19> values{{
        {E::moveToSelectPrisoner, "moveToSelectPrisoner"},
        {E::takeClothes, "takeClothes"},
        {E::moveToPrisoner, "moveToPrisoner"},
        {E::waitingPrisonerN_5, "waitingPrisonerN_5"},
        {E::prisonCellCleaning, "prisonCellCleaning"},
        {E::waitingPrisonerN_8, "waitingPrisonerN_8"},
        {E::unlockSecondPrisonCell, "unlockSecondPrisonCell"},
        {E::waitingPrisonerN_15, "waitingPrisonerN_15"},
        {E::prisonUpgrade, "prisonUpgrade"},
        {E::waitingPrisonerN_35, "waitingPrisonerN_35"},
        {E::waitingRaid, "waitingRaid"},
        {E::upgradeSecurity, "upgradeSecurity"},
        {E::playerUpgrade, "playerUpgrade"},
        {E::waitingPrisonerN_50, "waitingPrisonerN_50"},
        {E::waitingPrisonerHungry, "waitingPrisonerHungry"},
        {E::lookHungryPrisonerAndUnlockDinningRoom, "lookHungryPrisonerAndUnlockDinningRoom"},
        {E::moveToTakeFood, "moveToTakeFood"},
        {E::feedPrisoner, "feedPrisoner"},
        {E::tutorialEnd, "tutorialEnd"},
    }};
};

template <>
struct EnumNames<EPrisonInventory> {
    using E = EPrisonInventory;
    static constexpr std::array<std::pair<E, std::string_view>, 8> values{{
        {E::bed_1, "bed_1"},
        {E::bed_2, "bed_2"},
        {E::bed_3, "bed_3"},
        {E::tv, "tv"},
        {E::toilet, "toilet"},
        {E::table, "table"},
        {E::shelf, "shelf"},
        {E::single, "single"},
    }};
};

template <>
struct EnumNames<EPrisonUpgradeType> {
    using E = EPrisonUpgradeType;
    static constexpr std::array<std::pair<E, std::string_view>, 16> values{{
        {E::bed_1, "bed_1"},
        {E::bed_2, "bed_2"},
        {E::bed_3, "bed_3"},
        {E::wc_1, "wc_1"},
        {E::wc_2, "wc_2"},
        {E::wc_3, "wc_3"},
        {E::tv_1, "tv_1"},
        {E::tv_2, "tv_2"},
        {E::tv_3, "tv_3"},
        {E::table_1, "table_1"},
        {E::table_2, "table_2"},
        {E::table_3, "table_3"},
        {E::shelf_1, "shelf_1"},
        {E::shelf_2, "shelf_2"},
        {E::shelf_3, "shelf_3"},
        {E::single, "single"},
    }};
};

}  // namespace engine

// One model of a piece of furniture as it stands in the scene.
struct UpgradeModel {
    EPrisonUpgradeType modelType = EPrisonUpgradeType::bed_1;
    engine::Ref<engine::GameObject> normalObject;   // shown while intact
    engine::Ref<engine::GameObject> destroyObject;  // shown while broken

    bool operator==(const UpgradeModel&) const = default;
    static void Describe(engine::Fields<UpgradeModel>& f);
};

// One piece of cell furniture. The copies kept in PrisonData carry only the
// kind and the model; upgradeModels is designer data of the scene's pieces
// and is never saved.
struct PrisonUpgrade {
    EPrisonInventory itemType = EPrisonInventory::bed_1;
    EPrisonUpgradeType modelType = EPrisonUpgradeType::bed_1;
    std::vector<UpgradeModel> upgradeModels;

    PrisonUpgrade() = default;
    PrisonUpgrade(EPrisonInventory itemType, EPrisonUpgradeType model)
        : itemType(itemType), modelType(model) {}

    bool operator==(const PrisonUpgrade&) const = default;
    static void Describe(engine::Fields<PrisonUpgrade>& f);
};

// The saved state of one prison cell.
struct PrisonData {
    bool maximumUpgrades = false;
    bool prisonUnlocked = false;
    int unlockedBedCount = 1;
    int freeBedCount = 1;
    int prisonerCount = 0;
    int currentUpgrade = 0;
    // Of prisonerCount, those who had reached the cell and were serving
    // their term; only they come back at a restart (the others' beds are
    // freed). Records written before this was kept count all as serving.
    int servingCount = 0;
    std::vector<PrisonUpgrade> brokenItems;
    std::vector<PrisonUpgrade> prisonUpgrades;

    bool operator==(const PrisonData&) const = default;
    static void Describe(engine::Fields<PrisonData>& f);
};

// The player's progress. The six collections stay absent (not empty) until
// the first-start set-up creates them, and a save keeps that difference.
struct PlayerData {
    ETutorState tutorState = ETutorState::moveToSelectPrisoner;
    bool haptic = true;
    bool firstStart = true;
    float money = 300.0f;
    bool firstStopRaid = true;
    bool firstCreateMoney = true;
    int prisonerCount = 0;
    int stopRaidCount = 0;
    float moneyInStack = 0.0f;
    int securityLevel = 0;
    int speedLevel = 0;
    int stackLevel = 0;
    std::optional<std::vector<int>> unlockedZones;
    std::optional<std::vector<int>> unlockedCleaners;
    std::optional<std::vector<int>> unlockedAdmins;
    std::optional<std::vector<int>> unlockedPantryWorkers;
    std::optional<std::vector<int>> unlockedFoodWorkers;
    std::optional<std::map<int, PrisonData>> unlockedPrisonSaves;
    // Calendar time of the last save, seconds since the Unix epoch; 0 before
    // the first save. A start after a long pause catches up on the time away.
    double lastSaveTime = 0.0;
    // The latest calendar time this record's progress is known to have
    // reached: the latest stamp of any save, carried forward by the real time
    // played while the clock read earlier. Time away counts from here, so a
    // clock set back and forth never credits the same hours twice.
    double latestSaveTime = 0.0;
    // The transfer pad of this prison has been paid for: from then on it
    // moves the player on free. Only the first prison's pad has a price.
    bool transferBought = false;

    bool operator==(const PlayerData&) const = default;
    static void Describe(engine::Fields<PlayerData>& f);
};

// The saved state of the cell with that save id, or null when the record
// has no cells yet or none under that id.
inline PrisonData* FindPrisonData(PlayerData& player, int saveID) {
    if (!player.unlockedPrisonSaves) return nullptr;
    auto found = player.unlockedPrisonSaves->find(saveID);
    return found == player.unlockedPrisonSaves->end() ? nullptr : &found->second;
}
inline const PrisonData* FindPrisonData(const PlayerData& player, int saveID) {
    return FindPrisonData(const_cast<PlayerData&>(player), saveID);
}

// Every field by name: enumerations by member name, absent collections as
// null, unlockedPrisonSaves as an object keyed by cell id. Saved furniture
// never carries scene models, so those are left out.
nlohmann::json PlayerDataToJson(const PlayerData& data);

// The reverse, for fixtures and tools. Missing fields keep their defaults;
// unknown fields and wrong types are reported in `errors` (with `file` as the
// source name) and make it return nullopt.
std::optional<PlayerData> PlayerDataFromJson(const nlohmann::json& j,
                                             std::vector<engine::LoadError>* errors = nullptr,
                                             const std::string& file = "player data");
