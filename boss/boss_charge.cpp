// The training boss-HP charge: until when a charge may still start.
#include "boss/boss_charge.h"

#include "boss/records.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"

namespace {

constexpr int FIXED_BUILD_ITEM = 14;

// Charges a fight may have: more with the charge item owned, one for the computer.
int charge_cap() {
    int cap = gl.category != 0 ? 9 : 5;
    const bool own_build = player.chara >= 0 && player.chara < EQUIP_ROWS &&
                           progress.equip[player.chara][0] != FIXED_BUILD_ITEM;
    if (own_build && progress.item_level[16] > 0) cap = gl.category != 0 ? 10 : 7;
    if (player.chara == 8) cap = 1;
    return cap;
}

}  // namespace

int boss_hp_charge_limit() {
    const int cap = charge_cap();
    if (gl.mode == 0) return 0;
    if (boss.charges >= cap) return 0;
    if (player.hp > player.hp_max * 0.5) return 15000 + 600 * boss.charges + (gl.mode == 2 ? 3600 : 0);
    return 0;
}
