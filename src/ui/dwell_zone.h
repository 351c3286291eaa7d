#pragma once
// The dwell-to-open cycle of the buy and upgrade zones: while the avatar
// stands in a zone, the zone's floor fill drains over
// GameConfig.timeToOpenWindow seconds; when it runs out the owning system
// opens its window. Leaving the zone or pressing the window's exit button
// hides the window, refills the floor marker and forgets the zone, so a
// window closed with its exit button opens again only after the avatar
// leaves and comes back. Each owning system keeps one DwellZone of its zone
// component type (which has a `triggerImage` fill).
#include "engine/core/ref.h"

namespace engine {
class ImageWidget;
}
class GameWindow;

namespace dwell {
// Floor fill, clamped to 0..1.
void SetFill(engine::ImageWidget* image, float fill);
// Tweens the fill back to full over 0.3 s.
void Refill(engine::ImageWidget* image);
// Ends a refill still running (the avatar came back at once).
void StopRefill(engine::ImageWidget* image);
inline constexpr float kRefillTime = 0.3f;
inline constexpr float kTimeTolerance = 1e-4f;
}  // namespace dwell

template <class Zone>
class DwellZone {
public:
    engine::Ref<Zone> zone;    // the zone the avatar stands in, or none
    float currentTime = 0.0f;  // seconds stood there

    Zone* Current() const { return zone.Get(); }
    // Remembers `z` as the current zone; the owner has checked it is one
    // of its kind and that no raid is under way.
    void Enter(Zone* z) {
        zone = z;
        if (z) dwell::StopRefill(z->triggerImage.Get());
    }

    // One frame of standing. `paused` while the window is up (or a
    // showcase runs). Returns true on a frame at which the window opens.
    bool Tick(float dt, float timeToOpenWindow, bool paused) {
        Zone* z = zone.Get();
        if (!z || paused) return false;
        currentTime += dt;
        // Frame times summed in floats fall a hair short of whole seconds.
        const bool open = currentTime >= timeToOpenWindow - dwell::kTimeTolerance;
        const float fill = open ? 0.0f : 1.0f - currentTime / timeToOpenWindow;
        dwell::SetFill(z->triggerImage.Get(), fill);
        return open;
    }

    // Zone left or exit button pressed: hide the window, refill the floor
    // marker and forget the zone. The timer starts over in every case.
    void Leave(GameWindow* window);
    // After a purchase: hide the window and forget the zone.
    void Close(GameWindow* window) {
        HideWindowOf(window);
        zone = nullptr;
        currentTime = 0.0f;
    }

private:
    static void HideWindowOf(GameWindow* window);
};

void DwellHideWindow(GameWindow* window);

template <class Zone>
void DwellZone<Zone>::HideWindowOf(GameWindow* window) {
    DwellHideWindow(window);
}

template <class Zone>
void DwellZone<Zone>::Leave(GameWindow* window) {
    if (Zone* z = zone.Get()) {
        HideWindowOf(window);
        dwell::Refill(z->triggerImage.Get());
    }
    zone = nullptr;
    currentTime = 0.0f;
}
