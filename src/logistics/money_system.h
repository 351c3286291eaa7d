#pragma once
// MoneySystem: the one place the balance changes. UpdateMoneySignal adds an
// amount (negative to spend), saves, and shows it: collected money flies as
// a coin from where it was picked up to the balance label, other changes
// pulse the label.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "framework/game_system.h"

namespace engine {
class Camera;
class Canvas;
class TextWidget;
}  // namespace engine
class UpdateMoneySignal;

class MoneySystem : public Velden::GameSystem {
public:
    engine::Ref<engine::GameObject> moneyCanvasPrefab;  // the flying coin (a widget template)
    engine::Ref<engine::GameObject> moneyParent;        // interface parent of the coins
    engine::Ref<engine::GameObject> moneyPoint;         // where coins land: the balance
    engine::Ref<engine::TextWidget> moneyText;          // the balance; its parent pulses
    // "+$125" for a moment when money comes in; credits close together add up.
    engine::Ref<engine::TextWidget> creditText;
    engine::Ref<engine::Camera> cam;

    void OnInit() override;
    void OnUpdate() override;
    static constexpr float kCreditShowTime = 1.4f;  // seconds the credit stays, the last third fading
    void UpdateMoney(float value, glm::vec3 spawnPoint, bool animate);
    void AnimateMoney(glm::vec3 spawnTransform);
    void ActivateRefreshEffect();
    // A sum paid in at once (UpdateMoneySignal with animate false and a
    // positive value): a shower of coins bursts from where the money lay
    // (`from`, kept on the screen; the origin, no place, is the middle of the
    // screen) into the balance, which counts up from the first coin's landing
    // to the last's, each landing with a note of the collecting run.
    void ShowReward(float value, const glm::vec3& from);
    static constexpr int kRewardCoins = 8;
    static constexpr float kRewardCoinGap = 0.06f;  // seconds between one coin's start and the next
    static constexpr float kRewardRise = 0.2f, kRewardFlight = 0.45f;
    // Seconds from the sum's arrival to its first coin's landing, and those
    // the balance then takes to count up (a little past the last landing).
    static constexpr float kRewardFirstLanding = kRewardRise + kRewardFlight;
    static constexpr float kRewardCountTime = kRewardCoinGap * (kRewardCoins - 1) + 0.1f;

    // Coins now in flight, oldest first (the renderer draws them as widgets).
    const std::vector<engine::Ref<engine::GameObject>>& Coins() const { return coins; }
    // Where a world point lands in the coins' parent, in canvas units.
    glm::vec2 WorldToCanvas(const glm::vec3& world) const;
    // The screen in pixels the coins are placed on.
    glm::vec2 ScreenPixels(const engine::Canvas* canvas) const;

private:
    void ShowBalance();
    void ShowCredit(float value);

    void FlyCoin(glm::vec2 from, glm::vec2 via, glm::vec2 to, float delay, float flight, bool chime,
                 bool last);
    glm::vec2 BalancePoint() const;
    // Where a reward's coins burst from: `world` on the screen, pulled in
    // from the edges and from under the balance.
    glm::vec2 RewardOrigin(const glm::vec3& world) const;

    // The balance counting up to player->money: after `countWait`, over `countLeft`.
    float countFrom = 0.0f, countLeft = 0.0f, countWait = 0.0f;
    float creditShown = 0.0f;
    float creditLeft = 0.0f;
    glm::vec2 creditHome{0.0f};

    UpdateMoneySignal* updateMoneySignal = nullptr;
    engine::ConnectionList connections;
    std::vector<engine::Ref<engine::GameObject>> coins;
};
