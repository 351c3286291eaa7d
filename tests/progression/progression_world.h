/*
 * Extends the play world so that tests can set up things to buy with one call each. The
 * constructor hands the base its own registration function, which adds the worker, security,
 * progression and tutorial components to those of the play world. MakeZone and MakeCell then
 * create the objects, connect the component references between them and return a struct of plain
 * pointers through which a test reaches the parts. A zone is assembled here between BeginLoad and
 * EndLoad and woken afterwards, while a cell is left to the base's BuildCell, with a callback that
 * adds the sale marker.
 */
#pragma once
// The play world (tests/damage/play_world.h) with what is for sale: zones
// with their rooms and fences, and cells with their sale markers, for the
// purchase and tutorial tests.
#include <string>
#include <vector>

#include "damage/play_world.h"
#include "progression/register.h"
#include "progression/unlock_prison_component.h"
#include "progression/unlock_zone_component.h"
#include "security/register.h"
#include "tutorial/register.h"
#include "workers/register.h"

namespace progression_test {

using play_test::kItemTag;
using play_test::kPrisonTag;
using play_test::kZoneTag;
using play_test::SignalCounter;
using play_test::Window;

struct Zone {
    UnlockZoneComponent* zone = nullptr;
    engine::GameObject* trigger = nullptr;
    engine::ImageWidget* fill = nullptr;
    engine::GameObject* room = nullptr;   // shown on unlock
    engine::GameObject* fence = nullptr;  // hidden on unlock
};

struct Cell : play_test::Cell {
    UnlockPrisonComponent* sale = nullptr;
};

struct ProgressionWorld : play_test::PlayWorld {
    // Static, because it is passed to the base constructor before this object is complete. It
    // hides the base function of the same name and so has to call it itself, or the play world's
    // own components would not be registered.
    static void RegisterComponents(engine::ComponentRegistry& registry) {
        PlayWorld::RegisterComponents(registry);
        RegisterWorkersComponents(registry);
        RegisterSecurityComponents(registry);
        RegisterProgressionComponents(registry);
        RegisterTutorialComponents(registry);
    }

    ProgressionWorld() : PlayWorld(RegisterComponents) {}

    // The position applies to the root and what hangs under it; room and fence are made without a
    // parent and are not moved.
    Zone MakeZone(const std::string& name, float cost, int saveID, glm::vec3 at = glm::vec3(0.0f)) {
        Zone z;
        world->BeginLoad();
        engine::GameObject* root = world->CreateObject(name);
        root->transform.SetPosition(at);
        z.trigger = world->CreateObject("Trigger", root);
        z.trigger->tag = kZoneTag;
        z.trigger->AddComponent<engine::BoxCollider>()->isTrigger = true;
        engine::GameObject* label = world->CreateObject("Label", z.trigger);
        label->AddComponent<engine::TextWidget>();
        z.fill = world->CreateObject("Fill", z.trigger)->AddComponent<engine::ImageWidget>();
        z.room = world->CreateObject(name + "Room");
        // Room hidden and fence showing is the state before the purchase, so a test can see both
        // change.
        z.room->SetActive(false);
        z.fence = world->CreateObject(name + "Fence");
        z.zone = root->AddComponent<UnlockZoneComponent>();
        z.zone->cost = cost;
        z.zone->saveID = saveID;
        z.zone->triggerImage = z.fill;
        z.zone->showZones = {engine::Ref<engine::GameObject>(z.room)};
        z.zone->hideZones = {engine::Ref<engine::GameObject>(z.fence)};
        z.zone->cameraPoint = world->CreateObject(name + "CameraPoint", root);
        world->EndLoad();
        // Room and fence are not children of the root, so waking the root alone would leave them
        // out.
        for (engine::GameObject* o : {root, z.room, z.fence}) world->WakeSubtree(*o);
        return z;
    }

    // A cell as the play world makes it, with its sale marker.
    Cell MakeCell(int index, bool single, const std::vector<EPrisonInventory>& kinds, float x = 0.0f,
                  bool unlocked = false) {
        Cell c;
        // BuildCell works on the play world's part of c, while the callback captures the whole of
        // c by reference because only the derived Cell has a sale field. The callback reads
        // c.prison, so BuildCell must have set it before calling back. The marker takes the cell's
        // index as its save id.
        BuildCell(c, index, single, kinds, x, unlocked,
                  [this, &c, index](play_test::Cell&, const std::string& name) {
                      engine::GameObject* sale = world->CreateObject(name + "Sale");
                      sale->tag = kPrisonTag;
                      auto* trigger = sale->AddComponent<engine::BoxCollider>();
                      trigger->isTrigger = true;
                      c.sale = sale->AddComponent<UnlockPrisonComponent>();
                      c.sale->prison = c.prison;
                      c.sale->saveID = index;
                      c.sale->trigger = trigger;
                      c.sale->unlockZone = world->CreateObject("Floor", sale);
                      return std::vector<engine::GameObject*>{sale};
                  });
        return c;
    }
};

}  // namespace progression_test
