/*
 * Breaks cell furniture when a prisoner is freed and lets the avatar repair it by staying close.
 * Trigger events keep `underfoot`, the pieces the avatar is at, while OnUpdate advances the one
 * repair held in `current` until FinishRepair clears it. Damage is kept twice, as the piece's
 * destroyed flag and in the cell's saved brokenItems, and RecordRepair undoes both. A raid stops
 * new repairs from starting but not one already in `current`.
 */
#include "damage/prison_items_destroy_system.h"

#include <algorithm>

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "framework/bootstrap.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_system.h"
#include "prison/signals.h"
#include "ui/haptic_system.h"

namespace {
using engine::anim::kCleaning;

bool HasRecordOf(const std::vector<PrisonUpgrade>& list, EPrisonInventory kind) {
    return std::any_of(list.begin(), list.end(),
                       [kind](const PrisonUpgrade& u) { return u.itemType == kind; });
}

void StopFX(engine::ParticleBurst* fx) {
    if (fx) fx->startedAt = -1.0;
}

// The frame is the ring's parent object, so showing it shows the whole progress display. A piece
// without a ring is left alone.
void SetRingFrame(PrisonItemComponent& item, bool on) {
    if (engine::ImageWidget* ring = item.radialPB.Get())
        if (engine::GameObject* frame = ring->gameObject().parent()) frame->SetActive(on);
}
}  // namespace

PrisonItemComponent* PrisonItemsDestroySystem::currentItem() const {
    return current.Get();
}

void PrisonItemsDestroySystem::OnInit() {
    prisonerFreeSignal = &engine::Signals::Get<PrisonerFreeSignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    connections.Add(prisonerFreeSignal->Listen([this](PrisonComponent* prison) { PrisonerFree(prison); }));
    // The trigger listeners are attached only if the avatar exists by now; without it, only the
    // prisoner-freed listener is connected.
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
            connections.Add(
                l->OnPrisonItemEnterEvent.Listen([this](engine::Transform& t) { OnPrisonItemEnter(t); }));
            // A Ref is captured instead of the raw pointer so that a destroyed listener reads as
            // null. The exit then names no volume, which empties `underfoot`.
            engine::Ref<PlayerTriggerListenerComponent> listener = l;
            connections.Add(l->OnPrisonItemExitEvent.Listen([this, listener] {
                const PlayerTriggerListenerComponent* from = listener.Get();
                OnPrisonItemExit(from ? from->exitedVolume : nullptr);
            }));
        }
    }
}

PrisonData* PrisonItemsDestroySystem::CellData(int prisonID) const {
    return FindPrisonData(*player, prisonID);
}

void PrisonItemsDestroySystem::PrisonerFree(PrisonComponent* prison) {
    if (!prison || player->prisonerCount < kFirstBreakingPrisoner) return;
    PrisonData* data = CellData(prison->saveID);
    if (!data) return;
    // Only the first intact bed breaks, and it does so without a roll; the break below ends the
    // search. The lost bed also lowers the free count, so 3 free beds become 2.
    for (auto& ref : prison->prisonItems) {
        PrisonItemComponent* item = ref.Get();
        if (!item || !item->IsBed() || item->destroyed) continue;
        item->SetDestroyState(true);
        PlayBreak(*item);
        data->brokenItems.emplace_back(item->itemData.itemType, item->itemData.modelType);
        data->freeBedCount -= 1;
        break;
    }
    for (auto& ref : prison->prisonItems) {
        PrisonItemComponent* item = ref.Get();
        if (!item || item->IsBed()) continue;
        // Only kinds the player has bought for this cell can break; each such piece gets its own
        // roll.
        if (HasRecordOf(data->prisonUpgrades, item->itemData.itemType)) BrokeItem(item, prison->saveID);
    }
    SaveGame();
}

void PrisonItemsDestroySystem::BrokeItem(PrisonItemComponent* prisonItem, int prisonID) {
    // A roll under the threshold spares the piece. The roll comes before the checks, so each call
    // uses up one random number even when the piece is already broken.
    if (world().random.Range(0, 100) < kBreakRollBelow) return;
    if (!prisonItem || prisonItem->destroyed) return;
    prisonItem->SetDestroyState(true);
    PlayBreak(*prisonItem);
    PrisonData* data = CellData(prisonID);
    if (!data || HasRecordOf(data->brokenItems, prisonItem->itemData.itemType)) return;
    data->brokenItems.emplace_back(prisonItem->itemData.itemType, prisonItem->itemData.modelType);
}

void PrisonItemsDestroySystem::OnPrisonItemEnter(engine::Transform& other) {
    auto* item = other.gameObject().GetComponent<PrisonItemComponent>();
    if (!item) return;
    // Intact pieces are remembered too, once each. If one breaks while the avatar is standing
    // there, no new enter event is needed: OnUpdate finds it in this list.
    if (std::none_of(underfoot.begin(), underfoot.end(), [item](const auto& r) { return r.Get() == item; }))
        underfoot.emplace_back(item);
    if (RaidOn() || !item->destroyed) return;
    StartRepair(*item);
}

void PrisonItemsDestroySystem::OnPrisonItemExit(const engine::Transform* volume) {
    // An exit that does not say which volume was left forgets them all: a
    // repair must never start at a piece the avatar is not at.
    std::erase_if(underfoot, [volume](const engine::Ref<PrisonItemComponent>& r) {
        // References to destroyed pieces are dropped on any exit, whichever volume was left.
        const PrisonItemComponent* i = r.Get();
        return !i || !volume || &i->transform() == volume;
    });
}

// Returns the piece entered earliest, not the nearest, and passes over inactive ones.
PrisonItemComponent* PrisonItemsDestroySystem::BrokenUnderfoot() const {
    for (const auto& ref : underfoot)
        if (PrisonItemComponent* i = ref.Get(); i && i->destroyed && i->gameObject().activeInHierarchy())
            return i;
    return nullptr;
}

void PrisonItemsDestroySystem::StartRepair(PrisonItemComponent& piece) {
    PrisonItemComponent* item = &piece;
    // Switching pieces stops only the old one's effect. Its currentTime is kept, so a later repair
    // carries on from there.
    if (PrisonItemComponent* old = current.Get(); old && old != item) StopFX(old->cleanFX.Get());
    current = item;
    if (engine::ParticleBurst* fx = item->cleanFX.Get()) fx->Play(world().time.time);
    SetCleaning(true);
    SetRingFrame(*item, true);
}

void PrisonItemsDestroySystem::SetCleaning(bool on) const {
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove);
    if (!avatar) return;
    if (engine::Animator* a = avatar->animator.Get()) a->SetBool(kCleaning, on);
}

void PrisonItemsDestroySystem::OnUpdate() {
    // Runs before the early returns below, so the arrow is updated even when nothing is being
    // repaired.
    CleanArrow();
    PrisonItemComponent* item = current.Get();
    if (!item && !RaidOn()) {
        // However the avatar came to stand at a broken piece, it repairs it.
        if (PrisonItemComponent* here = BrokenUnderfoot()) {
            StartRepair(*here);
            item = here;
        }
    }
    if (!item) return;
    if (!item->destroyed) {
        // A cleaner finished it.
        SetCleaning(false);
        current = nullptr;
        return;
    }
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove);
    if (!avatar) return;
    if (glm::distance(avatar->transform().position(), item->transform().position()) > kRepairReach) {
        // The repair waits with its progress until the avatar comes back,
        // unless it now stands at another broken piece: that one goes first.
        StopFX(item->cleanFX.Get());
        SetCleaning(false);
        if (PrisonItemComponent* here = RaidOn() ? nullptr : BrokenUnderfoot(); here && here != item)
            StartRepair(*here);
        return;
    }
    // Progress is in seconds. With a timeToRecover of 3, the ring is half full after 1.5 s beside
    // the piece.
    item->currentTime += world().time.deltaTime;
    // A recovery time of zero shows a full ring instead of dividing by zero, and the repair
    // finishes in this same frame.
    if (engine::ImageWidget* ring = item->radialPB.Get())
        ring->SetFillAmount(item->timeToRecover > 0.0f ? item->currentTime / item->timeToRecover : 1.0f);
    SetCleaning(true);
    if (item->currentTime >= item->timeToRecover) FinishRepair(*item);
}

void PrisonItemsDestroySystem::PlayBreak(PrisonItemComponent& item) {
    // Beds break with the same burst and crack as the rest, so the player sees every break.
    if (engine::ParticleBurst* fx = item.destroyFX.Get()) fx->Play(world().time.time);
    world().sounds().Play(engine::SoundCue::breakItem);
}

void PrisonItemsDestroySystem::FinishRepair(PrisonItemComponent& item) {
    HapticSystem::Play(world(), player->haptic, EHapticType::clean);
    SetCleaning(false);
    // Comes before the tutorial signal and the save, so listeners see a repaired piece and the
    // save no longer lists it as broken.
    RecordRepair(*player, item);
    if (player->tutorState == ETutorState::prisonCellCleaning) tutorSignal->Dispatch();
    SaveGame();
    current = nullptr;
}

// The steps shared by any repair, without sound, haptics or saving; the caller has to save. The
// piece is restored even when its cell or saved data cannot be found, and only the record is then
// left untouched.
void RecordRepair(PlayerData& player, PrisonItemComponent& item) {
    StopFX(item.cleanFX.Get());
    item.currentTime = 0.0f;
    if (engine::ImageWidget* ring = item.radialPB.Get()) ring->SetFillAmount(0.0f);
    SetRingFrame(item, false);
    item.SetDestroyState(false);
    PrisonComponent* cell = item.prison.Get();
    PrisonData* data = cell ? FindPrisonData(player, cell->saveID) : nullptr;
    if (!data) return;
    auto& broken = data->brokenItems;
    // Matches by kind and erases one entry only, so further records of the same kind stay.
    auto it = std::find_if(broken.begin(), broken.end(),
                           [&](const PrisonUpgrade& u) { return u.itemType == item.itemData.itemType; });
    if (it != broken.end()) broken.erase(it);
    // Gives back the bed that PrisonerFree took from the free count.
    if (item.IsBed()) data->freeBedCount += 1;
}

void PrisonItemsDestroySystem::CleanArrow() {
    engine::GameObject* arrow = cleanArrow.Get();
    if (!arrow) return;
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove);
    if (!avatar) return;
    // The broken piece nearest the avatar: once it is repaired the arrow
    // turns to the next one, so the way to every broken piece shows in turn.
    const glm::vec3 at = avatar->transform().position();
    PrisonItemComponent* broken = nullptr;
    float nearest = 0.0f;
    for (auto& cellRef : PrisonerSystem::Cells(prisonerSystem)) {
        PrisonComponent* cell = cellRef.Get();
        if (!cell) continue;
        for (auto& itemRef : cell->prisonItems) {
            PrisonItemComponent* item = itemRef.Get();
            if (!item || !item->destroyed || !item->gameObject().activeInHierarchy()) continue;
            const float d = glm::distance(at, item->transform().position());
            // `nearest` means nothing until a first piece is found, hence the test on `broken`
            // ahead of the comparison.
            if (!broken || d < nearest) {
                broken = item;
                nearest = d;
            }
        }
    }
    // True only if a broken piece exists, which is what allows LookAt to dereference it below.
    // With nothing broken, or the nearest piece close by, the arrow is hidden.
    const bool far = broken && nearest > kArrowHideDistance;
    if (arrow->activeSelf() != far) arrow->SetActive(far);
    if (far) arrow->transform.LookAt(broken->transform().position());
}

void PrisonItemsDestroySystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(prisonerSystem);
    slots.Add(playerMove);
}
