// The Extra Mission judge of the mission system.
#pragma once

#include <cstdint>

// The condition kind when condition `slot` (0..3) of bonus_table[stage][route]
// is met in the current run, else 0.
int32_t check_mission_bonus(int route, int slot, int stage);
