/*
 * Turns the tuning JSON into a GameConfig and keeps level numbers inside its upgrade tables. The
 * Describe functions list the fields and their limits, and LoadFields walks those lists.
 * LoadGameConfig reads and parses the text, then hands the result to LoadGameConfigJson, which
 * loads the fields and afterwards runs ConfigChecker for rules that span several entries. Problems
 * are collected in one error list shared by these steps, so a single load can report many of them.
 * The level helpers at the end work on an already loaded table and also cope with an empty one.
 */
#include "data/game_config.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/bounded_file.h"
#include "engine/base/json_limits.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"  // Ref<T>::Assign, used by the reference codec

namespace {
// The limits of the configuration's numbers, beside the fields they guard.
constexpr double kMaxPrice = 1e6;
constexpr double kMaxSeconds = 1e5;
constexpr double kMaxCount = 1e6;
}  // namespace

// Range and NonEmpty apply to the field named just before them in the chain, so a new field must
// go in after the limits of the one before it, not between a field and its limits.
void Upgrade::Describe(engine::Fields<Upgrade>& f) {
    f.Field("value", &Upgrade::value).Range(0, kMaxPrice).Field("cost", &Upgrade::cost).Range(0, kMaxPrice);
}

void PrisonUpgrades::Describe(engine::Fields<PrisonUpgrades>& f) {
    f.Field("upgradeType", &PrisonUpgrades::upgradeType)
        .Field("cost", &PrisonUpgrades::cost)
        .Range(0, kMaxPrice)
        .Field("addMoneyModificator", &PrisonUpgrades::addMoneyModificator)
        .Range(0, kMaxPrice);
}

// The cell's model list has no NonEmpty, so a cell that offers nothing to buy still loads.
// Repeated models are caught later by ConfigChecker::Cell.
void PrisonUpgradeData::Describe(engine::Fields<PrisonUpgradeData>& f) {
    f.Field("unlockCost", &PrisonUpgradeData::unlockCost)
        .Range(0, kMaxPrice)
        .Field("offerFromPrisoner", &PrisonUpgradeData::offerFromPrisoner)
        .Range(0, kMaxCount)
        .Field("prisonUpgrades", &PrisonUpgradeData::prisonUpgrades);
}

void PrisonUpgradeSprite::Describe(engine::Fields<PrisonUpgradeSprite>& f) {
    f.Field("type", &PrisonUpgradeSprite::type).Field("image", &PrisonUpgradeSprite::image);
}

// The quoted names are the keys of the JSON, so renaming one also means changing the content
// files. A lower limit above zero marks a number for which zero is refused: escapeCheckTime
// accepts 0.1 but not 0, while timeToOpenWindow may be 0. prisonUpgradeChains and upgradeSprites
// carry no NonEmpty, so code that reads them has to expect an empty table.
void GameConfig::Describe(engine::Fields<GameConfig>& f) {
    f.Field("prisonUpgradeChains", &GameConfig::prisonUpgradeChains)
        .Field("prisoners", &GameConfig::prisoners)
        .NonEmpty()
        .Field("stackUpgrades", &GameConfig::stackUpgrades)
        .NonEmpty()
        .Field("speedUpgrades", &GameConfig::speedUpgrades)
        .NonEmpty()
        .Field("securityUpgrades", &GameConfig::securityUpgrades)
        .NonEmpty()
        .Field("prisonUpgrades", &GameConfig::prisonUpgrades)
        .NonEmpty()
        .Field("items", &GameConfig::items)
        .NonEmpty()
        .Field("freeEmotions", &GameConfig::freeEmotions)
        .NonEmpty()  // a release picks one at random
        .Field("upgradeSprites", &GameConfig::upgradeSprites)
        .Field("freeText", &GameConfig::freeText)
        .NonEmpty()
        .Field("prisonBreakText", &GameConfig::prisonBreakText)
        .NonEmpty()
        .Field("stopRaidCost", &GameConfig::stopRaidCost)
        .Range(0, kMaxPrice)
        .Field("escapeCheckTime", &GameConfig::escapeCheckTime)
        .Range(0.1, kMaxSeconds)
        .Field("timeToOpenWindow", &GameConfig::timeToOpenWindow)
        .Range(0, 60)
        .Field("timeToSendItem", &GameConfig::timeToSendItem)
        .Range(0.001, 10)
        .Field("playerTurnSpeed", &GameConfig::playerTurnSpeed)
        .Range(0, 1000)
        .Field("timeOfImprisonment", &GameConfig::timeOfImprisonment)
        .Range(0.1, kMaxSeconds)
        .Field("inPrisonSpeed", &GameConfig::inPrisonSpeed)
        .Range(0.01, 100)
        .Field("normalSpeed", &GameConfig::normalSpeed)
        .Range(0.01, 100)
        .Field("prisonerCountToUnlockPantryWorkerZone", &GameConfig::prisonerCountToUnlockPantryWorkerZone)
        .Range(0, kMaxCount)
        .Field("prisonerCountToUnlockCleanerRoom", &GameConfig::prisonerCountToUnlockCleanerRoom)
        .Range(0, kMaxCount)
        .Field("prisonerCountToUnlockDinningWorker", &GameConfig::prisonerCountToUnlockDinningWorker)
        .Range(0, kMaxCount)
        .Field("prisonerCountToUnlockAdminZone", &GameConfig::prisonerCountToUnlockAdminZone)
        .Range(0, kMaxCount)
        .Field("awayIntakeTerms", &GameConfig::awayIntakeTerms)
        .Range(0, kMaxCount)
        .Field("adminPrices", &GameConfig::adminPrices)
        .NonEmpty()
        .Range(0, kMaxPrice)
        .Field("cleanerPrices", &GameConfig::cleanerPrices)
        .NonEmpty()
        .Range(0, kMaxPrice)
        .Field("foodWorkerPrices", &GameConfig::foodWorkerPrices)
        .NonEmpty()
        .Range(0, kMaxPrice)
        .Field("pantryWorkerPrices", &GameConfig::pantryWorkerPrices)
        .NonEmpty()
        .Range(0, kMaxPrice);
}

namespace {

// Checks of meaning that the field codecs and their ranges cannot make: an
// item table short of a kind, a model priced twice.
class ConfigChecker {
public:
    // Both arguments are kept as references, so a checker must not outlive them;
    // LoadGameConfigJson uses it as a temporary within one statement.
    ConfigChecker(const std::string& file, std::vector<engine::LoadError>& errors)
        : file(file), errors(errors) {}

    // An empty items table is passed over here because its NonEmpty rule in Describe covers that
    // case; one or two templates are what this check adds. Items are indexed by kind, so with two
    // templates the third kind would index past the end.
    void Check(const GameConfig& c) {
        if (!c.items.empty() && c.items.size() < kGameConfigItemKinds)
            Error("items", "needs one template per item kind (prison clothes, money, food)");
        for (size_t i = 0; i < c.prisonUpgrades.size(); ++i) Cell(i, c.prisonUpgrades[i]);
    }

private:
    // The second member, the object path, stays empty because a configuration entry belongs to no
    // scene object.
    void Error(const std::string& field, std::string message) {
        errors.push_back({file, "", field, std::move(message)});
    }
    // Builds the path of an entry as it is written in the file, so At("prisonUpgrades", 2) gives
    // prisonUpgrades[2]; nested calls extend it.
    static std::string At(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

    // Compares each offer with those before it, so the error lands on the later entry and the
    // first one counts as the valid price. With the models bed_1, tv_1, bed_1 in cell 0, the error
    // names prisonUpgrades[0].prisonUpgrades[2].upgradeType. The work grows with the square of the
    // list length, which is fine for a short price list.
    void Cell(size_t i, const PrisonUpgradeData& cell) {
        const std::string base = At("prisonUpgrades", i);
        for (size_t k = 0; k < cell.prisonUpgrades.size(); ++k) {
            const auto& offer = cell.prisonUpgrades[k];
            const std::string at = At(base + ".prisonUpgrades", k);
            // The upgrade window prices a model by its first entry; a second
            // one would be dead data that silently disagrees.
            for (size_t e = 0; e < k; ++e) {
                if (cell.prisonUpgrades[e].upgradeType == offer.upgradeType) {
                    Error(at + ".upgradeType", "model \"" +
                                                   std::string(engine::EnumToString(offer.upgradeType)) +
                                                   "\" is already priced for this cell");
                    // One error per repeated offer is enough: a third bed_1 matches two earlier
                    // entries but is reported once.
                    break;
                }
            }
        }
    }

    const std::string& file;
    std::vector<engine::LoadError>& errors;
};

}  // namespace

bool LoadGameConfigJson(const nlohmann::json& j, const std::string& file, GameConfig& out,
                        std::vector<engine::LoadError>& errors, std::vector<engine::PendingRef>& pending) {
    // The caller's list may already hold errors from other sources, so success is judged by
    // whether it grew, not by whether it is empty.
    const size_t before = errors.size();
    engine::LoadContext ctx;
    ctx.numberLimit = engine::kMaxContentNumber;
    ctx.file = file;
    ctx.errors = &errors;
    ctx.pending = &pending;
    engine::LoadFields(&out, engine::FieldsOf<GameConfig>(), j, ctx, "GameConfig");
    // The check also runs after field errors, so both sorts of problem show up in one pass. For
    // JSON that is not an object no field was read, and checking the defaults would say nothing
    // about the file.
    if (j.is_object()) ConfigChecker(file, errors).Check(out);
    return errors.size() == before;
}

// Each early return adds its own error first, so false comes with a reason in the list. Until the
// JSON has passed both parse checks, out is left untouched.
bool LoadGameConfig(const std::string& path, GameConfig& out, std::vector<engine::LoadError>& errors,
                    std::vector<engine::PendingRef>& pending) {
    std::string text, why;
    switch (engine::ReadBoundedFile(path, engine::kMaxContentFileBytes, text, why)) {
        case engine::FileRead::missing:
            errors.push_back({path, "", "", "cannot open the configuration file"});
            return false;
        case engine::FileRead::refused:
            errors.push_back({path, "", "", why});
            return false;
        case engine::FileRead::ok:
            break;
    }
    engine::LimitedJson parsed =
        engine::ParseJsonLimited(text, engine::kMaxJsonDepth, /*ignoreComments=*/true);
    if (parsed.value.is_discarded()) {
        // The message carries the byte position of the fault; a number too
        // large for a double (1e400) is refused here too.
        errors.push_back({path, "", "", "not valid JSON: " + parsed.error});
        return false;
    }
    // Text that parsed but nests too deeply is refused before LoadFields descends into it.
    if (parsed.tooDeep) {
        errors.push_back(
            {path, "", "", "nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels"});
        return false;
    }
    return LoadGameConfigJson(parsed.value, path, out, errors, pending);
}

int ClampLevel(int level, const std::vector<Upgrade>& table) {
    // Without this return the upper bound would be -1, below the lower one, and std::clamp is
    // undefined for such bounds. For a table of four entries, level 7 gives 3 and level -2 gives
    // 0.
    if (table.empty()) return 0;
    return std::clamp(level, 0, static_cast<int>(table.size()) - 1);
}

const Upgrade& UpgradeAt(const std::vector<Upgrade>& table, int level) {
    // Static, so that the returned reference stays valid after the call. In the other case the
    // reference points into the table and lasts only until that table is changed or destroyed.
    static constexpr Upgrade kNone{};
    if (table.empty()) return kNone;
    return table[static_cast<size_t>(ClampLevel(level, table))];
}

bool ClampSavedLevels(PlayerData& player, const GameConfig& config) {
    bool changed = false;
    // Uses |= so that a later level that was already valid does not wipe out an earlier change. An
    // empty table sets its level to 0, and that counts as a change unless it was 0 before.
    auto clamp = [&changed](int& level, const std::vector<Upgrade>& table) {
        const int valid = ClampLevel(level, table);
        changed |= valid != level;
        level = valid;
    };
    clamp(player.speedLevel, config.speedUpgrades);
    clamp(player.stackLevel, config.stackUpgrades);
    clamp(player.securityLevel, config.securityUpgrades);
    return changed;
}
