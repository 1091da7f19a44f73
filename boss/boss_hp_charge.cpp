// The training boss-HP charge: a low boss gets half its maximum back, paid out
// 5000 per frame; it runs alone while the player's time stop freezes the fight.
#include "boss/boss.h"

#include <cstdint>

#include "action/draw_prims.h"
#include "action/effects.h"
#include "action/geometry.h"
#include "boss/boss_charge.h"
#include "boss/records.h"
#include "shell/gl.h"

namespace {
constexpr int CHARGE_STEP = 5000;
}  // namespace

int boss_hp_charge_due() {
    return gl.mode != 0 && boss.hp <= boss.hp_max / 6 && boss.charge_hp <= 0 && boss.state == 2 &&
                   gl.play_time < boss_hp_charge_limit()
               ? 1
               : 0;
}

void boss_hp_charge() {
    if (boss_hp_charge_due()) {
        boss.charges += 1;
        boss.charging = 1;
        boss.charge_hp = trunc_to_int(boss.hp_max * 0.5);
        effect_boss_heal();
        set_player_message("■ハイレベルチャレンジ：ボスHPチャージ");
        se_request[16] = 1;
    }
    if (boss.charge_hp > 0) {
        boss.charge_hp -= CHARGE_STEP;
        boss.hp += CHARGE_STEP;
        if (boss.charge_hp < 0) boss.charge_hp = 0;
        if (boss.hp <= 0) {
            // What is still owed shrinks by the HP that stayed below zero.
            const int64_t left = static_cast<int64_t>(boss.charge_hp) + trunc_to_int(boss.hp);
            boss.charge_hp = left < 0 ? 0 : static_cast<int32_t>(left);
            boss.hp = 1;
        }
    }
}
