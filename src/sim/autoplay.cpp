#include "sim/autoplay.h"

#include <algorithm>
#include <cmath>

#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/world.h"
#include "engine/ui/joystick.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"
#include "intake/prisoner_queue_system.h"
#include "logistics/item_component.h"
#include "logistics/stack_system.h"
#include "logistics/stock_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"
#include "sim/state_json.h"
#include "ui/game_window.h"

namespace {

constexpr double kMinute = 60.0;
constexpr double kIdleStep = 1.0;
// A zone whose window offered nothing to buy is left alone this long.
constexpr double kSoldOutPause = 90.0;
// A task that got nowhere (an empty stock, a prisoner out of reach) waits this long.
constexpr double kTaskRest = 15.0;
// An avatar that moved less than this in kStuckTime seconds is hemmed in and
// wriggles for kWriggleTime.
constexpr float kStuckDistance = 0.25f;
constexpr double kStuckTime = 1.5;
constexpr double kWriggleTime = 0.6;
// How long a purchase's showcase may keep its window away before it comes back.
constexpr double kShowcaseWait = 3.0;
// The security bar on the screen: its word and its fill.
constexpr const char* kSecurityWord = "SecurityHud/SecurityBar/Frame/Word";
constexpr const char* kSecurityFill = "SecurityHud/SecurityBar/Frame/Fill";

const PlayerData* Player() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetPlayerData() : nullptr;
}

const GameData* Game() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetGameData() : nullptr;
}

bool RaidOn() {
    auto* b = Velden::Bootstrap::Instance();
    const SecurityWatch* watch = b ? b->GetSecurityWatch() : nullptr;
    return watch && watch->RaidOn();
}

// The intake's changing-room queue, front first; empty without an intake.
const std::vector<engine::Ref<PrisonerComponent>>& ChangingRoomQueue(const engine::World& w) {
    static const std::vector<engine::Ref<PrisonerComponent>> none;
    const auto* intake = w.FindObjectOfType<PrisonerQueueSystem>();
    return intake ? intake->changingClothQueue : none;
}

// What the avatar carries, bottom first; empty without a pile.
const std::vector<engine::Ref<ItemComponent>>& Pile(const engine::World& w) {
    static const std::vector<engine::Ref<ItemComponent>> none;
    const auto* stack = w.FindObjectOfType<StackSystem>();
    return stack ? stack->pile : none;
}

// A button the player can tap: shown, and on a window that is on screen
// (hidden windows wait below the screen, still active).
bool Usable(engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* b = o->GetComponent<engine::ButtonWidget>();
    if (!b || !b->enabled || !b->interactable) return false;
    for (engine::GameObject* up = o; up; up = up->parent())
        if (auto* w = up->GetComponent<GameWindow>()) return w->show;
    return true;
}

}  // namespace

AutoPlayer::AutoPlayer(GameHost& host, int fps, std::vector<OfferKind> kinds)
    : host(host), dt(1.0f / static_cast<float>(fps > 0 ? fps : 60)), kinds(std::move(kinds)), walker(host) {
    lastWealth = Wealth();
}

// --- what the player sees ---------------------------------------------------

int AutoPlayer::StackCount(int itemType) const {
    const GameData* g = Game();
    if (!g) return 0;
    int n = 0;
    for (const auto& item : Pile(host.world()))
        if (item && static_cast<int>(item->itemType) == itemType) ++n;
    return n;
}

int AutoPlayer::StackCapacity() const {
    const PlayerData* p = Player();
    const auto& levels = host.config().stackUpgrades;
    if (!p || levels.empty()) return 5;
    const size_t level = std::min(static_cast<size_t>(std::max(p->stackLevel, 0)), levels.size() - 1);
    return std::max(1, static_cast<int>(levels[level].value));
}

int AutoPlayer::FreeBeds() const {
    const PlayerData* p = Player();
    if (!p || !p->unlockedPrisonSaves) return 0;
    int n = 0;
    for (const auto& [id, cell] : *p->unlockedPrisonSaves)
        if (cell.prisonUnlocked) n += std::max(0, cell.freeBedCount);
    return n;
}

int AutoPlayer::MoneyStockCount() const {
    engine::GameObject* o = host.world().Find("MoneyStock");
    auto* s = o ? o->GetComponent<StockComponent>() : nullptr;
    if (!s) return 0;
    int n = 0;
    for (const auto& i : s->items)
        if (i) ++n;
    return n;
}

float AutoPlayer::Balance() const {
    const PlayerData* p = Player();
    return p ? p->money : 0.0f;
}

float AutoPlayer::Wealth() const {
    const PlayerData* p = Player();
    return p ? p->money + p->moneyInStack : 0.0f;
}

int AutoPlayer::PrisonersInPrison() const {
    const GameData* g = Game();
    if (!g) return 0;
    int n = 0;
    for (const auto& p : PrisonerSystem::Prisoners(host.world().FindObjectOfType<PrisonerSystem>()))
        if (p) ++n;
    return n;
}

// The bar reads "BAD!" when the guards would give up, and at half or less it
// is one cell or bed away from that: then security comes before more beds,
// and the police fee stays in hand.
bool AutoPlayer::SecurityLow() const {
    engine::GameObject* word = Named(kSecurityWord);
    if (!buySecurity || !word || !word->activeInHierarchy()) return false;
    auto* text = word->GetComponent<engine::TextWidget>();
    if (text && text->text == "BAD!") return true;
    engine::GameObject* fill = Named(kSecurityFill);
    auto* image = fill ? fill->GetComponent<engine::ImageWidget>() : nullptr;
    return image && image->fillAmount() <= 0.5f + 1e-3f;
}

bool AutoPlayer::SecurityBad() const {
    engine::GameObject* word = Named(kSecurityWord);
    auto* text = word && word->activeInHierarchy() ? word->GetComponent<engine::TextWidget>() : nullptr;
    return text && text->text == "BAD!";
}

float AutoPlayer::Reserve() const {
    return SecurityBad() ? host.config().stopRaidCost : 0.0f;
}

// --- the clock ----------------------------------------------------------------

void AutoPlayer::RecordOffers(double now) {
    if (now < nextOfferLook) return;
    nextOfferLook = now + 5.0;
    float income = 0.0f;
    const size_t n = std::min<size_t>(record.minutes.size(), 3);
    for (size_t i = record.minutes.size() - n; i < record.minutes.size(); ++i)
        income += record.minutes[i].income;
    if (n > 0) income /= static_cast<float>(n);
    for (const Offer& o : OffersOnScene(host, kinds, &named)) {
        // Each prison's zones are its own, under the same names.
        const bool known =
            std::any_of(record.offers.begin(), record.offers.end(), [&](const AutoplayLog::FirstOffer& f) {
                return f.zone == o.zone->name && f.prison == host.prison();
            });
        if (!known)
            record.offers.push_back({now, o.kind->kind, o.zone->name, o.price, income, host.prison()});
    }
}

// The tutorial moves forward one state a step, and several steps can pass in
// one frame (a step whose task is already done ends as it begins): every state
// between the last one seen and this one was entered, and is recorded with
// this time. Only the fall-back at a restart moves it back.
void AutoPlayer::RecordTutorial(ETutorState state, double now) {
    const int to = static_cast<int>(state);
    if (to == lastTutorState) return;
    const int from = lastTutorState >= 0 && to > lastTutorState ? lastTutorState + 1 : to;
    for (int s = from; s <= to; ++s)
        record.tutorial.push_back({now, std::string(engine::EnumToString(static_cast<ETutorState>(s)))});
    lastTutorState = to;
}

void AutoPlayer::Observe() {
    engine::World& w = host.world();
    const double now = w.time.time;
    if (const PlayerData* p = Player()) RecordTutorial(p->tutorState, now);
    Look();
    RecordOffers(now);
    if (Game()) {
        const bool raidOn = RaidOn();
        const bool open = !record.raids.empty() && record.raids.back().end < 0;
        if (raidOn && !open) {
            record.raids.push_back({now});
            record.raids.back().prisonersBefore = PrisonersInPrison();
        } else if (!raidOn && open) {
            record.raids.back().end = now;
            record.raids.back().prisonersAfter = PrisonersInPrison();
        }
        if (raidOn && !record.raids.empty() && !record.raids.back().jailbreak)
            if (engine::GameObject* screen = Named("JailbreakScreen"); screen && screen->activeInHierarchy())
                record.raids.back().jailbreak = true;
    }
    if (tick && tickEvery > 0.0 && now >= nextTick) {
        nextTick = now + tickEvery;
        tick();
    }
    if (now >= nextMinute) {
        const double wealth = Wealth();
        const PlayerData* p = Player();
        record.minutes.push_back({now, Balance(), p ? p->moneyInStack : 0.0f,
                                  static_cast<float>(wealth - lastWealth + spentSinceMinute),
                                  PrisonersInPrison(), p ? p->prisonerCount : 0, host.prison()});
        lastWealth = wealth;
        spentSinceMinute = 0.0;
        nextMinute += kMinute;
    }
}

void AutoPlayer::Step() {
    host.Frame(dt);
    Observe();
    if (host.world().time.time >= nextRaidCheck) {
        nextRaidCheck = host.world().time.time + 0.25;
        HandleRaid();
    }
}

engine::GameObject* AutoPlayer::Named(std::string_view path) const {
    return named.Find(path);
}

bool AutoPlayer::TapIfUsable(const std::string& buttonPath) {
    engine::GameObject* o = Named(buttonPath);
    if (!Usable(o)) return false;
    // Spent is what left the balance and the stock together (notes collected
    // from the stock in the same frame would otherwise hide part of a price),
    // counted before the frame, whose look may close the minute: a price
    // paid in one minute and counted in the next reads as money lost.
    const float before = Wealth();
    o->GetComponent<engine::ButtonWidget>()->Click();
    const float paid = Wealth();
    spentSinceMinute += std::max(0.0f, before - paid);
    host.Frame(dt);
    Observe();
    spentSinceMinute += std::max(0.0f, paid - Wealth());
    return true;
}

// The police button shows while a raid threatens; the call window then asks
// for the fee. Both are tapped only when the balance pays for it (the first
// call of the tutorial is on the house).
void AutoPlayer::HandleRaid() {
    const PlayerData* p = Player();
    if (!p) return;
    const bool free = p->tutorState == ETutorState::waitingRaid;
    if (!free && Balance() < host.config().stopRaidCost) return;
    if (!PoliceReactionDue()) return;
    TapIfUsable("PoliceButton");
    if (TapIfUsable("StopRaidWindow/Call") && !record.raids.empty() && record.raids.back().end < 0)
        record.raids.back().police = true;
}

bool AutoPlayer::WalkTo(engine::GameObject* target, double timeout) {
    if (!target || !walker.Ready()) return false;
    engine::World& w = host.world();
    const engine::Ref<engine::GameObject> ref = target;
    walker.Start(target->transform.position(), target);
    const double start = w.time.time;
    glm::vec3 anchor = walker.AvatarPosition();
    double anchorTime = start;
    int wriggles = 0;
    while (w.time.time - start < timeout) {
        if (!ref) break;
        if (walker.Arrived()) {
            walker.Stop();
            Step();
            return true;
        }
        // Hemmed in (prisoners queueing all round): push the stick a
        // different way each time until the avatar moves again.
        const glm::vec3 p = walker.AvatarPosition();
        if (glm::distance(p, anchor) > kStuckDistance) {
            anchor = p;
            anchorTime = w.time.time;
        } else if (w.time.time - anchorTime > kStuckTime) {
            const float a = static_cast<float>(wriggles++) * 2.4f;  // about 137 degrees apart
            const double until = w.time.time + kWriggleTime;
            while (w.time.time < until) {
                walker.Push({std::cos(a), std::sin(a)});
                Step();
            }
            anchor = walker.AvatarPosition();
            anchorTime = w.time.time;
            continue;
        }
        walker.Steer();
        Step();
    }
    walker.Stop();
    return false;
}

template <class Done>
AutoPlayer::Outcome AutoPlayer::StandUntil(double maxSeconds, Done done) {
    walker.Stop();
    const double start = host.world().time.time;
    while (host.world().time.time - start < maxSeconds) {
        if (done()) return Outcome::done;
        Step();
    }
    return done() ? Outcome::done : Outcome::timeout;
}

void AutoPlayer::Idle(double seconds) {
    walker.Stop();
    const double start = host.world().time.time;
    while (host.world().time.time - start < seconds) Step();
}

// --- tasks, each true when it did something -----------------------------------

bool AutoPlayer::Resting(const char* task) const {
    auto r = cooldown.find(task);
    return r != cooldown.end() && host.world().time.time < r->second;
}

void AutoPlayer::Rest(const char* task) {
    cooldown[task] = host.world().time.time + kTaskRest;
}

bool AutoPlayer::ServeHungry() {
    const GameData* g = Game();
    if (!g || Resting("feed")) return false;
    int hungry = 0;
    for (const auto& p : PrisonerSystem::Prisoners(host.world().FindObjectOfType<PrisonerSystem>()))
        if (p && p->foodNeeded && p->state == ECharacterState::inPrison && KnowsHungry(*p)) ++hungry;
    if (hungry == 0) return false;
    std::string why;
    if (StackCount(static_cast<int>(EItemType::food)) == 0) {
        if (static_cast<int>(Pile(host.world()).size()) >= StackCapacity()) {
            // Clothes for the queue go there first; else the pile makes room.
            bool queued = false;
            for (const auto& q : ChangingRoomQueue(host.world())) queued = queued || q;
            if (queued && StackCount(static_cast<int>(EItemType::prisonCloth)) > 0) return false;
            return DumpUnneeded();
        }
        engine::GameObject* food = host.world().Find("FoodStock");
        if (!food || !food->activeInHierarchy()) return false;
        auto* stock = food->GetComponent<StockComponent>();
        if (stock && stock->Count() == 0 && !stock->infinity) return false;
        if (!Approach(food)) return false;
        const int want = std::min(hungry, StackCapacity());
        StandUntil(8.0, [&] { return StackCount(static_cast<int>(EItemType::food)) >= want; });
        if (StackCount(static_cast<int>(EItemType::food)) == 0) Rest("feed");
        return true;
    }
    engine::GameObject* feed = KnownHungryFeed();
    if (!feed) return false;
    const int before = StackCount(static_cast<int>(EItemType::food));
    StepOutOf(*feed);
    if (!WalkTo(feed)) return false;
    StandUntil(1.5, [] { return false; });
    if (StackCount(static_cast<int>(EItemType::food)) >= before) Rest("feed");
    return true;
}

// Zones react to the avatar walking in; one it already stands in (a piece
// that broke beside it) needs a step out first.
void AutoPlayer::StepOutOf(engine::GameObject& zone) {
    // A person does not walk out of a zone only to walk in again.
    if (casual || !walker.Inside(zone)) return;
    // Toward a landmark that is not this zone.
    engine::GameObject* away = nullptr;
    for (const char* name : {"SelectZone", "ClothesStock"})
        if (engine::GameObject* o = host.world().Find(name); o && o != &zone && !away) away = o;
    if (!away) return;
    const engine::Ref<engine::GameObject> ref = &zone;
    walker.Start(away->transform.position(), away);
    const double start = host.world().time.time;
    double outside = -1.0;
    while (host.world().time.time - start < 8.0 && ref) {
        if (!walker.Inside(*ref) && outside < 0.0) outside = host.world().time.time;
        if (outside >= 0.0 && host.world().time.time - outside > 0.4) break;
        walker.Steer();
        Step();
    }
    walker.Stop();
}

// A stock gives only to an avatar that walks in; one already standing there
// (it came in during a raid, or the last load stalled) steps out first.
bool AutoPlayer::Approach(engine::GameObject* zone) {
    if (!zone) return false;
    StepOutOf(*zone);
    return WalkTo(zone);
}

bool AutoPlayer::Repair() {
    engine::GameObject* broken = KnownBroken();
    if (!broken) return false;
    const engine::Ref<PrisonItemComponent> piece = broken->GetComponent<PrisonItemComponent>();
    if (Resting("repair")) return false;
    StepOutOf(*broken);
    if (!piece || !WalkTo(broken)) return false;
    if (StandUntil(15.0, [&] { return !piece || !piece->destroyed; }) != Outcome::done) Rest("repair");
    return true;
}

bool AutoPlayer::ServeQueue() {
    const GameData* g = Game();
    if (!g || Resting("queue")) return false;
    int waiting = 0;
    for (const auto& p : ChangingRoomQueue(host.world()))
        if (p) ++waiting;
    if (waiting == 0 || !KnowsQueue()) return false;
    const int cloth = static_cast<int>(EItemType::prisonCloth);
    if (StackCount(cloth) == 0) {
        // A pile full of food nobody asks for goes to the trash first.
        if (static_cast<int>(Pile(host.world()).size()) >= StackCapacity()) return DumpUnneeded();
        engine::GameObject* clothes = host.world().Find("ClothesStock");
        if (!Approach(clothes)) return false;
        const int want = std::min(
            waiting, StackCapacity() - static_cast<int>(Pile(host.world()).size()) + StackCount(cloth));
        StandUntil(10.0, [&] { return StackCount(cloth) >= std::max(1, want); });
        if (StackCount(cloth) == 0) Rest("queue");  // the stock is empty (or helpers took it)
        return true;
    }
    std::string why;
    engine::GameObject* head = ResolveSelector(host, "@queue-head", why);
    if (!head) return false;
    const int before = StackCount(cloth);
    WalkTo(head, 20.0);
    if (StandUntil(1.0, [&] { return StackCount(cloth) < before; }) != Outcome::done) Rest("queue");
    return true;
}

bool AutoPlayer::CallPrisoners() {
    const GameData* g = Game();
    if (!g || FreeBeds() == 0 || !KnowsFreeBeds() || Resting("call")) return false;
    for (const auto& p : PrisonerSystem::Prisoners(host.world().FindObjectOfType<PrisonerSystem>()))
        if (p && p->state != ECharacterState::inPrison && p->state != ECharacterState::moveToPrison)
            return false;
    if (!Approach(host.world().Find("SelectZone"))) return false;
    const int before = PrisonersInPrison();
    if (StandUntil(4.0, [&] { return PrisonersInPrison() > before; }) != Outcome::done) Rest("call");
    return true;
}

bool AutoPlayer::CollectMoney(bool any) {
    const int count = KnownMoneyStockCount();
    if (count == 0 || (!any && count < 10) || Resting("collect")) return false;
    engine::GameObject* stock = host.world().Find("MoneyStock");
    if (!Approach(stock)) return false;
    const int before = MoneyStockCount();
    StandUntil(10.0, [&] { return MoneyStockCount() == 0; });
    if (MoneyStockCount() >= before) Rest("collect");
    return true;
}

// Items the pile holds that nobody waits for go to the trash when the pile
// is full, so the next load has room.
bool AutoPlayer::DumpUnneeded() {
    const GameData* g = Game();
    if (!g || static_cast<int>(Pile(host.world()).size()) < StackCapacity()) return false;
    engine::GameObject* trash = host.world().Find("Trash");
    if (!trash || !WalkTo(trash)) return false;
    StandUntil(6.0, [&] { return Pile(host.world()).empty(); });
    return true;
}

const OfferKind* AutoPlayer::TutorialKind() const {
    const PlayerData* p = Player();
    if (!p) return nullptr;
    const char* kind = nullptr;
    switch (p->tutorState) {
        case ETutorState::unlockSecondPrisonCell:
            kind = "cell";
            break;
        case ETutorState::prisonUpgrade:
            kind = "cellUpgrade";
            break;
        case ETutorState::upgradeSecurity:
            kind = "security";
            break;
        case ETutorState::playerUpgrade:
            kind = "playerUpgrade";
            break;
        default:
            return nullptr;
    }
    for (const OfferKind& k : kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The dearer of the marker's label and what its window showed last: a window
// that asked for more than the floor says is not worth a walk back each time.
float AutoPlayer::KnownPrice(const Offer& offer) const {
    auto seen = seenPrices.find(offer.zone->name);
    const float shown = seen == seenPrices.end() ? 0.0f : seen->second;
    return std::max(offer.price, shown);
}

// Stands in the zone until its window shows, then taps its buy buttons while
// one of them buys; reads the window's prices for the next decision.
bool AutoPlayer::Visit(const Offer& offer) {
    engine::World& w = host.world();
    const std::string zoneName = offer.zone->name;
    if (!WalkTo(offer.zone)) return false;
    lastVisit = zoneName;
    engine::GameObject* windowObject = w.Find(offer.kind->window);
    const engine::Ref<GameWindow> window = windowObject ? windowObject->GetComponent<GameWindow>() : nullptr;
    if (!window) return false;
    const float openWait = host.config().timeToOpenWindow + 1.5f;
    if (StandUntil(openWait, [&] { return window && window->show; }) != Outcome::done) {
        soldOut[zoneName] = w.time.time;  // nothing opens here now
        return true;
    }
    StandUntil(0.4, [] { return false; });  // the slide-in
    const bool tutorialPress = offer.kind == TutorialKind() && offer.kind->kind == "playerUpgrade";
    bool boughtAny = false, sawPrice = false;
    for (int round = 0; round < 12; ++round) {
        bool bought = false;
        float cheapestShown = -1.0f;
        for (const std::string& path : offer.kind->buttons) {
            engine::GameObject* button = w.Find(path);
            if (!button || !button->activeInHierarchy()) continue;
            // A price on the button, else the window's own price label.
            float price = PriceUnder(*button);
            if (price < 0.0f && windowObject)
                if (engine::GameObject* label = w.Find(offer.kind->window + "/Price"))
                    if (label->activeInHierarchy()) price = PriceUnder(*label);
            if (price >= 0.0f && (cheapestShown < 0.0f || price < cheapestShown)) cheapestShown = price;
            if (!Usable(button)) continue;
            if (price > Balance() && !tutorialPress) continue;
            const float before = Balance();
            TapIfUsable(path);
            StandUntil(0.6, [] { return false; });
            if (Balance() < before - 0.5f) {
                record.purchases.push_back(
                    {w.time.time, offer.kind->kind, zoneName, before - Balance(), host.prison()});
                bought = boughtAny = true;
                break;
            }
            if (tutorialPress) return true;
        }
        if (cheapestShown >= 0.0f) {
            seenPrices[zoneName] = cheapestShown;
            for (AutoplayLog::FirstOffer& f : record.offers)
                if (f.zone == zoneName && f.price < 0.0f) f.price = cheapestShown;
        }
        sawPrice = sawPrice || cheapestShown >= 0.0f;
        if (!bought) break;
        // Windows that stay open after a purchase offer the next level; a
        // showcase takes the window away for a moment, so the player waits.
        if (window && !window->show) StandUntil(kShowcaseWait, [&] { return !window || window->show; });
        if (!window || !window->show) break;
        StandUntil(0.4, [] { return false; });
    }
    // Nothing but MAX on show: this zone has sold all it has.
    if (!boughtAny && !sawPrice) maxedOut.insert(zoneName);
    // Without a price to wait for, come back only after a while.
    if (!boughtAny && (seenPrices.find(zoneName) == seenPrices.end() || seenPrices[zoneName] <= Balance()))
        soldOut[zoneName] = w.time.time;
    return true;
}

// The tutorial's target; else security while the bar is low.
const OfferKind* AutoPlayer::PriorityKind() const {
    if (const OfferKind* k = TutorialKind()) return k;
    if (!SecurityLow()) return nullptr;
    for (const OfferKind& k : kinds)
        if (k.gain == OfferGain::security) return &k;
    return nullptr;
}

std::optional<Offer> AutoPlayer::Choose(bool priorityOnly, float& price) const {
    const OfferKind* target = PriorityKind();
    if (priorityOnly && !target) return std::nullopt;
    const double now = host.world().time.time;
    std::optional<Offer> best, priority;
    float bestPrice = 0.0f, priorityPrice = 0.0f;
    for (const Offer& o : OffersOnScene(host, kinds, &named)) {
        if (maxedOut.count(o.zone->name)) continue;
        // The tutorial's arrow shows the way to its target; the rest the
        // player must have seen.
        if (o.kind != target && !KnowsZone(*o.zone)) continue;
        // Without security buying only the tutorial's one level is bought.
        if (!buySecurity && o.kind->gain == OfferGain::security && o.kind != target) continue;
        // Walk out first so that the window can open again.
        if (o.zone->name == lastVisit && walker.Inside(*o.zone)) continue;
        if (auto s = soldOut.find(o.zone->name); s != soldOut.end() && now - s->second < kSoldOutPause)
            continue;
        const float p = KnownPrice(o);
        if (target && o.kind == target && (!priority || p < priorityPrice)) {
            priority = o;
            priorityPrice = p;
        }
        if (!best || p < bestPrice) {
            best = o;
            bestPrice = p;
        }
    }
    // While the priority's zone is on offer the money is kept for it.
    if (priority || priorityOnly) {
        price = priorityPrice;
        return priority;
    }
    price = bestPrice;
    return best;
}

bool AutoPlayer::Buy(bool priorityOnly) {
    float price = 0.0f;
    const std::optional<Offer> best = Choose(priorityOnly, price);
    if (!best || (!priorityOnly && best->kind == PriorityKind())) return false;
    const bool tutorialPress = best->kind == TutorialKind() && best->kind->kind == "playerUpgrade";
    // Security itself is what the kept fee waits for.
    const float reserve = best->kind->gain == OfferGain::security ? 0.0f : Reserve();
    if (price > Balance() - reserve && !tutorialPress) return false;
    return Visit(*best);
}

// Money from the stock when it makes the next purchase (or the police fee
// while the bar reads BAD!) affordable.
bool AutoPlayer::CollectForPurchase() {
    if (KnownMoneyStockCount() == 0 || Resting("collect")) return false;
    float price = 0.0f;
    const std::optional<Offer> next = Choose(false, price);
    float want = Reserve();
    if (next) want = std::max(want, price + (next->kind->gain == OfferGain::security ? 0.0f : Reserve()));
    if (want <= Balance() || want > Wealth()) return false;
    return CollectMoney(true);
}

bool AutoPlayer::TutorialTarget() {
    const PlayerData* p = Player();
    if (!p) return false;
    switch (p->tutorState) {
        case ETutorState::moveToTakeFood: {
            engine::GameObject* food = host.world().Find("FoodStock");
            if (!Approach(food)) return false;
            StandUntil(3.0, [&] { return Player()->tutorState != ETutorState::moveToTakeFood; });
            return true;
        }
        default:
            return Buy(true);
    }
}

bool AutoPlayer::MoveOn() {
    if (!moveOn || host.prison() != 0) return false;
    engine::World& w = host.world();
    engine::GameObject* pad = w.Find("TransferPad");
    if (!pad || !pad->activeInHierarchy() || Resting("move")) return false;
    const float price = std::max(0.0f, PriceUnder(*pad));
    if (price > Balance()) {
        if (CollectMoney(true)) return true;
        Rest("move");
        return false;
    }
    if (!WalkTo(pad)) {
        Rest("move");
        return false;
    }
    engine::GameObject* windowObject = w.Find("TransferWindow");
    const engine::Ref<GameWindow> window = windowObject ? windowObject->GetComponent<GameWindow>() : nullptr;
    const float openWait = host.config().timeToOpenWindow + 1.5f;
    if (!window || StandUntil(openWait, [&] { return window && window->show; }) != Outcome::done) {
        Rest("move");
        return true;
    }
    StandUntil(0.4, [] { return false; });  // the slide-in
    engine::GameObject* button = w.Find("TransferWindow/Buy");
    if (!Usable(button)) {
        Rest("move");
        return true;
    }
    const double wealthBefore = Wealth();
    const int loads = host.SceneLoads();
    button->GetComponent<engine::ButtonWidget>()->Click();
    host.Frame(dt);
    if (host.SceneLoads() != loads) Moved(wealthBefore, price);
    return true;
}

void AutoPlayer::Moved(double wealthBefore, float price) {
    const double now = host.world().time.time;
    const int from = host.prison() == 0 ? 1 : 0;
    record.moves.push_back({now, from, host.prison(), price});
    if (price > 0.0f) record.purchases.push_back({now, "transfer", "TransferPad", price, from});
    seenPrices.clear();
    soldOut.clear();
    cooldown.clear();
    maxedOut.clear();
    lastVisit.clear();
    nextOfferLook = now;
    // The casual player's eyes start afresh: what it saw was the other prison.
    seenZones.clear();
    seenHungry.clear();
    queueSeenAt = freeBedSeenAt = -1e9;
    moneySeen = 0;
    moneySeenAt = now;
    camera = nullptr;
    patrol = 0;
    policeSeenAt = -1.0;
    nextLook = now;
    // The price left with the old record, so it counts neither as spent nor as lost.
    lastWealth = Wealth() - (wealthBefore - lastWealth);
}

void AutoPlayer::Play(double seconds) {
    engine::World& w = host.world();
    const double end = w.time.time + seconds;
    record.seconds = seconds;
    record.seed = host.options().seed;
    record.casual = casual;
    nextMinute = w.time.time + kMinute;
    nextTick = w.time.time + tickEvery;
    Observe();
    while (w.time.time < end) {
        if (Distracted()) continue;
        React();
        // The order is the priority: the tutorial's target (or security when
        // the bar is low), the cheapest purchase the balance pays for, the
        // money that pays for the next one, what keeps prisoners paying,
        // then the rest of the money.
        const bool busy = RaidOn() ? false
                                   : (TutorialTarget() || Buy(false) || MoveOn() || CollectForPurchase() ||
                                      ServeHungry() || Repair() || ServeQueue() || CallPrisoners() ||
                                      CollectMoney(false) || CollectMoney(true) || DumpUnneeded());
        const double now = w.time.time;
        if (busy) {
            if (idleSince >= 0.0) {
                const double stretch = now - idleSince;
                if (stretch > record.longestIdle) {
                    record.longestIdle = stretch;
                    record.longestIdleStart = idleSince;
                }
                if (idleSince < 3600.0 && std::min(now, 3600.0) - idleSince > record.longestIdleFirstHour) {
                    record.longestIdleFirstHour = std::min(now, 3600.0) - idleSince;
                    record.longestIdleFirstHourStart = idleSince;
                }
            }
            idleSince = -1.0;
            continue;
        }
        if (idleSince < 0.0) idleSince = now;
        // Nothing in sight to do: a person goes and looks.
        if (LookAround(now - idleSince)) continue;
        // Standing in the zone just bought from keeps its window from opening again.
        if (engine::GameObject* last = lastVisit.empty() ? nullptr : w.Find(lastVisit);
            last && walker.Inside(*last)) {
            lastVisit.clear();
            StepOutOf(*last);
            continue;
        }
        Idle(kIdleStep);
    }
    if (idleSince >= 0.0 && w.time.time - idleSince > record.longestIdle) {
        record.longestIdle = w.time.time - idleSince;
        record.longestIdleStart = idleSince;
    }
    for (const Offer& o : OffersOnScene(host, kinds, &named))
        if (!maxedOut.count(o.zone->name)) record.stillOnOffer.push_back(o.zone->name);
    if (const PlayerData* p = Player()) record.end = PlayerDataToJson(*p);
}
