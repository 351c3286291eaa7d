/*
 * Keeps the hired food deliverers going round: fill the pile at the kitchen stock, wait for
 * hunger, walk to the cell and throw meals. Work is split in two layers. Step runs each frame and
 * decides where a deliverer goes, while two coroutines, SendItemToStack and SendItemInStack, move
 * one meal at a time at the configured interval. The layers meet in the worker's pile, its
 * `prison` and its run counters, which let a newer routine replace an older one. A raid stops the
 * per-frame layer, and OnRaid sets the poses and later sends everyone home.
 */
#include "workers/food_workers_system.h"

#include "data/player_data.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "logistics/item_component.h"
#include "logistics/stock_component.h"
#include "logistics/stock_system.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_need_food_system.h"
#include "prison/prisoner_system.h"
#include "workers/lock_zones.h"
#include "workers/worker_spawn.h"

namespace {
constexpr float kArriveReach = 0.3f;  // at the stock spot or his post
constexpr float kCellReach = 0.5f;    // at the cell's entry point
// Also the time of the final slide onto his post, not just of the turns.
constexpr float kTurnTime = 0.3f;
}  // namespace

void FoodWorkersSystem::OnInit() {
    CreateFoodWorkers();
    if (securityWatch)
        connections.Add(securityWatch->RaidNews().Listen([this](bool state) { OnRaid(state); }));
}

void FoodWorkersSystem::CreateFoodWorkers() {
    // The list is rebuilt from the saved ids, in their order. With nothing unlocked it ends up
    // empty.
    foodWorkers.clear();
    if (!player->unlockedFoodWorkers) return;
    for (int id : *player->unlockedFoodWorkers)
        for (auto& ref : allFoodWorkersZone)
            if (LockFoodWorker* zone = ref.Get(); zone && zone->saveID == id) SpawnFoodWorker(*zone);
}

FoodWorkerComponent* FoodWorkersSystem::SpawnFoodWorker(const LockFoodWorker& zone) {
    FoodWorkerComponent* source = foodWorker.Get();
    if (!source) return nullptr;
    engine::GameObject* at = zone.workerPos.Get();
    const glm::vec3 pos = at ? at->transform.position() : zone.transform().position();
    FoodWorkerComponent* worker =
        SpawnWorker(world(), *source, pos, engine::Transform::QuatFromEuler(source->startRotation));
    if (worker) foodWorkers.emplace_back(worker);
    return worker;
}

PrisonerComponent* FoodWorkersSystem::FindHungry() const {
    // First in list order, not the nearest. Nothing is reserved, so two free deliverers can set
    // out for the same prisoner; Step and WhileFeeding handle the one who comes too late.
    for (auto& ref : PrisonerSystem::Prisoners(prisonerSystem))
        if (PrisonerComponent* p = ref.Get(); p && p->foodNeeded) return p;
    return nullptr;
}

bool FoodWorkersSystem::HasHungry(const PrisonComponent* prison) {
    // A cell that is gone counts as having nobody hungry, which sends a deliverer on his way there
    // home.
    if (!prison) return false;
    for (auto& ref : prison->prisoners)
        if (PrisonerComponent* p = ref.Get(); p && p->foodNeeded) return true;
    return false;
}

void FoodWorkersSystem::GoToCell(FoodWorkerComponent& worker, PrisonerComponent& hungry) {
    PrisonComponent* cell = hungry.prison.Get();
    // A hungry prisoner without a cell leaves the worker's state as it was, so the caller's state
    // looks again on the next frame.
    if (!cell) return;
    engine::GameObject* entry = cell->prisonerPoint.Get();
    worker.WalkTo(entry ? entry->transform.position() : cell->transform().position());
    worker.state = EFoodWorkerState::moveToPrisonCell;
    worker.prison = cell;
}

void FoodWorkersSystem::GoHome(FoodWorkerComponent& worker) {
    // Poses are left to the callers: one coming from a walk is already moving, while OnRaid has to
    // switch the pose itself.
    worker.state = EFoodWorkerState::moveToStartPoint;
    worker.WalkTo(worker.startPos);
}

void FoodWorkersSystem::GoToStock(FoodWorkerComponent& worker) {
    StockComponent* stock = foodStock.Get();
    // Without a stock he stays in his current state, and Step tries again each frame.
    if (!stock) return;
    engine::GameObject* spot = stock->charactersPoint.Get();
    worker.state = EFoodWorkerState::moveToTakeFood;
    worker.WalkTo(spot ? spot->transform.position() : stock->transform().position());
    worker.SetAnim(engine::anim::kMove, true);
}

// At the counter: he faces it and the food starts coming onto his pile.
void FoodWorkersSystem::StartTakingFood(FoodWorkerComponent& worker) {
    worker.EnableAgent(false);
    worker.SetAnim(engine::anim::kMove, false);
    worker.SetAnim(engine::anim::kStack, true);
    worker.state = EFoodWorkerState::takeFood;
    // A fixed heading, not worked out from the stock's position, so the counter has to lie in that
    // direction from the waiting spot.
    engine::Tweens(world()).RotateEuler(worker.transform(), glm::vec3(0.0f), kTurnTime);
    // Raising loadRun retires an earlier loading routine that is still waiting: if it held 4, this
    // one gets 5, and the old one ends at its next wake-up. Otherwise two routines would fill one
    // pile at double speed.
    StartRoutine(SendItemToStack(&worker, ++worker.loadRun));
}

// Handing food out at a cell: done when his pile is empty, or when nobody
// there is hungry any more.
void FoodWorkersSystem::WhileFeeding(FoodWorkerComponent& worker) {
    // An empty pile leads to `stay`, and from there Step sends him to the stock.
    if (worker.stack.empty()) {
        worker.EnableAgent(true);
        worker.SetAnim(engine::anim::kMove, true);
        worker.SetAnim(engine::anim::kStack, false);
        worker.state = EFoodWorkerState::stay;
    } else if (!HasHungry(worker.prison.Get())) {
        worker.EnableAgent(true);
        worker.SetAnim(engine::anim::kMove, true);
        // Hunger elsewhere comes before refilling: with 2 of 3 meals left he goes straight to the
        // next hungry cell. With nobody hungry, 3 of 3 (others fed this cell first) sends him home
        // and 2 of 3 to the stock.
        if (PrisonerComponent* hungry = FindHungry()) {
            GoToCell(worker, *hungry);
        } else if (worker.PileFull()) {
            GoHome(worker);
        } else {
            worker.state = EFoodWorkerState::stay;  // tops his pile up first
        }
    }
}

void FoodWorkersSystem::ArriveHome(FoodWorkerComponent& worker) {
    // The stack pose is not touched here, since he may arrive still carrying meals.
    worker.state = EFoodWorkerState::stay;
    worker.EnableAgent(false);
    worker.SetAnim(engine::anim::kMove, false);
    engine::Tweens(world()).Move(worker.transform(), worker.startPos, kTurnTime);
    engine::Tweens(world()).RotateEuler(worker.transform(), worker.startRotation, kTurnTime);
}

void FoodWorkersSystem::OnUpdate() {
    // Holds back only the per-frame work; the coroutines are not stopped by this check.
    if (RaidOn()) return;
    for (size_t i = 0; i < foodWorkers.size(); ++i)
        if (FoodWorkerComponent* w = foodWorkers[i].Get()) {
            AnimateStack(*w);
            Step(*w);
        }
}

void FoodWorkersSystem::Step(FoodWorkerComponent& worker) {
    using S = EFoodWorkerState;
    switch (worker.state) {
        case S::stay:
            // `stay` means waiting only with a full pile. With stackMaxCount at 3, a pile of 2
            // sends him to the stock at once.
            if (worker.PileFull()) {
                if (PrisonerComponent* hungry = FindHungry()) {
                    worker.SetAnim(engine::anim::kMove, true);
                    GoToCell(worker, *hungry);
                }
            } else {
                GoToStock(worker);
            }
            break;
        case S::moveToTakeFood:
            if (worker.DistanceToMovePos() <= kArriveReach) StartTakingFood(worker);
            break;
        case S::takeFood:
            // SendItemToStack fills the pile in the background; this only watches for it to be
            // full and then picks the next walk.
            if (worker.PileFull()) {
                worker.SetAnim(engine::anim::kMove, true);
                if (PrisonerComponent* hungry = FindHungry()) {
                    GoToCell(worker, *hungry);
                } else {
                    GoHome(worker);
                }
            }
            break;
        case S::moveToPrisonCell:
            // Checked on each frame of the walk, as another deliverer may feed the cell first.
            // Going home is then a short detour at most: the moveToStartPoint state looks for
            // other hungry prisoners on the next frame.
            if (HasHungry(worker.prison.Get())) {
                if (worker.DistanceToMovePos() <= kCellReach) {
                    // A new feedRun ends the routine of an earlier visit, so meals are not thrown
                    // by two routines at once.
                    StartRoutine(SendItemInStack(&worker, ++worker.feedRun));
                    worker.state = S::sendFood;
                    worker.EnableAgent(false);
                    worker.SetAnim(engine::anim::kMove, false);
                }
            } else {
                GoHome(worker);
            }
            break;
        case S::sendFood:
            WhileFeeding(worker);
            break;
        case S::moveToStartPoint:
            if (PrisonerComponent* hungry = FindHungry()) {
                GoToCell(worker, *hungry);
            } else if (worker.DistanceToMovePos() <= kArriveReach) {
                ArriveHome(worker);
            }
            break;
        // Step has no way out of this state; OnRaid(false) ends it through GoHome.
        case S::jailbreak:
            break;
    }
}

engine::Routine FoodWorkersSystem::SendItemToStack(engine::Ref<FoodWorkerComponent> foodWorker, int run) {
    while (true) {
        // The wait comes first, so 3 meals at 0.2 seconds each take about 0.6. Worker and stock
        // are looked up again after it, because either may have gone in the meantime; no raw
        // pointer is kept across the wait.
        co_await engine::WaitSeconds(config->timeToSendItem);
        FoodWorkerComponent* worker = foodWorker.Get();
        StockComponent* stock = foodStock.Get();
        if (!worker || !stock || worker->loadRun != run || worker->PileFull()) co_return;
        ItemComponent* item = WorkerPile::TakeFromStock(*stock);
        // `continue` leads back to the wait, so an empty stock is asked once per interval, not in
        // a tight loop. Once he has left the counter, an empty stock ends the routine.
        if (!item) {
            // The kitchen cooks on: keep trying while he waits at the counter.
            if (worker->state == EFoodWorkerState::takeFood) continue;
            co_return;
        }
        WorkerPile::AddToPile(worker->stack, *item, *worker, worker->stackPoint.Get());
        // Loading goes on in a raid, out of sight like the rest of his pile.
        if (RaidOn()) item->gameObject().SetActive(false);
    }
}

engine::Routine FoodWorkersSystem::SendItemInStack(engine::Ref<FoodWorkerComponent> foodWorker, int run) {
    while (true) {
        co_await engine::WaitSeconds(config->timeToSendItem);
        FoodWorkerComponent* worker = foodWorker.Get();
        // Bound to the cell he serves; a newer arrival's routine takes over.
        if (!worker || worker->feedRun != run) co_return;
        PrisonComponent* cell = worker->prison.Get();
        if (!cell) co_return;
        if (!worker->stack.empty()) {
            // One meal per interval, to the first hungry prisoner in the cell's order; the `break`
            // leaves the others for later rounds.
            for (auto& ref : cell->prisoners) {
                PrisonerComponent* p = ref.Get();
                if (!p || !p->foodNeeded) continue;
                // foodNeeded is cleared only if a meal was really taken from the pile, and as soon
                // as it is sent, not when it is eaten, so that the next round or another deliverer
                // does not serve the same prisoner twice.
                if (ItemComponent* meal = WorkerPile::PopTop(worker->stack)) {
                    MoveItemToPrisoner(*meal, *p, 0.3f, 2.0f);
                    p->foodNeeded = false;
                }
                break;
            }
        }
        // Tested after the throw, so the last meal ends the routine without one more wait.
        if (!HasHungry(cell)) co_return;
    }
}

void FoodWorkersSystem::MoveItemToPrisoner(ItemComponent& item, PrisonerComponent& prisoner, float time,
                                           float height) {
    // In either case the caller marks the prisoner as fed; without the system the meal is just
    // removed.
    if (needFoodSystem) {
        needFoodSystem->MoveItemToPrisoner(&item, &prisoner, time, height);
        return;
    }
    // Without the feeding system there is no eating pause to show.
    item.animate = false;
    world().Destroy(&item.gameObject());
}

void FoodWorkersSystem::AnimateStack(FoodWorkerComponent& worker) {
    WorkerPile::Animate(worker.stack, worker.transform(), worker.stackPoint.Get(), stackAnimateSpeed,
                        world().time.deltaTime);
}

void FoodWorkersSystem::OnRaid(bool state) {
    for (auto& ref : foodWorkers) {
        FoodWorkerComponent* w = ref.Get();
        if (!w) continue;
        if (state) {
            w->EnableAgent(false);
            // loadRun is not raised here, so a loading routine in progress stays valid through the
            // raid.
            w->state = EFoodWorkerState::jailbreak;
            w->SetAnim(engine::anim::kMove, false);
            w->SetAnim(engine::anim::kStack, false);
            w->SetAnim(engine::anim::kRaid, true);
            WorkerPile::SetVisible(w->stack, false);
        } else {
            GoHome(*w);
            w->SetAnim(engine::anim::kMove, true);
            w->SetAnim(engine::anim::kRaid, false);
            // The pile may have grown during the raid, so the carrying pose follows what he holds
            // now.
            w->SetAnim(engine::anim::kStack, !w->stack.empty());
            // Brings back the whole pile, including meals SendItemToStack added hidden during the
            // raid.
            WorkerPile::SetVisible(w->stack, true);
        }
    }
}

void FoodWorkersSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(prisonerSystem);
    slots.Add(stockSystem);
    // May stay null: MoveItemToPrisoner has a path without it.
    slots.Add(needFoodSystem);
}
