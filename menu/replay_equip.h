// The five equipment icons of a build, as the replay details and the event
// challenge show them.
#pragma once

#include <cstdint>

// Each non-zero id at (x + 48 i, y) with transparency; an id without an icon leaves its place empty.
void graph_replay_equip(const int32_t ids[5], int x, int y);
