#include "data/game_config.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/reflect.h"
#include "engine/io/bounded_file.h"
#include "engine/io/json_limits.h"
#include "engine/core/world.h"  // Ref<T>::Assign, used by the reference codec

void Upgrade::Describe(engine::Fields<Upgrade>& f) {
    f.Field("value", &Upgrade::value).Field("cost", &Upgrade::cost);
}

void PrisonUpgrades::Describe(engine::Fields<PrisonUpgrades>& f) {
    f.Field("upgradeType", &PrisonUpgrades::upgradeType)
        .Field("cost", &PrisonUpgrades::cost)
        .Field("addMoneyModificator", &PrisonUpgrades::addMoneyModificator);
}

void PrisonUpgradeData::Describe(engine::Fields<PrisonUpgradeData>& f) {
    f.Field("unlockCost", &PrisonUpgradeData::unlockCost)
        .Field("prisonUpgrades", &PrisonUpgradeData::prisonUpgrades);
}

void PrisonUpgradeSprite::Describe(engine::Fields<PrisonUpgradeSprite>& f) {
    f.Field("type", &PrisonUpgradeSprite::type).Field("image", &PrisonUpgradeSprite::image);
}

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
        .Field("escapeCheckTime", &GameConfig::escapeCheckTime)
        .Field("timeToOpenWindow", &GameConfig::timeToOpenWindow)
        .Field("timeToSendItem", &GameConfig::timeToSendItem)
        .Field("playerTurnSpeed", &GameConfig::playerTurnSpeed)
        .Field("timeOfImprisonment", &GameConfig::timeOfImprisonment)
        .Field("inPrisonSpeed", &GameConfig::inPrisonSpeed)
        .Field("normalSpeed", &GameConfig::normalSpeed)
        .Field("prisonerCountToUnlockPantryWorkerZone", &GameConfig::prisonerCountToUnlockPantryWorkerZone)
        .Field("prisonerCountToUnlockCleanerRoom", &GameConfig::prisonerCountToUnlockCleanerRoom)
        .Field("prisonerCountToUnlockDinningWorker", &GameConfig::prisonerCountToUnlockDinningWorker)
        .Field("prisonerCountToUnlockAdminZone", &GameConfig::prisonerCountToUnlockAdminZone)
        .Field("adminPrices", &GameConfig::adminPrices)
        .Field("cleanerPrices", &GameConfig::cleanerPrices)
        .Field("foodWorkerPrices", &GameConfig::foodWorkerPrices)
        .Field("pantryWorkerPrices", &GameConfig::pantryWorkerPrices);
}

namespace {

// Checks of meaning that the field codecs cannot make: the game divides,
// indexes and charges with these numbers, so a negative price or an empty
// item table would show up much later as a wrong balance or a crash.
class ConfigChecker {
public:
    ConfigChecker(const std::string& file, std::vector<engine::LoadError>& errors)
        : file(file), errors(errors) {}

    void Check(const GameConfig& c) {
        if (!c.items.empty() && c.items.size() < kGameConfigItemKinds)
            Error("items", "needs one template per item kind (prison clothes, money, food)");
        Track("stackUpgrades", c.stackUpgrades);
        Track("speedUpgrades", c.speedUpgrades);
        Track("securityUpgrades", c.securityUpgrades);
        for (size_t i = 0; i < c.prisonUpgrades.size(); ++i) Cell(i, c.prisonUpgrades[i]);

        NotNegative("stopRaidCost", c.stopRaidCost);
        Positive("escapeCheckTime", c.escapeCheckTime);
        NotNegative("timeToOpenWindow", c.timeToOpenWindow);
        NotNegative("timeToSendItem", c.timeToSendItem);
        NotNegative("playerTurnSpeed", c.playerTurnSpeed);
        Positive("timeOfImprisonment", c.timeOfImprisonment);
        NotNegative("inPrisonSpeed", c.inPrisonSpeed);
        NotNegative("normalSpeed", c.normalSpeed);
        NotNegative("prisonerCountToUnlockPantryWorkerZone", float(c.prisonerCountToUnlockPantryWorkerZone));
        NotNegative("prisonerCountToUnlockCleanerRoom", float(c.prisonerCountToUnlockCleanerRoom));
        NotNegative("prisonerCountToUnlockDinningWorker", float(c.prisonerCountToUnlockDinningWorker));
        NotNegative("prisonerCountToUnlockAdminZone", float(c.prisonerCountToUnlockAdminZone));
        Prices("adminPrices", c.adminPrices);
        Prices("cleanerPrices", c.cleanerPrices);
        Prices("foodWorkerPrices", c.foodWorkerPrices);
        Prices("pantryWorkerPrices", c.pantryWorkerPrices);
    }

private:
    void Error(const std::string& field, std::string message) {
        errors.push_back({file, "", field, std::move(message)});
    }
    void NotNegative(const std::string& field, float v) {
        if (!std::isfinite(v) || v < 0.0f) Error(field, "must not be negative");
    }
    void Positive(const std::string& field, float v) {
        if (!std::isfinite(v) || v <= 0.0f) Error(field, "must be greater than 0");
    }
    void Prices(const std::string& field, const std::vector<float>& prices) {
        for (size_t i = 0; i < prices.size(); ++i) NotNegative(At(field, i), prices[i]);
    }
    static std::string At(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

    void Track(const std::string& field, const std::vector<Upgrade>& levels) {
        for (size_t i = 0; i < levels.size(); ++i) {
            NotNegative(At(field, i) + ".cost", levels[i].cost);
            NotNegative(At(field, i) + ".value", levels[i].value);
        }
    }

    void Cell(size_t i, const PrisonUpgradeData& cell) {
        const std::string base = At("prisonUpgrades", i);
        NotNegative(base + ".unlockCost", cell.unlockCost);
        for (size_t k = 0; k < cell.prisonUpgrades.size(); ++k) {
            const auto& offer = cell.prisonUpgrades[k];
            const std::string at = At(base + ".prisonUpgrades", k);
            NotNegative(at + ".cost", offer.cost);
            NotNegative(at + ".addMoneyModificator", offer.addMoneyModificator);
            // The upgrade window prices a model by its first entry; a second
            // one would be dead data that silently disagrees.
            for (size_t e = 0; e < k; ++e) {
                if (cell.prisonUpgrades[e].upgradeType == offer.upgradeType) {
                    Error(at + ".upgradeType", "model \"" +
                                                   std::string(engine::EnumToString(offer.upgradeType)) +
                                                   "\" is already priced for this cell");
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
    const size_t before = errors.size();
    engine::LoadContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    ctx.pending = &pending;
    engine::LoadFields(&out, engine::FieldsOf<GameConfig>(), j, ctx, "GameConfig");
    if (j.is_object()) ConfigChecker(file, errors).Check(out);
    return errors.size() == before;
}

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
    engine::LimitedJson parsed = engine::ParseJsonLimited(text, engine::kMaxJsonDepth, /*ignoreComments=*/true);
    if (parsed.value.is_discarded()) {
        // The message carries the byte position of the fault; a number too
        // large for a double (1e400) is refused here too.
        errors.push_back({path, "", "", "not valid JSON: " + parsed.error});
        return false;
    }
    if (parsed.tooDeep) {
        errors.push_back({path, "", "", "nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels"});
        return false;
    }
    return LoadGameConfigJson(parsed.value, path, out, errors, pending);
}

int ClampLevel(int level, const std::vector<Upgrade>& table) {
    if (table.empty()) return 0;
    return std::clamp(level, 0, static_cast<int>(table.size()) - 1);
}

const Upgrade& UpgradeAt(const std::vector<Upgrade>& table, int level) {
    static constexpr Upgrade kNone{};
    if (table.empty()) return kNone;
    return table[static_cast<size_t>(ClampLevel(level, table))];
}

bool ClampSavedLevels(PlayerData& player, const GameConfig& config) {
    bool changed = false;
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
