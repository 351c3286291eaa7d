#pragma once
// The autoplay player: plays the game headless through the same inputs as a
// person (the joystick toward targets on the navigation mesh, standing in
// zones, tapping window buttons), reading only what a player sees: the
// scene and the record. It serves prisoners, collects money, repairs, feeds,
// calls the police when a raid threatens and it can pay, and buys by a
// simple rule: the tutorial's target first, then the cheapest thing on offer.
// It keeps a log for designers (AutoplayLog) written as JSON and SVG.
//
// Casual (--casual) plays as a person does: it takes 0.5 to 2 s to react,
// now and then wanders off or waits 10 to 30 s, knows only what it has seen on
// the screen (or what the screen's arrows and bars tell), and never steps out
// of a zone just to walk in again.
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player_data.h"
#include "sim/autoplay_offers.h"
#include "sim/walker.h"

class GameHost;
class PrisonerComponent;
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

struct AutoplayLog {
    struct Step {
        double time;
        std::string state;
    };
    struct Purchase {
        double time;
        std::string kind;
        std::string zone;
        float price;
        int prison = 0;
    };
    struct Minute {
        double time;
        float balance;   // money in hand
        float stock;     // money waiting in the money stock
        float income;    // earned in the minute before
        int prisoners;   // in the prison (queued, walking or serving)
        int served;      // prisonerCount of the record
        int prison = 0;  // the prison played at the end of the minute
    };
    // A move to another prison through its transfer pad.
    struct Move {
        double time;
        int from;
        int to;
        float price;
    };
    // A zone's first appearance on offer, and the income of the minutes
    // just before: what its price meant to the player then.
    struct FirstOffer {
        double time;
        std::string kind;
        std::string zone;
        float price;   // its label's, else the first its window showed; < 0 unknown
        float income;  // per minute, over the last three minutes
        int prison = 0;
    };
    struct Raid {
        double start;
        double end = -1.0;
        bool police = false;
        bool jailbreak = false;  // the guards gave up: the jailbreak screen showed
        int prisonersBefore = 0;
        int prisonersAfter = 0;
    };
    double seconds = 0.0;
    uint64_t seed = 0;
    bool casual = false;
    std::vector<Step> tutorial;
    std::vector<Purchase> purchases;
    std::vector<Minute> minutes;
    std::vector<Raid> raids;
    std::vector<Move> moves;
    std::vector<FirstOffer> offers;
    double longestIdle = 0.0, longestIdleStart = 0.0;
    double longestIdleFirstHour = 0.0, longestIdleFirstHourStart = 0.0;
    std::vector<std::string> stillOnOffer;  // zones still selling something at the end
    nlohmann::json end;                     // the record at the end

    nlohmann::json ToJson() const;
    // Balance, income per minute and prisoners over time, purchases marked.
    std::string ToSvg() const;
};

class AutoPlayer {
public:
    AutoPlayer(GameHost& host, int fps, std::vector<OfferKind> kinds = DefaultOfferKinds());
    // Plays `seconds` of game time.
    void Play(double seconds);
    // Calls `f` every `seconds` of game time while playing (the state line
    // of a soak run).
    void Every(double seconds, std::function<void()> f) {
        tickEvery = seconds;
        tick = std::move(f);
    }
    const AutoplayLog& log() const { return record; }
    // Off: the player never buys security (to see what raids do when it
    // falls behind the beds).
    void BuySecurity(bool on) { buySecurity = on; }
    // Off: the player stays in the prison it plays, never paying at a
    // transfer pad (to play on in the full first prison).
    void MoveOnWhenDone(bool on) { moveOn = on; }
    // Plays as a person would (see the header comment); `seed` drives its
    // moods, apart from the game's own dice.
    void Casual(uint64_t seed);

private:
    enum class Outcome { done, timeout };

    void Step();
    void Observe();
    void RecordTutorial(ETutorState state, double now);
    void RecordOffers(double now);
    void HandleRaid();
    bool TapIfUsable(const std::string& buttonPath);
    // A fixed part of the screen (a button, a bar) by path, found in the
    // scene once and then held: the player asks for some every quarter second.
    engine::GameObject* Named(std::string_view path) const;
    // Walks to the object; false if it is gone or not reached in time.
    bool WalkTo(engine::GameObject* target, double timeout = 40.0);
    template <class Done>
    Outcome StandUntil(double maxSeconds, Done done);
    void Idle(double seconds);
    void StepOutOf(engine::GameObject& zone);
    bool Approach(engine::GameObject* zone);
    bool Resting(const char* task) const;
    void Rest(const char* task);

    bool ServeHungry();
    bool Repair();
    bool ServeQueue();
    bool CallPrisoners();
    bool CollectMoney(bool any);
    bool Buy(bool priorityOnly);
    // What the player saves for: the priority's cheapest zone while one is
    // on offer, else the cheapest zone; its price in `price`.
    std::optional<Offer> Choose(bool priorityOnly, float& price) const;
    bool CollectForPurchase();
    bool Visit(const Offer& offer);
    bool TutorialTarget();
    bool DumpUnneeded();
    // With everything of the first prison bought, pays at its transfer pad
    // (collecting money for it first) and plays on in the second.
    bool MoveOn();
    // The scene is another prison's now: what was learnt of the last one's
    // zones is forgotten, and the minute's income carries over.
    void Moved(double wealthBefore, float price);

    int StackCount(int itemType) const;
    int StackCapacity() const;
    int FreeBeds() const;
    int MoneyStockCount() const;
    float Balance() const;
    float Wealth() const;
    int PrisonersInPrison() const;
    const OfferKind* TutorialKind() const;
    const OfferKind* PriorityKind() const;
    bool SecurityLow() const;
    bool SecurityBad() const;
    // Money kept in hand for the police.
    float Reserve() const;
    float KnownPrice(const Offer& offer) const;

    // The casual player's eyes and habits (autoplay_casual.cpp). For the
    // expert every Knows* is true of everything there is.
    bool OnScreen(const engine::GameObject& o) const;
    void Look();
    bool KnowsZone(const engine::GameObject& zone) const;
    bool KnowsHungry(const PrisonerComponent& p) const;
    engine::GameObject* KnownBroken() const;
    engine::GameObject* KnownHungryFeed() const;
    bool KnowsQueue() const;
    bool KnowsFreeBeds() const;
    int KnownMoneyStockCount() const;
    double Uniform(double lo, double hi);
    void React();
    bool Distracted();
    bool PoliceReactionDue();
    bool LookAround(double idleFor);

    GameHost& host;
    float dt;
    std::vector<OfferKind> kinds;
    AvatarWalker walker;
    AutoplayLog record;
    std::map<std::string, float> seenPrices;  // zone -> price shown in its window
    std::map<std::string, double> soldOut;    // zone -> time its window offered nothing to buy
    std::map<std::string, double> cooldown;   // task -> game time until which it is not tried
    std::set<std::string> maxedOut;           // zones whose window showed only MAX
    bool buySecurity = true;
    bool moveOn = true;
    std::string lastVisit;  // the zone stood in for the last purchase
    double nextMinute = 60.0;
    double nextOfferLook = 0.0;
    double lastWealth = 0.0;
    double spentSinceMinute = 0.0;
    double idleSince = -1.0;
    double nextRaidCheck = 0.0;
    int lastTutorState = -1;  // an ETutorState; none seen yet
    double tickEvery = 0.0, nextTick = 0.0;
    std::function<void()> tick;

    bool casual = false;
    std::mt19937_64 mood;
    mutable engine::Ref<engine::Camera> camera;
    double nextLook = 0.0;
    double nextDistraction = 0.0;
    double policeSeenAt = -1.0;
    double lookAroundAfter = 5.0;
    size_t patrol = 0;
    double policeDelay = 0.0;
    std::set<std::string> seenZones;                         // markers once on screen
    std::vector<engine::Ref<PrisonerComponent>> seenHungry;  // hungry prisoners once on screen
    double queueSeenAt = -1e9, freeBedSeenAt = -1e9;
    int moneySeen = 0;         // banknotes in the stock when it was last on screen
    double moneySeenAt = 0.0;  // when that was
    mutable SceneLookup named{host};
};
