/*
 * Maps the player record to and from JSON and picks the starting model for a kind of furniture.
 * The Describe functions give the field names for both directions. PlayerDataToJson writes the
 * whole record and then strips the scene models from the furniture lists, while PlayerDataFromJson
 * accepts a record only if not a single error came up. The nested types build on each other:
 * PlayerData holds cells, cells hold furniture, and furniture holds models.
 */
#include "data/player_data.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"  // Ref<T>::Assign, used by the reference codec

// The result is the lowest of three neighbouring values, so the other two variants are reached by
// adding 1 or 2: toilet gives wc_1 (3), followed by 4 and 5. A furniture kind added to the enum
// without a case of its own would fall to the default and offer beds.
EPrisonUpgradeType FirstVariant(EPrisonInventory piece) {
    switch (piece) {
        case EPrisonInventory::tv:
            return EPrisonUpgradeType::tv_1;
        case EPrisonInventory::toilet:
            return EPrisonUpgradeType::wc_1;
        case EPrisonInventory::table:
            return EPrisonUpgradeType::table_1;
        case EPrisonInventory::shelf:
            return EPrisonUpgradeType::shelf_1;
        default:
            return EPrisonUpgradeType::bed_1;  // the beds and the single cell's sleeping place
    }
}

void UpgradeModel::Describe(engine::Fields<UpgradeModel>& f) {
    f.Field("modelType", &UpgradeModel::modelType)
        .Field("normalObject", &UpgradeModel::normalObject)
        .Field("destroyObject", &UpgradeModel::destroyObject);
}

void PrisonUpgrade::Describe(engine::Fields<PrisonUpgrade>& f) {
    f.Field("itemType", &PrisonUpgrade::itemType)
        .Field("modelType", &PrisonUpgrade::modelType)
        .Field("upgradeModels", &PrisonUpgrade::upgradeModels);
}

// PlayerDataToJson looks up brokenItems and prisonUpgrades by these names, so a rename here has to
// be made there too.
void PrisonData::Describe(engine::Fields<PrisonData>& f) {
    f.Field("maximumUpgrades", &PrisonData::maximumUpgrades)
        .Field("prisonUnlocked", &PrisonData::prisonUnlocked)
        .Field("unlockedBedCount", &PrisonData::unlockedBedCount)
        .Field("freeBedCount", &PrisonData::freeBedCount)
        .Field("prisonerCount", &PrisonData::prisonerCount)
        .Field("currentUpgrade", &PrisonData::currentUpgrade)
        .Field("servingCount", &PrisonData::servingCount)
        .Field("brokenItems", &PrisonData::brokenItems)
        .Field("prisonUpgrades", &PrisonData::prisonUpgrades);
}

void PlayerData::Describe(engine::Fields<PlayerData>& f) {
    f.Field("tutorState", &PlayerData::tutorState)
        .Field("haptic", &PlayerData::haptic)
        .Field("firstStart", &PlayerData::firstStart)
        .Field("money", &PlayerData::money)
        .Field("firstStopRaid", &PlayerData::firstStopRaid)
        .Field("firstCreateMoney", &PlayerData::firstCreateMoney)
        .Field("prisonerCount", &PlayerData::prisonerCount)
        .Field("stopRaidCount", &PlayerData::stopRaidCount)
        .Field("moneyInStack", &PlayerData::moneyInStack)
        .Field("securityLevel", &PlayerData::securityLevel)
        .Field("speedLevel", &PlayerData::speedLevel)
        .Field("stackLevel", &PlayerData::stackLevel)
        .Field("unlockedZones", &PlayerData::unlockedZones)
        .Field("unlockedCleaners", &PlayerData::unlockedCleaners)
        .Field("unlockedAdmins", &PlayerData::unlockedAdmins)
        .Field("unlockedPantryWorkers", &PlayerData::unlockedPantryWorkers)
        .Field("unlockedFoodWorkers", &PlayerData::unlockedFoodWorkers)
        .Field("unlockedPrisonSaves", &PlayerData::unlockedPrisonSaves)
        .Field("lastSaveTime", &PlayerData::lastSaveTime)
        .Field("latestSaveTime", &PlayerData::latestSaveTime)
        .Field("transferBought", &PlayerData::transferBought);
}

nlohmann::json PlayerDataToJson(const PlayerData& data) {
    nlohmann::json j = engine::FieldCodec<PlayerData>::ToJson(data);
    auto& saves = j["unlockedPrisonSaves"];
    // When the record has no cells yet, the field is null rather than an object, and there is
    // nothing to strip.
    if (saves.is_object()) {
        for (auto& [id, cell] : saves.items()) {
            // Both lists hold PrisonUpgrade entries, whose Describe writes upgradeModels as well,
            // so the key has to be removed from each of them.
            for (const char* list : {"brokenItems", "prisonUpgrades"})
                for (auto& piece : cell[list]) piece.erase("upgradeModels");
        }
    }
    return j;
}

std::optional<PlayerData> PlayerDataFromJson(const nlohmann::json& j, std::vector<engine::LoadError>* errors,
                                             const std::string& file) {
    // Errors are gathered in a list of their own, so entries already in the caller's list cannot
    // make a good record fail.
    std::vector<engine::LoadError> local;
    std::vector<engine::PendingRef> pending;
    engine::LoadContext ctx;
    ctx.file = file;
    ctx.errors = &local;
    ctx.pending = &pending;
    PlayerData data;
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object, got ") + engine::JsonTypeName(j));
    } else {
        engine::LoadFields(&data, engine::FieldsOf<PlayerData>(), j, ctx, "PlayerData");
    }
    // The saved record has no scene objects; a reference here is a mistake in
    // the fixture, not something to resolve.
    for (auto& p : pending)
        local.push_back({p.file, p.objectPath, p.field, "the player record holds no scene references"});
    // Taken after the loop over pending, so a scene reference also rejects the record. The pending
    // entries are never resolved, and data is returned only when there were none.
    bool ok = local.empty();
    // The errors are handed over before the verdict. A caller that passed null learns from the
    // nullopt only that the record was refused, not why.
    if (errors) errors->insert(errors->end(), local.begin(), local.end());
    if (!ok) return std::nullopt;
    return data;
}
