#pragma once
// What the autoplay player can buy, as data: each kind of purchase names the
// zones where it is sold, the window that opens there and the buttons that
// buy. A new kind of purchase is one more row of DefaultOfferKinds().
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

class GameHost;
namespace engine {
class GameObject;
}

enum class OfferGain { income, security };

struct OfferKind {
    std::string kind;                  // report label: "cell", "zone", "cellUpgrade", ...
    std::vector<std::string> zones;    // objects the avatar stands in to open the window
    std::string window;                // the window object that opens
    std::vector<std::string> buttons;  // buy buttons of that window, tried in order
    OfferGain gain = OfferGain::income;
};

// The purchases of the default prison. Zones, windows or buttons missing
// from the scene are skipped, so the table may name what a scene lacks.
const std::vector<OfferKind>& DefaultOfferKinds();

// One purchase on offer now: a zone shown with a live trigger.
struct Offer {
    const OfferKind* kind = nullptr;
    engine::GameObject* zone = nullptr;
    float price = -1.0f;  // read from the zone's label, or < 0 when it shows none
};

// Every zone of the table the avatar could walk into now.
// Scene objects by path, found once and held while they live: the player
// asks for the same buttons, bars and zones many times a second, and a
// search walks the whole prison.
class SceneLookup {
public:
    explicit SceneLookup(GameHost& h) : host(h) {}
    engine::GameObject* Find(std::string_view path);

private:
    GameHost& host;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> held;
    // Paths the scene has nothing at (the zones of another prison): zones
    // come with the scene, so none appears until the next scene loads.
    std::set<std::string, std::less<>> missing;
    int missingAtLoad = -1;
};

// `lookup` finds the zones when given; else the scene is searched.
std::vector<Offer> OffersOnScene(GameHost& host, const std::vector<OfferKind>& kinds,
                                 SceneLookup* lookup = nullptr);

// The first number written in the label (digits with an optional decimal
// point, thousands commas skipped), or < 0 when it holds none ("MAX").
float PriceInText(const std::string& text);
// The first price label among the active descendants of `o`, or < 0.
float PriceUnder(const engine::GameObject& o);
