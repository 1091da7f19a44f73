// Small steps the direct-style patterns of Every, Boy, Jey and Ai share.
#pragma once

#include "boss/records.h"

// c of the current barrage, as the pattern sees it (0 on its first call).
int pattern_c();
// The boss-to-player angle, also written into boss.ang.
double aim_boss();
// Every live bullet of the current barrage takes the speed.
void launch_all(double spd);
// The end of the act back to the choice; with stop, boss.spd = 0 as well.
void end_pattern(bool stop);
// The bullet of slot j of the current barrage.
Bullet& slot(int j);
