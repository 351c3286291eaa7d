/*
 * Plain float arithmetic on two sums in the player record, with no clamping, rounding or signals
 * of its own.
 */
#include "data/wallet.h"

namespace Wallet {

bool CanAfford(const PlayerData& player, float price) { return player.money >= price; }

void Earn(PlayerData& player, float value) { player.money += value; }

void AddToStock(PlayerData& player, float value) { player.moneyInStack += value; }

void TakeFromStock(PlayerData& player, float value) { player.moneyInStack -= value; }

void PayOutStock(PlayerData& player) {
    player.money += player.moneyInStack;
    // Zeroed so that a second call adds nothing.
    player.moneyInStack = 0.0f;
}

}  // namespace Wallet
