#pragma once
// The one order in which the game's systems are called each frame (and
// initialised), by registered class name. A scene's systems are sorted into
// it at start-up; one it does not list, or one it lists that the scene lacks,
// is reported on the log. A new game system gets its line here.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 31> kTickOrder{
    // The world set-up: before everything, in its own state.
    "LoadingSystem",
    // The avatar moves, then the pile follows it and the stocks trade with it.
    "PlayerMoveSystem",
    "StackSystem",
    "StockSystem",
    "TrashSystem",
    "DeleteObjectsSystem",
    "MoneySystem",
    // Prison life, then the intake that fills the cells.
    "PrisonerSystem",
    "PrisonerNeedFoodSystem",
    "SelectPrisonerSystem",
    "PrisonerQueueSystem",
    // Windows and what they buy, damage to what was bought, the tutorial.
    "GameWindowsSystem",
    "UnlockZonesSystem",
    "UnlockPrisonSystem",
    "TransferSystem",
    "PrisonItemsDestroySystem",
    "TutorialSystem",
    "UpgradePrisonsSystem",
    "PlayerUpgradeSystem",
    "PausePagesSystem",
    "DebugSystem",
    // Security and raids, then the helpers, who stand still during a raid.
    "SecuritySystem",
    "UpgradeSecuritySystem",
    "NavMeshSystem",
    "PantryWorkersSystem",
    "FoodWorkersSystem",
    "CleanerSystem",
    "UnlockAdminSystem",
    "UnlockCleanerSystem",
    "UnlockFoodWorkersSystem",
    "UnlockPantryWorkersSystem",
};
