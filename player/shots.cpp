// Player shots (shared with the companions and some blocks), their mover with
// its behaviour codes, bombs, the dash start and the heal pool.
#include <climits>
#include <cmath>

#include "action/effects.h"
#include "action/items.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "player/player.h"
#include "player/records.h"
#include "player/companions.h"
#include "shell/shell.h"

namespace {

// Squared distance, so no root is taken: offsets of 3 and 4 give 25. Compare it with squared
// ranges only.
int32_t dist_key(double ax, double ay, double bx, double by) {
    return trunc_to_int((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
}

// The nearest enemy with active 1 by truncated squared distance, the first
// smallest winning; -1 when there is none.
int nearest_enemy(double x, double y, int32_t* key) {
    // While best is negative, *key is not read, so the first active enemy is taken whatever the
    // caller stored. With no enemy *key stays untouched; check the result before using it.
    int best = -1;
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        if (enemy[e].active != 1) continue;
        const int32_t k = dist_key(x, y, enemy[e].x, enemy[e].y);
        if (best < 0 || k < *key) {
            best = e;
            *key = k;
        }
    }
    return best;
}

// Angle 0 moves up the screen and PI/2 moves right, because y grows downward.
void straight_step(Shot& s) {
    s.x += std::sin(s.angle) * s.speed;
    s.y -= std::cos(s.angle) * s.speed;
}

// The swing runs half a turn to either side over 300 frames: n = 75 gives PI, n = 150 gives 0.
// Shots 0..3 start a quarter turn apart; 4..7 sit 45 degrees between them and swing the opposite
// way.
double orbit_angle(int n, int f) {
    const double swing = std::sin(n * PI / 150) * PI;
    if (f < 4) return swing + f * PI / 2;
    return (f % 4) * PI / 2 + PI / 4 - swing;
}

// Runs after the move, when cnt has already been advanced. Behaviour 18 is tested first, so its
// frame and warp win over the slot 4 graphics.
void animate(Shot& s, int i) {
    if (s.behaviour == 18) {
        s.frame = (s.cnt % 9) / 3;
        if (s.burst == 1) shot_burst_warp(i);
    } else if (player.chara == 4 && s.graphic >= 20 && s.graphic <= 22) {
        s.shrink -= 0.02;   // these grow: drawn at 1 - shrink
        s.frame = (s.cnt % 30) / 3;
    } else if (s.behaviour == 15) {
        // Cell 0 shows only at the start; later cells cycle through 1..4, so cnt 4 gives 4 / 3 + 1
        // = 2.
        s.frame = s.cnt < 4 ? 0 : (s.cnt % 12) / 3 + 1;
    } else if (s.behaviour == 13) {
        // After 1800 frames the shot stops cancelling bullets and moves to cells 4..7: cnt 1807
        // gives 7 / 5 + 4 = 5.
        if (s.cnt >= 1800) s.cancel = 0;
        s.frame = (s.cnt % 20) / 5 + (s.cancel == 0 ? 4 : 0);
    }
}

}  // namespace

// The slot comes back zeroed but still with active 0. The caller must set active, or the next call
// hands out the same slot. With all slots taken the result is -1 and shots_fired is unchanged.
int shot_alloc() {
    for (int i = 0; i < SHOT_COUNT; ++i) {
        if (shot[i].active != 0) continue;
        clear_shot(shot[i]);
        battle.shots_fired += 1;
        return i;
    }
    return -1;
}

// Expects a valid, freshly cleared slot: cancel and frame are only written in some cases and
// otherwise keep what they held. Position, angle, speed and active are left to the caller.
void shot_set_attributes(int i) {
    Shot& s = shot[i];
    const int c = player.chara;
    s.power = player.shot_power;
    if (c == 1) s.frame = 1;
    else if (c == 2 || c == 4 || c == 5 || c == 8) s.frame = c;
    const bool homing = (subweapon_level(c, 1) != 0 || vuzuriv_any_special(10027) != 0) && c != 5;
    s.behaviour = homing ? 1 : 0;
    s.pierce = (subweapon_level(c, 16) != 0 || c == 1 || vuzuriv_any_special(10026) != 0) ? 1 : 0;
    s.stagger = subweapon_level(c, 2) != 0 ? 1 : 0;
    if (player.cancel_time > 0) s.cancel = 1;
    // One graphic is shown by priority, while the effects themselves add up: a shot with both
    // stagger and homing looks like graphic 3 and still homes.
    if (s.stagger == 1) s.graphic = 3;
    else if (homing) s.graphic = 1;
    else if (s.pierce == 1) s.graphic = 2;
    else if (subweapon_level(c, 4) != 0) s.graphic = 4;
    else s.graphic = 0;
}

void shot_move() {
    for (int i = 0; i < SHOT_COUNT; ++i) {
        Shot& s = shot[i];
        if (s.active != 1) continue;
        if (s.behaviour == 16) {
            // For orbiting shots frame holds the orbit position, not an animation cell. The place
            // is recomputed from the player, so speed is not used.
            const double a = orbit_angle(s.cnt, s.frame);
            s.x = player.x + std::cos(a) * 50;
            s.y = player.y + std::sin(a) * 50;
            s.angle = a;
            s.cnt += 1;
            if (s.cnt == 320) {
                clear_shot(s);
                // Skips the scroll and animation, which would otherwise write to the slot just
                // cleared.
                continue;
            }
        } else if (s.behaviour == 11 || s.behaviour == 12) {
            // laser_steer advances cnt itself, so it must not be counted again here.
            laser_steer(i);
        } else {
            // 22500 is 150 squared: only targets nearer than 150 px attract the shot.
            if (s.behaviour == 1) shot_homing(i, 22500, 1);
            straight_step(s);
            s.cnt += 1;
        }
        if (scroll_speed >= 1) s.x -= scroll_speed;
        animate(s, i);
    }
}

void shot_homing(int i, int range2, int mode) {
    Shot& s = shot[i];
    if (s.cnt < 3) return;
    int32_t ekey = 0;
    const int e = nearest_enemy(s.x, s.y, &ekey);
    const int32_t bkey = dist_key(s.x, s.y, boss.x, boss.y);
    // On equal distance the enemy wins, as the boss must be strictly nearer.
    const bool boss_wins = boss.active == 1 && (e < 0 || bkey < ekey);
    if (e < 0 && !(boss.active == 1 && boss.hp > 0 && boss_wins)) return;
    const int32_t best = boss_wins ? bkey : ekey;
    if (!(best < range2)) return;
    // A nearest boss outside state 2 ends the search; there is no fallback to a farther enemy.
    if (boss_wins && boss.state != 2) return;
    const double tx = boss_wins ? boss.x : enemy[e].x;
    const double ty = boss_wins ? boss.y : enemy[e].y;
    // This comes on top of the step in shot_move, so a shot with a target in range covers twice
    // its speed in that frame.
    straight_step(s);
    const double t = std::atan2(ty - s.y, tx - s.x);
    // atan2 measures from the right, the facing from the top, hence PI / 2: a target straight
    // right has t = 0 and facing PI / 2.
    if (mode == 1) shot_turn_once(i, t);
    else s.angle = t + PI / 2;
}

// Turns only from the four exact headings, toward a target within 45 degrees of it. Flying right
// (PI / 2) with t = 0.5, the angle becomes PI / 2 + 0.5, which matches no case afterwards, so the
// shot then flies straight. Callers must set these headings with the same PI expressions for the
// equality to hold.
void shot_turn_once(int i, double t) {
    Shot& s = shot[i];
    const double a = s.angle;
    const bool turn = (a == 0 && -3 * PI / 4 < t && t < -PI / 4) || (a == PI / 2 && -PI / 4 < t && t < PI / 4) ||
                      (a == PI && PI / 4 < t && t < 3 * PI / 4) ||
                      (a == 3 * PI / 2 && ((-PI < t && t < -3 * PI / 4) || (3 * PI / 4 < t && t < PI)));
    if (turn) s.angle = t + PI / 2;
}

void laser_steer(int i) {
    Shot& s = shot[i];
    const int n = s.cnt;
    // The target is chosen on this frame alone. Once target_kind becomes 3, the laser keeps its
    // heading for good.
    if (n == 1) {
        int32_t ekey = 0;
        const int e = nearest_enemy(s.x, s.y, &ekey);
        if (e >= 0) {
            s.target_kind = 1;
            s.target = e;
        }
        if (boss.active == 1 && (e < 0 || dist_key(s.x, s.y, boss.x, boss.y) < ekey)) s.target_kind = 2;
    }
    const bool bad_slot = s.target < 0 || s.target >= ENEMY_COUNT;
    // bad_slot has to be tested first, since it guards both array reads.
    if (s.target_kind == 1 && (bad_slot || enemy[s.target].active != 1 || s.enemy_hit[s.target] != 0)) {
        s.target_kind = 3;
    }
    if (s.target_kind == 2 && s.boss_hit == 1) s.target_kind = 3;
    if ((s.target_kind == 1 || s.target_kind == 2) && n > 50) s.target_kind = 3;
    // Lasers aimed at the boss spread by slot: integer division of the slot index.
    const int o = (i % 2 == 0) ? i / 15 : -(i / 15);
    const bool slot5 = s.behaviour == 12 && player.chara == 5;
    if (slot5 && s.speed < 10) s.speed += 0.5;

    const double px = s.x;
    const double py = s.y;
    // A boss outside state 2 keeps its place as target; the laser flies straight meanwhile and may
    // steer again later.
    const bool live = s.target_kind == 1 || (s.target_kind == 2 && boss.state == 2);
    if (!live) {
        straight_step(s);
    } else {
        const double tx = s.target_kind == 1 ? enemy[s.target].x : boss.x + o;
        const double ty = s.target_kind == 1 ? enemy[s.target].y : boss.y + o;
        const double dx = tx - s.x;
        const double dy = ty - s.y;
        // Sideways distance of the target from the line of flight, negative to the right. At angle
        // 0 a target 30 px right gives -30, so the turn is added, clockwise. A target dead ahead
        // or behind gives 0.
        const double v = -dx * std::cos(s.angle) - dy * std::sin(s.angle);
        const double av = std::fabs(v);
        double deg = 0;
        if (slot5) {
            // Under 5 px both additions apply, so the speed gains 1 in this frame.
            if (av < 5) s.speed += 0.5;
            if (av >= 20) {
                deg = n < 18 ? 3 : 10;
            } else {
                deg = 0.5;
                s.speed += 0.5;
            }
        } else if (s.behaviour == 12) {
            if (av >= 2) deg = n < 18 ? 1 : 3.5;
        } else if (av >= 2) {
            // The turn grows with age up to 12 degrees, then drops to 10 and later 8.
            deg = n < 13 ? n : (n <= 18 ? 10 : 8);
        }
        const double old_angle = s.angle;
        const double turn = deg * PI / 180;
        const double new_angle = v < 0 ? old_angle + turn : old_angle - turn;
        s.angle = new_angle;
        // The extra 3 px along the new heading make a steering laser faster than its speed field
        // says.
        s.x += std::sin(old_angle) * s.speed + std::sin(new_angle) * 3;
        s.y -= std::cos(old_angle) * s.speed + std::cos(new_angle) * 3;
    }

    // The trail only grows, up to trail_max and within the array. Age must still advance when it
    // is full, as steering depends on cnt.
    if (s.trail_count == s.trail_max || s.trail_count < 0 || s.trail_count >= SHOT_TRAIL) {
        s.cnt += 1;
        return;
    }
    TrailPoint& p = s.trail[s.trail_count];
    p.x = s.x;
    p.y = s.y;
    // Points back toward the previous position, so px and py must be saved before the move. The
    // edges lie 6 px to either side, a ribbon 12 px wide.
    p.heading = std::atan2(py - s.y, px - s.x);
    p.left_x = s.x + 6 * std::cos(p.heading - PI / 2);
    p.left_y = s.y + 6 * std::sin(p.heading - PI / 2);
    p.right_x = s.x + 6 * std::cos(p.heading + PI / 2);
    p.right_y = s.y + 6 * std::sin(p.heading + PI / 2);
    p.cnt = 0;
    s.trail_count += 1;
    s.cnt += 1;
}

// Called on each animated frame but acts only at cnt 5, so a shot without a valid target then gets
// no second chance.
void shot_burst_warp(int i) {
    Shot& s = shot[i];
    if (s.cnt != 5) return;
    double tx = 0, ty = 0;
    if (boss.active == 0) {
        int32_t key = 0;
        const int e = nearest_enemy(s.x, s.y, &key);
        if (e < 0) return;
        tx = enemy[e].x;
        ty = enemy[e].y;
        effect_warp_angle(s.x, s.y, s.angle + PI);
        se_request[44] = 1;
        // Lands on the side away from the enemy's motion: one moving right (angle 0) gets the shot
        // 100 px to its left.
        s.x = tx + std::cos(enemy[e].move_angle + PI) * 100;
    } else {
        if (!(boss.hp > 0 && boss.state == 2)) return;
        tx = boss.x;
        ty = boss.y;
        effect_warp_angle(s.x, s.y, s.angle + PI);
        se_request[44] = 1;
        // With boss.ang at PI, h is 3 * PI / 2 and the shot appears 100 px to the right.
        const double h = rad_normalize(boss.ang + PI / 2);
        s.x = (h >= PI && h <= 2 * PI) ? boss.x + 100 : boss.x - 100;
    }
    s.y = player.y < 176 ? ty - 40 : ty + 40;
    s.angle = std::atan2(ty - s.y, tx - s.x) + PI / 2;
    // Targets hit before the warp count as not yet hit again.
    s.boss_hit = 0;
    for (int32_t& h : s.enemy_hit) h = 0;
    effect_warp_angle(s.x, s.y, s.angle);
}

// Does not test the stock, so the caller must make sure a bomb is left.
void bomb_use() {
    player.bomb_scale = 1;
    const int all_in = subweapon_level(player.chara, 19);
    if (all_in != 0) {
        // Read the stock before it is emptied: 3 bombs at level 2 give a scale of 3.3.
        player.bomb_scale = player.bombs * (all_in == 2 ? 1.1 : 1);
        player.bombs = 0;
    } else {
        player.bombs -= 1;
    }
    player.bomb_mult = item_level(17) > 0 ? 3 : 1;
    battle.bombs_used += 1;
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        if (vuzuriv_has_ability(u, 56) == 0) continue;
        const int kind = 7 + u;
        item_drop(-1, &kind, 1, 20, 0, companion[u].x, companion[u].y);
        emitter_companion(u);
    }
}

// Dropping the swing state first keeps a running or queued slash from carrying into the dash.
void dash_start() {
    blade_combo.state = 0;
    player.dash_cnt = 1;
    player.move_lock = 1;
    player.boost = 0;
    player.state = 5;
}

// Fills the pool only; heal_update pays it out as 1 HP per call. The bonus is truncated: 13
// becomes 15.
void add_heal(int amount) {
    se_request[13] = 1;
    effect_player(10);
    if (item_level(8) >= 1) player.heal += static_cast<int>(amount * 1.2);
    else player.heal += amount;
}

void heal_update() {
    if (player.heal > 0) {
        // At full HP the rest of the pool is lost, not kept for later.
        if (player.hp >= player.hp_max) {
            player.heal = 0;
        } else {
            player.heal -= 1;
            player.hp += 1;
            if (player.hp > player.hp_max) player.hp = player.hp_max;
        }
    }
    const bool boosted = item_level(8) >= 1;
    const double F = boosted ? 1.2 : 1;
    const double M = player.hp_max;
    const int c = player.chara;
    // Timed healing pauses during a screen change. The timers are independent, so at gl.count
    // 10000 the 2000 and 1250 intervals both fire.
    if (stage_moving != 1) {
        if (subweapon_level(c, 21) != 0 && gl.count % 2000 == 0) {
            add_heal(static_cast<int>(F * M / 25));
            set_player_message("■自然治癒促進装置：自然回復");
        }
        const int regen = subweapon_level(c, 8);
        if (regen != 0 && gl.count % 1250 == 0) {
            add_heal(static_cast<int>(F * M / 20));
            set_player_message("■自然治癒増進装置：自然回復");
            if (regen == 2) {
                player.invincible += 240;
                se_request[68] = 1;
            }
        }
        if (vuzuriv_any_special(10019) != 0 && gl.count % 2000 == 0) {
            add_heal(static_cast<int>(F * M / 25));
            set_player_message("■vuva救護：自然回復");
        }
    }
    const int kit = subweapon_level(c, 20);
    // heal_kit_used limits this to one use until it is reset. With hp_max 400 the base amount is
    // 100, or 130 at level 2. The return keeps the item below from being spent in the same call.
    if (kit != 0 && player.hp < M / 2 && heal_kit_used == 0) {
        add_heal(static_cast<int>(F * (kit == 2 ? M / 4 + 30 : M / 4)));
        set_player_message("■簡易回復キット：回復");
        heal_kit_used += 1;
        return;
    }
    if (player.hp < M / 4 && progress.temp_item[2] == 1 && !loadout_off()) {
        add_heal(static_cast<int>(M / 6 * (item_level(8) != 0 ? 1.2 : 1)));
        set_player_message("■不思議回復くん：回復");
        // Without this the item would heal again on each call while HP stays under a quarter,
        // since the pool fills HP slowly.
        progress.temp_item[2] = 0;
        progress.temp_stock[2] = 0;
    }
}

// Any hold count of 1 or more becomes 1, while lower values pass through unchanged. firing is only
// set here, not cleared.
int shot_key_hold() {
    const int held = CheckStatePad(key_config.shot);
    if (held < 1) return held;
    if (progress.option[1] == 1) player.firing = 1;
    return 1;
}
