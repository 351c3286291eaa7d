/*
 * Runs the hired clothes deliverers as state machines stepped once per frame. OnInit picks up the
 * intake's queue, spawns the helpers from the saved ids and listens for raid news. On a usual
 * round a deliverer leaves `stay` for the stock, fills his pile there through a routine that runs
 * beside the frame steps, then walks to the head of the queue and hands over a set. Step, the
 * routine and OnRaid share his state, pile and `loadRun`; a raid parks him in `jailbreak` and its
 * end puts him back to `stay`.
 */
#include "workers/pantry_workers_system.h"

#include <algorithm>

#include "data/player_data.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween.h"
#include "intake/prisoner_queue_system.h"
#include "intake/signals.h"
#include "logistics/item_component.h"
#include "logistics/stock_component.h"
#include "logistics/stock_system.h"
#include "prison/prisoner_component.h"
#include "workers/lock_zones.h"
#include "workers/worker_spawn.h"

namespace {
constexpr float kArriveReach = 0.3f;    // at the stock spot or his post
constexpr float kHandOverReach = 2.0f;  // close enough to hand a set over
constexpr float kTurnTime = 0.3f;
}  // namespace

// The queue pointer is replaced only when an intake was injected; otherwise a queue handed over
// earlier stays in use.
void PantryWorkersSystem::OnInit() {
    if (intake) changingClothQueue = &intake->changingClothQueue;
    CreatePantryWorkers();
    if (securityWatch)
        connections.Add(securityWatch->RaidNews().Listen([this](bool state) { OnRaid(state); }));
    prisonerTakeItemSignal = &engine::Signals::Get<PrisonerTakeItemSignal>();
}

// Matches each saved id against the markers' `saveID`. An id without a marker spawns nobody, and
// the spawn order follows the saved ids, not the markers.
void PantryWorkersSystem::CreatePantryWorkers() {
    pantryWorkers.clear();
    if (!player->unlockedPantryWorkers) return;
    for (int id : *player->unlockedPantryWorkers)
        for (auto& ref : allPantryWorkersZone)
            if (LockPantryWorker* zone = ref.Get(); zone && zone->saveID == id) SpawnPantryWorker(*zone);
}

// Uses the marker's own position when it has no spawn point, and returns null without a template.
// The post rotation is read back from the spawned copy, so it replaces the one copied from the
// template.
PantryWorkerComponent* PantryWorkersSystem::SpawnPantryWorker(const LockPantryWorker& zone) {
    PantryWorkerComponent* source = pantryWorker.Get();
    engine::GameObject* at = zone.workerPos.Get();
    if (!source) return nullptr;
    const glm::vec3 pos = at ? at->transform.position() : zone.transform().position();
    PantryWorkerComponent* worker = SpawnWorker(world(), *source, pos, NoRotation());
    if (!worker) return nullptr;
    worker->startRotation = worker->transform().eulerAngles();
    pantryWorkers.emplace_back(worker);
    return worker;
}

void PantryWorkersSystem::OnUpdate() {
    // Stops the sway as well as the steps; the loading routine is not driven from here and carries
    // on.
    if (RaidOn()) return;
    // Hiring appends during the pass; index, not iterators.
    for (size_t i = 0; i < pantryWorkers.size(); ++i)
        if (PantryWorkerComponent* w = pantryWorkers[i].Get()) {
            AnimateStack(*w);
            Step(*w);
        }
}

void PantryWorkersSystem::Step(PantryWorkerComponent& worker) {
    using S = EPantryWorkerState;
    switch (worker.state) {
        case S::stay:
            // A part pile is topped up first. With a full one he waits here, asking again each
            // frame until the head of the queue is ready.
            if (worker.PileFull()) {
                FindPrisoner(worker);
            } else {
                MoveToTakeClothes(worker);
            }
            break;
        case S::moveToStock:
            if (worker.DistanceToMovePos() <= kArriveReach) {
                // Raising `loadRun` retires a routine left from an earlier visit: if run 1 is
                // still waiting when run 2 starts, it wakes, sees 2 instead of 1 and ends, so two
                // routines never load the same pile.
                StartRoutine(SendItemToStack(&worker, ++worker.loadRun));
                worker.state = S::takeItems;
                worker.SetAnim(engine::anim::kMove, false);
                worker.EnableAgent(false);
            }
            break;
        case S::takeItems:
            if (worker.PileFull()) {
                // With people in the queue but the head not yet in place, FindPrisoner changes
                // nothing and he stays at the stock, asking again next frame. Only an empty queue
                // sends him to his post.
                if (!Queue().empty()) {
                    FindPrisoner(worker);
                } else {
                    MoveToStartPoint(worker);
                }
            }
            break;
        case S::moveToPrisoner: {
            PrisonerComponent* prisoner = worker.prisoner.Get();
            // The prisoner may have left the queue during the walk. The check is false for null
            // too, so the pointer can be used below it.
            if (!InQueue(prisoner)) {
                MoveToStartPoint(worker);
                break;
            }
            // The target is renewed every frame because the prisoner can move; the distance below
            // is measured to this fresh target.
            worker.WalkTo(prisoner->transform().position());
            if (worker.DistanceToMovePos() > kHandOverReach) break;
            if (ItemComponent* item = WorkerPile::PopTop(worker.stack)) {
                MoveClothToPrisoner(*item, *prisoner, 0.3f, 1.0f);
                if (prisonerTakeItemSignal) prisonerTakeItemSignal->Dispatch(prisoner);
            }
            // If no head is ready the state stays `moveToPrisoner`, and once the served prisoner
            // is out of the queue the check above sends the deliverer to his post with what he has
            // left.
            if (!worker.stack.empty()) {
                FindPrisoner(worker);
            } else {
                worker.SetAnim(engine::anim::kStack, false);
                worker.state = S::stay;
            }
            break;
        }
        case S::moveToStartPoint:
            if (worker.DistanceToMovePos() <= kArriveReach) {
                // He may stop up to 0.3 short of the post, so the tweens bring him exactly onto it
                // and turn him. The agent goes off first, since it would move the same transform.
                worker.EnableAgent(false);
                worker.state = S::stay;
                worker.SetAnim(engine::anim::kMove, false);
                engine::Tweens(world()).RotateEuler(worker.transform(), worker.startRotation, kTurnTime);
                engine::Tweens(world()).Move(worker.transform(), worker.startPos, kTurnTime);
            }
            // Asked on every frame of the way back, so he can turn round for a new head before
            // reaching the post, even with a part pile.
            FindPrisoner(worker);
            break;
        case S::jailbreak:
            break;
    }
}

// Returns a reference, so the empty fallback is static and outlives the call.
const std::vector<engine::Ref<PrisonerComponent>>& PantryWorkersSystem::Queue() const {
    static const std::vector<engine::Ref<PrisonerComponent>> none;
    return changingClothQueue ? *changingClothQueue : none;
}

bool PantryWorkersSystem::InQueue(const PrisonerComponent* prisoner) const {
    if (!prisoner) return false;
    const auto& line = Queue();
    return std::any_of(line.begin(), line.end(), [prisoner](const auto& r) { return r.Get() == prisoner; });
}

// Leaves the worker untouched when nobody is ready; Step relies on this to stay in its state and
// ask again next frame.
void PantryWorkersSystem::FindPrisoner(PantryWorkerComponent& worker) {
    // Only the head of the queue, and only once he stands at his place.
    if (Queue().empty()) return;
    PrisonerComponent* head = Queue().front().Get();
    if (!head || head->state != ECharacterState::stayInQueueToTakeCloth) return;
    worker.state = EPantryWorkerState::moveToPrisoner;
    worker.SetAnim(engine::anim::kMove, true);
    worker.prisoner = head;
    worker.WalkTo(head->transform().position());
}

// Without a stock the state stays as it was, so a deliverer in `stay` tries again next frame.
void PantryWorkersSystem::MoveToTakeClothes(PantryWorkerComponent& worker) {
    StockComponent* stock = clothesStock.Get();
    if (!stock) return;
    engine::GameObject* spot = stock->charactersPoint.Get();
    worker.state = EPantryWorkerState::moveToStock;
    worker.WalkTo(spot ? spot->transform.position() : stock->transform().position());
    worker.SetAnim(engine::anim::kMove, true);
}

void PantryWorkersSystem::MoveToStartPoint(PantryWorkerComponent& worker) {
    worker.state = EPantryWorkerState::moveToStartPoint;
    worker.WalkTo(worker.startPos);
    worker.SetAnim(engine::anim::kMove, true);
}

// Adds one set per `timeToSendItem`. The worker is held by Ref and looked up again after each
// wait, as he or the stock may be gone by then. With room for 3 and a filled stock, three waits
// add a set each and the fourth finds the pile full and ends the run.
engine::Routine PantryWorkersSystem::SendItemToStack(engine::Ref<PantryWorkerComponent> pantryWorker,
                                                     int run) {
    while (true) {
        co_await engine::WaitSeconds(config->timeToSendItem);
        PantryWorkerComponent* worker = pantryWorker.Get();
        StockComponent* stock = clothesStock.Get();
        // A newer loading run (he came back to the stock) takes over.
        if (!worker || !stock || worker->loadRun != run || worker->PileFull()) co_return;
        ItemComponent* item = WorkerPile::TakeFromStock(*stock);
        if (!item) {
            // An empty stock refills over time: keep trying while he waits at it.
            if (worker->state == EPantryWorkerState::takeItems) continue;
            co_return;
        }
        WorkerPile::AddToPile(worker->stack, *item, *worker, worker->stackPoint.Get());
        // Loading goes on in a raid, out of sight like the rest of his pile.
        if (RaidOn()) item->gameObject().SetActive(false);
    }
}

void PantryWorkersSystem::AnimateStack(PantryWorkerComponent& worker) {
    WorkerPile::Animate(worker.stack, worker.transform(), worker.stackPoint.Get(), stackAnimateSpeed,
                        world().time.deltaTime);
}

void PantryWorkersSystem::MoveClothToPrisoner(ItemComponent& item, PrisonerComponent& prisoner, float time,
                                              float height) {
    // Set before the take signal: the queue dresses him in this set.
    prisoner.item = &item;
    item.animate = false;
    FlyIntoHand(item, prisoner.itemPoint.Get(), time, height);
}

// The end of a raid does not resume the old errand: from `stay` the next step chooses anew by how
// full the pile is.
void PantryWorkersSystem::OnRaid(bool state) {
    for (auto& ref : pantryWorkers) {
        PantryWorkerComponent* w = ref.Get();
        if (!w) continue;
        if (state) {
            w->EnableAgent(false);
            w->state = EPantryWorkerState::jailbreak;
            w->SetAnim(engine::anim::kMove, false);
            w->SetAnim(engine::anim::kStack, false);
            w->SetAnim(engine::anim::kRaid, true);
            // The sets stay hidden because OnUpdate skips AnimateStack during a raid; its sway
            // would show them again.
            WorkerPile::SetVisible(w->stack, false);
        } else {
            w->EnableAgent(true);
            w->state = EPantryWorkerState::stay;
            w->SetAnim(engine::anim::kRaid, false);
            // Read from the pile as it is now, since loading may have added sets during the raid.
            w->SetAnim(engine::anim::kStack, !w->stack.empty());
            WorkerPile::SetVisible(w->stack, true);
        }
    }
}

void PantryWorkersSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(stockSystem);
    slots.Add(intake);
}
