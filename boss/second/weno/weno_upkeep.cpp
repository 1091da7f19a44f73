// Weno's per-frame upkeep: the regeneration periods of boss time, the chapter
// flags of stage, route and form, and the orders to her two escorts.
#include "boss/second/weno/weno.h"

#include "boss/records.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "shell/gl.h"

namespace {

// The clocks stop here; "t mod 1000 <= 50" would then hold on every frame or on none.
constexpr int32_t CLOCK_STOP = 360000;
constexpr double REGEN_FLOOR = 10;
constexpr double REGEN_STEP = 500;
constexpr int ESCORT_PATTERN = 46;
constexpr int WAITING = 100;

void regenerate() {
    if (boss.hp <= REGEN_FLOOR || gl.play_time >= CLOCK_STOP) return;
    const int32_t t = gl.boss_time % 1000;
    if (t == 0) se_request[93] = 1;
    if (t <= 50 && 0 < boss.hp && boss.hp < boss.hp_max) boss.hp += REGEN_STEP;
    if (boss.hp > boss.hp_max) boss.hp = boss.hp_max;
}

}  // namespace

void weno_upkeep() {
    regenerate();
    weno_wind_on = 0;
    weno_vortex_on = 0;
    weno_escorts_on = 0;
    weno_ghost_on = 0;
    if (gl.mode != 0 || gl.route < 3 || gl.route > 5) return;
    const bool rir = gl.route == 5;
    const bool late = boss.form >= 3;
    switch (gl.stage) {
    case 13:
        (rir ? weno_escorts_on : weno_wind_on) = 1;
        break;
    case 16:
        (rir ? weno_vortex_on : weno_wind_on) = 1;
        weno_escorts_on = 1;
        break;
    case 19:
        (rir ? weno_vortex_on : weno_wind_on) = 1;
        weno_escorts_on = 1;
        if (late) {
            weno_ghost_on = 1;
            weno_wind_on = 1;
        }
        break;
    default:
        break;
    }
}

void weno_order_escorts(int code) {
    if (weno_escorts_on != 1) return;
    for (int i = 0; i < 2; ++i) {
        Enemy& e = enemy[i];
        if (e.active == 1 && e.pattern == ESCORT_PATTERN && (e.variant == 0 || e.variant == 2) && e.act == WAITING) {
            e.act = code;
            e.cnt = 1;
        }
    }
}
