/*
 * Draws the pause panel and answers taps on it. Draw and Tap both get their rectangles from
 * Compute, so the areas that react match what is on screen as long as both are given the same
 * frame size. The switches have no state here: they are read from the preferences on each draw and
 * written back by a tap. Resume and Quit just change the public flags, which the host can read.
 */
#include "render/pause_panel.h"

#include <algorithm>
#include <cmath>

#include "render/ui_batch.h"
#include "render/ui_painter.h"

namespace render {

namespace {

// `size` is the full extent, so half of it is compared on either side of the centre; the edges
// count as inside.
bool Inside(glm::vec2 p, glm::vec2 centre, glm::vec2 size) {
    return std::abs(p.x - centre.x) <= size.x * 0.5f && std::abs(p.y - centre.y) <= size.y * 0.5f;
}

}  // namespace

PausePanel::Layout PausePanel::Compute(glm::vec2 screen) {
    Layout l;
    // The layout is designed on a 540 x 960 frame and scaled by the tighter axis, so the panel
    // fits either orientation: 1080 x 1920 gives 2, 1920 x 1080 gives 1.125.
    l.unit = std::min(screen.x / 540.0f, screen.y / 960.0f);
    const glm::vec2 c = screen * 0.5f;
    const glm::vec2 half = glm::vec2(210.0f, 230.0f) * l.unit;
    l.panelMin = c - half;
    l.panelMax = c + half;
    l.switchSize = glm::vec2(110.0f, 54.0f) * l.unit;
    l.buttonSize = glm::vec2(300.0f, 64.0f) * l.unit;
    l.soundCentre = c + glm::vec2(110.0f, -110.0f) * l.unit;
    l.hapticCentre = c + glm::vec2(110.0f, -30.0f) * l.unit;
    l.resumeCentre = c + glm::vec2(0.0f, 70.0f) * l.unit;
    l.quitCentre = c + glm::vec2(0.0f, 155.0f) * l.unit;
    return l;
}

void PausePanel::Draw(UiBatch& batch, UiPainter& painter, const engine::Preferences& prefs,
                      glm::vec2 screen) {
    if (!open) return;
    const Layout l = Compute(screen);
    const float u = l.unit;
    if (!backdropInScene)
        painter.DrawSprite(Sprite::plain, screen * 0.5f, screen, 0.0f, {0.02f, 0.03f, 0.08f, 0.55f},
                           UiFill::none, 1.0f);
    painter.DrawSprite(Sprite::rounded, (l.panelMin + l.panelMax) * 0.5f, l.panelMax - l.panelMin, 0.0f,
                       {0.98f, 0.96f, 0.9f, 1.0f}, UiFill::none, 1.0f);
    UiText title;
    title.size = 46.0f * u;
    title.color = {0.2f, 0.2f, 0.3f, 1.0f};
    batch.TextInRect(title, "Paused", l.panelMin, {l.panelMax.x, l.panelMin.y + 90.0f * u}, TextAlign::centre,
                     0.6f);

    auto row = [&](const char* label, glm::vec2 centre, bool on) {
        UiText t;
        t.size = 34.0f * u;
        t.color = {0.25f, 0.25f, 0.32f, 1.0f};
        batch.TextInRect(t, label, {l.panelMin.x + 40.0f * u, centre.y - 30.0f * u},
                         {centre.x, centre.y + 30.0f * u}, TextAlign::left, 0.5f);
        // A pill switch: green with the knob right when on.
        painter.DrawSprite(Sprite::circle, centre, l.switchSize, 0.0f,
                           on ? glm::vec4(0.3f, 0.78f, 0.35f, 1.0f) : glm::vec4(0.7f, 0.7f, 0.72f, 1.0f),
                           UiFill::none, 1.0f);
        // In layout units the 110 x 54 switch has a knob 43.2 wide, moved 28 to either side; it
        // reaches 49.6 from the centre, inside the half width of 55.
        const float knob = l.switchSize.y * 0.8f;
        const float dx = (l.switchSize.x - l.switchSize.y) * 0.5f;
        painter.DrawSprite(Sprite::circle, centre + glm::vec2(on ? dx : -dx, 0.0f), glm::vec2(knob), 0.0f,
                           glm::vec4(1.0f), UiFill::none, 1.0f);
    };
    row("Sound", l.soundCentre, SwitchOn(prefs, kSoundKey));
    row("Vibration", l.hapticCentre, SwitchOn(prefs, kHapticKey));

    auto button = [&](const char* label, glm::vec2 centre, glm::vec4 color) {
        painter.DrawSprite(Sprite::rounded, centre, l.buttonSize, 0.0f, color, UiFill::none, 1.0f);
        UiText t;
        t.size = 34.0f * u;
        t.color = glm::vec4(1.0f);
        t.outline = {0.0f, 0.0f, 0.0f, 0.5f};
        t.outlineWidth = 2.0f * u;
        batch.TextInRect(t, label, centre - l.buttonSize * 0.5f, centre + l.buttonSize * 0.5f,
                         TextAlign::centre, 0.5f);
    };
    button("Resume", l.resumeCentre, {0.3f, 0.62f, 0.9f, 1.0f});
    button("Quit", l.quitCentre, {0.88f, 0.32f, 0.26f, 1.0f});
}

bool PausePanel::Tap(glm::vec2 pixel, glm::vec2 screen, engine::Preferences& prefs) {
    if (!open) return false;
    const Layout l = Compute(screen);
    // An absent key counts as on, so its first flip stores 0. A stored value other than 1 counts
    // as off and flips to 1.
    auto flip = [&](const char* key) { prefs.SetInt(key, SwitchOn(prefs, key) ? 0 : 1); };
    if (Inside(pixel, l.soundCentre, l.switchSize)) {
        flip(kSoundKey);
    } else if (Inside(pixel, l.hapticCentre, l.switchSize)) {
        flip(kHapticKey);
    } else if (Inside(pixel, l.resumeCentre, l.buttonSize)) {
        open = false;
    } else if (Inside(pixel, l.quitCentre, l.buttonSize)) {
        // Quitting is just a request: the panel stays open and `open` is untouched.
        quitRequested = true;
    }
    return true;
}

}  // namespace render
