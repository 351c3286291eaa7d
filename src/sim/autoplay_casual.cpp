// The casual player's eyes and habits. It knows what the screen shows: what
// stands inside the camera's view now, what it has seen there before (a
// marker's place, a hungry prisoner), and what the screen's bars and arrows
// tell wherever the avatar is (the balance, the security bar, the police
// button, the tutorial's arrow, the repair arrow). It reacts a moment late and
// now and then does something else for a while.
#include <algorithm>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"
#include "intake/prisoner_queue_system.h"
#include "logistics/stock_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"
#include "sim/autoplay.h"
#include "sim/state_json.h"

namespace {

// How often the casual player takes in the screen, in game seconds.
constexpr double kLookEvery = 0.5;
// Reaction to a new sight, and the spells of doing something else.
constexpr double kReactMin = 0.5, kReactMax = 2.0;
constexpr double kDistractMin = 10.0, kDistractMax = 30.0;
constexpr double kDistractEveryMin = 150.0, kDistractEveryMax = 420.0;
// What was seen on screen is remembered this long: the queue and free beds
// change, a person looks again.
constexpr double kQueueMemory = 60.0, kBedMemory = 60.0;
// A person knows the stock fills while prisoners come in: one who has not
// looked at it for this long goes to see what gathered.
constexpr double kMoneyMemory = 120.0;
// How long the casual player stands with nothing in sight before it walks
// round to look, and the round it walks.
constexpr double kLookAroundMin = 3.0, kLookAroundMax = 12.0;
constexpr const char* kPatrol[] = {"SelectZone",  "Cells/Cell0", "Cells/Cell2", "Cells/Cell4",
                                   "Cells/Cell6", "MoneyStock",  "Cells/Cell1", "FoodStock"};
// The second prison's hall is wider than a screen: the round takes in its
// rooms at both ends and the far cells too.
constexpr const char* kWidePatrol[] = {
    "SelectZone",  "Cells/Cell0", "Cells/Cell3", "Cells/Cell6",    "Cells/Cell9",      "Cells/Cell11",
    "ShowerZone",  "LaundryZone", "MoneyStock",  "PlayerUpgrades", "SecurityUpgrades", "KitchenZone",
    "CleanerRoom", "AdminRoom",   "WorkerRoom",  "DeliverRoom",    "FoodStock"};
// Places a wandering player drifts to.
constexpr const char* kWanderTo[] = {"SelectZone",  "ClothesStock", "MoneyStock",  "Cells/Cell0",
                                     "Cells/Cell1", "Cells/Cell2",  "Cells/Cell4", "FoodStock"};

const PlayerData* Record() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetPlayerData() : nullptr;
}

const GameData* World() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetGameData() : nullptr;
}

bool RaidOn() {
    auto* b = Velden::Bootstrap::Instance();
    const SecurityWatch* watch = b ? b->GetSecurityWatch() : nullptr;
    return watch && watch->RaidOn();
}

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

// A room still locked stands behind its rail: the round passes it by.
bool Fenced(const engine::GameObject& o) {
    for (const engine::GameObject* child : o.children())
        if (child->name == "Locked" && child->activeInHierarchy() &&
            child->GetComponent<engine::NavMeshObstacle>())
            return true;
    return false;
}

}  // namespace

void AutoPlayer::Casual(uint64_t seed) {
    casual = true;
    record.casual = true;
    mood.seed(seed ^ 0x9e3779b97f4a7c15ull);
    nextDistraction = host.world().time.time + Uniform(kDistractEveryMin, kDistractEveryMax);
}

double AutoPlayer::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(mood);
}

bool AutoPlayer::OnScreen(const engine::GameObject& o) const {
    if (!casual) return true;
    if (!camera) camera = host.world().FindObjectOfType<engine::Camera>();
    const engine::Camera* c = camera.Get();
    if (!c || !o.activeInHierarchy()) return false;
    const glm::vec2 size = host.options().screenSize;
    const glm::vec3 s = c->WorldToScreen(o.transform.position(), size.x, size.y);
    return s.z > 0.0f && s.x >= 0.0f && s.x <= size.x && s.y >= 0.0f && s.y <= size.y;
}

// What the screen shows now goes into memory.
void AutoPlayer::Look() {
    if (!casual) return;
    const double now = host.world().time.time;
    if (now < nextLook) return;
    nextLook = now + kLookEvery;
    for (const Offer& o : OffersOnScene(host, kinds, &named))
        if (OnScreen(*o.zone)) seenZones.insert(o.zone->name);
    const GameData* g = World();
    const PlayerData* p = Record();
    if (!g || !p) return;
    std::erase_if(seenHungry, [](const engine::Ref<PrisonerComponent>& r) { return !r || !r->foodNeeded; });
    for (const auto& ref : PrisonerSystem::Prisoners(host.world().FindObjectOfType<PrisonerSystem>())) {
        PrisonerComponent* pr = ref.Get();
        if (!pr || !pr->foodNeeded || !OnScreen(pr->gameObject())) continue;
        if (std::none_of(seenHungry.begin(), seenHungry.end(), [pr](const auto& r) { return r.Get() == pr; }))
            seenHungry.emplace_back(pr);
    }
    if (const auto* intake = host.world().FindObjectOfType<PrisonerQueueSystem>())
        for (const auto& ref : intake->changingClothQueue)
            if (ref && OnScreen(ref->gameObject())) queueSeenAt = now;
    for (const auto& ref : PrisonerSystem::Cells(host.world().FindObjectOfType<PrisonerSystem>())) {
        const PrisonComponent* cell = ref.Get();
        if (!cell || !OnScreen(cell->gameObject())) continue;
        const PrisonData* d = FindPrisonData(*p, cell->saveID);
        if (d && d->prisonUnlocked && d->freeBedCount > 0) freeBedSeenAt = now;
    }
    if (engine::GameObject* stock = host.world().Find("MoneyStock"); stock && OnScreen(*stock)) {
        moneySeen = MoneyStockCount();
        moneySeenAt = now;
    }
}

bool AutoPlayer::KnowsZone(const engine::GameObject& zone) const {
    return !casual || seenZones.count(zone.name) > 0 || OnScreen(zone);
}

bool AutoPlayer::KnowsHungry(const PrisonerComponent& p) const {
    if (!casual) return true;
    return std::any_of(seenHungry.begin(), seenHungry.end(), [&p](const auto& r) { return r.Get() == &p; });
}

// A broken piece on the screen; else the one the repair arrow points to.
engine::GameObject* AutoPlayer::KnownBroken() const {
    std::string why;
    engine::GameObject* first = ResolveSelector(host, "@broken", why);
    if (!casual || !first) return first;
    const GameData* g = World();
    if (!g) return nullptr;
    const bool arrow = Shown(host.world().Find("Avatar/CleanArrow"));
    const glm::vec3 at = walker.AvatarPosition();
    engine::GameObject* nearest = nullptr;
    float best = 0.0f;
    for (const auto& cell : PrisonerSystem::Cells(host.world().FindObjectOfType<PrisonerSystem>())) {
        if (!cell) continue;
        for (const auto& item : cell->prisonItems) {
            if (!item || !item->destroyed || !item->gameObject().activeInHierarchy()) continue;
            if (OnScreen(item->gameObject())) return &item->gameObject();
            // The arrow points at the nearest one.
            const float d = glm::distance(at, item->transform().position());
            if (arrow && (!nearest || d < best)) {
                nearest = &item->gameObject();
                best = d;
            }
        }
    }
    return nearest;
}

// The feeding zone of a cell where a prisoner it saw hungry waits.
engine::GameObject* AutoPlayer::KnownHungryFeed() const {
    std::string why;
    if (!casual) return ResolveSelector(host, "@hungry-feed", why);
    for (const auto& ref : seenHungry) {
        const PrisonerComponent* pr = ref.Get();
        PrisonComponent* cell = pr && pr->foodNeeded ? pr->prison.Get() : nullptr;
        if (cell)
            if (engine::GameObject* feed = FeedZoneOf(*cell)) return feed;
    }
    return nullptr;
}

bool AutoPlayer::KnowsQueue() const {
    return !casual || host.world().time.time - queueSeenAt < kQueueMemory;
}

bool AutoPlayer::KnowsFreeBeds() const {
    return !casual || host.world().time.time - freeBedSeenAt < kBedMemory;
}

int AutoPlayer::KnownMoneyStockCount() const {
    if (casual && host.world().time.time - moneySeenAt < kMoneyMemory) return moneySeen;
    return MoneyStockCount();
}

// A moment to take in what changed before the next move.
void AutoPlayer::React() {
    if (casual) Idle(Uniform(kReactMin, kReactMax));
}

// Now and then the casual player wanders off or just waits a while; true
// when it did.
bool AutoPlayer::Distracted() {
    if (!casual) return false;
    const double now = host.world().time.time;
    if (now < nextDistraction) return false;
    nextDistraction = now + Uniform(kDistractEveryMin, kDistractEveryMax);
    const double spell = Uniform(kDistractMin, kDistractMax);
    if (Uniform(0.0, 1.0) < 0.5) {
        Idle(spell);
        return true;
    }
    const size_t n = std::size(kWanderTo);
    const auto pick = static_cast<size_t>(Uniform(0.0, static_cast<double>(n))) % n;
    engine::GameObject* to = host.world().Find(kWanderTo[pick]);
    if (Shown(to)) WalkTo(to, spell);
    const double left = spell - (host.world().time.time - now);
    if (left > 0.0) Idle(left);
    return true;
}

// With nothing in sight to do for a few seconds, the casual player walks
// round the prison to see what needs doing: the intake, the cells, the money.
bool AutoPlayer::LookAround(double idleFor) {
    if (!casual || idleFor < lookAroundAfter) return false;
    lookAroundAfter = Uniform(kLookAroundMin, kLookAroundMax);
    if (RaidOn()) return false;
    const bool wide = host.prison() > 0;
    const size_t stops = wide ? std::size(kWidePatrol) : std::size(kPatrol);
    for (size_t tries = 0; tries < stops; ++tries) {
        const size_t at = patrol++ % stops;
        engine::GameObject* to = host.world().Find(wide ? kWidePatrol[at] : kPatrol[at]);
        if (!Shown(to) || Fenced(*to) || OnScreen(*to)) continue;
        WalkTo(to, 20.0);
        return true;
    }
    return false;
}

// The police button is on the screen's edge: a person taps it a moment
// after it shows.
bool AutoPlayer::PoliceReactionDue() {
    if (!casual) return true;
    const double now = host.world().time.time;
    if (!Shown(host.world().Find("PoliceButton"))) {
        policeSeenAt = -1.0;
        return false;
    }
    if (policeSeenAt < 0.0) {
        policeSeenAt = now;
        policeDelay = Uniform(kReactMin, kReactMax);
    }
    return now - policeSeenAt >= policeDelay;
}
