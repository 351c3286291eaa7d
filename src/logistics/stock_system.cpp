/*
 * Trigger events from the avatar drive the transfers: entering a stock records it as the current
 * one and starts a routine that waits, moves one item and repeats, and leaving clears both. An
 * item joins or leaves a stock's list when its step runs, while the flight is only the visible
 * part, so counts run ahead of what is seen. Landing places follow from the current count, so each
 * is worked out before its item is appended. Separately, the per-frame update refills the infinite
 * stocks found by RefreshStocks.
 */
#include "logistics/stock_system.h"

#include "data/wallet.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "ui/haptic.h"

namespace {
// Takes null, so a stock without a progress ring needs no check at the call.
void SetActiveIfChanged(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

// Reads playerMove, so the injected systems must be in place by now. Without an avatar or its
// listener no enter or exit is heard, but the stocks are still filled and keep producing.
void StockSystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    addToStackSignal = &engine::Signals::Get<AddToStackSignal>();
    removeItemInStackSignal = &engine::Signals::Get<RemoveItemInStackSignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    if (PlayerComponent* p = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (auto* listener = p->triggerListener.Get()) {
            connections.Add(listener->OnStockEnterEvent.Listen(
                [this](engine::Transform& other) { OnStockEnter(other); }));
            connections.Add(listener->OnStockExitEvent.Listen([this] { OnStockExit(); }));
        }
    }
    InitAllStocks();
}

void StockSystem::OnUpdate() {
    CreateItemsForInfinityStocks();
}

// The type's number is the index into config->items. A number past the table, an empty slot or a
// source without an ItemComponent gives null, so callers must check; in the last case the fresh
// copy is destroyed so that it does not stay in the world.
ItemComponent* StockSystem::SpawnItem(EItemType type, const glm::vec3& position) {
    const size_t index = static_cast<size_t>(type);
    if (index >= config->items.size()) return nullptr;
    engine::GameObject* source = config->items[index].Get();
    if (!source) return nullptr;
    engine::GameObject* copy = world().Instantiate(*source, position, glm::quat(1, 0, 0, 0));
    ItemComponent* item = copy->GetComponent<ItemComponent>();
    if (!item) world().Destroy(copy);
    return item;
}

void StockSystem::RefreshStocks() {
    std::vector<StockComponent*> found = world().FindObjectsOfType<StockComponent>();
    stocks.assign(found.begin(), found.end());
}

// Fills each infinite take stock at once, without flights. The loop counts from zero rather than
// from Count(), so it expects empty stocks; to pick up new stocks later, RefreshStocks alone is
// enough.
void StockSystem::InitAllStocks() {
    RefreshStocks();
    for (auto& ref : stocks) {
        StockComponent* s = ref.Get();
        if (!s || s->type != EStockType::take || !s->infinity) continue;
        for (int i = 0; i < s->maxCount; ++i) {
            ItemComponent* item = SpawnItem(s->itemType, s->CalculateLastItemPos());
            // The type stays the same for the whole loop, so a missing source would fail on each
            // further pass too.
            if (!item) break;
            item->transform().SetEulerAngles(s->itemsRotation);
            if (s->startPoint) item->gameObject().SetParent(s->startPoint.Get(), true);
            s->items.emplace_back(item);
            s->RefreshCountText();
        }
    }
}

// createProcess remembers whether production is shown as running, so the animator and the ring are
// switched only when that changes. A stock makes at most one item per frame, and time past the
// period is dropped: with a period of 2.0 and frames of 0.3, the item comes at 2.1 and the count
// starts again from 0.
void StockSystem::CreateItemsForInfinityStocks() {
    const float dt = world().time.deltaTime;
    for (auto& ref : stocks) {
        StockComponent* s = ref.Get();
        if (!s || !s->infinity) continue;
        engine::GameObject* ring = s->radialProgress ? s->radialProgress->gameObject().parent() : nullptr;
        if (s->Count() >= s->maxCount) {
            if (s->createProcess) {
                s->createProcess = false;
                if (s->createAnimator) s->createAnimator->SetEnabled(false);
                SetActiveIfChanged(ring, false);
            }
            continue;  // currentTime keeps what it had
        }
        if (!s->createProcess) {
            s->createProcess = true;
            if (s->createAnimator) s->createAnimator->SetEnabled(true);
            SetActiveIfChanged(ring, true);
        }
        s->currentTime += dt;
        // The check on the period keeps a zero from being divided by; with a zero period the stock
        // gains an item each frame until it is full.
        if (s->radialProgress && s->timeToCreateItem > 0.0f)
            s->radialProgress->SetFillAmount(s->currentTime / s->timeToCreateItem);
        if (s->currentTime < s->timeToCreateItem) continue;
        if (s->createFX) s->createFX->Play(world().time.time);
        // Reset before the spawn, so a failed spawn waits a whole period instead of trying again
        // next frame.
        s->currentTime = 0.0f;
        const glm::vec3 at =
            s->spawnItemPoint ? s->spawnItemPoint->transform.position() : s->transform().position();
        ItemComponent* item = SpawnItem(s->itemType, at);
        if (!item) continue;
        // The place is read before the append: with 3 items it is slot 3, the next free one, while
        // after the append it would be slot 4 and leave a gap.
        MoveItemToStock(item, s->CalculateLastItemPos(), s, 0.5f, 1.0f, false);
        s->items.emplace_back(item);
        s->RefreshCountText();
    }
}

// Only starts the flight and never touches target->items; the caller does the bookkeeping. target
// must not be null.
void StockSystem::MoveItemToStock(ItemComponent* item, glm::vec3 endPoint, StockComponent* target, float time,
                                  float height, bool destroy) {
    if (!item) return;
    item->StopFlight();
    item->RotateTo(engine::Transform::QuatFromEuler(target->itemsRotation), time);
    item->ScaleLooksTo(1.0f, time);  // back to a stock's size from the pile's
    // The landing callback runs later, when the item or the parent may be gone, so it holds Refs
    // and looks them up again instead of keeping raw pointers.
    engine::Ref<ItemComponent> itemRef = item;
    engine::Ref<engine::GameObject> parent = target->startPoint;
    item->Fly(FlightTarget::Fixed(endPoint), time, height, [itemRef, parent, destroy] {
        ItemComponent* it = itemRef.Get();
        if (!it) return;
        if (engine::GameObject* p = parent.Get()) it->gameObject().SetParent(p, true);
        if (destroy) it->world().Destroy(&it->gameObject());
    });
}

// The value of a note that finds the stock full is kept by merging: with 50 of 50 notes, a top
// note of 5 and a new one of 3, the top becomes 8 and the count stays 50.
void StockSystem::AddItemToStock(StockComponent* target, ItemComponent* item) {
    if (!target || !item) return;
    const glm::vec3 endPoint = target->CalculateLastItemPos();
    if (target->Count() < target->maxCount) {
        MoveItemToStock(item, endPoint, target, 0.5f, 2.0f, false);
        target->items.emplace_back(item);
        target->RefreshCountText();
        return;
    }
    // Full: the note lands on the pile and its value joins the top note.
    MoveItemToStock(item, endPoint, target, 0.5f, 2.0f, true);
    if (!target->items.empty()) {
        if (ItemComponent* top = target->items.back().Get()) top->moneyCount += item->moneyCount;
    }
    // The delay equals the flight time, so the note is still there to be seen flying. It was never
    // added to the list.
    world().Destroy(&item->gameObject(), 0.5f);
}

// Searches from the top down and skips dead entries; for a food stock, a pile of food, cloth, food
// gives index 2. The unsigned loop tests before it decrements, so an empty pile is never indexed.
// On false, sendItem and index are left as they were.
bool StockSystem::CheckStackForItems(ItemComponent*& sendItem, int& index) const {
    const StockComponent* s = stock.Get();
    if (!s || !stackSystem) return false;
    const auto& pile = stackSystem->pile;
    for (size_t i = pile.size(); i-- > 0;) {
        ItemComponent* it = pile[i].Get();
        if (it && it->itemType == s->itemType) {
            sendItem = it;
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void StockSystem::StepToStock() {
    StockComponent* s = stock.Get();
    if (!s || !stackSystem || stackSystem->pile.empty()) return;
    ItemComponent* item = nullptr;
    int index = -1;
    if (!CheckStackForItems(item, index) || s->Count() == s->maxCount) return;
    MoveItemToStock(item, s->CalculateLastItemPos(), s, 0.5f, 2.0f, false);
    s->items.emplace_back(item);
    s->RefreshCountText();
    stackSystem->pile.erase(stackSystem->pile.begin() + index);
    // Sent after the erase, so listeners find the pile already without the item.
    if (removeItemInStackSignal) removeItemInStackSignal->Dispatch();
}

// Money is paid straight into the balance and never enters the pile; other kinds are handed over
// through AddToStackSignal. In both cases the entry leaves the stock first, and a dead entry is
// dropped without paying or sending anything.
void StockSystem::StepToStack() {
    StockComponent* s = stock.Get();
    if (!s || s->items.empty()) return;
    if (s->itemType == EItemType::money) {
        Haptic(*this, EHapticType::addMoney);
        ItemComponent* note = s->items.back().Get();
        s->items.pop_back();
        s->RefreshCountText();
        if (!note) return;
        // Value and position are copied now because the signal needs them and the note is about to
        // be destroyed.
        const float value = note->moneyCount;
        const glm::vec3 at = note->transform().position();
        // The note leaves the stock before the balance grows, so the save
        // made by the money system never counts it twice.
        Wallet::TakeFromStock(*player, value);
        if (updateMoneySignal) updateMoneySignal->Dispatch(value, at, true);
        note->KillTweens();
        world().Destroy(&note->gameObject());
        return;
    }
    static const std::vector<engine::Ref<ItemComponent>> kNoPile;
    const auto& pile = stackSystem ? stackSystem->pile : kNoPile;
    const float capacity = UpgradeAt(config->stackUpgrades, player->stackLevel).value;
    // A pile at capacity refuses the item only if it holds nothing but this stock's kind. With a
    // capacity of 4, four cloths stop a cloth stock, but three cloths and one food let the next
    // cloth through.
    if (capacity == static_cast<float>(pile.size())) {
        bool allSame = true;
        for (auto& r : pile) {
            if (ItemComponent* it = r.Get(); it && it->itemType != s->itemType) {
                allSame = false;
                break;
            }
        }
        if (allSame) return;
    }
    if (player->tutorState == ETutorState::takeClothes && tutorSignal) tutorSignal->Dispatch();
    ItemComponent* item = s->items.back().Get();
    s->items.pop_back();
    s->RefreshCountText();
    if (item && addToStackSignal) addToStackSignal->Dispatch(item);
}

// Takes whole notes from the top until the sum is reached: for 10 with notes of 4, the sums 4 and
// 8 are below 9.5, so a third note is taken and 12 is paid and returned. Other kinds of stock, or
// nothing collected, give 0 with no signal.
float StockSystem::PayOut(StockComponent& moneyStock, float amount) {
    if (moneyStock.itemType != EItemType::money) return 0.0f;
    float paid = 0.0f;
    glm::vec3 at = moneyStock.transform().position();
    // Notes are whole money (at least 1): half a unit short is all of it.
    while (paid < amount - 0.5f && !moneyStock.items.empty()) {
        ItemComponent* note = moneyStock.items.back().Get();
        moneyStock.items.pop_back();
        if (!note) continue;
        paid += note->moneyCount;
        note->KillTweens();
        world().Destroy(&note->gameObject());
    }
    moneyStock.RefreshCountText();
    if (paid <= 0.0f) return 0.0f;
    // Out of the stock before the balance grows, as a collected note is.
    Wallet::TakeFromStock(*player, paid);
    if (updateMoneySignal) updateMoneySignal->Dispatch(paid, at, false);
    return paid;
}

// The wait comes first, so nothing moves at the moment of entry. The current stock is read anew at
// each step, and the routine ends once it is gone.
engine::Routine StockSystem::SendItemToStock() {
    while (true) {
        co_await engine::WaitSeconds(config->timeToSendItem);
        StepToStock();
        if (!stock) co_return;
    }
}

engine::Routine StockSystem::SendItemToStack() {
    while (true) {
        co_await engine::WaitSeconds(config->timeToSendItem);
        StepToStack();
        if (!stock) co_return;
    }
}

void StockSystem::OnStockEnter(engine::Transform& other) {
    // While a current stock is set, entering another one is ignored.
    if (stock || RaidOn()) return;
    StockComponent* entered = other.gameObject().GetComponent<StockComponent>();
    if (!entered) return;  // a stock-tagged volume without a stock is ignored
    // Set before the routine starts, since its steps read this member.
    stock = entered;
    if (entered->type == EStockType::take) {
        const ETutorState t = player->tutorState;
        // Relies on the order of the ETutorState values. The routine is started only on entry, so
        // if the tutorial moves on while the avatar stands here, it must leave and enter again to
        // receive items.
        if (t <= ETutorState::moveToSelectPrisoner) return;
        if (t != ETutorState::moveToPrisoner) sendRoutine = StartRoutine(SendItemToStack());
        if (entered->itemType == EItemType::food && t == ETutorState::moveToTakeFood && tutorSignal)
            tutorSignal->Dispatch();
    } else {
        sendRoutine = StartRoutine(SendItemToStock());
    }
}

void StockSystem::OnStockExit() {
    stock = nullptr;
    // The handle can be empty here, because some tutorial states record the stock without starting
    // a routine.
    if (sendRoutine) StopRoutine(sendRoutine);
    sendRoutine = {};
}

void StockSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(stackSystem);
    slots.Add(playerMove);
}
