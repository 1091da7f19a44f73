// Boss HP holds in story fights: the boss stays on the field at 1 HP and its
// own script (a text, a form change, an escape) ends the fight.
#include "action/boss_hp_hold.h"

#include "action/records.h"
#include "boss/records.h"
#include "shell/gl.h"

namespace {

// A mask holds a bit per value 0..31; 0 means any. Values outside 0..31 match only "any".
bool in_mask(uint32_t mask, int32_t v) { return mask == 0 || (v >= 0 && v < 32 && (mask & (1u << v)) != 0); }

bool outside_centre() { return boss.x < 50 || boss.x > 590 || boss.y < 50 || boss.y > 302; }

}  // namespace

bool boss_hp_held() {
    for (const BossHpHold& r : boss_hp_hold_table) {
        if (r.kind != boss.kind) continue;
        if (r.story_only != 0 && gl.mode != 0) continue;
        if (!in_mask(r.stage_mask, gl.stage) || !in_mask(r.route_mask, gl.route) || !in_mask(r.form_mask, boss.form)) {
            continue;
        }
        if (r.ending_zero != 0 && gl.ending != 0) continue;
        if (r.outside_centre != 0 && !outside_centre()) continue;
        return true;
    }
    return false;
}

void boss_hp_hold() {
    if (boss.hp <= 0 && boss_hp_held()) boss.hp = 1;
}
