/*
 * Enters the prison scene components and two game systems in the component registry, each under a
 * string name, and lists the members a designer may set. One function does it in a single pass: a
 * chain starts with a type, adds fields by name and member pointer, and puts a limit right after
 * the field it belongs to. Components go to the registry directly, systems through
 * RegisterGameSystem.
 */
#include "prison/register.h"

#include "engine/anim/animator.h"
#include "engine/look/look.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "logistics/item_component.h"
#include "prison/behind_scene_point.h"
#include "prison/door_component.h"
#include "prison/need_food_check_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_free_emotion_component.h"
#include "prison/prisoner_need_food_system.h"
#include "prison/prisoner_system.h"

// Each field name is a plain string beside its member pointer. Renaming a member in C++ does not
// touch the string, so the two are kept in step by hand.
void RegisterPrisonComponents(engine::ComponentRegistry& r) {
    // Parts found on the object when the prisoner is created (agent, body,
    // animator, figure, bubble) are not designer fields.
    r.Register<PrisonerComponent>("PrisonerComponent")
        .Field("state", &PrisonerComponent::state)
        .Field("itemPoint", &PrisonerComponent::itemPoint)
        .Field("currentModel", &PrisonerComponent::currentModel)
        .Field("prisonerModel", &PrisonerComponent::prisonerModel)
        .Field("radialProgressbar", &PrisonerComponent::radialProgressbar)
        .Field("foodNeedImage", &PrisonerComponent::foodNeedImage)
        .Field("radialProgressbarImage", &PrisonerComponent::radialProgressbarImage)
        .Field("reward", &PrisonerComponent::reward)
        .Range(0, 1e+06)
        .Field("capsuleColliderTrigger", &PrisonerComponent::capsuleColliderTrigger);
    // Prisoners wander between a cell's walk points, so movePoints is marked NonEmpty, the one
    // list in this function with that demand.
    r.Register<PrisonComponent>("PrisonComponent")
        .Field("triggerImage", &PrisonComponent::triggerImage)
        .Field("unlockZone", &PrisonComponent::unlockZone)
        .Field("unlockFX", &PrisonComponent::unlockFX)
        .Field("movePoints", &PrisonComponent::movePoints)
        .NonEmpty()
        .Field("prisonerPoint", &PrisonComponent::prisonerPoint)
        .Field("upgradeCameraPoint", &PrisonComponent::upgradeCameraPoint)
        .Field("single", &PrisonComponent::single);
    r.Register<DoorComponent>("DoorComponent");
    r.Register<BehindScenePoint>("BehindScenePoint");
    // Range limits timeToRecover, the field before it, so a new field must not be slipped between
    // the two.
    r.Register<PrisonItemComponent>("PrisonItemComponent")
        .Field("timeToRecover", &PrisonItemComponent::timeToRecover)
        .Range(0, 100000)
        .Field("itemData", &PrisonItemComponent::itemData)
        .Field("brokenImage", &PrisonItemComponent::brokenImage)
        .Field("radialPB", &PrisonItemComponent::radialPB)
        .Field("cleanFX", &PrisonItemComponent::cleanFX)
        .Field("destroyFX", &PrisonItemComponent::destroyFX)
        .Field("characterPoint", &PrisonItemComponent::characterPoint);
    r.Register<PrisonerFreeEmotionComponent>("PrisonerFreeEmotionComponent")
        .Field("popupText", &PrisonerFreeEmotionComponent::popupText);
    r.Register<PopupComponent>("PopupComponent").Field("popupText", &PopupComponent::popupText);
    r.Register<NeedFoodCheckComponent>("NeedFoodCheckComponent");

    // The lists of cells, prisoners and exits are public too but stay out, because running code
    // fills them.
    Velden::RegisterGameSystem<PrisonerSystem>(r, "PrisonerSystem")
        .Field("popupText", &PrisonerSystem::popupText)
        .Field("popupParent", &PrisonerSystem::popupParent);
    Velden::RegisterGameSystem<PrisonerNeedFoodSystem>(r, "PrisonerNeedFoodSystem");
}
