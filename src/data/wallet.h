#pragma once
// Wallet: the one owner of the money rule. The balance (PlayerData.money) and
// the banknotes lying in the money stock (PlayerData.moneyInStack) change
// only through these operations. Systems change the balance by dispatching
// UpdateMoneySignal(value, spawnPoint, animate); the money system hears it and
// calls Earn. A purchase tests CanAfford and dispatches the negative price.
#include "data/player_data.h"

namespace Wallet {

// The balance covers `price`.
bool CanAfford(const PlayerData& player, float price);
// The balance grows by `value` (negative: a purchase).
void Earn(PlayerData& player, float value);
// A payment lands in the money stock as banknotes.
void AddToStock(PlayerData& player, float value);
// A banknote of `value` leaves the stock; its value is then earned through
// UpdateMoneySignal, so it is never counted twice.
void TakeFromStock(PlayerData& player, float value);
// At start: notes left lying in the stock last time go into the balance.
void PayOutStock(PlayerData& player);

}  // namespace Wallet
