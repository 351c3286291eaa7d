#pragma once
// AwayWindowComponent: the "While you were away" window. When the game
// starts after a long pause the host simulates the time away before the
// first frame; this window shows a progress bar while that takes a moment,
// then what the time brought (money in the stock, prisoners served, pieces
// broken) with a Collect button that closes it and pays what the prisoners
// paid into the money stock meanwhile into the balance: its coins fly from
// the stock to the counter, which counts up.
#include <string>

#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "ui/game_window.h"

namespace engine {
class ButtonWidget;
class GameObject;
class ImageWidget;
class TextWidget;
}  // namespace engine
class StockSystem;
class PrisonerQueueSystem;
struct PlayerData;

class AwayWindowComponent : public GameWindow {
public:
    // Pays what the time away brought out of the money stock at Collect;
    // handed over by the host with the time away.
    StockSystem* stocks = nullptr;
    // Lets the guards' prisoners pay into the stock; handed over by the host too.
    PrisonerQueueSystem* queue = nullptr;
    engine::Ref<engine::GameObject> progressGroup;  // the bar and its caption
    engine::Ref<engine::ImageWidget> progressBar;   // horizontal fill
    engine::Ref<engine::GameObject> resultGroup;    // the summary lines and Collect
    engine::Ref<engine::TextWidget> timeText;
    engine::Ref<engine::TextWidget> moneyText;
    engine::Ref<engine::TextWidget> servedText;
    engine::Ref<engine::TextWidget> brokenText;
    engine::Ref<engine::TextWidget> guardsText;  // what the guards on duty took in, if anything
    engine::Ref<engine::ButtonWidget> collectButton;

    struct Summary {
        double seconds = 0.0;
        float money = 0.0f;  // added to the money stock
        int served = 0;      // prisoners taken in
        int broken = 0;      // pieces of furniture that broke
        int guards = 0;      // prisoners the guards took in (see away_intake.h)
    };

    // Remembers the record as it stands before `seconds` of time away run.
    void Begin(double seconds);
    // Shows the window with the bar at `fraction` (0..1).
    void ShowProgress(float fraction);
    // Fills in the summary and shows it with the Collect button.
    void Finish();
    const Summary& summary() const { return result; }

    // "2 h 0 min", "12 min 5 s", "45 s".
    static std::string DurationText(double seconds);

    void Update() override;

protected:
    void OnWindowStart() override;

private:
    int BrokenNow() const;
    // Tops what the time brought up to the guards' intake; returns the
    // prisoners they took in (0 when the prison earned as much by itself).
    int GuardsTopUp(PlayerData& player, float gained);

    engine::Ref<engine::GameObject> moneyStock;  // where the money brought while away lies
    bool catchingUp = false;
    float moneyBefore = 0.0f;
    int servedBefore = 0;
    int brokenLast = 0;
    Summary result;
    engine::Connection collectConnection;
};
