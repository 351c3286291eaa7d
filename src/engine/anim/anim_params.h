#pragma once
// The animator parameters characters use, named once: the game sets them and
// the renderer poses figures from them.
#include "engine/anim/animator.h"

namespace engine::anim {

inline constexpr AnimParam kMove{"Move"};            // bool: walking (a trigger too, for bandits)
inline constexpr AnimParam kHandsUp{"HandsUp"};      // bool: hands raised (arrival, raid)
inline constexpr AnimParam kStack{"Stack"};          // bool: carrying
inline constexpr AnimParam kCleaning{"Cleaning"};    // bool: sweeping
inline constexpr AnimParam kRaid{"Raid"};            // bool on the avatar during a raid; trigger on a bandit
inline constexpr AnimParam kStrong{"Strong"};        // trigger: a guard holds the line
inline constexpr AnimParam kNormal{"Normal"};        // trigger: a guard stands at ease
inline constexpr AnimParam kInPrison{"InPrison"};    // bool: inside his cell
inline constexpr AnimParam kFree{"Free"};            // trigger: released
inline constexpr AnimParam kJailbreak{"Jailbreak"};  // trigger: freed by a raid
inline constexpr AnimParam kEating{"Eating"};        // trigger: fed

}  // namespace engine::anim
