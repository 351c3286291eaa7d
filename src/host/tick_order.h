#pragma once
// The one order in which the game's systems are called each frame (and
// initialised). A scene's systems are sorted into it at start-up; a system the
// order does not list, or an entry whose class is not registered, stops the
// start with an error (framework/system_order.h). A new game system gets its
// line here.
#include "damage/prison_items_destroy_system.h"
#include "events/debug_system.h"
#include "framework/system_order.h"
#include "intake/prisoner_queue_system.h"
#include "intake/select_prisoner_system.h"
#include "logistics/delete_objects_system.h"
#include "logistics/money_system.h"
#include "logistics/stack_system.h"
#include "logistics/stock_system.h"
#include "logistics/trash_system.h"
#include "player/player_move_system.h"
#include "prison/prisoner_need_food_system.h"
#include "prison/prisoner_system.h"
#include "progression/player_upgrade_system.h"
#include "progression/unlock_helpers_systems.h"
#include "progression/unlock_prison_system.h"
#include "progression/unlock_zones_system.h"
#include "progression/upgrade_prisons_system.h"
#include "progression/upgrade_security_system.h"
#include "security/security_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/game_windows_system.h"
#include "ui/pause_pages_system.h"
#include "workers/cleaner_system.h"
#include "workers/food_workers_system.h"
#include "workers/nav_mesh_system.h"
#include "workers/pantry_workers_system.h"
#include "world/loading_system.h"

inline const auto kTickOrder = Velden::OrderOf<
    // The world set-up: before everything, in its own state.
    LoadingSystem,
    // The avatar moves, then the pile follows it and the stocks trade with it.
    PlayerMoveSystem, StackSystem, StockSystem, TrashSystem, DeleteObjectsSystem, MoneySystem,
    // Prison life, then the intake that fills the cells.
    PrisonerSystem, PrisonerNeedFoodSystem, SelectPrisonerSystem, PrisonerQueueSystem,
    // Windows and what they buy, damage to what was bought, the tutorial.
    GameWindowsSystem, UnlockZonesSystem, UnlockPrisonSystem, PrisonItemsDestroySystem, TutorialSystem,
    UpgradePrisonsSystem, PlayerUpgradeSystem, PausePagesSystem, DebugSystem,
    // Security and raids, then the helpers, who stand still during a raid.
    SecuritySystem, UpgradeSecuritySystem, NavMeshSystem, PantryWorkersSystem, FoodWorkersSystem,
    CleanerSystem, UnlockAdminSystem, UnlockCleanerSystem, UnlockFoodWorkersSystem,
    UnlockPantryWorkersSystem>();
