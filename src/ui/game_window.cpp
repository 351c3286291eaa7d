/*
 * Slides a panel between its laid-out place and hidePosition, with `show` deciding whether a call
 * has anything to do. Showing and hiding both run StartWindow first, so the shown place is
 * recorded before a slide can move the panel, and each kills the panel's running tween before
 * adding its own.
 */
#include "ui/game_window.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"

namespace {
constexpr glm::vec2 kBounce{0.0f, 50.0f};
constexpr float kBounceTime = 0.3f;
constexpr int kBounceVibrato = 10;
constexpr float kBounceElasticity = 1.0f;
}  // namespace

void GameWindow::StartWindow() {
    // A second pass would read the already hidden panel and record hidePosition as the shown
    // place.
    if (started) return;
    started = true;
    rect = gameObject().GetComponent<engine::RectWidget>();
    if (engine::RectWidget* r = rect.Get()) {
        // The panel is laid out where it shows; it starts hidden.
        showPosition = glm::vec3(r->anchoredPosition, 0.0f);
        r->anchoredPosition = glm::vec2(hidePosition);
    }
    show = false;
    if (engine::ButtonWidget* exit = SelfClosingExitButton())
        connections.Add(exit->onClick.Listen([this] { HideWindow(); }));
    OnWindowStart();
}

void GameWindow::ShowWindow() {
    StartWindow();
    if (show) return;
    // Flips before the slide and even without a panel, so it tells which state was asked for, not
    // that the movement has ended.
    show = true;
    world().sounds().Play(engine::SoundCue::windowOpen);
    engine::RectWidget* r = rect.Get();
    if (!r) return;
    auto& tweens = engine::Tweens(world());
    tweens.KillTarget(*r, false);
    engine::Ref<engine::RectWidget> panel = r;
    tweens.Member(*r, &engine::RectWidget::anchoredPosition, glm::vec2(showPosition), showAndHideTime)
        .OnComplete([panel] {
            // The bounce starts a whole slide later, when the panel may be gone.
            engine::RectWidget* p = panel.Get();
            if (!p) return;
            engine::Tweens(p->world())
                .PunchMember(*p, &engine::RectWidget::anchoredPosition, kBounce, kBounceTime, kBounceVibrato,
                             kBounceElasticity);
        });
}

void GameWindow::HideWindow() {
    StartWindow();
    if (!show) return;
    show = false;
    world().sounds().Play(engine::SoundCue::windowClose);
    engine::RectWidget* r = rect.Get();
    if (!r) return;
    auto& tweens = engine::Tweens(world());
    // Also ends a bounce in progress.
    tweens.KillTarget(*r, false);
    tweens.Member(*r, &engine::RectWidget::anchoredPosition, glm::vec2(hidePosition), showAndHideTime);
}
