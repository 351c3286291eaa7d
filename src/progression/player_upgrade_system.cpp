/*
 * Sells levels of two upgrade tracks, speed and stack, through one window. Start-up connects the
 * button signal and the avatar's enter and exit events, and caches the window's buttons. A click
 * that can be paid for raises the level in the player data and sends the cost to the money signal;
 * the game is then saved and the buttons redrawn. Drawing and buying both go through Table and
 * Level, so price and level come from the same track.
 */
#include "progression/player_upgrade_system.h"

#include <algorithm>
#include <string>

#include "data/wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "progression/signals.h"
#include "ui/haptic_system.h"
#include "ui/windows.h"
#include "ui/windows_text.h"

namespace {
// An unset reference is skipped, so a button may lack any of its overlays.
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

// A saved level past the table (a damaged save) reads as its last level.
int ClampedLevel(int level, size_t n) {
    // An empty table must return early: clamp with an upper bound of -1 under a lower bound of 0
    // is undefined. With n = 4, a saved 9 reads as 3 and a saved -2 as 0.
    if (n == 0) return 0;
    return std::clamp(level, 0, static_cast<int>(n) - 1);
}
}  // namespace

std::vector<engine::Ref<UpgradeButtonComponent>> PlayerUpgradeSystem::CollectUpgradeButtons(
    UpgradePlayerWindowComponent& window) {
    std::vector<UpgradeButtonComponent*> found;
    window.gameObject().GetComponentsInChildren<UpgradeButtonComponent>(found, true);
    return {found.begin(), found.end()};
}

void PlayerUpgradeSystem::OnInit() {
    upgradeSignal = &engine::Signals::Get<UpgradeButtonSignal>();
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    connections.Add(upgradeSignal->Listen([this](UpgradeButtonComponent* b) {
        if (b) UpgradeButtonClicked(*b);
    }));
    // Without an avatar or its trigger listener the enter and exit events stay unconnected, but
    // button clicks are still heard.
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
            connections.Add(
                l->OnPlayerUpgradeEnterEvent.Listen([this](engine::Transform& t) { OnUpgradesEnter(t); }));
            connections.Add(l->OnPlayerUpgradeExitEvent.Listen([this] { OnUpgradesExit(); }));
        }
    }
    if (UpgradePlayerWindowComponent* w = upgradeWindow.Get()) {
        upgradeButtons = CollectUpgradeButtons(*w);
        for (auto& b : upgradeButtons)
            if (UpgradeButtonComponent* button = b.Get()) button->WireButton();
    }
}

// Any track other than speed falls to the stack table. Level makes the same choice, and the two
// must change together, or one track's level would index the other's prices.
const std::vector<Upgrade>& PlayerUpgradeSystem::Table(EUpgradeType track) const {
    return track == EUpgradeType::speed ? config->speedUpgrades : config->stackUpgrades;
}

// Returns a reference into the player data, so assigning through it changes the stored level
// itself.
int& PlayerUpgradeSystem::Level(EUpgradeType track) const {
    return track == EUpgradeType::speed ? player->speedLevel : player->stackLevel;
}

void PlayerUpgradeSystem::OnUpgradesEnter(engine::Transform&) {
    // The tutorial states are compared by their order in the enum, so reordering them moves the
    // point from which the window opens.
    if (player->tutorState <= ETutorState::upgradeSecurity || RaidOn()) return;
    UpgradePlayerWindowComponent* w = upgradeWindow.Get();
    if (!w) return;
    w->ShowWindow();
    RefreshAllUpgrades();
}

void PlayerUpgradeSystem::OnUpgradesExit() {
    if (UpgradePlayerWindowComponent* w = upgradeWindow.Get()) w->HideWindow();
}

void PlayerUpgradeSystem::RefreshAllUpgrades() {
    UpgradePlayerWindowComponent* w = upgradeWindow.Get();
    if (!w) return;
    for (auto& ref : upgradeButtons)
        if (UpgradeButtonComponent* b = ref.Get())
            RefreshUpgradeButton(*b, Table(b->upgrade), Level(b->upgrade));
}

void PlayerUpgradeSystem::RefreshUpgradeButton(UpgradeButtonComponent& button,
                                               const std::vector<Upgrade>& table, int upgradeLevel) {
    const size_t n = table.size();
    const int level = ClampedLevel(upgradeLevel, n);
    // The price on offer is that of entry level + 1. With 4 entries, level 2 offers entry 3 and
    // level 3 is the maximum. An empty table also counts as maxed, which keeps the index below in
    // range.
    const bool atMax = n == 0 || static_cast<size_t>(level) + 1 >= n;
    engine::TextWidget* levelText = button.levelText.Get();
    if (levelText) levelText->text = "LVL " + std::to_string(level);
    if (!atMax) {
        const float cost = table[static_cast<size_t>(level) + 1].cost;
        if (engine::TextWidget* t = button.costText.Get()) t->text = PriceText(cost);
        SetActive(button.noMoneyButton, !Wallet::CanAfford(*player, cost));
    } else {
        if (levelText) levelText->text = "MAX";
        // Nothing is left to buy: no price under the overlay.
        if (engine::TextWidget* t = button.costText.Get()) t->text.clear();
        // An earlier refresh may have left this overlay on, so it is switched off explicitly.
        SetActive(button.noMoneyButton, false);
    }
    SetActive(button.maxButton, atMax);
    // Indicator i lights its first child while i < level: level 2 lights indicators 0 and 1.
    for (size_t i = 0; i < button.upgradeIndicators.size(); ++i) {
        engine::GameObject* indicator = button.upgradeIndicators[i].Get();
        if (!indicator || indicator->children().empty()) continue;
        indicator->children().front()->SetActive(static_cast<int>(i) < level);
    }
}

void PlayerUpgradeSystem::UpgradeButtonClicked(UpgradeButtonComponent& button) {
    const std::vector<Upgrade>& table = Table(button.upgrade);
    int& saved = Level(button.upgrade);
    const int level = ClampedLevel(saved, table.size());
    // The raid is tested here as well as on entering, since one may begin while the window is
    // open.
    if (table.empty() || static_cast<size_t>(level) + 1 >= table.size() || RaidOn()) return;
    const float cost = table[static_cast<size_t>(level) + 1].cost;
    if (Wallet::CanAfford(*player, cost)) {
        // Counts from the clamped level, so a saved -2 becomes 1, not -1.
        saved = level + 1;
        const char* track =
            button.upgrade == EUpgradeType::speed ? "upgrade_speed_lvl" : "upgrade_capacity_lvl";
        world().analytics().DesignEvent(track + std::to_string(saved), 0.0f);
        // The signal carries a change in money, so a price of 50 goes out as -50.
        updateMoneySignal->Dispatch(-cost, glm::vec3(0.0f), false);
        HapticSystem::Play(world(), player->haptic, EHapticType::upgrade);
    }
    // Using the window is the tutorial's task, whether or not it bought.
    if (player->tutorState == ETutorState::playerUpgrade) tutorSignal->Dispatch();
    SaveGame();
    // Redrawn last, because a purchase changes the level and may put the other track's next price
    // out of reach.
    RefreshAllUpgrades();
}

void PlayerUpgradeSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(playerMove);
}
