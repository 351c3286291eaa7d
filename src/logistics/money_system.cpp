/*
 * Pays sums into the player's wallet and shows the result on screen. UpdateMoneySignal leads to
 * UpdateMoney, which books and saves first and then picks the show: one coin for an animated sum,
 * a fan of coins with a counting balance for a positive sum paid at once, or just a pulse.
 * OnUpdate advances the balance and credit texts from countdown fields, while tweens move the
 * coins. The wallet is settled before a show begins, so one that is cut short or lacks its
 * template loses no money.
 */
#include "logistics/money_system.h"

#include <algorithm>
#include <cmath>

#include "data/wallet.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "logistics/signals.h"
#include "ui/number_format.h"

namespace {
// The last resort of ScreenPixels, when neither the viewport nor a canvas gives a size.
constexpr glm::vec2 kFallbackScreen{1080.0f, 1920.0f};

// Null when there is no object or no canvas above it; callers then treat canvas units as screen
// pixels.
engine::Canvas* CanvasAbove(engine::GameObject* o) {
    return o ? o->GetComponentInParent<engine::Canvas>() : nullptr;
}
}  // namespace

void MoneySystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    connections.Add(updateMoneySignal->Listen([this](float value, glm::vec3 spawnPoint, bool animate) {
        UpdateMoney(value, spawnPoint, animate);
    }));
    // Notes left lying in the money stock last time are paid out now.
    Wallet::PayOutStock(*player);
    // The balance is shown only after the payout, so the first text already includes those notes.
    SaveGame();
    ShowBalance();
    // A camera that is already set is kept.
    if (!cam) cam = world().FindObjectOfType<engine::Camera>();
}

void MoneySystem::ShowCredit(float value) {
    engine::TextWidget* t = creditText.Get();
    if (!t) return;
    engine::RectWidget* r = t->gameObject().GetComponent<engine::RectWidget>();
    // Credits that arrive while the text is still showing are added up: 10 and then 5 show as 15,
    // with the full time started again. Once the text has run out, the sum begins at zero.
    if (creditLeft <= 0.0f) {
        creditShown = 0.0f;
        if (r) creditHome = r->anchoredPosition;
    }
    creditShown += value;
    creditLeft = kCreditShowTime;
    t->text = "+$" + MoneyText(creditShown);
    t->color.a = 1.0f;
    if (r) r->anchoredPosition = creditHome;
}

void MoneySystem::OnUpdate() {
    // While countWait runs, the text keeps its old amount, since countLeft is already set and
    // ShowBalance holds back.
    if (countWait > 0.0f) {
        countWait -= world().time.deltaTime;  // the first coin is still on its way
    } else if (countLeft > 0.0f) {
        countLeft -= world().time.deltaTime;
        if (countLeft <= 0.0f) {
            ShowBalance();
        } else if (engine::TextWidget* t = moneyText.Get()) {
            const float k = 1.0f - countLeft / kRewardCountTime;
            // Ease-out: fast at first, slow at the end. Counting from 300 to 500, half the time
            // gives 1 - 0.5 * 0.5 = 0.75, so 450 is shown. The end is read from player->money each
            // frame, so a change during the count is followed.
            const float eased = 1.0f - (1.0f - k) * (1.0f - k);
            t->text = MoneyText(countFrom + (player->money - countFrom) * eased);
        }
    }
    // This return ends the whole update, so the balance count has to stay above it.
    if (creditLeft <= 0.0f) return;
    engine::TextWidget* t = creditText.Get();
    creditLeft -= world().time.deltaTime;
    if (!t) return;
    // Rises a little and fades over its last third.
    const float fade = std::clamp(creditLeft / (kCreditShowTime / 3.0f), 0.0f, 1.0f);
    // With half the show time left the quotient is 1.5 and clamps to fully opaque; with a sixth
    // left it is 0.5.
    t->color.a = fade;
    if (auto* r = t->gameObject().GetComponent<engine::RectWidget>())
        r->anchoredPosition = creditHome + glm::vec2(0.0f, 30.0f * (1.0f - creditLeft / kCreditShowTime));
    if (creditLeft <= 0.0f) {
        t->text.clear();
        creditShown = 0.0f;
    }
}

void MoneySystem::ShowBalance() {
    if (countLeft > 0.0f) return;  // counting up to it
    if (engine::TextWidget* t = moneyText.Get()) t->text = MoneyText(player->money);
}

// The centre of the balance marker in canvas units, where reward coins land. Without a marker it
// is the middle of the width at 90% of the height.
glm::vec2 MoneySystem::BalancePoint() const {
    engine::GameObject* mp = moneyPoint.Get();
    auto* targetRect = mp ? mp->GetComponent<engine::RectWidget>() : nullptr;
    const engine::Canvas* canvas = CanvasAbove(moneyParent.Get());
    const glm::vec2 screen = ScreenPixels(canvas);
    const glm::vec2 size = canvas ? canvas->CanvasSize(screen) : screen;
    return targetRect ? targetRect->ResolveRect(size).center() : size * glm::vec2(0.5f, 0.9f);
}

void MoneySystem::FlyCoin(glm::vec2 from, glm::vec2 via, glm::vec2 to, float delay, float flight, bool chime,
                          bool last) {
    engine::GameObject* prefab = moneyCanvasPrefab.Get();
    engine::GameObject* parent = moneyParent.Get();
    // Without a template or parent no coin flies, but the balance still counts up, because
    // ShowReward has set the countdown that OnUpdate runs.
    if (!prefab || !parent) return;
    engine::GameObject* coin = world().Instantiate(*prefab, parent);
    engine::RectWidget* rect = coin->GetComponent<engine::RectWidget>();
    if (!rect) {
        world().Destroy(coin);
        return;
    }
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = from;
    coin->transform.SetLocalScale(glm::vec3(0.2f));
    auto& tweens = engine::Tweens(world());
    engine::Sequence s = tweens.CreateSequence();
    // After its delay the coin bursts out to via in 0.2 s while growing from 0.2 to 1.1, then
    // heads for the balance while shrinking to 0.8.
    s.AppendInterval(delay)
        .Append(tweens.Member(*rect, &engine::RectWidget::anchoredPosition, via, 0.2f))
        .Join(tweens.Scale(coin->transform, glm::vec3(1.1f), 0.2f))
        .Append(tweens.Member(*rect, &engine::RectWidget::anchoredPosition, to, flight))
        .Join(tweens.Scale(coin->transform, glm::vec3(0.8f), flight));
    s.SetTarget(*coin);
    coins.emplace_back(coin);
    // Held as refs because the system or the coin may be gone by the time the sequence ends.
    engine::Ref<MoneySystem> self = this;
    engine::Ref<engine::GameObject> coinRef = coin;
    s.OnComplete([self, coinRef, chime, last] {
        MoneySystem* m = self.Get();
        if (engine::GameObject* c = coinRef.Get()) c->world().Destroy(c);
        if (!m) return;
        // Also sweeps out entries whose coins were destroyed in some other way.
        std::erase_if(m->coins, [&](const engine::Ref<engine::GameObject>& r) { return !r || r == coinRef; });
        if (chime) m->world().sounds().Play(engine::SoundCue::coin);  // the coins' landings climb a scale
        if (last) m->ActivateRefreshEffect();
    });
}

void MoneySystem::ShowReward(float value, const glm::vec3& from) {
    // UpdateMoney has already booked the value, so taking it off again gives the amount to count
    // up from.
    countFrom = player->money - value;
    countWait = kRewardFirstLanding;
    countLeft = kRewardCountTime;
    const glm::vec2 start = RewardOrigin(from);
    const engine::Canvas* canvas = CanvasAbove(moneyParent.Get());
    const glm::vec2 screen = ScreenPixels(canvas);
    const glm::vec2 size = canvas ? canvas->CanvasSize(screen) : screen;
    const glm::vec2 to = BalancePoint();
    // A fixed fan rather than the world's random numbers: the show must not
    // change what the game draws next.
    for (int i = 0; i < kRewardCoins; ++i) {
        // The coins are spread evenly round the circle, with the whole fan turned by 0.4 radians.
        const float a = 6.2831853f * static_cast<float>(i) / kRewardCoins + 0.4f;
        // Coins with an odd index go only 70% as far, which makes two rings: on a canvas 1000
        // wide, 120 and 84 units.
        const float reach = 0.12f * size.x * (i % 2 == 0 ? 1.0f : 0.7f);
        const glm::vec2 via = start + glm::vec2(std::cos(a), std::sin(a)) * reach;
        // Each coin starts one gap after the one before, and only the last one pulses the balance.
        FlyCoin(start, via, to, kRewardCoinGap * static_cast<float>(i), kRewardFlight, true,
                i == kRewardCoins - 1);
    }
}

// A zero position counts as no place given and starts the coins near the middle. Other points are
// clamped to stay well on screen: on a 1080 by 1920 canvas, x stays within 162 to 918 and y within
// 384 to 1440.
glm::vec2 MoneySystem::RewardOrigin(const glm::vec3& world) const {
    const engine::Canvas* canvas = CanvasAbove(moneyParent.Get());
    const glm::vec2 screen = ScreenPixels(canvas);
    const glm::vec2 size = canvas ? canvas->CanvasSize(screen) : screen;
    if (world == glm::vec3(0.0f)) return size * glm::vec2(0.5f, 0.45f);
    return glm::clamp(WorldToCanvas(world), size * glm::vec2(0.15f, 0.2f), size * glm::vec2(0.85f, 0.75f));
}

void MoneySystem::UpdateMoney(float value, glm::vec3 spawnPoint, bool animate) {
    // Booked before any display, since the shows below read player->money as the new balance.
    Wallet::Earn(*player, value);
    SaveGame();
    // A sum paid in at once chimes as its coins land.
    const bool reward = !animate && value > 0.0f;
    // Negative values play the buying sound and zero is silent; a reward is left out because
    // FlyCoin plays a sound for each landing.
    if (value != 0.0f && !reward)
        world().sounds().Play(value > 0.0f ? engine::SoundCue::coin : engine::SoundCue::buy);
    if (value > 0.0f) ShowCredit(value);
    if (animate) {
        AnimateMoney(spawnPoint);
    } else if (reward) {
        ShowReward(value, spawnPoint);
    } else {
        // Reached for zero or negative sums without animation, such as a purchase: the new balance
        // appears at once with a pulse.
        ActivateRefreshEffect();
    }
}

glm::vec2 MoneySystem::ScreenPixels(const engine::Canvas* canvas) const {
    // The viewport; a zero one (no screen at all) falls back to the canvas design size.
    const glm::vec2 screen = world().viewport.Size();
    if (screen.x > 0.0f && screen.y > 0.0f) return screen;
    return canvas && canvas->referenceResolution.x > 0.0f ? canvas->referenceResolution : kFallbackScreen;
}

glm::vec2 MoneySystem::WorldToCanvas(const glm::vec3& worldPoint) const {
    engine::Canvas* canvas = CanvasAbove(moneyParent.Get());
    const glm::vec2 screen = ScreenPixels(canvas);
    const engine::Camera* c = cam.Get();
    if (!c) return screen * 0.5f;
    const glm::vec3 px = c->WorldToScreen(worldPoint, screen.x, screen.y);
    const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    // Pixels are y down from the top; canvas units are y up from the bottom.
    return glm::vec2(px.x, screen.y - px.y) / (scale > 0.0f ? scale : 1.0f);
}

void MoneySystem::AnimateMoney(glm::vec3 spawnTransform) {
    engine::GameObject* prefab = moneyCanvasPrefab.Get();
    engine::GameObject* parent = moneyParent.Get();
    if (!prefab || !parent) {
        // With no coin to land, the balance has to be refreshed here, as its landing would have
        // done it.
        ActivateRefreshEffect();
        return;
    }
    engine::GameObject* coin = world().Instantiate(*prefab, parent);
    engine::RectWidget* rect = coin->GetComponent<engine::RectWidget>();
    if (!rect) {
        world().Destroy(coin);
        ActivateRefreshEffect();
        return;
    }
    // Coins are placed by their own anchor point so that canvas units apply
    // directly, whatever the template's anchors.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    const glm::vec2 p = WorldToCanvas(spawnTransform);
    rect->anchoredPosition = p;
    // Without a balance marker the coin ends up back at its starting point.
    glm::vec2 target = p;
    if (engine::GameObject* mp = moneyPoint.Get()) {
        if (auto* targetRect = mp->GetComponent<engine::RectWidget>()) {
            const engine::Canvas* canvas = CanvasAbove(parent);
            const glm::vec2 screen = ScreenPixels(canvas);
            target = targetRect->ResolveRect(canvas ? canvas->CanvasSize(screen) : screen).center();
        }
    }
    // These draws advance the world's shared random sequence, so their number and order affect
    // later draws.
    auto& random = world().random;
    const float a = random.Range(-50.0f, 50.0f);
    const float b = random.Range(-50.0f, 50.0f);
    const float flight = random.Range(0.3f, 0.5f);
    auto& tweens = engine::Tweens(world());
    engine::Sequence s = tweens.CreateSequence();
    // The coin hops up to 50 units aside on each axis, then flies to the balance. The second
    // scaling takes 0.15 s against a flight of at least 0.3 s, so it arrives at full size.
    s.Append(tweens.Member(*rect, &engine::RectWidget::anchoredPosition, glm::vec2(p.x + a, p.y + b), 0.15f))
        .Join(tweens.Scale(coin->transform, glm::vec3(0.5f), 0.15f))
        .Append(tweens.Member(*rect, &engine::RectWidget::anchoredPosition, target, flight))
        .Join(tweens.Scale(coin->transform, glm::vec3(1.0f), 0.15f));
    s.SetTarget(*coin);
    coins.emplace_back(coin);
    engine::Ref<MoneySystem> self = this;
    engine::Ref<engine::GameObject> coinRef = coin;
    s.OnComplete([self, coinRef] {
        MoneySystem* m = self.Get();
        if (engine::GameObject* c = coinRef.Get()) c->world().Destroy(c);
        if (!m) return;
        std::erase_if(m->coins, [&](const engine::Ref<engine::GameObject>& r) { return !r || r == coinRef; });
        m->ActivateRefreshEffect();
    });
}

// During a reward count ShowBalance leaves the number alone, so only the pulse is seen.
void MoneySystem::ActivateRefreshEffect() {
    ShowBalance();
    engine::TextWidget* t = moneyText.Get();
    if (!t) return;
    // The parent is scaled rather than the text, so whatever else sits under it pulses too; a text
    // without a parent is updated but does not pulse.
    engine::GameObject* pulse = t->gameObject().parent();
    if (!pulse) return;
    auto& tweens = engine::Tweens(world());
    engine::Sequence s = tweens.CreateSequence();
    s.Append(tweens.Scale(pulse->transform, glm::vec3(1.3f), 0.1f))
        .Append(tweens.Scale(pulse->transform, glm::vec3(1.0f), 0.1f));
    engine::Ref<engine::GameObject> pulseRef = pulse;
    s.OnComplete([pulseRef] {
        if (engine::GameObject* p = pulseRef.Get()) engine::Tweens(p->world()).KillTarget(*p, false);
    });
}
