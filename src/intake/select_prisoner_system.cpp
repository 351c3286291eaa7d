/*
 * Books free beds for new prisoners and reports the booked cells through CreatePrisonerSignal. The
 * zone events only set or clear selectZone; OnUpdate counts the time, drains the ring and makes
 * the call when the dwell is over. Once unlockedAdmins holds an entry, a timer makes the same
 * call. Both ways work on the same saved cell data, so a bed booked by one is no longer free for
 * the other.
 */
#include "intake/select_prisoner_system.h"

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "framework/bootstrap.h"
#include "intake/select_zone_component.h"
#include "intake/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_system.h"

void SelectPrisonerSystem::OnInit() {
    createPrisonerSignal = &engine::Signals::Get<CreatePrisonerSignal>();
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove);
    PlayerTriggerListenerComponent* listener = avatar ? avatar->triggerListener.Get() : nullptr;
    // Without an avatar or its listener no zone event arrives, but the timed call in OnUpdate
    // still works.
    if (!listener) return;
    connections.Add(listener->OnSelectPrisonerZoneEnterEvent.Listen(
        [this](engine::Transform& other) { OnSelectZoneEnter(other); }));
    connections.Add(listener->OnSelectPrisonerZoneExitEvent.Listen([this] { OnSelectZoneExit(); }));
}

void SelectPrisonerSystem::OnSelectZoneEnter(engine::Transform& other) {
    // An entry ignored here is not made up for when the raid ends; the dwell starts only with the
    // next enter event.
    if (RaidOn()) return;
    if (auto* zone = other.gameObject().GetComponent<SelectZoneComponent>()) {
        selectZone = zone;
        // The dwell drives the ring from now on.
        engine::Tweens(world()).Kill(refill);
    }
}

void SelectPrisonerSystem::OnSelectZoneExit() {
    // After a completed dwell selectZone is already null and the ring is refilling, so leaving
    // then only resets the time.
    if (SelectZoneComponent* zone = selectZone.Get()) {
        RefillRing(*zone);
        selectZone = nullptr;
    }
    currentTime = 0.0f;
}

void SelectPrisonerSystem::RefillRing(SelectZoneComponent& zone) {
    engine::ImageWidget* ring = zone.triggerImage.Get();
    if (!ring) return;
    // The tween's id is kept so that OnSelectZoneEnter can stop a refill still running; otherwise
    // it and the dwell would both write the fill amount.
    refill = engine::Tweens(world()).Value(
        *ring, [ring] { return glm::vec4(ring->fillAmount()); },
        [ring](const glm::vec4& v) { ring->SetFillAmount(v.x); }, glm::vec4(1.0f), kRefillTime);
}

void SelectPrisonerSystem::OnUpdate() {
    const float dt = world().time.deltaTime;
    if (SelectZoneComponent* zone = selectZone.Get()) {
        currentTime += dt;
        const float dwell = config->timeToOpenWindow;
        // With a dwell of 2 s and 0.5 s stood, the ring shows 1 - 0.5 / 2 = 0.75. A dwell of zero
        // shows an empty ring and calls in the same update.
        if (engine::ImageWidget* ring = zone->triggerImage.Get())
            ring->SetFillAmount(dwell > 0.0f ? 1.0f - currentTime / dwell : 0.0f);
        if (currentTime >= dwell) {
            // currentTime stays: standing on does not call again.
            RefillRing(*zone);
            // CallPrisoners returns nothing, so an unchanged total is the sign that no bed was
            // booked.
            const int before = player->prisonerCount;
            CallPrisoners();
            if (player->prisonerCount == before) ShowBubble(*zone, NoBedReason());
            selectZone = nullptr;
        }
    }
    UpdateBubble(dt);
    if (player->unlockedAdmins && !player->unlockedAdmins->empty()) {
        currentTimeToCheck += dt;
        if (currentTimeToCheck >= timeToCheckFreePlace) {
            currentTimeToCheck = 0.0f;
            CallPrisoners();
        }
    }
}

// One broken bed in any bought cell is enough for the repair text, even if the other cells are
// simply full.
const char* SelectPrisonerSystem::NoBedReason() const {
    if (player->unlockedPrisonSaves) {
        for (const auto& [id, data] : *player->unlockedPrisonSaves) {
            if (!data.prisonUnlocked) continue;
            for (const PrisonUpgrade& broken : data.brokenItems)
                if (PrisonItemComponent::IsBedKind(broken.itemType)) return kRepairFirst;
        }
    }
    return kAllFull;
}

void SelectPrisonerSystem::ShowBubble(SelectZoneComponent& zone, const char* text) {
    engine::GameObject* b = zone.bubble.Get();
    if (!b) return;
    if (engine::TextWidget* t = zone.bubbleText.Get()) t->text = text;
    b->SetActive(true);
    // Only the latest bubble is tracked; showing it again restarts its time.
    bubbleZone = &zone;
    bubbleLeft = kBubbleTime;
}

void SelectPrisonerSystem::UpdateBubble(float dt) {
    if (bubbleLeft <= 0.0f) return;
    bubbleLeft -= dt;
    if (bubbleLeft > 0.0f) return;
    if (SelectZoneComponent* zone = bubbleZone.Get())
        if (engine::GameObject* b = zone->bubble.Get()) b->SetActive(false);
    bubbleZone = nullptr;
}

void SelectPrisonerSystem::CallPrisoners() {
    std::vector<int> ids;
    if (player->unlockedPrisonSaves) {
        auto& saves = *player->unlockedPrisonSaves;
        for (auto& ref : PrisonerSystem::Cells(prisonerSystem)) {
            PrisonComponent* cell = ref.Get();
            if (!cell) continue;
            auto found = saves.find(cell->saveID);
            if (found == saves.end()) continue;
            PrisonData& data = found->second;
            for (int bed = 0; bed < data.unlockedBedCount; ++bed) {
                // freeBedCount limits the bookings, not the bed index: with 3 unlocked beds and 1
                // free, the first pass books and the other two skip, so the cell's id is added
                // once.
                if (data.freeBedCount <= 0) continue;
                data.freeBedCount -= 1;
                data.prisonerCount += 1;
                ids.push_back(cell->saveID);
                // A restart right after a call finds the bed booked.
                SaveGame();
            }
        }
    }
    // Raised before the dispatch, so listeners that read the total see this call included.
    player->prisonerCount += static_cast<int>(ids.size());
    // Sent even when empty: the room unlocks check the count either way.
    if (createPrisonerSignal) createPrisonerSignal->Dispatch(ids);
    SaveGame();
}

void SelectPrisonerSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(prisonerSystem);
    slots.Add(playerMove);
}
