// Character slot 2: a three-way (five-way) shot, a guard on the slow key paid
// with weapon time and then blade fatigue, a thrown turret on the blade key, a
// single slow bomb shot and the dash.
#include <cmath>

#include "action/items.h"
#include "action/records.h"
#include "player/chara_parts.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

namespace {

// The wind-up picture in cyan_anim is special.cnt / 10, which gives 0 or 1 below 20. A larger
// value here would run into the pictures of the other facings.
constexpr int TOSS_AT = 20;   // frames of the bomb and turret wind-ups

// The bounds are inclusive, so exact diagonals count as sideways. Angles are expected in 0 to 2
// PI: -PI / 2 would come out false although 3 * PI / 2 is true.
bool sideways(double a) { return (PI / 4 <= a && a <= 3 * PI / 4) || (5 * PI / 4 <= a && a <= 7 * PI / 4); }

// Behaviour 13 is the mark bomb_shot writes. cyan_action uses this to allow one bomb shot at a
// time.
bool bomb_shot_alive() {
    for (const Shot& s : shot)
        if (s.active != 0 && s.behaviour == 13) return true;
    return false;
}

int cyan_make_shot(double heading, double x, double y) {
    const int i = shot_alloc();
    if (i < 0) return -1;
    Shot& s = shot[i];
    s.active = 1;
    s.speed = 20;
    s.radius = 6;
    s.cnt = 0;
    s.angle = heading;
    s.x = x;
    s.y = y;
    // Called once the basic fields are set. Changes by centre_shot and the hyper doubling come
    // after it, so they act on the finished attributes.
    shot_set_attributes(i);
    return i;
}

void centre_shot(int i) {
    // Accepts the -1 of a full table, so callers can pass the result of cyan_make_shot unchecked.
    if (i < 0) return;
    shot[i].pierce = 1;
    shot[i].graphic = 2;
}

// The end of the bomb and turret wind-ups.
void windup_end() {
    player.state = 0;
    special.active = 0;
    special.cnt = 0;
    player.move_lock = 0;
    shot_key_hold();
}

void toss_turret() {
    const int p = pickup_find_slot();
    // With no free pickup slot nothing is thrown and cyan_flag keeps its value, so the blade key
    // can start another wind-up.
    if (p < 0) return;
    Pickup& t = pickup[p];
    t.active = 1;
    t.kind = 9;
    t.timer = 0;
    // The scroll position is added to x alone: the turret is stored by its place along the stage,
    // while the player is held in screen terms.
    t.x = scroll_pos + player.x;
    t.y = player.y;
    t.angle = player.angle;
    // Blocks the next turret, since cyan_action starts that wind-up only while this flag is 0.
    player.cyan_flag = 1;
}

void bomb_shot() {
    const int i = shot_alloc();
    if (i < 0) return;
    Shot& s = shot[i];
    s.active = 1;
    s.x = player.x;
    s.y = player.y;
    s.behaviour = 13;
    s.radius = 30;
    s.cnt = 0;
    s.speed = 0;
    s.angle = 0;
    s.power = 0;
    s.graphic = 10;
    s.pierce = 1;
    s.cancel = 1;
    s.burst = 1;
}

}  // namespace

void cyan_shot() {
    const double a = player.angle;
    const bool side = sideways(a);
    const bool guard = player.state == 2;
    const int cnt = player.shot_cnt;
    if (player.tension_up <= 0) {
        // The same 0, 3, 6 rhythm as a three-way shot in every 8 counts; k = 1 is the middle one.
        const int kk = cnt % 8;
        if (kk != 0 && kk != 3 && kk != 6) return;
        const int k = kk / 3;
        se_request[2] = 1;
        // Guarding drops the middle shot but keeps its sound, as the request comes first. The
        // five-way fire below returns before the sound instead.
        if (guard && k == 1) return;
        const double s = chara::THREE_SIDE[k];
        const double d = k == 1 ? 70 : 40;
        const int i = side ? cyan_make_shot(a, player.x + std::sin(a) * d, player.y - std::cos(a + s) * 15)
                           : cyan_make_shot(a, player.x + std::sin(a + s) * 15, player.y - std::cos(a) * d);
        if (k == 1) centre_shot(i);
        return;
    }
    if (cnt % 2 != 0) return;
    // Count 14 gives 4 and then step 2, the middle shot, which a guarding player skips.
    const int j = (cnt % 10) / 2;
    if (guard && j == 2) return;
    se_request[2] = 1;
    const bool odd = j % 2 == 1;
    const double s = chara::FIVE_SIDE[j];
    const double heading = chara::five_step_heading(a, j);
    const int i = side ? cyan_make_shot(heading, player.x + std::sin(a) * (j == 2 ? 70 : 40),
                                        player.y - std::cos(a + s) * (odd ? 20 : 15))
                       : cyan_make_shot(heading, player.x + std::sin(a + s) * (odd ? 25 : 15),
                                        player.y - std::cos(a) * (j == 2 ? 45 : 40));
    if (i < 0) return;
    if (j == 2) centre_shot(i);
    // Doubles whatever power the attributes gave, the middle shot included.
    if (player.hyper != 0) shot[i].power *= 2;
    se_request[53] = 1;
}

void cyan_action() {
    if (chara::action_resting()) return;
    const int shot_k = chara::key(&KeyConfig::shot);
    const int blade_k = chara::key(&KeyConfig::blade);
    const int bomb_k = chara::key(&KeyConfig::bomb);
    const int slow_k = chara::key(&KeyConfig::slow);
    // The loop body runs once and break ends it, so the first rule that applies takes the frame.
    // The order is bomb, guard, turret, shot, dash.
    do {
        if (player.bombs > 0 && player.state == 0 && stage_moving == 0 && bomb_k == 1) {
            // A press here takes the frame, even when the last bomb shot still lives.
            if (!bomb_shot_alive()) {
                bomb_use();
                // The bomb is spent at the press, but the shot itself comes from cyan_upkeep when
                // the wind-up reaches TOSS_AT. Until then state 3 and the movement lock hold the
                // player.
                player.state = 3;
                special.active = 1;
                special.cnt = 0;
                player.move_lock = 1;
            }
            break;
        }
        // Only a fresh press from state 0 raises the guard, and it needs some blade power left.
        if (slow_k == 1 && stage_moving == 0 && player.state == 0 && player.blade_power > 0) {
            player.state = 2;
            cyan_guard();
            break;
        }
        // The turret can also be started out of the guard. State 4 then replaces state 2, which
        // stops the guard's cost in cyan_upkeep.
        if (player.cyan_flag == 0 && blade_k == 1 && stage_moving == 0 && item_level(11) > 1 &&
            (player.state == 0 || player.state == 2)) {
            player.state = 4;
            player.move_lock = 1;
            special.active = 1;
            special.cnt = 0;
            break;
        }
        if (shot_k > 0 && (player.state == 0 || player.state == 2)) {
            cyan_shot();
            player.shot_cnt += 1;
            chara::firing_option_rule();
            break;
        }
        chara::dash_rule(shot_k, blade_k, bomb_k);
    } while (false);
    // Tested outside the block, so releasing the shot key ends the firing even on a frame taken by
    // bomb, guard or turret.
    if (shot_k <= 0) {
        player.firing = 0;
        chara::shot_count_release();
    }
}

void cyan_upkeep() {
    shot_move();
    cyan_guard_follow();
    heal_update();
    if (player.state == 2) {
        // Weapon time pays first, and fatigue begins on the frame after it runs out. Starting from
        // 5 it goes 3, 1, 0, and the fourth frame adds 2 to the penalty unless hyper is running.
        if (player.weapon_time > 0) {
            player.weapon_time -= 2;
            if (player.weapon_time < 0) player.weapon_time = 0;
        } else if (player.hyper == 0) {
            blade_combo.penalty += 2;
        }
    } else if (player.state == 3 || player.state == 4) {
        special.cnt += 1;
        if (special.cnt == TOSS_AT) {
            // The state must be read before windup_end, which sets it to 0 and so would lose which
            // of the two was being prepared.
            if (player.state == 3) bomb_shot();
            else toss_turret();
            windup_end();
        }
    }
    chara::dash_timer();
}

void cyan_anim(double old_x, double old_y) {
    const int col = chara::facing_column();   // right, left, down, up
    const int c = player.cnt;
    const double dx = player.x - old_x;
    const bool still = player.x == old_x && player.y == old_y;
    // True when the player moves horizontally against a right or left facing. Moving backwards
    // while facing up or down is not counted.
    const bool back_step = (col == 0 && dx < 0) || (col == 1 && dx > 0);
    if (player.anim == 7) {
        player.frame = (col == 0 || col == 3) ? 1 : 0;
        player.hit_dy = 8;
        player.idle = 0;
        return;
    }
    if (player.state == 3 || player.state == 4) {
        player.anim = 8;
        // Two pictures per group, ten counts each: at count 14 facing right this is 1 + 2 = 3.
        player.frame = special.cnt / 10 + ((col == 0 || col == 3) ? 2 : 0);
        player.hit_dy = 8;
        player.idle = 0;
        return;
    }
    if (player.state == 2) {
        if (still || player.move_lock == 1) {
            player.anim = 3;
            player.frame = chara::STAND[col] + (c % 12) / 6;
        } else {
            // run_pose goes first so that the guard's own set, 5 for stepping back and 4
            // otherwise, has the last word; its frame is kept.
            chara::run_pose(col, old_x, old_y);
            player.anim = back_step ? 5 : 4;
        }
        player.idle = 0;
        return;
    }
    if (still && special.active == 1) {
        player.anim = 6;
        player.frame = chara::STAND[col] + (c % 12) / 6;
        player.idle = 0;
        return;
    }
    if (player.dash_cnt > 0) {
        static constexpr int DASH[4] = {12, 6, 0, 18};
        const int d = player.dash_cnt;
        // Steps 0 to 5 fill the six pictures that separate the DASH entries. A count of 12 gives
        // step 3, and facing right frame 15.
        const int step = d <= 3 ? 0 : d <= 7 ? 1 : d <= 11 ? 2 : d <= 15 ? 3 : d <= 19 ? 4 : 5;
        player.anim = 10;
        player.frame = step + DASH[col];
        if (col == 2) player.hit_dy = 5;
        player.idle = 0;
        return;
    }
    // A movement lock counts as standing still here. The shot count then decides between the
    // standing and the firing pose.
    if ((still || player.move_lock == 1) && player.shot_cnt < 1) {
        chara::stand_pose(col);
    } else if (still || player.move_lock == 1) {
        player.anim = 6;
        player.frame = chara::STAND[col];
        player.idle = 0;
    } else {
        chara::run_pose(col, old_x, old_y);
    }
}
