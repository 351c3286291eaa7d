/*
 * Decides when the pad to the other prison is offered and at what price, and carries out the
 * crossing. Spending money raises a recheck flag, and the next update evaluates the pad again.
 * Standing on the pad feeds a dwell that opens the window; its buy button pays, records the target
 * prison, saves and restarts the game. Once a crossing has begun, `moving` blocks further dwelling
 * and buying.
 */
#include "progression/transfer_system.h"

#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/player_data.h"
#include "data/save_codec.h"
#include "data/wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "events/signals.h"
#include "framework/bootstrap.h"
#include "logistics/signals.h"
#include "progression/unlock_zone_component.h"
#include "ui/windows.h"

namespace {
// A missing list counts as nobody hired, which is enough only when there are no markers of that
// kind. Just the number of hires is compared, not the ids.
template <class T>
bool AllHired(const std::optional<std::vector<T>>& hired, std::size_t markers) {
    return (hired ? hired->size() : 0) >= markers;
}
// Levels count from zero: with 4 levels the top one is 3. An empty level list counts as being at
// the top, so it never holds up completion.
bool AtTop(int level, std::size_t levels) {
    return levels == 0 || level >= static_cast<int>(levels) - 1;
}
}  // namespace

bool PrisonComplete(const PlayerData& player, const GameConfig& config, std::size_t zoneCount) {
    // Without this test a save with no cells would pass the loop below untouched.
    if (!player.unlockedPrisonSaves || player.unlockedPrisonSaves->empty()) return false;
    for (const auto& [id, cell] : *player.unlockedPrisonSaves)
        if (!cell.prisonUnlocked || !cell.maximumUpgrades) return false;
    return (player.unlockedZones ? player.unlockedZones->size() : 0) >= zoneCount &&
           AllHired(player.unlockedAdmins, config.adminPrices.size()) &&
           AllHired(player.unlockedCleaners, config.cleanerPrices.size()) &&
           AllHired(player.unlockedPantryWorkers, config.pantryWorkerPrices.size()) &&
           AllHired(player.unlockedFoodWorkers, config.foodWorkerPrices.size()) &&
           AtTop(player.securityLevel, config.securityUpgrades.size()) &&
           AtTop(player.speedLevel, config.speedUpgrades.size()) &&
           AtTop(player.stackLevel, config.stackUpgrades.size());
}

void TransferSystem::OnInit() {
    // Zones not bought yet are inactive, so the count walks the whole tree.
    std::vector<UnlockZoneComponent*> zones;
    for (engine::GameObject* root : world().roots())
        root->GetComponentsInChildren<UnlockZoneComponent>(zones, true);
    zoneCount = zones.size();
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    // Every purchase pays through the money signal; the record changes right
    // after it, so the pad is looked at again on the next frame.
    connections.Add(updateMoneySignal->Listen([this](float value, glm::vec3, bool) {
        if (value < 0.0f) recheck = true;
    }));
    if (TransferWindowComponent* w = window.Get()) {
        if (engine::ButtonWidget* b = w->buyButton.Get())
            connections.Add(b->onClick.Listen([this] { BuyButtonClicked(); }));
        if (engine::ButtonWidget* b = w->exitButton.Get())
            connections.Add(b->onClick.Listen([this] { dwell.Leave(window.Get()); }));
    }
    // Forces a first evaluation, so the pad has its proper state and price before any money is
    // spent.
    recheck = true;
    Refresh();
}

// Zero means free, and is also the answer when there is no pad.
float TransferSystem::Price() const {
    const TransferPadComponent* p = pad.Get();
    if (!p || player->transferBought) return 0.0f;
    return p->cost;
}

bool TransferSystem::Offered() const {
    const TransferPadComponent* p = pad.Get();
    if (!p) return false;
    // Completion matters only until the first crossing is paid; after that the pad stays offered
    // whatever the record says.
    if (!p->requiresComplete || player->transferBought) return true;
    return PrisonComplete(*player, *config, zoneCount);
}

void TransferSystem::Refresh() {
    if (!recheck) return;
    recheck = false;
    if (TransferPadComponent* p = pad.Get()) p->Offer(Offered(), Price());
}

void TransferSystem::OnUpdate() {
    Refresh();
    TransferPadComponent* p = pad.Get();
    TransferWindowComponent* w = window.Get();
    if (!p || moving) return;
    // The flag alone is not enough: the pad may be hidden through a parent, which does not go
    // through Offer.
    const bool inside = p->avatarInside && p->gameObject().activeInHierarchy();
    // A raid keeps a new dwell from starting. BuyButtonClicked tests for one again, since a raid
    // can begin while the window is open.
    if (inside && !dwell.Current() && !RaidOn()) dwell.Enter(p);
    if (!inside && dwell.Current()) dwell.Leave(w);
    if (dwell.Tick(world().time.deltaTime, config->timeToOpenWindow, w && w->show)) OpenWindow();
}

void TransferSystem::OpenWindow() {
    TransferWindowComponent* w = window.Get();
    TransferPadComponent* p = dwell.Current();
    if (!w || !p) return;
    const float price = Price();
    w->ShowPrice(price, player->money);
    // Written after ShowPrice, so that the word is the text that stays.
    if (price <= 0.0f)
        if (engine::TextWidget* t = w->moneyText.Get()) t->text = "FREE";
    w->ShowName(p->displayName);
    w->ShowWindow();
}

void TransferSystem::BuyButtonClicked() {
    TransferPadComponent* p = dwell.Current();
    Velden::Bootstrap* boot = Velden::Bootstrap::Instance();
    if (!p || !boot || moving || RaidOn()) return;
    const int target = p->targetPrison;
    // Checked before any money moves, so a pad with a wrong target costs the player nothing.
    if (target < 0 || target >= SaveCodec::kPrisonCount || target == boot->prison) {
        world().log.Error("transfer pad \"" + p->gameObject().name + "\" leads to prison " +
                          std::to_string(target) + ", which is not another prison of the game");
        return;
    }
    const float price = Price();
    if (!Wallet::CanAfford(*player, price)) return;
    if (price > 0.0f) updateMoneySignal->Dispatch(-price, glm::vec3(0.0f), false);
    // Marks the first crossing as done even when its price was zero; from here on Price returns 0,
    // which is why the price was read beforehand. The event name counts prisons from one, so
    // target 1 reports "transfer_prison_2".
    if (!player->transferBought && p->requiresComplete) {
        player->transferBought = true;
        world().analytics().DesignEvent("transfer_prison_" + std::to_string(target + 1), 0.0f);
    }
    moving = true;
    dwell.Close(window.Get());
    // The record of this prison and the one naming the prison played go to
    // the store in the same write at the end of this frame; the other
    // prison's scene and record are loaded then.
    world().prefs().SetInt(SaveCodec::kPrisonKey, target);
    SaveGame();
    boot->GameRestart(target);
}
