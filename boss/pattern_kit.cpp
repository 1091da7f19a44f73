/*
 * Small steps on the boss and the current barrage: launch_all passes over slots that are not live,
 * and end_pattern halts the boss before boss_end_act.
 */
#include "boss/pattern_kit.h"

#include "action/geometry.h"
#include "boss/barrages.h"

int pattern_c() { return current_barrage().cnt; }

double aim_boss() {
    boss.ang = rad_boss_to_player();
    return boss.ang;
}

void launch_all(double spd) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 1) b.spd = spd;
    }
}

void end_pattern(bool stop) {
    if (stop) boss.spd = 0;
    boss_end_act(0);
}

Bullet& slot(int j) { return current_barrage().bullet[j]; }
