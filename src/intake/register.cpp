/*
 * Binds a text name to each intake component and game system type, and a field name to each member
 * pointer that designers may set, so renaming a C++ member does not change the name it is
 * registered under.
 */
#include "intake/register.h"

#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "intake/policeman_component.h"
#include "intake/prisoner_queue_component.h"
#include "intake/prisoner_queue_system.h"
#include "intake/prisoner_spawn_point_component.h"
#include "intake/select_prisoner_system.h"
#include "intake/select_zone_component.h"
#include "logistics/item_component.h"
#include "logistics/stock_component.h"
#include "prison/prisoner_component.h"

void RegisterIntakeComponents(engine::ComponentRegistry& r) {
    // Each of these three may be left empty; SelectPrisonerSystem checks every one before it uses
    // it and skips that part of the display.
    r.Register<SelectZoneComponent>("SelectZoneComponent")
        .Field("triggerImage", &SelectZoneComponent::triggerImage)
        .Field("bubble", &SelectZoneComponent::bubble)
        .Field("bubbleText", &SelectZoneComponent::bubbleText);
    r.Register<PrisonerQueueComponent>("PrisonerQueueComponent")
        .Field("prisonerStartPoint", &PrisonerQueueComponent::prisonerStartPoint)
        .Field("moneyStock", &PrisonerQueueComponent::moneyStock);
    r.Register<PrisonerSpawnPointComponent>("PrisonerSpawnPointComponent");
    r.Register<PolicemanComponent>("PolicemanComponent").Field("itemPoint", &PolicemanComponent::itemPoint);

    // The interval is tested once per update, so a value shorter than a frame, such as the lower
    // bound 0.001, makes the automatic call run once per frame, not more often.
    Velden::RegisterGameSystem<SelectPrisonerSystem>(r, "SelectPrisonerSystem")
        .Field("timeToCheckFreePlace", &SelectPrisonerSystem::timeToCheckFreePlace)
        .Range(0.001, 10000);
    // Spawn points and the queue are found in the scene at initialisation.
    Velden::RegisterGameSystem<PrisonerQueueSystem>(r, "PrisonerQueueSystem")
        .Field("prisonerFX", &PrisonerQueueSystem::prisonerFX)
        .Field("policemanPoint", &PrisonerQueueSystem::policemanPoint)
        .Field("policeman", &PrisonerQueueSystem::policeman)
        .Field("money", &PrisonerQueueSystem::money)
        .Field("prisoners", &PrisonerQueueSystem::prisoners);
}
