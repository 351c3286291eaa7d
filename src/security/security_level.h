#pragma once
// The prison's security: the strength bought with security levels minus 10
// for every bed of every open cell, and how the bar shows it.
#include <string_view>

struct GameConfig;
struct PlayerData;

namespace SecurityLevel {

inline constexpr float kPerBed = 10.0f;
inline constexpr float kGuardsHold = 50.0f;  // above this the guards repel a raid

// Beds of the open cells.
int UnlockedBeds(const PlayerData& player);
// The strength of the bought level (clamped into the table; 0 without one).
float Strength(const PlayerData& player, const GameConfig& config);
float Compute(const PlayerData& player, const GameConfig& config);
// 0..4 quarters of the bar.
int BarStep(float level);
// "GOOD", "OK" or "BAD!".
std::string_view Word(float level);
// Whether a raid at this level gets past the guards.
inline bool GuardsGiveUp(float level) {
    return level <= kGuardsHold;
}

}  // namespace SecurityLevel
