/*
 * Describes the running game as JSON and answers a script's questions about it. StateJson collects
 * the player record and the live scene, CountsJson the totals that a long run watches.
 * EvaluateCondition tests one field of the player record, found by its dotted path, and
 * ValidateCondition makes the same type checks against a sample record, so it needs no started
 * game. ResolveSelector turns an @ name into a scene object. Player record, game data and security
 * are reached through the Bootstrap instance, and each may be absent.
 */
#include "sim/state_json.h"

#include <cmath>
#include <cstdlib>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/routines/scheduler.h"
#include "engine/tween/tween.h"
#include "events/signals.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"
#include "intake/prisoner_queue_system.h"
#include "intake/signals.h"
#include "logistics/item_component.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "logistics/stock_component.h"
#include "prison/need_food_check_component.h"
#include "prison/prison_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"
#include "prison/signals.h"
#include "progression/signals.h"
#include "security/bandit_component.h"
#include "security/security_system.h"
#include "security/signals.h"
#include "ui/game_window.h"
#include "ui/signals.h"
#include "workers/cleaner_component.h"
#include "workers/cleaner_system.h"
#include "workers/food_worker_component.h"
#include "workers/food_workers_system.h"
#include "workers/lock_zones.h"
#include "workers/pantry_worker_component.h"
#include "workers/pantry_workers_system.h"
#include "workers/signals.h"

using nlohmann::json;

namespace {

// Null while there is no Bootstrap instance or it has no record yet, so callers must test the
// result.
const PlayerData* Player() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetPlayerData() : nullptr;
}

const GameData* Game() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetGameData() : nullptr;
}

// The cast also gives null when the watch is of another class, so callers treat that case as
// having no security.
SecuritySystem* Security() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? dynamic_cast<SecuritySystem*>(b->GetSecurityWatch()) : nullptr;
}

// W needs only an enum member `state` and a transform(), which is how the three worker classes
// share it. Refs that no longer lead to an object are skipped, so the output can be shorter than
// the list.
template <class W>
void AddHelpers(json& out, const char* kind, const std::vector<engine::Ref<W>>& list) {
    for (const auto& ref : list) {
        const W* w = ref.Get();
        if (!w) continue;
        const glm::vec3 p = w->transform().position();
        out.push_back(
            {{"kind", kind}, {"state", std::string(engine::EnumToString(w->state))}, {"x", p.x}, {"z", p.z}});
    }
}

// The cells and the prisoners on the premises; none without them.
const PrisonerSystem* Prison(const engine::World& w) {
    return w.FindObjectOfType<PrisonerSystem>();
}

// Compares by address and gives the place in the Cells list, or -1 when no entry matches. Dead
// entries keep their place, so they do not shift the numbers of the cells after them.
int CellIndex(const PrisonerSystem* prison, const PrisonComponent* cell) {
    const auto& cells = PrisonerSystem::Cells(prison);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].Get() == cell) return static_cast<int>(i);
    return -1;
}

// Adds up the listeners of the signals named here; a new signal type is watched only once it is
// added by hand. The raid news belongs to the security system and counts 0 without one.
size_t ConnectionCount() {
    using engine::Signals;
    return Signals::Get<AddToStackSignal>().ListenerCount() +
           Signals::Get<BuildNavMeshSignal>().ListenerCount() +
           Signals::Get<CreatePrisonerSignal>().ListenerCount() +
           Signals::Get<PrisonerFreeSignal>().ListenerCount() +
           Signals::Get<PrisonerTakeItemSignal>().ListenerCount() +
           Signals::Get<RefreshRequirementsSignal>().ListenerCount() +
           Signals::Get<RemoveItemInStackSignal>().ListenerCount() +
           Signals::Get<TutorSignal>().ListenerCount() + Signals::Get<UpdateMoneySignal>().ListenerCount() +
           Signals::Get<UpdateSecuritySignal>().ListenerCount() +
           Signals::Get<UpgradeButtonSignal>().ListenerCount() +
           (Security() ? Security()->RaidNews().ListenerCount() : 0);
}

}  // namespace

// What a long run watches for leaks: each of these must level off.
json CountsJson(GameHost& host) {
    engine::World& w = host.world();
    const GameData* game = Game();
    size_t prisoners = 0;
    // Without game data this count stays 0 while the others are still taken. Empty refs in the
    // list are not counted.
    if (game)
        for (const auto& p : PrisonerSystem::Prisoners(Prison(w))) prisoners += p ? 1 : 0;
    // "effects" joins the active tweens and the routines in one number.
    return {{"objects", w.ObjectCount()},
            {"prisoners", prisoners},
            {"items", w.FindObjectsOfType<ItemComponent>().size()},
            {"effects", engine::Tweens(w).ActiveCount() + engine::Routines(w).Count()},
            {"connections", ConnectionCount()}};
}

json StateJson(GameHost& host) {
    engine::World& w = host.world();
    json state;
    state["time"] = w.time.time;
    const PlayerData* player = Player();
    // Null when no record exists; the "world" part is filled in all the same.
    state["player"] = player ? PlayerDataToJson(*player) : json();
    json world = json::object();
    const GameData* game = Game();
    // 0 the first prison, 1 the second; "player" is that prison's record.
    world["prison"] = host.prison();
    const SecuritySystem* security = Security();
    world["raid"] = security ? security->RaidOn() : false;
    // Without a security system the report shows no raid and a level of 100.
    world["securityLevel"] = security ? security->securityLevel : 100.0f;
    json avatar = json::object();
    // Without an Avatar the entry is an empty object, not null.
    if (engine::GameObject* a = w.Find("Avatar")) {
        const glm::vec3 p = a->transform.position();
        avatar["x"] = p.x;
        avatar["z"] = p.z;
        avatar["yaw"] = a->transform.eulerAngles().y;
    }
    world["avatar"] = avatar;
    // Both are created as arrays up front, so a reader finds the keys even when there is no game
    // data to fill them.
    json stack = json::array();
    json prisoners = json::array();
    if (game) {
        if (const auto* pile = w.FindObjectOfType<StackSystem>())
            for (const auto& item : pile->pile)
                if (item) stack.push_back(std::string(engine::EnumToString(item->itemType)));
        const PrisonerSystem* prison = Prison(w);
        for (const auto& p : PrisonerSystem::Prisoners(prison)) {
            if (!p) continue;
            prisoners.push_back({{"state", std::string(engine::EnumToString(p->state))},
                                 {"cell", CellIndex(prison, p->prison.Get())},
                                 {"timeInPrison", p->currentTimeInPrison},
                                 {"foodNeeded", p->foodNeeded}});
        }
    }
    world["playerStack"] = stack;
    world["prisoners"] = prisoners;
    json helpers = json::array();
    if (game) {
        if (const auto* s = w.FindObjectOfType<CleanerSystem>()) AddHelpers(helpers, "cleaner", s->cleaners);
        if (const auto* s = w.FindObjectOfType<FoodWorkersSystem>())
            AddHelpers(helpers, "foodWorker", s->foodWorkers);
        if (const auto* s = w.FindObjectOfType<PantryWorkersSystem>())
            AddHelpers(helpers, "pantryWorker", s->pantryWorkers);
    }
    if (player && player->unlockedAdmins) {
        // The admin sits at his desk (his marker's shown figure) and calls.
        std::vector<LockAdminZone*> desks;
        // The flag makes the search take in inactive objects, so a desk is found even while it is
        // hidden.
        for (engine::GameObject* root : w.roots()) root->GetComponentsInChildren<LockAdminZone>(desks, true);
        // Pairs each unlocked id with the desks that carry it as saveID; an id without a desk in
        // this scene adds nothing.
        for (int id : *player->unlockedAdmins)
            for (LockAdminZone* desk : desks) {
                if (desk->saveID != id) continue;
                engine::GameObject* figure =
                    desk->showObjects.empty() ? nullptr : desk->showObjects.front().Get();
                // Falls back to the desk's own position when showObjects is empty or its first
                // entry leads to no object.
                const glm::vec3 p = figure ? figure->transform.position() : desk->transform().position();
                helpers.push_back({{"kind", "admin"}, {"state", "calling"}, {"x", p.x}, {"z", p.z}});
            }
    }
    world["helpers"] = helpers;
    json stocks = json::array();
    for (StockComponent* s : w.FindObjectsOfType<StockComponent>()) {
        // The list may hold empty refs, so its size would give too many.
        int count = 0;
        for (const auto& i : s->items)
            if (i) ++count;
        stocks.push_back({{"name", s->gameObject().name},
                          {"itemType", std::string(engine::EnumToString(s->itemType))},
                          {"count", count}});
    }
    world["stocks"] = stocks;
    json windows = json::array();
    std::vector<GameWindow*> found;
    // Inactive windows are included as well, so a closed one is listed with its `show` value
    // instead of being left out.
    for (engine::GameObject* root : w.roots()) root->GetComponentsInChildren<GameWindow>(found, true);
    for (GameWindow* win : found) windows.push_back({{"name", win->gameObject().name}, {"show", win->show}});
    world["windows"] = windows;
    json bandits = json::array();
    for (BanditComponent* b : w.FindObjectsOfType<BanditComponent>()) {
        const glm::vec3 p = b->transform().position();
        bandits.push_back({{"state", std::string(engine::EnumToString(b->state))}, {"x", p.x}, {"z", p.z}});
    }
    world["bandits"] = bandits;
    world["counts"] = CountsJson(host);
    state["world"] = world;
    return state;
}

namespace {

// Follows a dotted path one part at a time: "a.0.b" takes key a, then entry 0 of an array, then
// key b. The result points into `root`, which must outlive it; null means that some step was not
// there.
const json* Walk(const json& root, const std::string& path) {
    const json* cur = &root;
    size_t start = 0;
    // The <= matters for a path ending in a dot: "a." goes on to look for an empty key and fails,
    // where < would stop early and return a.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (cur->is_object()) {
            auto it = cur->find(key);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            char* end = nullptr;
            long i = std::strtol(key.c_str(), &end, 10);
            // strtol gives 0 for an empty key, so that is tested apart; *end refuses "1x", and the
            // last test keeps the index inside the array.
            if (key.empty() || *end || i < 0 || static_cast<size_t>(i) >= cur->size()) return nullptr;
            cur = &(*cur)[static_cast<size_t>(i)];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return cur;
}

// An operator other than the first four is taken as "<", so callers must pass one of the five that
// SplitCondition yields. On numbers "=" is an exact comparison.
template <class T>
bool Compare(const T& a, const std::string& op, const T& b) {
    if (op == "=") return a == b;
    if (op == ">=") return a >= b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a < b;
}

// The type checks of a condition against the field's value `v`; compares
// when `compare` is set, else only says whether the condition is well formed.
ConditionResult CheckCondition(const json& v, const std::string& field, const std::string& op,
                               const std::string& value, std::string& why, bool compare) {
    // The type of the field's present value decides which operators and values are allowed, not
    // the look of the value: "true" against a number field is Invalid.
    if (v.is_boolean()) {
        if (value != "true" && value != "false") {
            why = field + " is true or false";
            return ConditionResult::Invalid;
        }
        if (op != "=") {
            why = "a true/false field takes =";
            return ConditionResult::Invalid;
        }
        // False here only means well formed; a caller that does not compare looks for Invalid
        // alone.
        if (!compare) return ConditionResult::False;
        return v.get<bool>() == (value == "true") ? ConditionResult::True : ConditionResult::False;
    }
    if (v.is_number()) {
        char* end = nullptr;
        // The whole text must be a finite number, so "500x" is refused. Integers in the record are
        // compared as doubles too.
        double want = std::strtod(value.c_str(), &end);
        if (value.empty() || *end || !std::isfinite(want)) {
            why = field + " is a number";
            return ConditionResult::Invalid;
        }
        if (!compare) return ConditionResult::False;
        return Compare(v.get<double>(), op, want) ? ConditionResult::True : ConditionResult::False;
    }
    if (v.is_string()) {
        if (op != "=") {
            why = "an enumeration field takes =";
            return ConditionResult::Invalid;
        }
        if (!compare) return ConditionResult::False;
        return v.get<std::string>() == value ? ConditionResult::True : ConditionResult::False;
    }
    // Objects, arrays and null end up here, so a path has to lead to a single value and not stop
    // at a collection.
    why = field + " is not a number, true/false or member name";
    return ConditionResult::Invalid;
}

// A record with one entry in every collection: any path a condition may
// name exists in it once its entry numbers are read as 0.
const json& SampleRecord() {
    // Built once, on first use, through the same PlayerDataToJson as the real record, so both have
    // the same field names and types.
    static const json sample = [] {
        PlayerData d;
        // A collection added to PlayerData needs an entry here as well, or ValidateCondition would
        // refuse each condition on its entries.
        d.unlockedZones = d.unlockedCleaners = d.unlockedAdmins = d.unlockedPantryWorkers =
            d.unlockedFoodWorkers = std::vector<int>{0};
        PrisonData cell;
        cell.brokenItems.emplace_back();
        cell.prisonUpgrades.emplace_back();
        d.unlockedPrisonSaves = std::map<int, PrisonData>{{0, cell}};
        return PlayerDataToJson(d);
    }();
    return sample;
}

}  // namespace

// The host goes unused because the record comes through Bootstrap. The result is Invalid for a
// condition that cannot be tested and False for one that does not hold yet, which lets Until give
// up at once or keep waiting.
ConditionResult EvaluateCondition(GameHost&, const std::string& field, const std::string& op,
                                  const std::string& value, std::string& why) {
    const PlayerData* player = Player();
    if (!player) {
        why = "the game has not started";
        return ConditionResult::Invalid;
    }
    // Building the JSON each frame is the simple way to reach any dotted path.
    const json record = PlayerDataToJson(*player);
    const json* v = Walk(record, field);
    if (!v) {
        // A path into a collection that does not hold that entry yet is simply not reached.
        const auto top = field.substr(0, field.find('.'));
        if (record.contains(top) && top != field) return ConditionResult::False;
        why = "no field " + field + " in the player record";
        return ConditionResult::Invalid;
    }
    // `v` points into `record`, so the comparison has to be made before this function returns.
    return CheckCondition(*v, field, op, value, why, true);
}

// Rewrites the path to fit the sample record, then checks that it exists and that operator and
// value suit its type. Messages quote the field as it was written, not the rewritten path.
bool ValidateCondition(const std::string& field, const std::string& op, const std::string& value,
                       std::string& why) {
    std::string path;
    size_t start = 0;
    while (start <= field.size()) {
        const size_t dot = field.find('.', start);
        std::string part = field.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Only a part made up wholly of digits becomes 0: "a.12.b" turns into "a.0.b", while "-1"
        // and "1x" stay as they are and are not found in an array.
        if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos) part = "0";
        path += (path.empty() ? "" : ".") + part;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    const json* v = Walk(SampleRecord(), path);
    if (!v) {
        why = "no field " + field + " in the player record";
        return false;
    }
    if (CheckCondition(*v, field, op, value, why, false) == ConditionResult::Invalid) return false;
    // The type check lets any text through for a string field. A state name that does not exist
    // would never match and the script would wait out its full time, so it is refused here.
    if (field == "tutorState" && !engine::EnumFromString<ETutorState>(value)) {
        why = "no tutorial state " + value;
        return false;
    }
    return true;
}

// Looks at direct children only, and the first that has the component wins. Otherwise a cell named
// Cell3 leads to a search for "Cell3Feed", and the result is null if that is not in the world
// either.
engine::GameObject* FeedZoneOf(PrisonComponent& cell) {
    for (engine::GameObject* child : cell.gameObject().children())
        if (child->GetComponent<NeedFoodCheckComponent>()) return child;
    // Feeding zones named after their cell may also stand outside it.
    return cell.world().Find(cell.gameObject().name + "Feed");
}

// Gives the first match at this moment, or null with `why` set. The answer can change with each
// frame, so callers that let the game run must ask again, as Repair does. Missing game data, an
// unknown selector and an empty result all give the same message.
engine::GameObject* ResolveSelector(GameHost& host, const std::string& selector, std::string& why) {
    const GameData* game = Game();
    if (game && selector == "@queue-head") {
        if (const auto* intake = host.world().FindObjectOfType<PrisonerQueueSystem>())
            for (const auto& p : intake->changingClothQueue)
                if (p) return &p->gameObject();
    } else if (game && selector == "@broken") {
        // The order the pointer arrow uses: cells in order, pieces in tree order.
        for (const auto& cell : PrisonerSystem::Cells(Prison(host.world()))) {
            // A piece counts only when it is destroyed and also active in the scene, so hidden
            // pieces are passed over.
            if (!cell) continue;
            for (const auto& item : cell->prisonItems)
                if (item && item->destroyed && item->gameObject().activeInHierarchy())
                    return &item->gameObject();
        }
    } else if (game && selector == "@hungry-feed") {
        for (const auto& cell : PrisonerSystem::Cells(Prison(host.world()))) {
            if (!cell) continue;
            // One prisoner in need of food is enough to make the whole cell hungry.
            bool hungry = false;
            for (const auto& p : cell->prisoners) hungry = hungry || (p && p->foodNeeded);
            if (!hungry) continue;
            // A hungry cell without a feeding zone does not end the search; the next hungry cell
            // is tried.
            if (engine::GameObject* feed = FeedZoneOf(*cell)) return feed;
        }
    }
    why = "nothing to select";
    return nullptr;
}
