/*
 * Sets a zone's floor fill at once or tweens it back to full. The tween is keyed to the image, so
 * a new refill, or a stop, first kills the one still running there and two never fight over the
 * same fill.
 */
#include "ui/dwell_zone.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "ui/game_window.h"

namespace dwell {

void SetFill(engine::ImageWidget* image, float fill) {
    if (image) image->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void Refill(engine::ImageWidget* image) {
    if (!image) return;
    // The tween outlives this call, so its callbacks hold a Ref and test it before touching the
    // image.
    engine::Ref<engine::ImageWidget> ref = image;
    engine::Tweens(image->world()).KillTarget(*image, false);
    engine::Tweens(image->world())
        .Value(
            *image, [ref] { return glm::vec4(ref ? ref->fillAmount() : 1.0f, 0, 0, 0); },
            [ref](const glm::vec4& v) {
                if (engine::ImageWidget* i = ref.Get()) i->SetFillAmount(v.x);
            },
            glm::vec4(1.0f, 0, 0, 0), kRefillTime);
}

void StopRefill(engine::ImageWidget* image) {
    if (image) engine::Tweens(image->world()).KillTarget(*image, false);
}

}  // namespace dwell

void DwellHideWindow(GameWindow* window) {
    if (window) window->HideWindow();
}
