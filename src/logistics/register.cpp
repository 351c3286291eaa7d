/*
 * Makes the logistics components and game systems known to the engine's registry under text names
 * and ties their designer fields to class members by member pointer. Plain components go through
 * the registry itself, systems through Velden::RegisterGameSystem, and both give back a chain on
 * which fields are added. The names are those scene files use, so a member can be renamed freely
 * while its string stays, but a changed string no longer matches existing scenes.
 */
#include "logistics/register.h"
#include "engine/core/world.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/look/look.h"
#include "engine/ui/widgets.h"
#include "framework/register_system.h"
#include "logistics/delete_objects_system.h"
#include "logistics/item_component.h"
#include "logistics/money_system.h"
#include "logistics/stack_system.h"
#include "logistics/stock_system.h"
#include "logistics/trash_system.h"

void RegisterLogisticsComponents(engine::ComponentRegistry& r) {
    // Each Range bounds the field named just before it, so a new field must not slip in between:
    // height gets 0 to 100, moneyCount 0 to 1000000.
    r.Register<ItemComponent>("ItemComponent")
        .Field("itemType", &ItemComponent::itemType)
        .Field("height", &ItemComponent::height)
        .Range(0, 100)
        .Field("moneyCount", &ItemComponent::moneyCount)
        .Range(0, 1e+06);
    // Needs no fields: its Awake finds the text and rectangle and takes startPos from where the
    // label stands.
    r.Register<StackTextComponent>("StackTextComponent");
    // "type" names the component class in scene files, so the direction is
    // written "stockType" there.
    r.Register<StockComponent>("StockComponent")
        .Field("stockType", &StockComponent::type)
        .Field("itemType", &StockComponent::itemType)
        .Field("infinity", &StockComponent::infinity)
        .Field("createFX", &StockComponent::createFX)
        .Field("countText", &StockComponent::countText)
        .Field("startPoint", &StockComponent::startPoint)
        .Field("charactersPoint", &StockComponent::charactersPoint)
        .Field("stackCountProperties", &StockComponent::stackCountProperties)
        .Field("stackOffsetProperties", &StockComponent::stackOffsetProperties)
        .Field("itemsRotation", &StockComponent::itemsRotation)
        .Field("maxCount", &StockComponent::maxCount)
        .Range(0, 10000)
        .Field("timeToCreateItem", &StockComponent::timeToCreateItem)
        .Range(0.001, 10000)
        .Field("spawnItemPoint", &StockComponent::spawnItemPoint)
        .Field("createAnimator", &StockComponent::createAnimator)
        .Field("radialProgress", &StockComponent::radialProgress);
    r.Register<TrashComponent>("TrashComponent").Field("destroyItemPoint", &TrashComponent::destroyItemPoint);

    // pileScale has no entry here and keeps its in-class 1.4; stackText is replaced in OnInit by
    // the label found in the world.
    Velden::RegisterGameSystem<StackSystem>(r, "StackSystem")
        .Field("popupText", &StackSystem::popupText)
        .Field("popupParent", &StackSystem::popupParent)
        .Field("stackAnimateSpeed", &StackSystem::stackAnimateSpeed)
        .Range(0, 1000)
        .Field("stackText", &StackSystem::stackText);
    Velden::RegisterGameSystem<StockSystem>(r, "StockSystem");
    Velden::RegisterGameSystem<TrashSystem>(r, "TrashSystem");
    Velden::RegisterGameSystem<DeleteObjectsSystem>(r, "DeleteObjectsSystem")
        .Field("timeToDelete", &DeleteObjectsSystem::timeToDelete)
        .Range(0, 10000);
    // Only references are exposed; the coin count and reward timings are compile-time constants of
    // the class.
    Velden::RegisterGameSystem<MoneySystem>(r, "MoneySystem")
        .Field("moneyCanvasPrefab", &MoneySystem::moneyCanvasPrefab)
        .Field("moneyParent", &MoneySystem::moneyParent)
        .Field("moneyPoint", &MoneySystem::moneyPoint)
        .Field("moneyText", &MoneySystem::moneyText)
        .Field("creditText", &MoneySystem::creditText)
        .Field("cam", &MoneySystem::cam);
}
