/*
 * Enters the tutorial's system and hint components in the component registry, tying string keys to
 * their data members.
 */
#include "tutorial/register.h"

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "progression/unlock_zone_component.h"
#include "tutorial/tutorial_hint_component.h"
#include "tutorial/tutorial_system.h"

void RegisterTutorialComponents(engine::ComponentRegistry& r) {
    // The keys are separate strings, so renaming a member in C++ does not rename its key.
    Velden::RegisterGameSystem<TutorialSystem>(r, "TutorialSystem")
        .Field("playerArrow", &TutorialSystem::playerArrow)
        .Field("tutorSteps", &TutorialSystem::tutorSteps)
        .Field("tutorArrow", &TutorialSystem::tutorArrow)
        .Field("firstUpgradeZone", &TutorialSystem::firstUpgradeZone)
        .Field("secondUpgradeZone", &TutorialSystem::secondUpgradeZone)
        .Field("securityUpgrades", &TutorialSystem::securityUpgrades)
        .Field("playerUpgrades", &TutorialSystem::playerUpgrades);
    // Only the fields listed here can be set by name. The hint's prisoners pointer is not among
    // them: TutorialSystem::OnInit sets it at run time.
    r.Register<TutorialHintComponent>("TutorialHintComponent")
        .Field("text", &TutorialHintComponent::text)
        .Field("doneText", &TutorialHintComponent::doneText)
        .Field("goal", &TutorialHintComponent::goal)
        .Field("label", &TutorialHintComponent::label);
    r.Register<ZoneHintComponent>("ZoneHintComponent")
        .Field("zone", &ZoneHintComponent::zone)
        .Field("hint", &ZoneHintComponent::hint)
        .Field("fromState", &ZoneHintComponent::fromState);
}
