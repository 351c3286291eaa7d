/*
 * Sets up a whole prison for a test without loading content. The constructor fills config and
 * player state and builds the fixed objects; a term test then calls AddCell, adds the systems it
 * needs, calls Init and places prisoners with Imprison. HandOver gives the systems the avatar,
 * joystick and exits that were built. A cell's state lives in two places, the live lists of its
 * PrisonComponent and the saved counts in player.unlockedPrisonSaves, and Imprison changes both
 * together. It reaches the prisoner system through Roster, so it also works in a test that adds
 * none.
 */
#pragma once
// A small prison built in code: an avatar with its camera target, a joystick,
// a walkable floor, cells along z = 22 with doors, walk points, count labels
// and furniture, the intake queue with its money stock, spawn and exit
// points, and templates for prisoners, the escort and banknotes. The game
// systems under test are driven frame by frame on the virtual clock.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/look/look.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/register.h"
#include "intake/policeman_component.h"
#include "intake/prisoner_queue_component.h"
#include "intake/prisoner_spawn_point_component.h"
#include "intake/register.h"
#include "logistics/item_component.h"
#include "logistics/register.h"
#include "logistics/stock_component.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "player/register.h"
#include "prison/behind_scene_point.h"
#include "prison/door_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_free_emotion_component.h"
#include "prison/prisoner_system.h"
#include "prison/register.h"
#include "support/engine_components.h"
#include "support/system_world.h"

namespace prison_test {

// Handles to one built cell. The pointers are plain and own nothing; the objects belong to the
// world, so a Cell must not be used after its world is gone.
struct Cell {
    engine::GameObject* root = nullptr;
    PrisonComponent* prison = nullptr;
    DoorComponent* door = nullptr;
    engine::GameObject* leaf = nullptr;
    engine::GameObject* feed = nullptr;
    std::vector<PrisonItemComponent*> items;
};

struct PrisonWorld : test_support::SystemWorld {
    engine::GameObject* avatarObject = nullptr;
    PlayerComponent* avatar = nullptr;
    engine::GameObject* cameraTarget = nullptr;
    PlayerTriggerListenerComponent* listener = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::GameObject* queueStart = nullptr;
    PrisonerQueueComponent* queue = nullptr;
    StockComponent* moneyStock = nullptr;
    engine::GameObject* prisonerTemplate = nullptr;
    engine::GameObject* policemanTemplate = nullptr;
    engine::GameObject* moneyTemplate = nullptr;
    std::deque<Cell> cells;                            // stable references
    std::vector<engine::Ref<BehindScenePoint>> exits;  // where leavers walk off stage

    // The system that keeps the cells, the prisoners and the exits: the
    // fixture's PrisonerSystem, or a keeper when it runs none.
    PrisonerSystem* Roster() { return Kept<PrisonerSystem>(); }
    // Kept gives the fixture's own system or a keeper in its place, so these assignments work
    // whether or not the test adds that system. The exits are copied as they stand at this call.
    void HandOver() override {
        PlayerMoveSystem* moves = Kept<PlayerMoveSystem>();
        moves->avatar = avatar;
        moves->joystick = joystick;
        Roster()->behindScenePoints = exits;
    }

    // Static because the base constructor takes it before a PrisonWorld exists; a test that loads
    // content can also call it on a registry of its own.
    static void RegisterComponents(engine::ComponentRegistry& registry) {
        test_support::RegisterEngineComponents(registry);
        RegisterEventsComponents(registry);
        RegisterLogisticsComponents(registry);
        RegisterPlayerComponents(registry);
        RegisterPrisonComponents(registry);
        RegisterIntakeComponents(registry);
    }

    // The base class is built first, so the world is there for the Build methods. The tutorial
    // starts as finished; a test about one lesson sets player.tutorState afterwards.
    PrisonWorld() : SystemWorld(RegisterComponents) {
        config.stackUpgrades = {{5.0f, 0.0f}};
        config.speedUpgrades = {{4.0f, 0.0f}};
        // The term tests' times rest on this ten: hunger comes at half of it, 5 seconds, and a
        // full term ends at 10.
        config.timeOfImprisonment = 10.0f;
        // One line per list, so whichever entry a bubble takes, the test knows the text.
        config.freeText = {"Free at last!"};
        config.prisonBreakText = {"Run!"};
        player.tutorState = ETutorState::tutorialEnd;
        player.firstCreateMoney = false;
        // Emplaced here because AddCell and Data dereference it without asking whether it holds a
        // value.
        player.unlockedPrisonSaves.emplace();
        player.unlockedAdmins.emplace();

        BuildFloor();
        BuildAvatar();
        BuildIntake();
        BuildTemplates();
        CreateSystemsObject();
    }

    void BuildFloor() {
        engine::GameObject* nav = world->CreateObject("Navigation");
        auto* surface = nav->AddComponent<engine::NavMeshSurface>();
        // With this off, the walkable area comes from the NavMeshFloor below and not from
        // colliders such as the doors' boxes. The floor must reach the exits at z = -40 as well as
        // the cells' walk points, the farthest at z = 24.5.
        surface->collectColliders = false;
        engine::GameObject* floor = world->CreateObject("Floor", nav);
        floor->AddComponent<engine::NavMeshFloor>()->size = {60, 0, 100};
        EXPECT_TRUE(surface->BuildNavMesh());
    }

    void BuildAvatar() {
        avatarObject = world->CreateObject("Avatar");
        avatarObject->tag = "Player";
        avatarObject->transform.SetPosition({15, 0, -5});
        // A child of the avatar at rest; a jailbreak hangs it on the escapee and must bring it
        // back here.
        cameraTarget = world->CreateObject("CameraTarget", avatarObject);
        engine::GameObject* stackPoint = world->CreateObject("StackPoint", avatarObject);
        stackPoint->transform.SetLocalPosition({0, 1, -0.4f});
        avatarObject->AddComponent<engine::Rigidbody>();
        avatarObject->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
        listener = avatarObject->AddComponent<PlayerTriggerListenerComponent>();
        avatar = avatarObject->AddComponent<PlayerComponent>();
        avatar->stackPoint = stackPoint;
        avatar->cameraTarget = cameraTarget;
        avatar->ResolveParts();
        joystick = world->CreateObject("Joystick")->AddComponent<engine::Joystick>();
    }

    void BuildIntake() {
        engine::GameObject* q = world->CreateObject("Queue");
        queueStart = world->CreateObject("QueueStart", q);
        queueStart->transform.SetPosition({-5, 0, -16});
        engine::GameObject* stockObject = world->CreateObject("MoneyStock");
        stockObject->transform.SetPosition({-9, 0, -16});
        engine::GameObject* start = world->CreateObject("StartPoint", stockObject);
        moneyStock = stockObject->AddComponent<StockComponent>();
        moneyStock->type = EStockType::take;
        moneyStock->itemType = EItemType::money;
        moneyStock->maxCount = 100;
        moneyStock->startPoint = start;
        queue = q->AddComponent<PrisonerQueueComponent>();
        queue->prisonerStartPoint = queueStart;
        queue->moneyStock = moneyStock;
        for (float x : {-6.0f, -5.0f, -4.0f}) {
            engine::GameObject* spawn = world->CreateObject("Spawn");
            spawn->transform.SetPosition({x, 0, -30});
            spawn->AddComponent<PrisonerSpawnPointComponent>();
        }
        for (float x : {-5.0f, 5.0f}) {
            engine::GameObject* exit = world->CreateObject("Exit");
            exit->transform.SetPosition({x, 0, -40});
            // Kept in a list because HandOver passes them on; the spawn points are left in the
            // world, where they can be found by type.
            exits.emplace_back(exit->AddComponent<BehindScenePoint>());
        }
    }

    void BuildTemplates() {
        prisonerTemplate = world->CreateTemplate("Prisoner");
        prisonerTemplate->tag = "Prisoner";
        prisonerTemplate->AddComponent<engine::NavMeshAgent>()->speed = 3.5f;
        prisonerTemplate->AddComponent<engine::CapsuleCollider>()->radius = 0.4f;
        auto* trigger = prisonerTemplate->AddComponent<engine::CapsuleCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.6f;
        engine::GameObject* civil = world->CreateObject("CivilModel", prisonerTemplate);
        civil->AddComponent<engine::Animator>();
        civil->AddComponent<engine::FigureLook>();
        engine::GameObject* outfit = world->CreateObject("PrisonModel", prisonerTemplate);
        outfit->AddComponent<engine::Animator>();
        outfit->AddComponent<engine::FigureLook>();
        outfit->SetActive(false);
        engine::GameObject* itemPoint = world->CreateObject("ItemPoint", prisonerTemplate);
        itemPoint->transform.SetLocalPosition({0, 1, 0.4f});
        engine::GameObject* bar = world->CreateObject("Bar", prisonerTemplate);
        auto* fill = world->CreateObject("Fill", bar)->AddComponent<engine::ImageWidget>();
        bar->SetActive(false);
        engine::GameObject* food = world->CreateObject("FoodIcon", prisonerTemplate);
        food->SetActive(false);
        engine::GameObject* bubble = world->CreateObject("Bubble", prisonerTemplate);
        auto* bubbleText = world->CreateObject("Text", bubble)->AddComponent<engine::TextWidget>();
        bubble->AddComponent<PrisonerFreeEmotionComponent>()->popupText = bubbleText;
        // Added after the children it points to. agent, capsuleCollider and emotion are not set
        // here, yet Imprison and the tests use them on the copies, so the component has to find
        // them itself.
        auto* p = prisonerTemplate->AddComponent<PrisonerComponent>();
        p->currentModel = civil;
        p->prisonerModel = outfit;
        p->itemPoint = itemPoint;
        p->radialProgressbar = bar;
        p->radialProgressbarImage = fill;
        p->foodNeedImage = food;
        p->capsuleColliderTrigger = trigger;
        config.prisoners = {engine::Ref<engine::GameObject>(prisonerTemplate)};

        policemanTemplate = world->CreateTemplate("Policeman");
        policemanTemplate->AddComponent<engine::NavMeshAgent>();
        policemanTemplate->AddComponent<engine::Animator>();
        policemanTemplate->AddComponent<PolicemanComponent>();

        moneyTemplate = world->CreateTemplate("Money");
        auto* note = moneyTemplate->AddComponent<ItemComponent>();
        note->itemType = EItemType::money;
        note->moneyCount = 10.0f;
    }

    // A cell at x with `beds` beds bought (bed_1 .. bed_3) and a tv piece.
    Cell& AddCell(float x, int beds = 1, bool single = false) {
        // Taken before the cell is stored, so the first cell gets 0. The same number goes into the
        // object names, saveID, the save record and the upgrade list, and these must agree.
        const int id = static_cast<int>(cells.size());
        Cell c;
        c.root = world->CreateObject("Cell" + std::to_string(id));
        c.root->transform.SetPosition({x, 0, 22});
        // These must stay the first objects made under the root: the loop near the end takes
        // children 0 to 2 as movePoints, whatever they are.
        for (glm::vec3 p : {glm::vec3(-1.5f, 0, 1.5f), glm::vec3(1.5f, 0, 1.5f), glm::vec3(0, 0, 2.5f)}) {
            world->CreateObject("Walk", c.root)->transform.SetLocalPosition(p);
        }
        engine::GameObject* entry = world->CreateObject("Entry", c.root);
        entry->transform.SetLocalPosition({0, 0, -1});
        engine::GameObject* doorObject = world->CreateObject("Door", c.root);
        doorObject->transform.SetLocalPosition({0, 0, -3});
        auto* box = doorObject->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2.0f, 2.0f, 1.5f};
        box->center = {0, 1, 0};
        c.leaf = world->CreateObject("Leaf", doorObject);
        c.door = doorObject->AddComponent<DoorComponent>();
        engine::GameObject* label = world->CreateObject("Label", c.root);
        world->CreateObject("Text", label)->AddComponent<engine::TextWidget>();
        // Carries no component, so its name and its place under the root are what tie it to this
        // cell.
        c.feed = world->CreateObject("Cell" + std::to_string(id) + "Feed", c.root);
        engine::GameObject* furniture = world->CreateObject("Furniture", c.root);
        // The two arrays run in step: position k gives a piece its kind and the one model it can
        // show.
        const EPrisonInventory kinds[] = {EPrisonInventory::bed_1, EPrisonInventory::bed_2,
                                          EPrisonInventory::bed_3, EPrisonInventory::tv};
        const EPrisonUpgradeType models[] = {EPrisonUpgradeType::bed_1, EPrisonUpgradeType::bed_2,
                                             EPrisonUpgradeType::bed_3, EPrisonUpgradeType::tv_1};
        for (int k = 0; k < 4; ++k) {
            engine::GameObject* piece =
                world->CreateObject(std::string(engine::EnumToString(kinds[k])), furniture);
            engine::GameObject* normal = world->CreateObject("Normal", piece);
            engine::GameObject* broken = world->CreateObject("Broken", piece);
            normal->SetActive(false);
            broken->SetActive(false);
            auto* item = piece->AddComponent<PrisonItemComponent>();
            item->itemData = PrisonUpgrade(kinds[k], models[k]);
            item->itemData.upgradeModels.push_back({models[k], normal, broken});
            c.items.push_back(item);
        }
        c.prison = c.root->AddComponent<PrisonComponent>();
        for (size_t i = 0; i < 3; ++i) c.prison->movePoints.emplace_back(c.root->child(i));
        c.prison->prisonerPoint = entry;
        c.prison->single = single;
        c.prison->saveID = id;
        // Comes after the children, points and saveID are set, so that it sees the finished cell.
        c.prison->Init();
        PrisonData& data = (*player.unlockedPrisonSaves)[id];
        data.prisonUnlocked = true;
        data.unlockedBedCount = beds;
        data.freeBedCount = beds;
        data.prisonUpgrades = {PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1)};
        // Grows the list just enough to index it by id: starting from an empty list, cell 0 makes
        // it one entry long and cell 1 two.
        if (config.prisonUpgrades.size() <= static_cast<size_t>(id)) config.prisonUpgrades.resize(id + 1);
        // Adding at the end of a deque leaves references to its elements valid, so a test can hold
        // the Cell& of one cell while it adds another.
        cells.push_back(c);
        return cells.back();
    }

    PrisonData& Data(int id) { return (*player.unlockedPrisonSaves)[id]; }

    // A prisoner put straight into his cell, as the restore does.
    PrisonerComponent* Imprison(Cell& cell) {
        // Skips the queue and the walk and sets by hand the state of a prisoner in his cell. The
        // caller must keep within the number of beds given to AddCell, as it is not checked here.
        glm::vec3 at = cell.prison->prisonerPoint->transform.position();
        engine::GameObject* o = world->Instantiate(*prisonerTemplate, at, glm::quat(1, 0, 0, 0));
        auto* p = o->GetComponent<PrisonerComponent>();
        p->prison = cell.prison;
        p->state = ECharacterState::inPrison;
        p->movePos = at;
        p->agent->speed = config.inPrisonSpeed;
        // Off while he is in the cell; the release has to turn it on again.
        p->capsuleCollider->SetEnabled(false);
        p->radialProgressbar->SetActive(true);
        // He must be in both lists, the cell's and the roster's; the release takes him out of
        // both.
        cell.prison->prisoners.emplace_back(p);
        Roster()->allPrisoners.emplace_back(p);
        PrisonData& data = Data(cell.prison->saveID);
        // Keeps the saved counts in line with the list: with two beds, the first prisoner makes
        // them 1 and 1.
        data.prisonerCount += 1;
        data.freeBedCount -= 1;
        return p;
    }

    ItemComponent* SpawnItem(EItemType type) {
        engine::GameObject* o = world->CreateObject("Item");
        auto* item = o->AddComponent<ItemComponent>();
        item->itemType = type;
        return item;
    }
};

}  // namespace prison_test
