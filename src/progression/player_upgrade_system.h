#pragma once
// PlayerUpgradeSystem: the avatar's two upgrade tracks, walking speed and
// pile capacity. Walking into the upgrade area opens the window at once
// (from the tutorial's player upgrade step on); each track button buys the
// next level of its table and the window stays open.
#include <vector>

#include "data/game_config.h"
#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "framework/game_system.h"
#include "progression/upgrade_button_component.h"

namespace engine {
class Transform;
}
class UpgradePlayerWindowComponent;
class UpgradeButtonSignal;
class UpdateMoneySignal;
class TutorSignal;
class PlayerMoveSystem;

class PlayerUpgradeSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<UpgradePlayerWindowComponent> upgradeWindow;

    void OnInit() override;

    void OnUpgradesEnter(engine::Transform& other);
    void OnUpgradesExit();
    void RefreshAllUpgrades();
    void RefreshUpgradeButton(UpgradeButtonComponent& upgradeButton, const std::vector<Upgrade>& upgrades,
                              int upgradeLevel);
    void UpgradeButtonClicked(UpgradeButtonComponent& upgrade);

    // The window's track buttons, in tree order.
    static std::vector<engine::Ref<UpgradeButtonComponent>> CollectUpgradeButtons(
        UpgradePlayerWindowComponent& window);
    // Those of the upgrade window, collected at start.
    std::vector<engine::Ref<UpgradeButtonComponent>> upgradeButtons;

private:
    PlayerMoveSystem* playerMove = nullptr;
    const std::vector<Upgrade>& Table(EUpgradeType track) const;
    int& Level(EUpgradeType track) const;

    UpgradeButtonSignal* upgradeSignal = nullptr;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    engine::ConnectionList connections;
};
