/*
 * Finds what can be bought in the running scene and reads what it costs. OffersOnScene goes
 * through the table of kinds, looks up each zone by name, through a SceneLookup or straight in the
 * world, and keeps the zones that are active and hold a live trigger. PriceUnder then picks a
 * label below the zone and PriceInText turns its text into a number. An Offer points into the
 * table and into the scene, so the kinds passed in must outlive the offers.
 */
#include "sim/autoplay_offers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "host/game_host.h"

namespace {

// Counts from 0: prefix "Cell", count 12 and suffix "Sale" give Cell0Sale to Cell11Sale. The max
// keeps a negative count from turning into a huge size_t.
std::vector<std::string> Numbered(const std::string& prefix, int count, const std::string& suffix) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

// One enabled trigger in the searched subtree is enough; solid colliders and disabled triggers do
// not count.
bool HasLiveTrigger(const engine::GameObject& o) {
    std::vector<engine::Collider*> colliders;
    o.GetComponentsInChildren<engine::Collider>(colliders, false);
    for (engine::Collider* c : colliders)
        if (c->isTrigger && c->enabled) return true;
    return false;
}

}  // namespace

const std::vector<OfferKind>& DefaultOfferKinds() {
    // Built on the first call and kept for the whole run, because Offer::kind points at these
    // rows.
    static const std::vector<OfferKind> kinds = {
        {"cell", Numbered("Cell", 12, "Sale"), "CellWindow", {"CellWindow/Buy"}, OfferGain::income},
        {"zone", {"LaundryZone", "ShowerZone"}, "ZoneWindow", {"ZoneWindow/Buy"}, OfferGain::income},
        {"cellUpgrade",
         Numbered("Cell", 12, "Upgrade"),
         "UpgradePrisonWindow",
         {"UpgradePrisonWindow/Buy0", "UpgradePrisonWindow/Buy1", "UpgradePrisonWindow/Buy2"},
         OfferGain::income},
        {"security",
         {"SecurityUpgradeZone"},
         "SecurityWindow",
         {"SecurityWindow/Upgrade"},
         OfferGain::security},
        {"playerUpgrade",
         {"PlayerUpgradeZone"},
         "PlayerUpgradeWindow",
         {"PlayerUpgradeWindow/Speed", "PlayerUpgradeWindow/Stack"},
         OfferGain::income},
        {"admin", {"AdminHire0"}, "AdminWindow", {"AdminWindow/Buy"}, OfferGain::income},
        {"cleaner",
         {"CleanerHire0", "CleanerHire1"},
         "CleanerWindow",
         {"CleanerWindow/Buy"},
         OfferGain::income},
        {"clothesDeliverer",
         {"PantryHire0", "PantryHire1"},
         "PantryWorkerWindow",
         {"PantryWorkerWindow/Buy"},
         OfferGain::income},
        {"foodDeliverer",
         {"FoodHire0", "FoodHire1"},
         "FoodWorkerWindow",
         {"FoodWorkerWindow/Buy"},
         OfferGain::income},
    };
    return kinds;
}

float PriceInText(const std::string& text) {
    std::string digits;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        const bool digit = std::isdigit(static_cast<unsigned char>(ch)) != 0;
        // A point counts only after a digit, so "No. 5" reads as 5.
        if (digit || (!digits.empty() && ch == '.')) {
            digits.push_back(ch);
        } else if (!digits.empty() && ch == ',') {
            continue;
        } else if (!digits.empty()) {
            // Leaves i on the character that ended the number, where the suffix tests below look:
            // "12.5K" stops at K and gives 12500, while "12.5 K" stops at the space and stays
            // 12.5.
            break;
        }
    }
    // Zero is a valid price, so "no number" has to be negative.
    if (digits.empty()) return -1.0f;
    float value = std::strtof(digits.c_str(), nullptr);
    // The short form of large sums: 12.5K, 1.2M.
    if (i < text.size() && (text[i] == 'K' || text[i] == 'k')) value *= 1e3f;
    if (i < text.size() && text[i] == 'M') value *= 1e6f;
    return value;
}

namespace {

// Captions carry numbers that are no prices: "CELL 3" over a sale marker,
// "LVL 2" over a track.
bool IsCaption(const engine::TextWidget& t) {
    if (t.text.rfind("LVL", 0) == 0) return true;
    // The climb starts at the label's own object, and the canvas object's name is still tested
    // before the loop ends there.
    for (const engine::GameObject* o = &t.gameObject(); o; o = o->parent()) {
        const std::string& n = o->name;
        if (n == "Name" || n == "Title" || n.rfind("Level", 0) == 0) return true;
        if (o->GetComponent<engine::Canvas>()) break;  // the label's own canvas ends it
    }
    return false;
}

}  // namespace

float PriceUnder(const engine::GameObject& o) {
    std::vector<engine::TextWidget*> labels;
    o.GetComponentsInChildren<engine::TextWidget>(labels, false);
    // A label named Price says it best; else the first number that is not a caption.
    for (engine::TextWidget* t : labels)
        if (t->enabled && t->gameObject().name == "Price") return PriceInText(t->text);
    // Reached only when no enabled label is named Price; such a label settles the answer even when
    // its text holds no digits.
    for (engine::TextWidget* t : labels) {
        if (!t->enabled || IsCaption(*t)) continue;
        if (const float p = PriceInText(t->text); p >= 0.0f) return p;
    }
    return -1.0f;
}

engine::GameObject* SceneLookup::Find(std::string_view path) {
    if (auto it = held.find(path); it != held.end())
        if (engine::GameObject* o = it->second.Get(); o && !o->IsDestroyed()) return o;
    // Misses hold for one scene only: once the load count changes, each path is searched for
    // again.
    if (host.SceneLoads() != missingAtLoad) {
        missing.clear();
        missingAtLoad = host.SceneLoads();
    }
    if (missing.contains(path)) return nullptr;
    engine::GameObject* o = host.world().Find(path);
    if (o) {
        // Overwrites the entry of an object that has died; a plain insert would keep the old Ref.
        held.insert_or_assign(std::string(path), o);
    } else {
        missing.emplace(path);
    }
    return o;
}

std::vector<Offer> OffersOnScene(GameHost& host, const std::vector<OfferKind>& kinds, SceneLookup* lookup) {
    std::vector<Offer> offers;
    engine::World& w = host.world();
    for (const OfferKind& k : kinds) {
        for (const std::string& name : k.zones) {
            engine::GameObject* zone = lookup ? lookup->Find(name) : w.Find(name);
            // A zone without a readable price still goes on the list, with a price below 0.
            if (!zone || !zone->activeInHierarchy() || !HasLiveTrigger(*zone)) continue;
            offers.push_back({&k, zone, PriceUnder(*zone)});
        }
    }
    return offers;
}
