#pragma once
// The pause panel (Esc): the sound and haptic switches, kept in the
// preferences store under "game.sound.state" and "game.haptic.state" (1 on,
// 0 off, on when absent), Resume and Quit. Drawn by the host over the game.
#include <glm/glm.hpp>

#include "engine/services/preferences.h"
#include "engine/services/settings.h"

namespace render {

class UiBatch;
class UiPainter;

class PausePanel {
public:
    static constexpr const char* kSoundKey = engine::settings::kSoundKey;
    static constexpr const char* kHapticKey = engine::settings::kHapticKey;

    bool open = false;
    bool quitRequested = false;
    // The scene draws the dimmed backdrop (with the pages over it), so the
    // panel draws only itself.
    bool backdropInScene = false;

    void Toggle() { open = !open; }
    // Draws the panel over a `screen` pixel frame.
    void Draw(UiBatch& batch, UiPainter& painter, const engine::Preferences& prefs, glm::vec2 screen);
    // A tap at `pixel` on a `screen` pixel frame; returns true when the panel
    // took it (it takes every tap while open).
    bool Tap(glm::vec2 pixel, glm::vec2 screen, engine::Preferences& prefs);

    static bool SwitchOn(const engine::Preferences& prefs, const char* key) {
        return prefs.GetInt(key, 1) == 1;
    }

private:
    struct Layout {
        glm::vec2 panelMin, panelMax;
        glm::vec2 soundCentre, hapticCentre, resumeCentre, quitCentre;
        glm::vec2 switchSize, buttonSize;
        float unit;
    };
    static Layout Compute(glm::vec2 screen);
};

}  // namespace render
