#pragma once
// Sound cues: what just happened, for whatever plays sounds (the window's
// mixer). The game names the moment; the player decides what it sounds like.
#include <cstddef>

namespace engine {

enum class SoundCue {
    pickUp,       // an item lands on the avatar's pile
    drop,         // an item leaves the pile
    coin,         // money is credited (one banknote; a quick run of them climbs)
    buy,          // money is spent on a purchase
    breakItem,    // a piece of furniture breaks
    repair,       // a broken piece is repaired
    dress,        // a prisoner puts on the prison clothes
    raidAlarm,    // a raid begins
    siren,        // the police arrive
    windowOpen,   // a popup window slides in
    windowClose,  // a popup window slides out
    pauseOpen,    // the pause panel opens
    pauseClose,   // the pause panel closes
    pageTurn,     // the pause panel's pages settle on another page
};
inline constexpr size_t kSoundCueCount = static_cast<size_t>(SoundCue::pageTurn) + 1;

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void Play(SoundCue cue) = 0;
};

}  // namespace engine
