#pragma once
// GameConfig: the designer's tuning tables, read from content/config as JSON
// and never written at run time.
#include <string>
#include <vector>

#include "data/player_data.h"
#include "engine/core/ref.h"
#include "engine/core/reflect_fwd.h"

// One level of an upgrade track: what the level gives and what it costs.
struct Upgrade {
    float value = 0.0f;
    float cost = 0.0f;

    static void Describe(engine::Fields<Upgrade>& f);
};

// One furniture model a cell offers: its price and the bonus it adds to the
// payment of every prisoner of the cell while installed and intact.
struct PrisonUpgrades {
    EPrisonUpgradeType upgradeType = EPrisonUpgradeType::bed_1;
    float cost = 0.0f;
    float addMoneyModificator = 0.0f;

    static void Describe(engine::Fields<PrisonUpgrades>& f);
};

// The price list of one prison cell, indexed by the cell's save id.
struct PrisonUpgradeData {
    float unlockCost = 0.0f;
    std::vector<PrisonUpgrades> prisonUpgrades;
    // The cell comes on offer once the one before is bought and this many
    // prisoners have come in: a young prison's income cannot carry a dear
    // cell yet, and an early offer would stand unaffordable for many minutes.
    int offerFromPrisoner = 0;

    static void Describe(engine::Fields<PrisonUpgradeData>& f);
};

// The picture of one furniture model in the upgrade window; `image` names a
// sprite that the interface draws.
struct PrisonUpgradeSprite {
    EPrisonUpgradeType type = EPrisonUpgradeType::bed_1;
    std::string image;

    static void Describe(engine::Fields<PrisonUpgradeSprite>& f);
};

struct GameConfig {
    std::vector<EPrisonInventory> prisonUpgradeChains;
    std::vector<engine::Ref<engine::GameObject>> prisoners;  // prisoner templates
    std::vector<Upgrade> stackUpgrades;
    std::vector<Upgrade> speedUpgrades;
    std::vector<Upgrade> securityUpgrades;
    std::vector<PrisonUpgradeData> prisonUpgrades;
    std::vector<engine::Ref<engine::GameObject>> items;  // item templates, indexed by item type
    std::vector<engine::Ref<engine::GameObject>> freeEmotions;
    std::vector<PrisonUpgradeSprite> upgradeSprites;
    std::vector<std::string> freeText;
    std::vector<std::string> prisonBreakText;
    float stopRaidCost = 100.0f;
    float escapeCheckTime = 60.0f;
    float timeToOpenWindow = 1.0f;
    float timeToSendItem = 0.1f;
    float playerTurnSpeed = 15.0f;
    float timeOfImprisonment = 10.0f;
    float inPrisonSpeed = 2.0f;
    float normalSpeed = 3.5f;
    int prisonerCountToUnlockPantryWorkerZone = 5;
    int prisonerCountToUnlockCleanerRoom = 5;
    int prisonerCountToUnlockDinningWorker = 5;
    int prisonerCountToUnlockAdminZone = 5;
    // While the player is away the guards take a prisoner into every bed
    // once in this many terms, at least (0: they take in nobody).
    float awayIntakeTerms = 0.0f;
    // Hiring prices, entry i for the marker of save id i of each kind; a
    // marker without an entry keeps the price set in the scene.
    std::vector<float> adminPrices;
    std::vector<float> cleanerPrices;
    std::vector<float> foodWorkerPrices;
    std::vector<float> pantryWorkerPrices;

    static void Describe(engine::Fields<GameConfig>& f);
};

// Item templates come one per item kind (prison clothes, money, food).
inline constexpr size_t kGameConfigItemKinds = 3;

// Reads `path` into `out`. Every problem is appended to `errors` naming the
// file and the field: a missing or unparsable file, an unknown field, a value
// of the wrong type, an empty table that must have entries, a negative price
// or duration. Template references are left in `pending` for the loader to
// resolve once the templates exist; they point into `out`, which must stay
// where it is until then. Returns true when no error was added.
bool LoadGameConfig(const std::string& path, GameConfig& out, std::vector<engine::LoadError>& errors,
                    std::vector<engine::PendingRef>& pending);

// The same from already parsed JSON; `file` names the source in errors.
bool LoadGameConfigJson(const nlohmann::json& j, const std::string& file, GameConfig& out,
                        std::vector<engine::LoadError>& errors, std::vector<engine::PendingRef>& pending);

// Saved levels index the upgrade tables through these two, never directly: a
// level outside its table (a damaged or foreign save) reads as the nearest
// valid one, 0 below and the last above.
int ClampLevel(int level, const std::vector<Upgrade>& table);
// The table's entry for `level`; an empty table gives a zero entry.
const Upgrade& UpgradeAt(const std::vector<Upgrade>& table, int level);
// Brings the record's speed, pile and security levels into their tables; the
// world set-up calls it at load, so the next save writes the repaired record.
// Returns true when anything changed.
bool ClampSavedLevels(PlayerData& player, const GameConfig& config);
