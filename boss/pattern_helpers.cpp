// Helpers of the first-part bosses' patterns.
#include "boss/pattern_helpers.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/barrages.h"
#include "boss/records.h"
#include "enemy/enemy_act.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

int t_now() { return current_barrage().cnt; }

double face_player() {
    const double aim = rad_boss_to_player();
    boss.ang = aim;
    return aim;
}

int direct_bullet(int kind, int col, double x, double y, double ang, double spd, double power) {
    const int j = barrage_free_slot(boss.barrage);
    if (j < 0) return -1;
    Bullet& b = current_barrage().bullet[j];
    b.active = 1;
    b.cnt = 0;
    b.kind = kind;
    b.range = bullet_kind[kind].range;
    b.scale = 1;
    b.x = x;
    b.y = y;
    b.ang = ang;
    b.spd = spd;
    b.power = power;
    b.col = col;
    b.pierce = 1;
    se_request[0] = 1;
    return j;
}

void flank_shot(double radius, double q, int kind, double spd, double power, int col, int pierce, int life) {
    const double aim = face_player();
    const int sy = rand_sign();
    const int sx = rand_sign();
    barrage_add(kind, boss.x + sx * radius * std::cos(boss.ang + q), boss.y + sy * radius * std::sin(boss.ang + q), aim,
                0, spd, power, col, 0, pierce, life);
}
