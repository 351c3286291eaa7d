/*
 * Runs the hired cleaners as one state machine each: wait, walk to a broken piece, clean it, walk
 * home. OnUpdate gives each cleaner one step a frame, and the states meet in FindPlaceForCleaning,
 * which picks the next piece or sends him back. Repair progress is kept on the piece, not on the
 * cleaner, so cleaners at the same piece add to one total. Raid news arrives as a signal; OnRaid
 * then puts everyone into a resting state and later sends them home, while OnUpdate stands still.
 */
#include "workers/cleaner_system.h"

#include <cmath>

#include "damage/prison_items_destroy_system.h"
#include "data/player_data.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_system.h"
#include "workers/lock_zones.h"
#include "workers/worker_spawn.h"

namespace {
// Measured to the piece itself, although he walks to its characterPoint, so that point has to lie
// within this distance of the piece or the cleaning does not start.
constexpr float kCleanReach = 2.0f;  // close enough to the piece to clean it
constexpr float kHomeReach = 1.0f;
constexpr float kFaceTime = 0.5f;

void StopFX(engine::ParticleBurst* fx) {
    if (fx) fx->startedAt = -1.0;
}

// The progress ring's frame, so that a cleaner's repair shows how far it is.
void ShowRingFrame(PrisonItemComponent& item, bool on) {
    if (engine::ImageWidget* ring = item.radialPB.Get())
        if (engine::GameObject* frame = ring->gameObject().parent()) frame->SetActive(on);
}
}  // namespace

void CleanerSystem::OnInit() {
    // One listener serves the whole list: OnRaid walks `cleaners` when the news comes, so those
    // hired later are covered too.
    if (securityWatch)
        connections.Add(securityWatch->RaidNews().Listen([this](bool state) { OnRaid(state); }));
    CreateCleaners();
}

void CleanerSystem::CreateCleaners() {
    cleaners.clear();
    if (!player->unlockedCleaners) return;
    // Spawn order follows the saved ids, not the markers: ids 3, 1 give the cleaner of marker 3
    // first. An id without a marker spawns nobody.
    for (int id : *player->unlockedCleaners)
        for (auto& ref : allCleanersZone)
            if (LockCleanerZone* zone = ref.Get(); zone && zone->saveID == id) SpawnCleaner(*zone);
}

CleanerComponent* CleanerSystem::SpawnCleaner(const LockCleanerZone& zone) {
    CleanerComponent* source = cleaner.Get();
    // Null comes back when the template is gone or the spawn gives nothing; the list then stays as
    // it was.
    if (!source) return nullptr;
    engine::GameObject* at = zone.cleanerPos.Get();
    const glm::vec3 pos = at ? at->transform.position() : zone.transform().position();
    CleanerComponent* c =
        SpawnWorker(world(), *source, pos, engine::Transform::QuatFromEuler(source->startRotation));
    if (c) cleaners.emplace_back(c);
    return c;
}

void CleanerSystem::OnUpdate() {
    if (RaidOn()) return;
    // Indexed, with the size read again on each pass, so the loop stays valid if the list grows
    // during a step.
    for (size_t i = 0; i < cleaners.size(); ++i) {
        CleanerComponent* c = cleaners[i].Get();
        if (!c) continue;
        switch (c->state) {
            case ECleanerState::stay:
                FindPlaceForCleaning(*c);
                break;
            case ECleanerState::moveToCleanPoint:
                MoveToCleanPoint(*c);
                break;
            case ECleanerState::clean:
                CleanItem(*c);
                break;
            case ECleanerState::moveToStartPos:
                MoveToStartPoint(*c);
                break;
            case ECleanerState::jailbreak:
                break;
        }
    }
}

PrisonItemComponent* CleanerSystem::NearestBroken(const glm::vec3& from) const {
    PrisonItemComponent* best = nullptr;
    float bestDistance = 0.0f;
    for (auto& cellRef : PrisonerSystem::Cells(prisonerSystem)) {
        PrisonComponent* cell = cellRef.Get();
        if (!cell) continue;
        for (auto& itemRef : cell->prisonItems) {
            PrisonItemComponent* item = itemRef.Get();
            if (!item || !item->destroyed) continue;
            const float d = glm::distance(from, item->transform().position());
            // Straight-line distance, not walking distance. The first broken piece is taken
            // whatever its distance, so with pieces at 5, 3 and 4 the choice goes from the first
            // to the second and stays there.
            if (!best || d < bestDistance) {
                best = item;
                bestDistance = d;
            }
        }
    }
    return best;
}

void CleanerSystem::FindPlaceForCleaning(CleanerComponent& c) {
    c.prisonItem = nullptr;
    if (PrisonItemComponent* item = NearestBroken(c.transform().position())) {
        c.prisonItem = item;
        c.state = ECleanerState::moveToCleanPoint;
        engine::GameObject* spot = item->characterPoint.Get();
        c.WalkTo(spot ? spot->transform.position() : item->transform().position());
        c.SetAnim(engine::anim::kMove, true);
        return;
    }
    // Without this test a cleaner idle at his post would be sent home again on every frame. After
    // a repair movePos is still the cleaning spot, so he passes it and walks back.
    if (c.movePos == c.startPos) return;  // at or on the way to his post
    c.state = ECleanerState::moveToStartPos;
    c.WalkTo(c.startPos);
    c.SetAnim(engine::anim::kMove, true);
}

void CleanerSystem::MoveToCleanPoint(CleanerComponent& c) {
    PrisonItemComponent* item = c.prisonItem.Get();
    // The piece may be gone or already repaired by someone else. He searches again in the same
    // frame, so he does not walk on to finished work.
    if (!item || !item->destroyed) {
        c.state = ECleanerState::stay;
        c.SetAnim(engine::anim::kMove, false);
        FindPlaceForCleaning(c);
        return;
    }
    const glm::vec3 piece = item->transform().position();
    if (c.DistanceTo(piece) > kCleanReach) return;
    c.state = ECleanerState::clean;
    const glm::vec3 d = piece - c.transform().position();
    // Heading from x and z only, so he stays upright: a piece towards +z gives 0 degrees, one
    // towards +x gives 90.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    engine::Tweens(world()).RotateEuler(c.transform(), glm::vec3(0.0f, yaw, 0.0f), kFaceTime);
    c.SetAnim(engine::anim::kMove, false);
    c.SetAnim(engine::anim::kCleaning, true);
    c.EnableAgent(false);
    if (engine::ParticleBurst* fx = item->cleanFX.Get()) fx->Play(world().time.time);
    ShowRingFrame(*item, true);
}

void CleanerSystem::CleanItem(CleanerComponent& c) {
    PrisonItemComponent* item = c.prisonItem.Get();
    if (!item || !item->destroyed) {
        // Someone else completed it.
        c.state = ECleanerState::stay;
        c.prisonItem = nullptr;
        c.SetAnim(engine::anim::kCleaning, false);
        c.SetAnim(engine::anim::kMove, false);
        return;
    }
    // Shared progress: with timeToRecover at 4, one cleaner needs 4 seconds and two together need
    // 2.
    item->currentTime += world().time.deltaTime;
    // The ring shows the share done, 1.5 of 6 seconds being 0.25. A timeToRecover of zero or less
    // shows a full ring instead of dividing by it, and the test below then completes the repair at
    // once.
    if (engine::ImageWidget* ring = item->radialPB.Get())
        ring->SetFillAmount(item->timeToRecover > 0.0f ? item->currentTime / item->timeToRecover : 1.0f);
    if (item->currentTime >= item->timeToRecover) CompleteRepair(c, *item);
}

void CleanerSystem::CompleteRepair(CleanerComponent& c, PrisonItemComponent& item) {
    // Back in `stay`, he gets his next piece or the way home from OnUpdate's next step.
    c.state = ECleanerState::stay;
    StopFX(item.cleanFX.Get());
    c.SetAnim(engine::anim::kCleaning, false);
    c.SetAnim(engine::anim::kMove, false);
    // No haptic and no tutorial step: only the avatar's own repair gives those.
    RecordRepair(*player, item);
    // Saved after RecordRepair, so that the save includes this repair.
    SaveGame();
    c.prisonItem = nullptr;
}

void CleanerSystem::MoveToStartPoint(CleanerComponent& c) {
    // Searched on each frame of the walk, so beyond kHomeReach from the post a newly broken piece
    // turns him round.
    FindPlaceForCleaning(c);
    if (c.DistanceTo(c.startPos) > kHomeReach) return;
    // The last stretch, up to kHomeReach, is left to the tweens, which end exactly on his start
    // position and rotation.
    c.EnableAgent(false);
    c.state = ECleanerState::stay;
    c.SetAnim(engine::anim::kMove, false);
    engine::Tweens(world()).Move(c.transform(), c.startPos, kFaceTime);
    engine::Tweens(world()).RotateEuler(c.transform(), c.startRotation, kFaceTime);
}

void CleanerSystem::OnRaid(bool state) {
    for (auto& ref : cleaners) {
        CleanerComponent* c = ref.Get();
        if (!c) continue;
        if (state) {
            // The effect and the ring frame belong to the piece, so they are switched off before
            // prisonItem is cleared below. currentTime is left alone: the repair goes on later
            // from where it stopped.
            if (c->state == ECleanerState::clean)
                if (PrisonItemComponent* item = c->prisonItem.Get()) {
                    StopFX(item->cleanFX.Get());
                    ShowRingFrame(*item, false);
                }
            c->prisonItem = nullptr;
            c->state = ECleanerState::jailbreak;
            c->SetAnim(engine::anim::kMove, false);
            c->SetAnim(engine::anim::kCleaning, false);
            c->SetAnim(engine::anim::kRaid, true);
            c->EnableAgent(false);
        } else {
            // Sent home rather than to `stay`; MoveToStartPoint searches on the way, so damage
            // done in the raid is found on the next update.
            c->state = ECleanerState::moveToStartPos;
            c->SetAnim(engine::anim::kRaid, false);
            c->WalkTo(c->startPos);
            c->SetAnim(engine::anim::kMove, true);
        }
    }
}

void CleanerSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(prisonerSystem);
}
