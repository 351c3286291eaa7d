/*
 * Assembles a world of live engine objects in which tests can call game code without scene files.
 * The ProgWorld constructor builds the avatar and publishes it and the joystick through the shared
 * game state; a test then makes its windows, zones and cells, adds the systems it needs and calls
 * Init before running frames. The builders return plain structs of raw pointers into objects that
 * the world owns, so these are valid no longer than the world. Entering and leaving a trigger is
 * played by calling the listener with a volume's tag, which is why the tags below must match on
 * both sides.
 */
#pragma once
// A small prison built in code for the window, purchase, damage and
// tutorial tests: an avatar with its trigger listener, camera target,
// animator and joystick; helpers that make windows, zones, sale markers and
// cells; the systems under test driven frame by frame on the virtual clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "damage/register.h"
#include "engine/anim/animator.h"
#include "engine/look/look.h"
#include "engine/nav/register.h"
#include "engine/physics/collider.h"
#include "engine/physics/register.h"
#include "engine/tween/tween.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/money_system.h"
#include "logistics/register.h"
#include "player/player_component.h"
#include "player/register.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/register.h"
#include "progression/register.h"
#include "progression/unlock_prison_component.h"
#include "progression/unlock_zone_component.h"
#include "security/register.h"
#include "support/system_world.h"
#include "tutorial/register.h"
#include "ui/windows.h"
#include "ui/windows_register.h"
#include "workers/register.h"

namespace progtest {

// These tags are given both to the listener in the ProgWorld constructor and to the volumes made
// by the builders. The listener tells zones, sale markers and furniture apart by them.
inline constexpr const char* kZoneTag = "UnlockZone";
inline constexpr const char* kPrisonTag = "UnlockPrison";
inline constexpr const char* kItemTag = "PrisonItem";

// Counts dispatches of a signal while it lives.
template <class S>
struct SignalCounter {
    int count = 0;
    // The handler takes any arguments, so the counter fits signals with and without a payload. It
    // captures this, so a counter has to stay where it was created. The connection is declared
    // after the count, so it is dropped first and cannot reach a dead counter.
    engine::Connection c = engine::Signals::Get<S>().Listen([this](auto&&...) { ++count; });
};

// Handles to the parts of a window from MakeWindow. All are created for every window type, but
// which of them the window component itself refers to depends on its type.
struct Window {
    engine::GameObject* object = nullptr;
    engine::ButtonWidget* buy = nullptr;
    engine::ButtonWidget* exit = nullptr;
    engine::GameObject* noMoney = nullptr;
    engine::TextWidget* price = nullptr;
    engine::TextWidget* name = nullptr;  // what is for sale, under the title
    engine::RectWidget* rect = nullptr;
};

// Handles to a zone from MakeZone, with one object to be shown and one to be hidden, so a test can
// check both effects of an unlock.
struct Zone {
    UnlockZoneComponent* zone = nullptr;
    engine::GameObject* trigger = nullptr;
    engine::ImageWidget* fill = nullptr;
    engine::GameObject* room = nullptr;   // shown on unlock
    engine::GameObject* fence = nullptr;  // hidden on unlock
};

struct Cell {
    PrisonComponent* prison = nullptr;
    UnlockPrisonComponent* sale = nullptr;
    std::vector<PrisonItemComponent*> items;
    // Returns the first piece of that kind, or null if the cell was made without it, so a test
    // should ask for kinds it passed to MakeCell.
    PrisonItemComponent* Item(EPrisonInventory kind) const {
        for (auto* i : items)
            if (i->itemData.itemType == kind) return i;
        return nullptr;
    }
};

struct ProgWorld : test_support::SystemWorld {
    engine::GameObject* avatarObject = nullptr;
    PlayerComponent* avatar = nullptr;
    engine::GameObject* cameraTarget = nullptr;
    engine::Animator* animator = nullptr;
    PlayerTriggerListenerComponent* listener = nullptr;
    engine::Joystick* joystick = nullptr;

    // Static because it is handed to the base class constructor, which runs before the members of
    // ProgWorld exist.
    static void RegisterComponents(engine::ComponentRegistry& registry) {
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterUiComponents(registry);
        engine::RegisterLookComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterNavComponents(registry);
        RegisterLogisticsComponents(registry);
        RegisterPlayerComponents(registry);
        RegisterPrisonComponents(registry);
        RegisterWorkersComponents(registry);
        RegisterSecurityComponents(registry);
        RegisterProgressionComponents(registry);
        RegisterDamageComponents(registry);
        RegisterTutorialComponents(registry);
        RegisterWindowComponents(registry);
    }

    ProgWorld() : SystemWorld(RegisterComponents) {
        player.tutorState = ETutorState::tutorialEnd;
        // Both save containers start out present but empty. MakeCell dereferences the prison
        // saves, so they have to be created before the first cell is.
        player.unlockedZones.emplace();
        player.unlockedPrisonSaves.emplace();

        avatarObject = world->CreateObject("Avatar");
        avatarObject->tag = "Player";
        // The camera target starts as a child of the avatar, so a test can tell from its parent or
        // position whether a camera flight has taken it away and brought it back.
        cameraTarget = world->CreateObject("CameraTarget", avatarObject);
        engine::GameObject* model = world->CreateObject("Model", avatarObject);
        animator = model->AddComponent<engine::Animator>();
        listener = avatarObject->AddComponent<PlayerTriggerListenerComponent>();
        listener->unlockZoneTag = kZoneTag;
        listener->lockPrisonZoneTag = kPrisonTag;
        listener->prisonItemTag = kItemTag;
        avatar = avatarObject->AddComponent<PlayerComponent>();
        avatar->cameraTarget = cameraTarget;
        // Called by hand once the model, the animator and the camera target are in place, so the
        // parts it looks for under the avatar already exist.
        avatar->ResolveParts();
        // Systems reach the avatar and the joystick through the shared game state and not through
        // this struct, so both have to be stored there before a system runs.
        game.player = avatar;
        joystick = world->CreateObject("Joystick")->AddComponent<engine::Joystick>();
        game.joystick = joystick;

        CreateSystemsObject();
    }

    // A window laid out at (0, 0) with its buttons; hidden below the screen.
    template <class W>
    Window MakeWindow(const std::string& name) {
        Window w;
        w.object = world->CreateObject(name);
        w.rect = w.object->AddComponent<engine::RectWidget>();
        w.buy = world->CreateObject("Buy", w.object)->AddComponent<engine::ButtonWidget>();
        w.exit = world->CreateObject("Exit", w.object)->AddComponent<engine::ButtonWidget>();
        w.noMoney = world->CreateObject("NoMoney", w.object);
        w.price = world->CreateObject("Price", w.object)->AddComponent<engine::TextWidget>();
        w.name = world->CreateObject("Name", w.object)->AddComponent<engine::TextWidget>();
        W* window = w.object->AddComponent<W>();
        // The hidden place is 2000 units below the resting place at the origin, far enough apart
        // that a test can tell shown from hidden by position.
        window->hidePosition = glm::vec3(0.0f, -2000.0f, 0.0f);
        // The choice is made at compile time. Windows derived from GameBuyWindow get every part
        // linked. Others get the exit button if they have such a field, and those without one
        // compile too and are left unlinked. A window type with further fields needs them set by
        // the test, as the player upgrade fixture does.
        if constexpr (std::is_base_of_v<GameBuyWindow, W>) {
            window->buyButton = w.buy;
            window->exitButton = w.exit;
            window->noMoneyButton = w.noMoney;
            window->moneyText = w.price;
            window->nameText = w.name;
        } else if constexpr (requires { window->exitButton; }) {
            window->exitButton = w.exit;
        }
        return w;
    }

    // Builds a locked zone: a root with a tagged trigger, a fill image and a camera point, plus a
    // room and a fence of its own. The save ID is the caller's to choose and has to differ between
    // zones that should be saved apart.
    Zone MakeZone(const std::string& name, float cost, int saveID, glm::vec3 at = glm::vec3(0.0f)) {
        Zone z;
        // Nothing made from here to EndLoad is to wake half built. The zone component gets its
        // cost, ID and references first, and the subtrees are woken at the end.
        world->BeginLoad();
        engine::GameObject* root = world->CreateObject(name);
        root->transform.SetPosition(at);
        z.trigger = world->CreateObject("Trigger", root);
        z.trigger->tag = kZoneTag;
        z.trigger->AddComponent<engine::BoxCollider>()->isTrigger = true;
        engine::GameObject* label = world->CreateObject("Label", z.trigger);
        label->AddComponent<engine::TextWidget>();
        z.fill = world->CreateObject("Fill", z.trigger)->AddComponent<engine::ImageWidget>();
        // The room and the fence are separate roots and not children of the zone, so hiding or
        // moving the zone leaves them alone. The room starts inactive and the fence active, the
        // state before an unlock.
        z.room = world->CreateObject(name + "Room");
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
        // The room and the fence are outside the zone's subtree, so waking the root would not
        // reach them and all three are woken in turn.
        for (engine::GameObject* o : {root, z.room, z.fence}) world->WakeSubtree(*o);
        return z;
    }

    // A cell at `x` with the given furniture kinds (each piece a grandchild of
    // the cell root with its two looks and ring), its record and its sale marker.
    Cell MakeCell(int index, bool single, const std::vector<EPrisonInventory>& kinds, float x = 0.0f,
                  bool unlocked = false) {
        // The index serves as the cell's name, the save ID of both the cell and its sale marker,
        // and the key of its save record. It has to be unique within a test, or two cells would
        // share one record.
        Cell c;
        world->BeginLoad();
        const std::string name = "Cell" + std::to_string(index);
        engine::GameObject* root = world->CreateObject(name);
        root->transform.SetPosition({x, 0.0f, 22.0f});
        engine::GameObject* furniture = world->CreateObject("Furniture", root);
        for (size_t k = 0; k < kinds.size(); ++k) {
            const EPrisonInventory kind = kinds[k];
            engine::GameObject* piece =
                world->CreateObject(std::string(engine::EnumToString(kind)), furniture);
            piece->tag = kItemTag;
            // Pieces stand one unit apart in the order of the list, starting at -1: three kinds
            // end up at x = -1, 0 and 1 within the cell.
            piece->transform.SetLocalPosition({static_cast<float>(k) - 1.0f, 0.0f, 1.0f});
            engine::GameObject* normal = world->CreateObject("Model", piece);
            engine::GameObject* broken = world->CreateObject("Broken", piece);
            // The piece starts whole: the broken look, the icon and the ring are inactive, and the
            // normal look is the one left on.
            broken->SetActive(false);
            engine::GameObject* icon = world->CreateObject("Icon", piece);
            icon->SetActive(false);
            engine::GameObject* frame = world->CreateObject("Ring", piece);
            frame->SetActive(false);
            // The fill is a child of the inactive frame, so switching the frame on is enough to
            // show it.
            auto* ring = world->CreateObject("Fill", frame)->AddComponent<engine::ImageWidget>();
            auto* item = piece->AddComponent<PrisonItemComponent>();
            item->timeToRecover = 3.0f;
            item->itemData.itemType = kind;
            const EPrisonUpgradeType model = FirstModel(kind);
            item->itemData.modelType = model;
            // There is one model per piece, the first variant, and its type equals the piece's own
            // modelType so that the current look can be found. A test that buys a higher variant
            // has to add more entries.
            item->itemData.upgradeModels = {UpgradeModel{model, normal, broken}};
            item->brokenImage = icon;
            item->radialPB = ring;
            item->cleanFX = piece->AddComponent<engine::ParticleBurst>();
            // Cleaning and breaking share one burst, so a test can see that it played but not
            // which of the two set it off.
            item->destroyFX = item->cleanFX;
            c.items.push_back(item);
        }
        // The cell component goes on after the furniture exists, so the pieces are already below
        // the root when the cell wakes.
        c.prison = root->AddComponent<PrisonComponent>();
        c.prison->single = single;
        c.prison->saveID = index;
        // The sale marker is a root of its own and not a child of the cell, because a locked cell
        // is inactive and would take its marker down with it.
        engine::GameObject* sale = world->CreateObject(name + "Sale");
        sale->tag = kPrisonTag;
        auto* trigger = sale->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        c.sale = sale->AddComponent<UnlockPrisonComponent>();
        c.sale->prison = c.prison;
        c.sale->saveID = index;
        c.sale->trigger = trigger;
        c.sale->unlockZone = world->CreateObject("Floor", sale);
        world->EndLoad();
        world->WakeSubtree(*root);
        world->WakeSubtree(*sale);
        // The cell is switched off after waking and not before, so its components have been woken
        // even when the cell starts locked.
        if (!unlocked) root->SetActive(false);
        // Indexing adds the record on first use. The save agrees with the active state set above:
        // a locked cell is inactive and its record says it is not unlocked.
        PrisonData& d = (*player.unlockedPrisonSaves)[index];
        d.prisonUnlocked = unlocked;
        // The record starts with a single entry, the first bed or the single place, whatever
        // furniture was asked for in kinds. Other pieces in the scene have no saved upgrade until
        // a test or a system adds one.
        d.prisonUpgrades = {single ? PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::single)
                                   : PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1)};
        return c;
    }

    // A placed piece starts as its kind's first variant; each bed kind and
    // the single cell's place are their own model.
    static EPrisonUpgradeType FirstModel(EPrisonInventory kind) {
        // The second and third bed and the single place map to the model of the same name.
        // Everything else, the first bed included, goes through FirstVariant, so a new kind needs
        // a case here if its starting model is not its first variant.
        switch (kind) {
            case EPrisonInventory::bed_2:
                return EPrisonUpgradeType::bed_2;
            case EPrisonInventory::bed_3:
                return EPrisonUpgradeType::bed_3;
            case EPrisonInventory::single:
                return EPrisonUpgradeType::single;
            default:
                return FirstVariant(kind);
        }
    }

    // Goes straight to the listener without any physics, so the avatar does not have to move and
    // colliders need not overlap. The volume must carry a tag the listener knows.
    void Enter(engine::GameObject* volume) { listener->VolumeEntered(volume->tag, volume->transform); }
    // Leaves by tag alone, with no volume given. With two volumes of the same tag the listener
    // cannot tell from this which one was left, so such tests should use the overload below.
    void Exit(const std::string& tag) { listener->VolumeExited(tag); }
    // As the physics reports it: the volume left is known.
    void Exit(engine::GameObject* volume) { listener->VolumeExited(volume->tag, &volume->transform); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> v;
        // Keeps the names in the order they were sent and drops the second half of each pair, so a
        // test can compare the whole sequence at once.
        for (auto& e : analytics.events) v.push_back(e.first);
        return v;
    }
    // Counts everything played since the world was made, so a test that cares about one action
    // should compare the count before and after it.
    size_t HapticCount() const { return haptics.played.size(); }
};

}  // namespace progtest
