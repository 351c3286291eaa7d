#pragma once
// TransferSystem: the way between the prisons. The pad of the first prison
// appears once everything there is bought (PrisonComplete); its first
// crossing costs its price, every later one and every pad of the second
// prison is free. Standing on the pad opens its window (dwell-to-open); the
// button writes the current-prison record and restarts the game in the
// other prison, whose own record is loaded then. The prison left is saved
// on the way out and waits as it was (see the README).
#include <cstddef>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "framework/game_system.h"
#include "progression/transfer_pad_component.h"
#include "ui/dwell_zone.h"

struct PlayerData;
struct GameConfig;
class TransferWindowComponent;
class UpdateMoneySignal;

// Everything of the prison is bought: every cell with all its furniture at
// its last model, `zoneCount` zones, every hiring marker of every kind, and
// the last security, speed and capacity levels.
bool PrisonComplete(const PlayerData& player, const GameConfig& config, std::size_t zoneCount);

class TransferSystem : public Velden::GameSystem {
public:
    engine::Ref<TransferWindowComponent> window;
    engine::Ref<TransferPadComponent> pad;

    void OnInit() override;
    void OnUpdate() override;

    // What the crossing costs now: the pad's price until it is paid once.
    float Price() const;
    // Whether the pad is offered now.
    bool Offered() const;
    void OpenWindow();
    void BuyButtonClicked();

private:
    void Refresh();

    DwellZone<TransferPadComponent> dwell;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    std::size_t zoneCount = 0;
    bool recheck = true;
    bool moving = false;
    engine::ConnectionList connections;
};
