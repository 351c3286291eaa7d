/*
 * Opens the prison's zones along two paths that share the record in player->unlockedZones. On the
 * paid path, a dwell on the zone's marker opens the window, and the buy button charges the price,
 * reveals the zone and saves. On the free path, the zone is recorded and saved first, then
 * revealed at once or at the end of a camera move. Prisoner arrivals, the tutorial and cell
 * purchases feed the free path, and IsUnlocked keeps them from opening a zone a second time. The
 * count labels are rewritten after each record and each arrival.
 */
#include "progression/unlock_zones_system.h"

#include <algorithm>

#include "data/wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "framework/bootstrap.h"
#include "intake/signals.h"
#include "logistics/signals.h"
#include "logistics/stock_component.h"
#include "logistics/stock_system.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/camera_showcase.h"
#include "progression/camera_return.h"
#include "ui/haptic_system.h"
#include "ui/windows.h"
#include "workers/signals.h"

namespace {
constexpr float kShowcaseTime = 0.8f;   // purchase showcase: camera to the zone
constexpr float kFreeShowTime = 1.0f;   // free showcase: camera to the zone
constexpr int kFreeShowDelayMs = 1000;  // free showcase: wait before the camera moves

// The unlock effect's object is shown and its burst started: the player sees every purchase land.
void ShowUnlockFX(engine::GameObject* fx) {
    if (!fx) return;
    fx->SetActive(true);
    if (auto* burst = fx->GetComponent<engine::ParticleBurst>()) burst->Play(fx->world().time.time);
}

}  // namespace

void UnlockZonesSystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    buildNavMeshSignal = &engine::Signals::Get<BuildNavMeshSignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    createPrisonerSignal = &engine::Signals::Get<CreatePrisonerSignal>();
    connections.Add(
        createPrisonerSignal->Listen([this](const std::vector<int32_t>& list) { OnPrisonerCreated(list); }));
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
            connections.Add(
                l->OnUnlockZoneEnterEvent.Listen([this](engine::Transform& t) { OnUnlockItemEnter(t); }));
            connections.Add(l->OnUnlockZoneExitEvent.Listen([this] { OnUnlockItemExit(); }));
        }
    }
    if (UnlockZoneWindowComponent* w = buyWindow.Get()) {
        if (engine::ButtonWidget* b = w->buyButton.Get())
            connections.Add(b->onClick.Listen([this] { BuyPrisonCellButtonClicked(); }));
        if (engine::ButtonWidget* b = w->exitButton.Get())
            connections.Add(b->onClick.Listen([this] { OnExitButtonClicked(); }));
    }
    // Without this first pass the labels would keep their old text until the next arrival or
    // unlock.
    ShowRoomCounts();
}

void UnlockZonesSystem::OnUnlockItemEnter(engine::Transform& other) {
    // The zone component sits on the parent of the object passed in, so a transform without a
    // parent, or with a parent that is no zone, starts no dwell.
    engine::GameObject* parent = other.gameObject().parent();
    UnlockZoneComponent* zone = parent ? parent->GetComponent<UnlockZoneComponent>() : nullptr;
    if (!zone || RaidOn()) return;
    dwell.Enter(zone);
}

void UnlockZonesSystem::OnUnlockItemExit() {
    dwell.Leave(buyWindow.Get());
}

void UnlockZonesSystem::OnExitButtonClicked() {
    dwell.Leave(buyWindow.Get());
}

void UnlockZonesSystem::OnUpdate() {
    UnlockZoneWindowComponent* w = buyWindow.Get();
    // An open window counts as a pause just as a raid does, so the dwell cannot open it a second
    // time.
    if (dwell.Tick(world().time.deltaTime, config->timeToOpenWindow, (w && w->show) || RaidOn()))
        OpenWindow();
}

void UnlockZonesSystem::OpenWindow() {
    UnlockZoneWindowComponent* w = buyWindow.Get();
    UnlockZoneComponent* zone = dwell.Current();
    if (!w || !zone) return;
    w->ShowPrice(zone->cost, player->money);
    w->ShowName(zone->displayName);
    w->ShowWindow();
}

void UnlockZonesSystem::BuyPrisonCellButtonClicked() {
    UnlockZoneComponent* zone = dwell.Current();
    // Tested again at the tap, because a raid may have begun or the money may have changed since
    // the window opened.
    if (!zone || RaidOn() || !Wallet::CanAfford(*player, zone->cost)) return;
    // The price goes out negated: a zone that costs 300 dispatches -300. The charge comes before
    // UnlockZone, which ends by saving.
    updateMoneySignal->Dispatch(-zone->cost, glm::vec3(0.0f), false);
    UnlockZone(zone);
    dwell.Close(buyWindow.Get());
}

void UnlockZonesSystem::UnlockZone(UnlockZoneComponent* zone) {
    if (!zone) return;
    if (engine::BoxCollider* trigger = zone->boxCollider.Get()) trigger->SetEnabled(false);
    if (UnlockZoneWindowComponent* w = buyWindow.Get()) w->HideWindow();
    ShowUnlockEffects(zone);
    // A zone with a showcase is recorded and saved while the camera is still on its way, so the
    // purchase does not depend on the showcase reaching its end.
    RecordUnlock(*zone);
    // Only ids 0 and 1 report an event here; the kitchen's is sent by UnlockDinningRoom.
    if (zone->saveID == 0) world().analytics().DesignEvent("unlock_laundry", 0.0f);
    if (zone->saveID == 1) world().analytics().DesignEvent("unlock_shower", 0.0f);
    Save();
}

void UnlockZonesSystem::ShowUnlockEffects(UnlockZoneComponent* zone) {
    if (!zone) return;
    if (!zone->showUnlockedZone) {
        RevealZone(*zone, true);
        return;
    }
    CameraShowcase::DeactivateJoystick(playerMove);
    CameraShowcase::Detach(playerMove);
    engine::GameObject* point = zone->cameraPoint.Get();
    // A zone without a camera point is shown by its own position.
    const glm::vec3 to = point ? point->transform.position() : zone->transform().position();
    // The callback runs after the camera move, when the system or the zone may be gone, so it
    // holds Refs and tests them before use.
    engine::Ref<UnlockZonesSystem> self = this;
    engine::Ref<UnlockZoneComponent> zoneRef = zone;
    CameraShowcase::MoveTarget(world(), playerMove, to, kShowcaseTime, [self, zoneRef] {
        UnlockZonesSystem* s = self.Get();
        if (!s) return;
        if (UnlockZoneComponent* z = zoneRef.Get()) s->RevealZone(*z, true);
        // Started even if the zone is gone: the joystick was switched off above, and this routine
        // gives it back. It waits 1000 ms, then takes 0.4 s for the way back.
        s->StartRoutine(s->MoveCameraToPlayer(1000, 0.4f));
        if (UnlockZoneComponent* z = zoneRef.Get()) ShowUnlockFX(z->unlockFX.Get());
    });
}

void UnlockZonesSystem::RevealZone(UnlockZoneComponent& zone, bool haptic) {
    // The objects are switched first, so that the stock refresh and the navigation rebuild work on
    // the zone's bought form.
    zone.ApplyUnlocked();
    RefreshStocks();
    if (haptic) HapticSystem::Play(world(), player->haptic, EHapticType::unlockZone);
    buildNavMeshSignal->Dispatch();
}

void UnlockZonesSystem::RefreshStocks() {
    if (stockSystem) stockSystem->RefreshStocks();
}

void UnlockZonesSystem::RecordUnlock(const UnlockZoneComponent& zone) {
    // The list is optional and may still be unset; the first unlock creates it, and IsUnlocked
    // reads an unset list as nothing unlocked.
    if (!player->unlockedZones) player->unlockedZones.emplace();
    player->unlockedZones->push_back(zone.saveID);
    // Comes after the id is stored, because the label of an opened room is emptied only once
    // IsUnlocked finds it.
    ShowRoomCounts();
}

// A null zone gives false, the same as a locked one, so callers that go on to open the zone test
// the pointer themselves.
bool UnlockZonesSystem::IsUnlocked(const UnlockZoneComponent* zone) const {
    if (!zone || !player->unlockedZones) return false;
    const auto& ids = *player->unlockedZones;
    return std::find(ids.begin(), ids.end(), zone->saveID) != ids.end();
}

void UnlockZonesSystem::Save() {
    SaveGame();
}

void UnlockZonesSystem::UnlockFreeZone(UnlockZoneComponent* zone) {
    if (!zone) return;
    StartRoutine(UnlockFreeZoneRoutine(zone));
}

// The zone is taken as a Ref by value because the routine goes on after its caller has returned.
engine::Routine UnlockZonesSystem::UnlockFreeZoneRoutine(engine::Ref<UnlockZoneComponent> zone) {
    if (!zone) co_return;
    // Recorded before the wait, so prisoners who arrive during the showcase find the room unlocked
    // and do not start it again.
    RecordUnlock(*zone);
    Save();
    if (!zone->showUnlockedZone) {
        zone->ApplyUnlocked();
        ShowUnlockFX(zone->unlockFX.Get());
        buildNavMeshSignal->Dispatch();
        StartRoutine(MoveCameraToPlayer(1000, 0.0f));
        RefreshStocks();
        co_return;
    }
    co_await engine::WaitMs(kFreeShowDelayMs);
    // The zone may have gone away during the wait, so the Ref is tested once more.
    if (!zone) co_return;
    // The target stays on the avatar and the joystick stays on: a free unlock
    // only glances at the zone.
    engine::GameObject* point = zone->cameraPoint.Get();
    const glm::vec3 to = point ? point->transform.position() : zone->transform().position();
    engine::Ref<UnlockZonesSystem> self = this;
    CameraShowcase::MoveTarget(world(), playerMove, to, kFreeShowTime, [self, zone] {
        UnlockZonesSystem* s = self.Get();
        UnlockZoneComponent* z = zone.Get();
        if (!s || !z) return;
        HapticSystem::Play(s->world(), s->player->haptic, EHapticType::unlockZone);
        z->ApplyUnlocked();
        ShowUnlockFX(z->unlockFX.Get());
        s->buildNavMeshSignal->Dispatch();
        s->StartRoutine(s->MoveCameraToPlayer(1000, 0.5f));
        s->RefreshStocks();
        // The step is read when the camera arrives, not when the unlock began; at any other step
        // no tutorial signal is sent.
        if (s->player->tutorState == ETutorState::lookHungryPrisonerAndUnlockDinningRoom)
            s->tutorSignal->Dispatch();
    });
}

void UnlockZonesSystem::UnlockDinningRoom() {
    UnlockZoneComponent* room = dinningRoom.Get();
    if (room && !IsUnlocked(room)) {
        world().analytics().DesignEvent("unlock_kitchen", 0.0f);
        // When the room has a showcase, its callback sends the tutorial signal, so this branch
        // sends none.
        UnlockFreeZone(room);
        return;
    }
    // Already open (or not in this prison): the tutorial must still go on.
    StartRoutine(MoveCameraToPlayer(1000, 0.5f));
    tutorSignal->Dispatch();
}

std::array<UnlockZonesSystem::CountRoom, 4> UnlockZonesSystem::CountRooms() const {
    // The order matters, since OnPrisonerCreated opens the first room that qualifies. A reference
    // that is not set gives a null room, which both callers skip.
    return {{
        {cleanerRoom.Get(), config->prisonerCountToUnlockCleanerRoom},
        {adminRoom.Get(), config->prisonerCountToUnlockAdminZone},
        {workerRoom.Get(), config->prisonerCountToUnlockPantryWorkerZone},
        {deliverRoom.Get(), config->prisonerCountToUnlockDinningWorker},
    }};
}

void UnlockZonesSystem::OnPrisonerCreated(const std::vector<int32_t>& /*prisoners*/) {
    for (const CountRoom& step : CountRooms()) {
        if (!step.room || player->prisonerCount < step.threshold || IsUnlocked(step.room)) continue;
        UnlockFreeZone(step.room);
        // One room per call, so one arrival starts at most one showcase. With thresholds of 5 and
        // 10 and 12 prisoners, two locked rooms open on two successive calls.
        break;
    }
    ShowRoomCounts();
}

void UnlockZonesSystem::ShowRoomCounts() {
    // With a threshold of 10, a locked room reads "PRISONERS 4/10" at 4 prisoners and stops at
    // "PRISONERS 10/10" when 14 have come.
    for (const CountRoom& step : CountRooms()) {
        engine::TextWidget* label = step.room ? step.room->costText.Get() : nullptr;
        if (!label) continue;
        // Prisoners come in a few at a time, so the text is built only then.
        label->text = IsUnlocked(step.room)
                          ? std::string()
                          : "PRISONERS " + std::to_string(std::min(player->prisonerCount, step.threshold)) +
                                "/" + std::to_string(step.threshold);
    }
}

engine::Routine UnlockZonesSystem::MoveCameraToPlayer(int delayTime, float moveToPlayerTime) {
    return CameraReturnRoutine(&world(), playerMove, delayTime, moveToPlayerTime);
}

// OnInit already uses playerMove, so the slots have to be filled before it runs; stockSystem is
// tested for null where it is used.
void UnlockZonesSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(playerMove);
    slots.Add(stockSystem);
}
