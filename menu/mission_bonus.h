// Extra Missions of story stages, the mission-menu mark and the clear records
// of the second-year route ends.
#pragma once

#include <cstdint>

// The condition kind of Extra Mission `slot` (0..3) of the mission when the
// fight just won meets it, else 0. Callers judge slots 0..3 in order and raise
// battle.met_conditions after each met one, which kind 17 reads.
int check_mission_bonus(int route, int slot, int stage);

// Sets progress.ending_mark when a route end became reachable or a route-open
// flag changed since route_snapshot was taken.
void judge_ending();

// Records second-year route `kind` (3, 4 or 5) as cleared to its end and asks
// for its reward messages in `rewards` (the result screen's reward_flags).
void record_clear_kind(int kind, int32_t* rewards);
