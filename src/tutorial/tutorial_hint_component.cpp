/*
 * Keeps the tutorial's hints in step with the player record by polling it through Bootstrap on
 * every update. One component rewrites a label with the number of prisoners served; the others
 * switch a banner object on or off. Label and banners are touched only when the result differs
 * from what is already there.
 */
#include "tutorial/tutorial_hint_component.h"

#include <algorithm>

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"
#include "progression/unlock_zone_component.h"

// Replaces the first "{count}" only; text without it comes back unchanged. "Serve {count}/5" with
// count 7 and goal 5 gives "Serve 5/5". A goal of 0 or less means no upper limit.
std::string TutorialHintComponent::Format(const std::string& text, int count, int goal) {
    const std::string key = "{count}";
    const auto at = text.find(key);
    if (at == std::string::npos) return text;
    const int shownCount = goal > 0 ? std::clamp(count, 0, goal) : std::max(count, 0);
    return text.substr(0, at) + std::to_string(shownCount) + text.substr(at + key.size());
}

int TutorialHintComponent::ServedCount(const PlayerData& player,
                                       const std::vector<engine::Ref<PrisonerComponent>>& present) {
    int waiting = 0;
    for (const auto& ref : present)
        if (const PrisonerComponent* p = ref.Get();
            p && (p->state == ECharacterState::stayInQueueToTakeCloth ||
                  p->state == ECharacterState::inQueueToTakeClothes))
            ++waiting;
    // With 5 called and 2 waiting for clothes, 3 are served. The floor of 0 covers a list with
    // more waiting than the record has counted.
    return std::max(player.prisonerCount - waiting, 0);
}

void TutorialHintComponent::Refresh() {
    auto* boot = Velden::Bootstrap::Instance();
    const PlayerData* player = boot ? boot->GetPlayerData() : nullptr;
    engine::TextWidget* t = label.Get();
    if (!player || !prisoners || !t) return;
    const int served = ServedCount(*player, prisoners->allPrisoners);
    const int count = goal > 0 ? std::min(served, goal) : served;
    // The field shown starts at -1, so even a first count of 0 is written. When something needed
    // is absent, the return above leaves it untouched and the next update tries again.
    if (count == shown) return;
    shown = count;
    t->text = goal > 0 && count >= goal && !doneText.empty() ? doneText : Format(text, count, goal);
}

void ZoneHintComponent::Update() {
    engine::GameObject* h = hint.Get();
    UnlockZoneComponent* z = zone.Get();
    if (!h) return;
    auto* boot = Velden::Bootstrap::Instance();
    const PlayerData* player = boot ? boot->GetPlayerData() : nullptr;
    const SecurityWatch* watch = boot ? boot->GetSecurityWatch() : nullptr;
    bool forSale = false;
    if (z && player && z->gameObject().activeInHierarchy()) {
        const engine::BoxCollider* trigger = z->boxCollider.Get();
        // The zone's box trigger decides whether it is for sale: it must be enabled and on an
        // active object.
        forSale = trigger && trigger->enabled && trigger->gameObject().activeInHierarchy();
    }
    // Compares numbers, so it relies on the order of the ETutorState values.
    const bool taught = player && static_cast<int>(player->tutorState) >= fromState;
    bool on = forSale && taught && player->money >= z->cost && !(watch && watch->RaidOn());
    // One banner at a time, the first of the list first: stacked, they would
    // curtain the top of the screen.
    if (on)
        if (const engine::GameObject* parent = gameObject().parent())
            for (const engine::GameObject* sibling : parent->children()) {
                // Only siblings ahead of this one can hold it back, so two banners never block
                // each other.
                if (sibling == &gameObject()) break;
                const auto* other = sibling->GetComponent<ZoneHintComponent>();
                const engine::GameObject* banner = other ? other->hint.Get() : nullptr;
                if (banner && banner->activeSelf()) on = false;
            }
    if (h->activeSelf() != on) h->SetActive(on);
}

void OfferHintComponent::Update() {
    engine::GameObject* h = hint.Get();
    if (!h) return;
    const engine::GameObject* s = subject.Get();
    auto* boot = Velden::Bootstrap::Instance();
    const SecurityWatch* watch = boot ? boot->GetSecurityWatch() : nullptr;
    const PlayerData* player = boot ? boot->GetPlayerData() : nullptr;
    // An untilServed of 3 shows the hint for counts 0 to 2; 0 or less removes that limit. Without
    // a player record a positive limit hides the hint, while whileUnpaid has no effect.
    const bool news = (untilServed <= 0 || (player && player->prisonerCount < untilServed)) &&
                      !(whileUnpaid && player && player->transferBought);
    const bool on = s && s->activeInHierarchy() && news && !(watch && watch->RaidOn());
    if (h->activeSelf() != on) h->SetActive(on);
}
