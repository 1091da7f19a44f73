// Stand-ins for the geometry, message and emitter helpers of the stage-data
// work, declared as that work declares them.
#pragma once

// PENDING: issue 9
double rad_normalize(double a);
// PENDING: issue 9
double dist_player_boss();
// PENDING: issue 9
void set_player_message(const char* text);
// PENDING: issue 9
void emitter_companion(int unit);
