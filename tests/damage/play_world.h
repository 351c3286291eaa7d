/*
 * Builds a playable scene without any asset: the constructor makes the avatar and the systems
 * object, `BuildCell` adds furnished cells together with their save records, and `HandOver` links
 * the move system to the avatar. Scene objects and the records in `player` describe the same cells
 * and are tied by index, so a test that changes one side usually has to change the other. Cells
 * must be added before `Init` if systems are to start with them. Trigger volumes are simulated by
 * calling the listener directly, so entering a volume and standing in it are separate steps.
 */
#pragma once
// A small prison built in code for the damage tests and those above them: an
// avatar with its trigger listener, camera target, animator and joystick;
// helpers that make windows and cells with their furniture; the systems under
// test driven frame by frame on the virtual clock. The purchase tests add the
// zones and sale markers (tests/progression/progression_world.h).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "damage/register.h"
#include "engine/anim/animator.h"
#include "engine/look/look.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/money_system.h"
#include "logistics/register.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "player/register.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/register.h"
#include "support/engine_components.h"
#include "support/system_world.h"
#include "ui/window_world.h"
#include "ui/windows.h"
#include "ui/windows_register.h"

namespace play_test {

// The constructor gives these tags to the trigger listener, which receives a volume's tag with
// each report. Furniture made by `BuildCell` carries `kItemTag`.
inline constexpr const char* kZoneTag = "UnlockZone";
inline constexpr const char* kPrisonTag = "UnlockPrison";
inline constexpr const char* kItemTag = "PrisonItem";

// Counts dispatches of a signal while it lives.
template <class S>
struct SignalCounter {
    int count = 0;
    // Declared after `count`, so the counter exists before listening starts and outlasts the
    // connection. The lambda keeps `this`, so the object must stay where it was built. Only
    // dispatches made after construction are counted.
    engine::Connection c = engine::Signals::Get<S>().Listen([this](auto&&...) { ++count; });
};

using window_test::Window;

// Plain pointers to objects made in the world, so a `Cell` is valid only as long as its
// `PlayWorld`.
struct Cell {
    PrisonComponent* prison = nullptr;
    std::vector<PrisonItemComponent*> items;
    // Gives the first piece of that kind, or null if the cell was made without one; callers that
    // dereference the result must know the piece is there.
    PrisonItemComponent* Item(EPrisonInventory kind) const {
        for (auto* i : items)
            if (i->itemData.itemType == kind) return i;
        return nullptr;
    }
};

struct PlayWorld : test_support::SystemWorld {
    engine::GameObject* avatarObject = nullptr;
    PlayerComponent* avatar = nullptr;
    engine::GameObject* cameraTarget = nullptr;
    engine::Animator* animator = nullptr;
    PlayerTriggerListenerComponent* listener = nullptr;
    engine::Joystick* joystick = nullptr;

    // Static so that it can serve as the constructor's default argument. A world with further
    // component types passes its own function instead.
    static void RegisterComponents(engine::ComponentRegistry& registry) {
        test_support::RegisterEngineComponents(registry);
        RegisterLogisticsComponents(registry);
        RegisterPlayerComponents(registry);
        RegisterPrisonComponents(registry);
        RegisterDamageComponents(registry);
        RegisterWindowComponents(registry);
    }

    // The base class receives the registration function before this body runs, so the component
    // types are known by the time `AddComponent` is called here.
    explicit PlayWorld(RegisterFn registerComponents = RegisterComponents) : SystemWorld(registerComponents) {
        player.tutorState = ETutorState::tutorialEnd;
        // Both containers start out as engaged but empty values. Without this, the dereference in
        // `BuildCell` would have nothing to refer to.
        player.unlockedZones.emplace();
        player.unlockedPrisonSaves.emplace();

        avatarObject = world->CreateObject("Avatar");
        avatarObject->tag = "Player";
        cameraTarget = world->CreateObject("CameraTarget", avatarObject);
        engine::GameObject* model = world->CreateObject("Model", avatarObject);
        animator = model->AddComponent<engine::Animator>();
        listener = avatarObject->AddComponent<PlayerTriggerListenerComponent>();
        listener->unlockZoneTag = kZoneTag;
        listener->lockPrisonZoneTag = kPrisonTag;
        listener->prisonItemTag = kItemTag;
        avatar = avatarObject->AddComponent<PlayerComponent>();
        avatar->cameraTarget = cameraTarget;
        avatar->ResolveParts();
        joystick = world->CreateObject("Joystick")->AddComponent<engine::Joystick>();

        CreateSystemsObject();
    }

    void HandOver() override {
        // Relies on `avatar` and `joystick`, which are null until the constructor has made them.
        PlayerMoveSystem* moves = Kept<PlayerMoveSystem>();
        moves->avatar = avatar;
        moves->joystick = joystick;
    }

    template <class W>
    Window MakeWindow(const std::string& name) {
        return window_test::MakeWindow<W>(*world, name);
    }

    // A cell at `x` with the given furniture kinds (each piece a grandchild of
    // the cell root with its two looks and ring) and its record.
    Cell MakeCell(int index, bool single, const std::vector<EPrisonInventory>& kinds, float x = 0.0f,
                  bool unlocked = false) {
        Cell c;
        // The empty last argument converts to an empty function, so no extra parts are made.
        BuildCell(c, index, single, kinds, x, unlocked, {});
        return c;
    }

    // More objects made with a cell, in the same load (a sale marker); each
    // is woken after the cell.
    using CellParts = std::function<std::vector<engine::GameObject*>(Cell&, const std::string& name)>;
    // Fills `c` in place so that `more` can use the finished pieces and prison. Expects an empty
    // `Cell`, since pieces are appended to `items`. Everything is created and given its fields
    // inside one load and woken only afterwards, so components wake with their references set.
    void BuildCell(Cell& c, int index, bool single, const std::vector<EPrisonInventory>& kinds, float x,
                   bool unlocked, const CellParts& more) {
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
            // Pieces stand one unit apart around the cell's middle: indexes 0, 1 and 2 give -1, 0
            // and 1. In a cell at x = -17.5 they stand at -18.5, -17.5 and -16.5.
            piece->transform.SetLocalPosition({static_cast<float>(k) - 1.0f, 0.0f, 1.0f});
            engine::GameObject* normal = world->CreateObject("Model", piece);
            engine::GameObject* broken = world->CreateObject("Broken", piece);
            broken->SetActive(false);
            engine::GameObject* icon = world->CreateObject("Icon", piece);
            icon->SetActive(false);
            engine::GameObject* frame = world->CreateObject("Ring", piece);
            frame->SetActive(false);
            // The fill image is a child of the ring object, so showing or hiding the ring means
            // switching the widget's parent, which is what the tests check.
            auto* ring = world->CreateObject("Fill", frame)->AddComponent<engine::ImageWidget>();
            auto* item = piece->AddComponent<PrisonItemComponent>();
            // Seconds of cleaning for a full repair; the repair test's timings are worked out from
            // this value.
            item->timeToRecover = 3.0f;
            item->itemData.itemType = kind;
            const EPrisonUpgradeType model = FirstModel(kind);
            item->itemData.modelType = model;
            // The piece has looks for this one model only, the same one `modelType` names.
            item->itemData.upgradeModels = {UpgradeModel{model, normal, broken}};
            item->brokenImage = icon;
            item->radialPB = ring;
            item->cleanFX = piece->AddComponent<engine::ParticleBurst>();
            // Both effects share one burst, so its `startedAt` cannot tell a break from a repair.
            item->destroyFX = item->cleanFX;
            c.items.push_back(item);
        }
        c.prison = root->AddComponent<PrisonComponent>();
        c.prison->single = single;
        c.prison->saveID = index;
        const std::vector<engine::GameObject*> parts =
            more ? more(c, name) : std::vector<engine::GameObject*>{};
        world->EndLoad();
        world->WakeSubtree(*root);
        for (engine::GameObject* part : parts) world->WakeSubtree(*part);
        // A locked cell is switched off only after it has been woken.
        if (!unlocked) root->SetActive(false);
        // Indexing creates the record on first use. Only the unlocked flag and the starting
        // purchase are set here; bed and prisoner counts are left for the test to choose.
        PrisonData& d = (*player.unlockedPrisonSaves)[index];
        d.prisonUnlocked = unlocked;
        // Other furniture is present in the scene but not recorded as bought, which is why an
        // unbought table can stand in a cell and never break.
        d.prisonUpgrades = {single ? PrisonUpgrade(EPrisonInventory::single, EPrisonUpgradeType::single)
                                   : PrisonUpgrade(EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1)};
    }

    // A placed piece starts as its kind's first variant; each bed kind and
    // the single cell's place are their own model.
    static EPrisonUpgradeType FirstModel(EPrisonInventory kind) {
        switch (kind) {
            case EPrisonInventory::bed_2:
                return EPrisonUpgradeType::bed_2;
            case EPrisonInventory::bed_3:
                return EPrisonUpgradeType::bed_3;
            case EPrisonInventory::single:
                return EPrisonUpgradeType::single;
            default:
                // Kinds without a case of their own, such as `bed_1`, the tv and the table, end up
                // here.
                return FirstVariant(kind);
        }
    }

    // Only reports the volume to the listener; the avatar does not move, so tests that depend on
    // distance set its position as well.
    void Enter(engine::GameObject* volume) { listener->VolumeEntered(volume->tag, volume->transform); }
    // Passes the tag alone, so the listener is not told which volume was left.
    void Exit(const std::string& tag) { listener->VolumeExited(tag); }
    // As the physics reports it: the volume left is known.
    void Exit(engine::GameObject* volume) { listener->VolumeExited(volume->tag, &volume->transform); }

    // Event names in the order they were recorded, without their parameters, ready to compare with
    // an expected list.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> v;
        for (auto& e : analytics.events) v.push_back(e.first);
        return v;
    }
    size_t HapticCount() const { return haptics.played.size(); }
};

}  // namespace play_test
