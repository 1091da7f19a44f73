// Kei: the warp next to the player and the sprite rule (Boy's drivers use both).
#include "boss/second/kei.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/boss_move.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "platform/platform.h"
#include "player/records.h"

#include <cmath>

namespace {
constexpr int WARP_FRAME = 2;
constexpr int WARP_WAIT = 30;
constexpr double NEAR_PLAYER = 50;
}  // namespace

void boss_warp_near_player() {
    if (boss.cnt == WARP_FRAME) {
        effect_warp(boss.x, boss.y);
        const double a = random_int(10000) * TWO_PI / 10000 - PI;
        boss.x = player.x + NEAR_PLAYER * std::cos(a);
        boss.y = player.y + NEAR_PLAYER * std::sin(a);
        boss.ang = boss.move_ang = rad_boss_to_player();
    } else if (boss.cnt > WARP_WAIT) {
        boss.spd = 0;
        boss.act = 26;
        boss.cnt = 1;
    }
    boss_move();
}

void kei_frame() { boss_sheet_frame({false, 0, &kei_idle_variant}); }
