#pragma once
// What the guards on duty take in while the player is away. Without the
// helpers nobody calls, dresses or feeds prisoners while the avatar stands
// still, so the time away would bring nothing; the guards keep the gate at a
// slow pace instead: every bed of a bought cell takes a prisoner every
// `awayIntakeTerms` terms, who pays what he would pay in play. It is a floor,
// not a bonus: what the prison earned by itself in the catch-up counts
// towards it, so a prison that runs itself gets nothing more.
#include "data/game_config.h"
#include "data/player_data.h"

struct AwayIntake {
    int prisoners = 0;
    float money = 0.0f;
};

// The guards' intake over `seconds` away; `payment` is a prisoner's own
// admission payment, before the cell's furniture adds to it.
AwayIntake GuardsIntake(const PlayerData& player, const GameConfig& config, float payment, double seconds);
