/*
 * Fills one component registry for the whole program by calling a registration function per
 * module, the five engine modules first and the game's modules after them. It keeps no state of
 * its own, so everything registered ends up in the registry passed in. A module whose register
 * function is not called here adds nothing to that registry.
 */
#include "damage/register.h"
#include "data/figure_kinds.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/ui/register.h"
#include "events/register.h"
#include "framework/register.h"
#include "host/game_host.h"
#include "intake/register.h"
#include "logistics/register.h"
#include "player/register.h"
#include "prison/register.h"
#include "progression/register.h"
#include "security/register.h"
#include "tutorial/register.h"
#include "ui/register.h"
#include "ui/windows_register.h"
#include "workers/register.h"
#include "world/register.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    // This module also takes the game's figure kinds, handed over as an argument.
    engine::RegisterLookComponents(registry, FigureKinds());
    engine::RegisterUiComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterEventsComponents(registry);
    RegisterUiGameComponents(registry);
    RegisterWorldComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterLogisticsComponents(registry);
    RegisterPrisonComponents(registry);
    RegisterIntakeComponents(registry);
    RegisterWindowComponents(registry);
    RegisterWorkersComponents(registry);
    RegisterSecurityComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterDamageComponents(registry);
    RegisterTutorialComponents(registry);
}
