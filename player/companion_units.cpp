// Companion units: the per-frame loop, vitality and barrier, materials, the
// leash and the follow, the fire test, the barrage choice, the sprite cell and
// the rank-class rules; and the queries the rest of the game asks.
#include <cmath>

#include "action/emitters.h"
#include "action/geometry.h"
#include "action/items.h"
#include "action/records.h"
#include "boss/boss_charge.h"
#include "boss/records.h"
#include "player/companion_parts.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"

namespace {

// Takes each present unit through a fixed frame in which every step feeds the next. Vitality
// settles the barrier that the fire test reads, movement sets the position and a first facing, the
// attack may replace that facing through aim_mode, and the animation reads the result. The unit's
// cnt times its drops and patterns, while atk_cnt counts the unbroken run of frames in which it
// may fire. Record values that pick a table row are checked before the lookup.
bool unit_valid(int u) { return u >= 0 && u < COMPANION_COUNT; }

double dist(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

// Record sums wide, kept to their low 32 bits, so that no record overflows.
int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

void drop_kind(int kind, double x, double y) { item_drop(-1, &kind, 1, 20, 0, x, y); }

void vuzuriv_drop_material(int u) {
    // Unit 0 drops kind 7 and unit 1 kind 8.
    drop_kind(7 + u, companion[u].x, companion[u].y);
    emitter_companion(u);
}

void vuzuriv_drop_bomb() {
    drop_kind(9, companion[0].x, companion[0].y);
    emitter_companion(0);
}

// Item 18 strengthened and the equipment on: materials come sooner.
bool quick_materials() { return !loadout_off() && progress.item_level[18] > 0; }

// Frames between two timed material drops; 0 means the ability has none.
int timed_interval(const VuzurivRecord& r) {
    switch (r.ability) {
    case 14: case 15: case 25: case 28: return 3600;
    case 19: case 26: case 31: case 36: case 37: return 1800;
    case 18: case 27: case 41: case 11: return 2100;
    case 10: return r.variant != 0 ? 3600 : 0;
    default: return 0;
    }
}

void vuzuriv_leash_or_follow(int u, bool leash) {
    Companion& c = companion[u];
    // Under the leash the distance test is skipped, so the unit walks to the player even from
    // close by.
    if (!leash && dist(c.x, c.y, player.x, player.y) < 60) {
        c.speed = 0;
        vuzuriv_facing_from_player(u);
    } else {
        c.speed = 1.5;
        c.heading = std::atan2(player.y - c.y, player.x - c.x);
        vuzuriv_facing_from_heading(u);
    }
    // Needed at speed 0 too, because the step also applies the stage scroll.
    vuzuriv_step(u);
}

// Both conditions must hold: a unit more than 300 away but still inside the bounds is left to its
// pattern.
bool leashed(const Companion& c) {
    const bool inside = c.x >= -50 && c.x <= 690 && c.y >= -50 && c.y <= 402;
    return dist(c.x, c.y, player.x, player.y) > 300 && !inside;
}

bool boss_rule_passes(Companion& c) {
    if (vuzuriv_item_worn(45) || boss.active == 0 || c.record.ability == 55 ||
        dist(c.x, c.y, boss.x, boss.y) > 70) {
        return true;
    }
    // Set only when closeness to the boss is what blocks the fire; vuzuriv_can_fire clears it each
    // frame.
    c.near_boss = 1;
    return false;
}

bool in_range(const Companion& c) {
    double tx = 0, ty = 0;
    if (vuzuriv_find_target(c.x, c.y, &tx, &ty) == 0) return false;
    // Level 20 with range_pt 50 reaches (100 + 50) * 3 = 450. A sum that wraps to a negative value
    // never passes the test, so the unit holds its fire.
    const int32_t reach = wrap32((static_cast<int64_t>(c.record.level) * 5 + c.record.range_pt) * 3);
    return dist(c.x, c.y, tx, ty) < reach;
}

// Specials 10014 and 10015 fire without a barrier.
bool barrier_ready(const Companion& c) {
    return c.barrier == 1 || c.record.special == 10014 || c.record.special == 10015;
}

bool fire_input(const Companion& c) {
    if (player.chara == 8) return true;
    if (CheckStatePad(key_config.shot) > 0 || CheckStatePad(key_config.blade) > 0) return true;
    return blade_combo.state != 0 || c.record.ability == 4 || c.record.special == 10015;
}

void vuzuriv_barrage_alt(int u) {
    // A cycle of 1200 frames: cnt 599 still fires the main barrage, cnt 600 the additional one. It
    // runs on cnt, so the phase moves on while the unit is not firing.
    if (companion[u].cnt % 1200 < 600) vuzuriv_barrage(u);
    else vuzuriv_barrage_add(u);
}

void choose_barrage(int u) {
    const Companion& c = companion[u];
    const int a = c.record.ability;
    if (a == 39) return;
    if (a == 29) {
        vuzuriv_barrage_add(u);
    } else if (a == 40) {
        if (gl.boss_time == 1) vuzuriv_barrage(u);
        else vuzuriv_barrage_add(u);
    } else if ((a == 32 && player.invincible > 0) || (a == 34 && player.moved == 0) ||
               (a == 47 && player.hp < player.hp_max * 0.5) || (a == 53 && battle.summon_kills >= 5)) {
        // Both barrages in one frame, as long as the ability's condition holds; otherwise these
        // abilities alternate like the rest.
        vuzuriv_barrage(u);
        vuzuriv_barrage_add(u);
    } else if (a == 48) {
        if (player.slow == 1) vuzuriv_barrage_add(u);
        else vuzuriv_barrage_alt(u);
    } else if (a == 49 && player.slow == 1) {
        vuzuriv_barrage(u);
    } else {
        vuzuriv_barrage_alt(u);
    }
}

}  // namespace

bool vuzuriv_move_valid(int32_t m) { return m >= 0 && m < VUZURIV_MOVES; }
bool vuzuriv_barrage_valid(int32_t b) { return b >= 0 && b < VUZURIV_BARRAGES; }
bool vuzuriv_add_valid(int32_t a) { return a >= 0 && a < VUZURIV_ADD_ENTRIES; }
int vuzuriv_rank_of(int32_t type) { return type >= 0 && type < VUZURIV_TYPES ? vuzuriv_rank_class[type] : 0; }

int vuzuriv_has_ability(int u, int id) {
    return unit_valid(u) && companion[u].present == 1 && companion[u].record.ability == id ? 1 : 0;
}

int vuzuriv_any_ability(int id) { return vuzuriv_has_ability(0, id) != 0 || vuzuriv_has_ability(1, id) != 0 ? 1 : 0; }

int vuzuriv_has_special(int u, int id) {
    return unit_valid(u) && companion[u].present == 1 && companion[u].record.special == id ? 1 : 0;
}

int vuzuriv_any_special(int id) { return vuzuriv_has_special(0, id) != 0 || vuzuriv_has_special(1, id) != 0 ? 1 : 0; }

bool vuzuriv_item_worn(int id) { return subweapon_level(player.chara, id) != 0; }

void vuzuriv_vitality(int u) {
    Companion& c = companion[u];
    const VuzurivRecord& r = c.record;
    // With a maximum of at least 250, the regeneration below lifts vitality off 0 in this same
    // frame, so the bonuses here count once per break.
    if (c.vitality <= 0) {
        c.vitality = 0;
        c.barrier = 0;
        if (c.present == 1) {
            if (r.ability == 35) {
                c.atk_bonus += 0.1;
                if (c.atk_bonus > 1.0) c.atk_bonus = 1.0;
            }
            if (r.ability == 54) {
                // 50000 grows to 55000, then 60500 is held at 60000.
                c.vitality_max = trunc_to_int(c.vitality_max * 1.1);
                if (c.vitality_max > 60000) c.vitality_max = 60000;
            }
            if (r.special == 10014) c.break_rate = -0.7;
        }
        // Below a quarter of the player's HP, special 10016 skips the recharge and restores the
        // barrier at once.
        if (player.hp < player.hp_max * 0.25 && r.special == 10016) {
            c.vitality = c.vitality_max;
            c.barrier = 1;
        }
        if (player.chara == 8) {
            player.tension_up += 200;
            player.hyper += 200;
        }
    }
    // Integer regeneration, wide so that no record's maximum overflows it.
    int64_t v = c.vitality;
    // Without a barrier the recharge is faster, and the barrier returns only at full vitality: a
    // maximum of 1000 gains 4 a frame and needs 250 frames from 0.
    if (c.barrier == 0) {
        v += c.vitality_max / 250;
        if (v >= c.vitality_max) {
            c.barrier = 1;
            v = c.vitality_max;
        }
    } else {
        // A maximum of 3000 gains 3 a frame, or 4 with special 10010. The integer division drops
        // the remainder.
        v += c.vitality_max / (r.special == 10010 ? 750 : 1000);
        if (v > c.vitality_max) v = c.vitality_max;
    }
    c.vitality = static_cast<int32_t>(v);

    if (r.ability == 0) {
        const int p = quick_materials() ? 9 : 10;
        if (c.cnt % p == 0) drop_kind(6, c.x, c.y);
    }
    int t = timed_interval(r);
    // Multiplied before dividing, so that the integer result stays exact: 2100 becomes 1750.
    if (quick_materials()) t = t * 5 / 6;
    // The t != 0 test guards the modulo. Remainder t - 1 puts the drop at the end of each interval
    // instead of at cnt 0.
    if (t != 0 && c.cnt % t == t - 1) vuzuriv_drop_material(u);
    // Tied to unit 0 and the play time, so two present units still give one bomb.
    if (u == 0 && ((!loadout_off() && progress.item_level[4] == 1) || player.chara == 8) &&
        gl.play_time % 3600 == 0) {
        vuzuriv_drop_bomb();
    }
    // The equality holds at one value of the play time, 540 before the limit.
    if (boss.charges > 0 && static_cast<int64_t>(boss_hp_charge_limit()) - gl.play_time == 540 && r.ability == 25) {
        vuzuriv_drop_material(u);
    }
    // Must stay last: the code above can set the barrier again.
    if (r.special == 10015) c.barrier = 0;
}

void vuzuriv_facing_from_heading(int u) {
    Companion& c = companion[u];
    // A heading has 0 to the right, so the left half lies past pi/2; straight down (pi/2) still
    // faces right.
    const double h = rad_normalize(c.heading);
    c.facing = (HALF_PI < h && h <= THREE_HALF_PI) ? THREE_HALF_PI : HALF_PI;
}

void vuzuriv_facing_from_player(int u) {
    const double a = player.angle;
    companion[u].facing = (HALF_PI < a && a <= THREE_HALF_PI) ? THREE_HALF_PI : HALF_PI;
}

void vuzuriv_step(int u) {
    Companion& c = companion[u];
    const VuzurivRecord& r = c.record;
    // The factors stack, 1.5 * 1.5 = 2.25 at most, and are written back to speed. The caller must
    // set speed afresh before each step, or they compound from frame to frame.
    if (r.ability == 6) c.speed *= 1.5;
    else if (r.ability == 7) c.speed *= 0.75;
    if (r.special == 10003) c.speed *= 1.5;
    else if (r.special == 10004) c.speed *= 0.75;
    c.x += std::cos(c.heading) * c.speed - scroll_speed;
    c.y += std::sin(c.heading) * c.speed;
}

void vuzuriv_move(int u) {
    Companion& c = companion[u];
    int m = c.record.movement;
    // Special 10015 keeps its own pattern for cnt 0 to 500 of every 2000, then uses pattern 22.
    if (c.record.special == 10015 && c.cnt % 2000 > 500) m = 22;
    // The leash comes before everything else. Patterns run only while the stage stands still and
    // after the first 60 counts; otherwise the unit follows the player.
    if (leashed(c)) {
        vuzuriv_leash_or_follow(u, true);
    } else if (stage_moving == 0 && gl.count > 60) {
        // An unknown pattern stands as pattern 2 does.
        vuzuriv_move_table[vuzuriv_move_valid(m) ? m : 2](u);
    } else {
        vuzuriv_leash_or_follow(u, false);
    }
}

bool vuzuriv_can_fire(int u) {
    Companion& c = companion[u];
    // Cleared before any early return, so no flag from the previous frame survives.
    c.near_boss = 0;
    if (player.anim == 7) return false;
    if (!boss_rule_passes(c)) return false;
    if (!in_range(c)) return false;
    if (!barrier_ready(c)) return false;
    return fire_input(c);
}

void vuzuriv_barrage(int u) {
    const int32_t b = companion[u].record.barrage;
    if (vuzuriv_item_worn(43) || !vuzuriv_barrage_valid(b)) return;
    vuzuriv_barrage_table[b](u);
}

void vuzuriv_barrage_add(int u) {
    const VuzurivRecord& r = companion[u].record;
    if (vuzuriv_item_worn(43) || !vuzuriv_add_valid(r.add_barrage)) return;
    // Levels start at 1, so 0 fires nothing.
    if (r.add_level < 1 || r.add_level > VUZURIV_ADD_LEVELS) return;
    vuzuriv_barrage_add_table[r.add_barrage](u, r.add_level);
}

void vuzuriv_attack(int u) {
    Companion& c = companion[u];
    // The barrages only ever raise aim_mode, so it has to start from 0 here.
    c.aim_mode = 0;
    if (!vuzuriv_can_fire(u)) {
        // The next firing run starts again at 1, which restarts the volley timing.
        c.atk_cnt = 0;
    } else {
        c.atk_cnt += 1;
        choose_barrage(u);
        if (c.record.ability == 20) vuzuriv_intercept(u);
        if (c.record.ability == 50) vuzuriv_bomb_attack(u);
    }
    // Mode 0 keeps the facing that movement set.
    switch (c.aim_mode) {
    case 4: c.facing = vuzuriv_aim(c.x, c.y); break;
    case 3: c.facing = player.angle; break;
    case 2: c.facing = vuzuriv_aim_facing(c.x, c.y); break;
    default: break;
    }
}

void vuzuriv_anim(int u) {
    Companion& c = companion[u];
    const double f = rad_normalize(c.facing);
    const int step = (c.cnt % 32) / 8;
    // Facings from pi up use cells 0 to 3, the others 4 to 7, with 8 frames a cell: cnt 17 gives
    // step 2, so cell 2 facing left and 6 facing right.
    c.frame = PI <= f ? step : step + 4;
}

// Rank class 5 always takes the player's HP to 0; item 44 extends this to classes 2 and up.
void vuzuriv_rank_rules(int u) {
    const int k = vuzuriv_rank_of(companion[u].record.type);
    if (k == 5) player.hp = 0;
    if (vuzuriv_item_worn(44) && k >= 2) player.hp = 0;
}

void vuzuriv_main() {
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        if (companion[u].present != 1) continue;
        vuzuriv_vitality(u);
        vuzuriv_move(u);
        vuzuriv_attack(u);
        vuzuriv_anim(u);
        // Raised after the steps that read it, so movement, drops, volleys and animation all see
        // one value within a frame.
        companion[u].cnt += 1;
        vuzuriv_rank_rules(u);
    }
}
