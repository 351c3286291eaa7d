/*
 * Fills the price and name labels of a buy window and switches its no-money overlay; a widget that
 * is not set is skipped.
 */
#include "ui/windows.h"

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "ui/windows_text.h"

void GameBuyWindow::ShowPrice(float price, float money) {
    if (engine::TextWidget* t = moneyText.Get()) t->text = PriceText(price);
    if (engine::GameObject* overlay = noMoneyButton.Get()) overlay->SetActive(money < price);
}

void GameBuyWindow::ShowName(const std::string& name) {
    if (engine::TextWidget* t = nameText.Get()) t->text = name;
}
