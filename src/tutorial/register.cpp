#include "tutorial/register.h"

#include "engine/core/game_object.h"
#include "tutorial/tutorial_system.h"

void RegisterTutorialComponents(engine::ComponentRegistry& r) {
    Velden::RegisterGameSystem<TutorialSystem>(r, "TutorialSystem")
        .Field("playerArrow", &TutorialSystem::playerArrow)
        .Field("tutorSteps", &TutorialSystem::tutorSteps)
        .Field("tutorArrow", &TutorialSystem::tutorArrow)
        .Field("firstUpgradeZone", &TutorialSystem::firstUpgradeZone)
        .Field("secondUpgradeZone", &TutorialSystem::secondUpgradeZone)
        .Field("securityUpgrades", &TutorialSystem::securityUpgrades)
        .Field("playerUpgrades", &TutorialSystem::playerUpgrades);
}
