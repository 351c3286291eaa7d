#include "world/away_window.h"

#include <cmath>

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "intake/prisoner_queue_system.h"
#include "logistics/stock_component.h"
#include "logistics/stock_system.h"
#include "prison/prisoner_component.h"
#include "ui/number_format.h"
#include "world/away_intake.h"

namespace {

PlayerData* Player() {
    auto* b = Velden::Bootstrap::Instance();
    return b ? b->GetPlayerData() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::TextWidget>& t, std::string text) {
    if (engine::TextWidget* w = t.Get()) w->text = std::move(text);
}

}  // namespace

std::string AwayWindowComponent::DurationText(double seconds) {
    // Rounded first, then split: 3725 gives "1 h 2 min" with the seconds dropped, 59.6 gives "1
    // min 0 s", and a negative input gives "0 s".
    const long total = std::lround(std::max(0.0, seconds));
    const long h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
    if (m > 0) return std::to_string(m) + " min " + std::to_string(s) + " s";
    return std::to_string(s) + " s";
}

void AwayWindowComponent::OnWindowStart() {
    if (engine::ButtonWidget* b = collectButton.Get()) {
        engine::Ref<AwayWindowComponent> self = this;
        collectConnection = b->onClick.Listen([self] {
            AwayWindowComponent* w = self.Get();
            if (!w) return;
            w->HideWindow();
            // What the time away paid lies in the money stock: Collect
            // pays it into the balance, its coins flying from the stock to
            // the counter, as notes left in the stock are paid out at a start.
            StockComponent* stock = w->moneyStock ? w->moneyStock->GetComponent<StockComponent>() : nullptr;
            if (w->result.money > 0.0f && w->stocks && stock) w->stocks->PayOut(*stock, w->result.money);
        });
        moneyStock = world().Find("MoneyStock");
    }
}

int AwayWindowComponent::BrokenNow() const {
    const PlayerData* p = Player();
    if (!p || !p->unlockedPrisonSaves) return 0;
    int n = 0;
    for (const auto& [id, cell] : *p->unlockedPrisonSaves) n += static_cast<int>(cell.brokenItems.size());
    return n;
}

void AwayWindowComponent::Begin(double seconds) {
    StartWindow();
    const PlayerData* p = Player();
    moneyBefore = p ? p->moneyInStack : 0.0f;
    servedBefore = p ? p->prisonerCount : 0;
    // Items already broken are the baseline and are not counted as new.
    brokenLast = BrokenNow();
    result = Summary{};
    result.seconds = seconds;
    catchingUp = true;
    SetActive(resultGroup, false);
    SetActive(progressGroup, false);
}

void AwayWindowComponent::ShowProgress(float fraction) {
    SetActive(progressGroup, true);
    if (engine::ImageWidget* bar = progressBar.Get()) bar->SetFillAmount(fraction);
    ShowWindow();
}

// Pieces break one at a time and helpers repair them meanwhile, so breaks
// are counted as they happen, not as a difference at the end.
void AwayWindowComponent::Update() {
    if (!catchingUp) return;
    const int now = BrokenNow();
    // Only rises add up: counts of 5, 7, 6, 8 give 2 + 2 = 4, where end minus start would give 3.
    if (now > brokenLast) result.broken += now - brokenLast;
    brokenLast = now;
}

int AwayWindowComponent::GuardsTopUp(PlayerData& player, float gained) {
    auto* boot = Velden::Bootstrap::Instance();
    const GameConfig* config = boot ? boot->config : nullptr;
    if (!config || !queue) return 0;
    // A prisoner's own payment, as the first prisoner template sets it.
    float payment = 0.0f;
    for (const auto& t : config->prisoners)
        if (const engine::GameObject* o = t.Get())
            if (const auto* prisoner = o->GetComponent<PrisonerComponent>()) {
                payment = prisoner->reward;
                break;
            }
    const AwayIntake intake = GuardsIntake(player, *config, payment, result.seconds);
    if (intake.money <= gained) return 0;
    const glm::vec3 at = moneyStock ? moneyStock->transform.position() : glm::vec3(0.0f);
    return queue->PayIntoStock(intake.money - gained, at) ? intake.prisoners : 0;
}

void AwayWindowComponent::Finish() {
    Update();
    catchingUp = false;
    PlayerData* p = Player();
    result.guards = p ? GuardsTopUp(*p, std::max(0.0f, p->moneyInStack - moneyBefore)) : 0;
    result.money = std::max(0.0f, (p ? p->moneyInStack : 0.0f) - moneyBefore);
    // The guards' prisoners came and went, but the record's count stays the
    // count of those the player and the helpers took in (lessons and offers
    // go by it).
    result.served = std::max(0, (p ? p->prisonerCount : 0) - servedBefore) + result.guards;
    SetText(timeText, "You were away " + DurationText(result.seconds));
    SetText(moneyText, "Your prisoners paid " + MoneyText(result.money));
    SetText(servedText, "Prisoners served: " + std::to_string(result.served));
    SetText(brokenText, "Pieces broken: " + std::to_string(result.broken));
    SetText(guardsText,
            result.guards > 0 ? std::to_string(result.guards) + " of them let in by the guards" : "");
    SetActive(progressGroup, false);
    SetActive(resultGroup, true);
    ShowWindow();
}
