/*
 * Sells furniture for the cell whose upgrade zone the avatar dwells in. The dwell opens the
 * window, and RefreshUpgradeUI fills its buttons with the variants of the piece at the cell's
 * currentUpgrade in the configured chain. A tap charges the price, records the piece and starts a
 * camera showcase, whose callback puts the model in place. While it runs, showUpgrade blocks both
 * the dwell and further taps, until CameraBack lowers the flag and reopens the window or ends the
 * dwell. When the chain runs out, the cell is marked complete and its zone disappears.
 */
#include "progression/upgrade_prisons_system.h"

#include <string>

#include "data/wallet.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "events/player_trigger_listener_component.h"
#include "events/signals.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/camera_showcase.h"
#include "prison/prison_item_component.h"
#include "progression/prison_upgrade_component.h"
#include "security/signals.h"
#include "ui/haptic_system.h"
#include "ui/windows.h"
#include "ui/windows_text.h"
#include "workers/signals.h"

namespace {
// Gives the variant's number, from which RefreshUpgradeUI counts on to the other variants of the
// same piece.
int Index(EPrisonUpgradeType m) {
    return static_cast<int>(m);
}
}  // namespace

void UpgradePrisonsSystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    updateSecuritySignal = &engine::Signals::Get<UpdateSecuritySignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    buildNavMeshSignal = &engine::Signals::Get<BuildNavMeshSignal>();
    if (PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove)) {
        if (PlayerTriggerListenerComponent* l = avatar->triggerListener.Get()) {
            connections.Add(l->OnUpgradePrisonZoneEnterEvent.Listen(
                [this](engine::Transform& t) { OnUpgradesEnter(t); }));
            connections.Add(l->OnUpgradePrisonZoneExitEvent.Listen([this] { OnUpgradesExit(); }));
        }
    }
    for (auto& ref : upgrades) {
        PrisonUpgradeComponent* u = ref.Get();
        if (!u) continue;
        u->WireButton();
        connections.Add(u->OnUpgradeButtonPressed.Listen([this](PrisonUpgradeComponent* b) {
            if (b) OnUpgradeButtonClicked(*b);
        }));
    }
    if (UpgradePrisonWindowComponent* w = upgradeWindow.Get())
        if (engine::ButtonWidget* b = w->exitButton.Get())
            connections.Add(b->onClick.Listen([this] { OnExitButtonClick(); }));
}

void UpgradePrisonsSystem::OnUpgradesEnter(engine::Transform& other) {
    // Tutorial steps are compared by their order in the enum, so the zones start no dwell before
    // the prisonUpgrade step.
    if (player->tutorState < ETutorState::prisonUpgrade || RaidOn()) return;
    // The cell component sits on the parent of the entered object; with no parent or no cell
    // there, nothing starts.
    engine::GameObject* parent = other.gameObject().parent();
    if (PrisonComponent* cell = parent ? parent->GetComponent<PrisonComponent>() : nullptr) dwell.Enter(cell);
}

void UpgradePrisonsSystem::OnUpgradesExit() {
    dwell.Leave(upgradeWindow.Get());
}

void UpgradePrisonsSystem::OnExitButtonClick() {
    dwell.Leave(upgradeWindow.Get());
}

void UpgradePrisonsSystem::OnUpdate() {
    UpgradePrisonWindowComponent* w = upgradeWindow.Get();
    // showUpgrade has to pause the dwell too: the window is hidden during a showcase, and the
    // timer would otherwise open it in the middle.
    const bool paused = (w && (w->show || w->showUpgrade)) || RaidOn();
    if (dwell.Tick(world().time.deltaTime, config->timeToOpenWindow, paused)) OpenWindow();
}

void UpgradePrisonsSystem::OpenWindow() {
    UpgradePrisonWindowComponent* w = upgradeWindow.Get();
    if (!w || !dwell.Current()) return;
    // Runs before the test of maximumUpgrades below, because the refresh itself can set that flag.
    RefreshUpgradeUI();
    // A cell found complete here (a single cell with only beds left) has
    // nothing to offer: its zone is gone, the window stays away.
    const PrisonComponent* cell = dwell.Current();
    const PrisonData* d = cell ? FindPrisonData(*player, cell->saveID) : nullptr;
    if (!d || d->maximumUpgrades) return;
    w->ShowWindow();
}

// Prices are kept per cell: the outer list is indexed by the cell's saveID, and the inner one is
// searched for the model. An id outside the list or a model without an entry gives null.
const PrisonUpgrades* UpgradePrisonsSystem::PriceOf(int cell, EPrisonUpgradeType model) const {
    if (cell < 0 || static_cast<size_t>(cell) >= config->prisonUpgrades.size()) return nullptr;
    for (const PrisonUpgrades& p : config->prisonUpgrades[static_cast<size_t>(cell)].prisonUpgrades)
        if (p.upgradeType == model) return &p;
    return nullptr;
}

void UpgradePrisonsSystem::RefreshUpgradeUI() {
    PrisonComponent* cell = dwell.Current();
    PrisonData* d = cell ? FindPrisonData(*player, cell->saveID) : nullptr;
    if (!d) return;
    const auto& chain = config->prisonUpgradeChains;
    // Steps over pieces the cell cannot take. For a single cell with two beds and then another
    // piece in the chain, an index of 0 rises to 2 and the loop ends there. If only beds are left,
    // the index runs past the end and the cell becomes complete.
    for (;;) {
        // In a chain of 8 pieces the last index is 7, so 8 means that nothing is left to sell. A
        // negative index is treated the same way.
        if (d->currentUpgrade < 0 || static_cast<size_t>(d->currentUpgrade) >= chain.size()) {
            SetMaximumUpgradesState();
            return;
        }
        const EPrisonInventory piece = chain[static_cast<size_t>(d->currentUpgrade)];
        if (!(cell->single && PrisonItemComponent::IsBedKind(piece))) break;
        // A single cell has no room for more beds.
        d->currentUpgrade += 1;
        SaveGame();
    }
    // The loop breaks only with an index inside the chain, so this read needs no range check of
    // its own.
    const EPrisonInventory piece = chain[static_cast<size_t>(d->currentUpgrade)];
    // Button i offers variant first + i: if the first variant has the number 6, the first three
    // buttons get 6, 7 and 8. The variants of a piece must therefore be numbered without gaps in
    // EPrisonUpgradeType.
    const int first = Index(FirstVariant(piece));
    for (size_t i = 0; i < upgrades.size(); ++i) {
        PrisonUpgradeComponent* button = upgrades[i].Get();
        if (!button) continue;
        const auto model = static_cast<EPrisonUpgradeType>(first + static_cast<int>(i));
        // A tap buys what is stored here, so the data, picture and price of a button must all
        // belong to the same model.
        button->upgradeData = PrisonUpgrade(piece, model);
        if (engine::ImageWidget* image = button->upgradeImage.Get())
            for (const PrisonUpgradeSprite& s : config->upgradeSprites)
                if (s.type == model) {
                    image->sprite = s.image;
                    break;
                }
        if (const PrisonUpgrades* price = PriceOf(cell->saveID, model)) {
            if (engine::TextWidget* t = button->costText.Get()) t->text = PriceText(price->cost);
            if (engine::TextWidget* t = button->modificatorText.Get())
                t->text = "+" + PriceText(price->addMoneyModificator);
            if (engine::GameObject* o = button->noMoneyButton.Get())
                o->SetActive(!Wallet::CanAfford(*player, price->cost));
        }
    }
}

void UpgradePrisonsSystem::OnUpgradeButtonClicked(PrisonUpgradeComponent& upgrade) {
    PrisonComponent* cell = dwell.Current();
    UpgradePrisonWindowComponent* w = upgradeWindow.Get();
    // While a showcase runs the window is away; a late tap buys nothing.
    if (!cell || RaidOn() || (w && w->showUpgrade)) return;
    PrisonData* d = FindPrisonData(*player, cell->saveID);
    if (!d || d->maximumUpgrades) return;
    const PrisonUpgrade c = upgrade.upgradeData;
    const PrisonUpgrades* price = PriceOf(cell->saveID, c.modelType);
    const float cost = price ? price->cost : 0.0f;
    // The no-money overlay shows the state at the last refresh, so the balance is tested again at
    // the tap.
    if (!Wallet::CanAfford(*player, cost)) return;
    TrackAnalytics(c.modelType, cell->saveID);
    // A new bed is empty, so it raises both counts: 2 unlocked and 0 free become 3 and 1. Other
    // pieces leave the counts alone.
    if (PrisonItemComponent::IsBedKind(c.itemType)) {
        d->unlockedBedCount += 1;
        d->freeBedCount += 1;
        cell->RefreshPrisonerCountText(d->unlockedBedCount);
        updateSecuritySignal->Dispatch(kSecurityBarTime);
    }
    d->prisonUpgrades.emplace_back(c.itemType, c.modelType);
    d->currentUpgrade += 1;
    updateMoneySignal->Dispatch(-cost, glm::vec3(0.0f), false);
    ShowUnlockEffects(c);
    // Comes after the charge and the step of currentUpgrade, so the buttons turn to the next piece
    // of the chain. After the last piece, this call marks the cell complete instead.
    RefreshUpgradeUI();
    SaveGame();
}

void UpgradePrisonsSystem::TrackAnalytics(EPrisonUpgradeType upgradeType, int prisonID) {
    // Cell ids start at 0 but are reported from 1, so cell 0 appears as "upgrade_cell1" followed
    // by the model's name.
    world().analytics().DesignEvent(
        "upgrade_cell" + std::to_string(prisonID + 1) + "_" + std::string(engine::EnumToString(upgradeType)),
        0.0f);
}

void UpgradePrisonsSystem::ShowUnlockEffects(const PrisonUpgrade& c) {
    PrisonComponent* cell = dwell.Current();
    if (!cell) return;
    UpgradePrisonWindowComponent* w = upgradeWindow.Get();
    // Raised before the window is hidden, so there is no moment at which the window is closed and
    // the dwell is free to open it again.
    if (w) w->showUpgrade = true;
    // If the cell has no item of this type, the Ref stays empty and the camera still goes there
    // and back. If several match, the last in the list is used.
    engine::Ref<PrisonItemComponent> item;
    for (auto& ref : cell->prisonItems)
        if (PrisonItemComponent* i = ref.Get(); i && i->itemData.itemType == c.itemType) item = i;

    CameraShowcase::DeactivateJoystick(playerMove);
    if (w) w->HideWindow();
    CameraShowcase::Detach(playerMove);
    engine::GameObject* point = cell->upgradeCameraPoint.Get();
    const glm::vec3 to = point ? point->transform.position() : cell->transform().position();
    engine::Ref<UpgradePrisonsSystem> self = this;
    // The piece is captured by value, because the button it came from already holds the next offer
    // when the camera arrives. System and item are Refs, since either may be gone by then.
    CameraShowcase::MoveTarget(world(), playerMove, to, kCameraToCellTime, [self, item, c] {
        UpgradePrisonsSystem* s = self.Get();
        if (!s) return;
        HapticSystem::Play(s->world(), s->player->haptic, EHapticType::upgrade);
        if (PrisonItemComponent* i = item.Get()) {
            i->gameObject().SetActive(true);
            if (auto* fx = i->gameObject().GetComponentInChildren<engine::ParticleBurst>())
                fx->Play(s->world().time.time);
            // The piece was not in the cell before; only the bought model shows.
            for (UpgradeModel& m : i->itemData.upgradeModels) {
                if (engine::GameObject* n = m.normalObject.Get()) {
                    n->SetActive(m.modelType == c.modelType);
                    // The new piece bounces in: stretched up, then settling.
                    if (m.modelType == c.modelType)
                        engine::Tweens(s->world())
                            .PunchScale(n->transform, glm::vec3(-0.2f, 0.6f, -0.2f), 0.6f, 5, 0.45f);
                }
                // Switched off for the variants that were not bought too, so that only the bought
                // model's normalObject is left showing.
                if (engine::GameObject* b = m.destroyObject.Get()) b->SetActive(false);
            }
            i->itemData.modelType = c.modelType;
        }
        // Runs with or without an item, since the return ends in CameraBack, which lowers
        // showUpgrade.
        s->StartRoutine(s->MoveCameraToPlayer());
        // Sent once the piece is active, so that the navigation rebuild takes it into account.
        s->buildNavMeshSignal->Dispatch();
    });
}

// Holds the view on the cell for kShowcaseHoldMs before the way back begins; CameraBack then ends
// the showcase.
engine::Routine UpgradePrisonsSystem::MoveCameraToPlayer() {
    co_await engine::WaitMs(kShowcaseHoldMs);
    engine::Ref<UpgradePrisonsSystem> self = this;
    CameraShowcase::ReturnToPlayer(world(), playerMove, kCameraBackTime, [self] {
        if (UpgradePrisonsSystem* s = self.Get()) s->CameraBack();
    });
}

// The camera is back on the avatar after a purchase's showcase.
void UpgradePrisonsSystem::CameraBack() {
    UpgradePrisonWindowComponent* w = upgradeWindow.Get();
    // The showcase is over even when the avatar was pushed out of the zone
    // meanwhile: a flag left up would keep every cell's window shut.
    if (w) w->showUpgrade = false;
    PrisonComponent* cell = dwell.Current();
    const PrisonData* d = cell ? FindPrisonData(*player, cell->saveID) : nullptr;
    // A dwell that has ended, a missing saved entry or a complete cell reopens nothing, but the
    // tutorial check at the end still runs.
    if (d && !d->maximumUpgrades) {
        // Past the tutorial step the window returns, so the next piece can be bought on the spot.
        // During the step the dwell ends instead, and the signal below lets the tutorial go on.
        if (player->tutorState > ETutorState::prisonUpgrade) {
            // A raid that began during the showcase keeps every window away;
            // the dwell timer brings this one back once the raid is over.
            if (w && !RaidOn()) w->ShowWindow();
        } else {
            dwell.Leave(w);
        }
    }
    if (player->tutorState == ETutorState::prisonUpgrade) tutorSignal->Dispatch();
}

void UpgradePrisonsSystem::SetMaximumUpgradesState() {
    PrisonComponent* cell = dwell.Current();
    PrisonData* d = cell ? FindPrisonData(*player, cell->saveID) : nullptr;
    if (!d) return;
    // From here on OpenWindow, taps and ShowUpgradeZones pass over this cell.
    d->maximumUpgrades = true;
    if (engine::GameObject* zone = cell->unlockZone.Get()) zone->SetActive(false);
    // The dwell still holds the cell at this point; the routine lets go of it after
    // kForgetMaxedCellTime.
    StartRoutine(TimeToResetCurrentPrison(kForgetMaxedCellTime));
    SaveGame();
}

engine::Routine UpgradePrisonsSystem::TimeToResetCurrentPrison(float time) {
    co_await engine::WaitSeconds(time);
    // Zone and timer are cleared together, so time gathered on the finished cell does not count
    // towards the next one.
    dwell.zone = nullptr;
    dwell.currentTime = 0.0f;
    if (UpgradePrisonWindowComponent* w = upgradeWindow.Get()) w->showUpgrade = false;
}

void UpgradePrisonsSystem::ShowUpgradeZones() {
    for (PrisonComponent* cell : world().FindObjectsOfType<PrisonComponent>()) {
        const PrisonData* d = FindPrisonData(*player, cell->saveID);
        // Only bought cells with something left to sell get their zone. Cells bought after this
        // call have it shown by UnlockPrisonSystem::UnlockPrison.
        if (!d || !d->prisonUnlocked || d->maximumUpgrades) continue;
        if (engine::GameObject* zone = cell->unlockZone.Get()) zone->SetActive(true);
    }
}

// OnInit and the showcases work through playerMove, so its slot has to be filled before OnInit
// runs.
void UpgradePrisonsSystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(playerMove);
}
