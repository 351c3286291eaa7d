#include "tutorial/tutorial_hint_component.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "progression/unlock_zone_component.h"

std::string TutorialHintComponent::Format(const std::string& text, int count, int goal) {
    const std::string key = "{count}";
    const auto at = text.find(key);
    if (at == std::string::npos) return text;
    const int shownCount = goal > 0 ? std::clamp(count, 0, goal) : std::max(count, 0);
    return text.substr(0, at) + std::to_string(shownCount) + text.substr(at + key.size());
}

void TutorialHintComponent::Refresh() {
    auto* boot = Velden::Bootstrap::Instance();
    const PlayerData* player = boot ? boot->GetPlayerData() : nullptr;
    engine::TextWidget* t = label.Get();
    if (!player || !t) return;
    const int count = goal > 0 ? std::min(player->prisonerCount, goal) : player->prisonerCount;
    if (count == shown) return;
    shown = count;
    t->text = Format(text, count, goal);
}

void ZoneHintComponent::Update() {
    engine::GameObject* h = hint.Get();
    UnlockZoneComponent* z = zone.Get();
    if (!h) return;
    auto* boot = Velden::Bootstrap::Instance();
    const PlayerData* player = boot ? boot->GetPlayerData() : nullptr;
    const GameData* game = boot ? boot->GetGameData() : nullptr;
    bool forSale = false;
    if (z && player && z->gameObject().activeInHierarchy()) {
        const engine::BoxCollider* trigger = z->boxCollider.Get();
        forSale = trigger && trigger->enabled && trigger->gameObject().activeInHierarchy();
    }
    const bool taught = player && static_cast<int>(player->tutorState) >= fromState;
    const bool on = forSale && taught && player->money >= z->cost && !(game && game->raid);
    if (h->activeSelf() != on) h->SetActive(on);
}

void OfferHintComponent::Update() {
    engine::GameObject* h = hint.Get();
    if (!h) return;
    const engine::GameObject* s = subject.Get();
    auto* boot = Velden::Bootstrap::Instance();
    const GameData* game = boot ? boot->GetGameData() : nullptr;
    const PlayerData* player = boot ? boot->GetPlayerData() : nullptr;
    const bool news = (untilServed <= 0 || (player && player->prisonerCount < untilServed)) &&
                      !(whileUnpaid && player && player->transferBought);
    const bool on = s && s->activeInHierarchy() && news && !(game && game->raid);
    if (h->activeSelf() != on) h->SetActive(on);
}
