#pragma once
// The one order in which the game's systems are called each frame (and
// initialised), by registered class name. A scene's systems are sorted into
// it at start-up; one it does not list, or one it lists that the scene lacks,
// is reported on the log.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 21> kTickOrder{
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
    // Windows and what they buy, then damage to what was bought.
    "GameWindowsSystem",
    "NavMeshBuildSystem",
    "UnlockZonesSystem",
    "UnlockPrisonSystem",
    "PrisonItemsDestroySystem",
    "TutorialSystem",
    "PausePagesSystem",
    "DebugSystem",
    "SecuritySystem",
    "UpgradeSecuritySystem",
};
