// Character slot 1: a gunner with no blade. The blade key fires a homing
// laser, shot and blade together charge a heavy shot, and the bomb raises a
// shield while two spread lasers pour out every frame.
#include <cmath>

#include "action/effects.h"
#include "action/records.h"
#include "platform/platform.h"
#include "player/chara_parts.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

namespace {

// A release leaves the gauge at -24 and the last line of bisq_action adds 1 in that same call, so
// it ends at -23. The next 23 calls that get past action_resting only count it up to 0, and no key
// acts until the call after those.
constexpr int CHARGE_COOLDOWN = -24;

// A fresh shot slot with heading a at (x, y), or -1 when the table is full.
int new_shot(double a, double x, double y, double speed, double radius) {
    // Only the fields common to both shot types are written here. Power, behaviour and the rest
    // belong to the caller, which must test for -1 before it indexes shot.
    const int i = shot_alloc();
    if (i < 0) return -1;
    Shot& s = shot[i];
    s.active = 1;
    s.angle = a;
    s.speed = speed;
    s.radius = radius;
    s.cnt = 0;
    s.x = x;
    s.y = y;
    return i;
}

// Slot 0's five-step placement for step q of facing f.
void five_step_place(double f, int q, double* x, double* y) {
    // The step q must be 0 to 4. The distance ahead goes on the axis of the facing and the side
    // offset on the other axis alone, with step 2 starting furthest forward.
    const bool odd = q % 2 == 1;
    const double T = chara::FIVE_SIDE[q];
    if (chara::horizontal_facing()) {
        *x = player.x + std::sin(f) * (q == 2 ? 70 : 40);
        *y = player.y - std::cos(f + T) * (odd ? 20 : 15);
    } else {
        *x = player.x + std::sin(f + T) * (odd ? 25 : 15);
        *y = player.y - std::cos(f) * (q == 2 ? 45 : 40);
    }
}

// One heavy or charged shot of `kind` at side T, forward and side given.
int heavy_kind(int kind, double T, double forward, double side, bool with_shake) {
    const BisqShotKind& k = bisq_shot_table[kind];
    const double f = player.angle;
    double x = 0, y = 0;
    chara::place_shot(f, T, forward, side, &x, &y);
    // A table entry of 0 means no sound or no shake. Both are issued before the slot is requested,
    // so they happen even when the shot table is full.
    if (k.sound != 0) se_request[k.sound] = 1;
    if (with_shake && k.shake_frames != 0) shake_screen(k.shake_frames, k.shake_strength);
    const int i = new_shot(f, x, y, 15, k.radius);
    if (i < 0) return -1;
    Shot& s = shot[i];
    s.behaviour = 18;
    s.graphic = 18;
    s.power = player.shot_power * k.power;
    s.shrink = k.shrink;
    // A cancel of 2 in the table is a marker settled at the moment of firing: it becomes 1 with
    // subweapon_level(1, 18) at 2 or more, else 0. Other values are copied as they stand.
    s.cancel = k.cancel == 2 ? (subweapon_level(1, 18) >= 2 ? 1 : 0) : k.cancel;
    s.burst = k.burst;
    s.pierce = 1;
    return i;
}

void heavy_shot(bool with_shake) { heavy_kind(BISQ_HEAVY, 0, 70, 10, with_shake); }

// Stands in for shot_set_attributes on laser shots, so it has to supply the power that new_shot
// leaves out. The hyper bonus comes on top: 0.75 * 1.5 gives 1.125 times shot_power.
void laser_attributes(Shot& s) {
    s.behaviour = 11;
    s.power = player.shot_power * 0.75;
    s.trail_max = 8;
    s.pierce = 0;
}

}  // namespace

void bisq_shot() {
    const double f = player.angle;
    const int cnt = player.shot_cnt;
    // Weapon time takes over the shot key completely, and the return on other counts keeps
    // ordinary fire silent. Each heavy shot costs 360 and the last may be paid short: 1000 goes to
    // 640, 280, then 0, which makes three shots.
    if (player.weapon_time >= 1) {
        if (cnt % 11 != 0) return;
        se_request[27] = 1;
        heavy_shot(false);
        player.weapon_time -= 360;
        if (player.weapon_time < 0) player.weapon_time = 0;
        return;
    }
    if (player.tension_up < 1) {
        // Counts 0, 3 and 6 of every 8 fire, and the division by 3 turns them into side index 0, 1
        // and 2. Count 11 gives k = 3 and j = 1, the middle shot that starts 70 ahead instead of
        // 40.
        const int k = cnt % 8;
        if (k != 0 && k != 3 && k != 6) return;
        const int j = k / 3;
        double x = 0, y = 0;
        chara::place_shot(f, chara::THREE_SIDE[j], j == 1 ? 70 : 40, 15, &x, &y);
        const int i = new_shot(f, x, y, 20, 6);
        if (i >= 0) shot_set_attributes(i);
        se_request[2] = 1;
        return;
    }
    if (cnt % 2 == 0) {
        // Even counts 0 to 8 map to steps 0 to 4, so 26 gives 6 and then step 3. A full round
        // takes ten frames.
        const int q = (cnt % 10) / 2;
        double x = 0, y = 0;
        five_step_place(f, q, &x, &y);
        const int i = new_shot(chara::five_step_heading(f, q), x, y, 20, 6);
        se_request[2] = 1;
        se_request[53] = 1;
        if (i >= 0) {
            shot_set_attributes(i);
            // The hyper bonus has to follow shot_set_attributes, because new_shot gives the slot
            // no power to scale.
            if (player.hyper > 0) {
                shot[i].radius = 10;
                shot[i].cancel = 1;
                shot[i].power *= 1.5;
            }
        }
    }
    // This stays outside the even-count block: the big shot is due at counts such as 59 and 119,
    // which are odd and would never be seen inside it.
    if (player.hyper > 0) bisq_big_shot();
}

void bisq_laser_shot() {
    const double f = player.angle;
    const int cnt = player.shot_cnt;
    if (player.tension_up < 1) {
        // The sound is requested on every call here, before the step test, while bisq_shot
        // requests it only on frames that fire.
        se_request[2] = 1;
        const int k = cnt % 8;
        if (k != 0 && k != 3 && k != 6) return;
        const int j = k / 3;
        double x = 0, y = 0;
        chara::place_shot(f, chara::THREE_SIDE[j], j == 1 ? 25 : 10, 15, &x, &y);
        if (chara::horizontal_facing()) y += 6;
        const int i = new_shot(f, x, y, 10, 6);
        if (i >= 0) laser_attributes(shot[i]);
        return;
    }
    if (cnt % 2 == 0) {
        const int q = (cnt % 10) / 2;
        double x = 0, y = 0;
        // Placement and heading match the five-step fire of bisq_shot, but the speed is 10 instead
        // of 20, and hyper leaves the radius at 6.
        five_step_place(f, q, &x, &y);
        const int i = new_shot(chara::five_step_heading(f, q), x, y, 10, 6);
        se_request[2] = 1;
        se_request[53] = 1;
        if (i >= 0) {
            laser_attributes(shot[i]);
            if (player.hyper > 0) {
                shot[i].cancel = 1;
                shot[i].power *= 1.5;
            }
        }
    }
    if (player.hyper > 0) bisq_big_shot();
}

void bisq_big_shot() {
    // Both callers return early without tension, and bisq_shot also does so during weapon time, so
    // this test is reached only outside those cases.
    if (player.shot_cnt % 60 == 59) heavy_shot(true);
}

// Mode 0 adds one frame of charge; another mode releases what has been gathered and starts the
// cooldown.
void bisq_charge(int mode) {
    if (mode == 0) {
        player.gauge += 1;
        // A count of 1 makes bisq_anim choose the firing pose over the standing one when the
        // player is still.
        player.shot_cnt = 1;
        // Tension skips gauge values that are 1 above a multiple of 4, the subweapon those that
        // are 7 mod 8. Eight units thus take six calls with tension alone and five with both (2,
        // 3, 4, 6, 8). The skipped values are all odd, so the tests for multiples of 10 and 20
        // below miss nothing.
        if (player.tension_up > 0 && player.gauge % 4 == 1) player.gauge += 1;
        if (subweapon_level(1, 10) != 0 && player.gauge % 8 == 7) player.gauge += 1;
        const int n = player.gauge;
        if (n % 10 == 0) se_request[n < 91 ? 17 : 18] = 1;
        if (n % 20 == 0) effect_player(9);
        return;
    }
    const int g = player.gauge;
    // The burst test comes first because a gauge of 121 would also fit the full shot in the last
    // branch. Otherwise 1 to 50 is weak, 51 to 90 middle and 91 upward full.
    if (progress.story_flag[1] != 0 && g > 120) {
        heavy_kind(BISQ_BURST, 0, 70, 10, true);
    } else if (g < 51) {
        heavy_kind(BISQ_WEAK, 0, 70, 10, true);
    } else if (g <= 90) {
        // At this level the middle charge becomes a pair, one shot on each side. The second comes
        // from bisq_full_shot.
        if (subweapon_level(1, 4) >= 2) {
            heavy_kind(BISQ_MIDDLE, -PI / 2, 40, 20, true);
            bisq_full_shot();
        } else {
            heavy_kind(BISQ_MIDDLE, 0, 70, 10, true);
        }
    } else {
        heavy_kind(BISQ_FULL, 0, 70, 10, true);
    }
    se_request[2] = 1;
    player.gauge = CHARGE_COOLDOWN;
}

// Fires the PI / 2 half of the BISQ_MIDDLE pair, not the BISQ_FULL kind. It passes false for the
// table's shake because it asks for its own.
void bisq_full_shot() {
    se_request[27] = 1;
    shake_screen(14, 5);
    heavy_kind(BISQ_MIDDLE, PI / 2, 40, 20, false);
}

void bisq_bomb_start() {
    chara::begin_special();
    player.special_hold = 1;
    bisq_shield();
    shake_screen(300, 3);
    // State 3 is what makes bisq_upkeep fire the lasers and count the special down to its end.
    player.state = 3;
}

void bisq_bomb_lasers() {
    se_request[2] = 1;
    const double f = player.angle;
    // The pose left by the last animation call shifts the muzzle. Facing sideways, the two lasers
    // start 30 and 45 ahead with e = 0, 90 and 105 with e = 3, and 10 and 25 with e = -1.
    const int e = player.anim == 1 ? 3 : player.anim == 2 ? -1 : 0;
    for (int n = 0; n < 2; ++n) {
        const int i = shot_alloc();
        // A full table drops only this laser; the loop still tries the other one.
        if (i < 0) continue;
        // The spread is about 102.9 degrees wide and centred on the facing: r = 0 lies about 51.4
        // degrees to one side and r = 5000 on f itself.
        const int r = random_int(10000);
        // Left to right as written: the spread is added to f before the half-spread is taken off.
        const double heading = f + r * 1.7951958020513072 / 10000 - 0.8975979010256536;
        // The running term moves both lasers.
        const double forward = (n == 0 ? 30 : 45) + 20 * e;
        // Facing up (f = 0), this puts the first laser at x - 10 + 4 = x - 6 and the second at x +
        // 4.
        const double T = n == 0 ? -PI / 2 : 0;
        Shot& s = shot[i];
        s.x = player.x;
        s.y = player.y;
        // These are exact comparisons, so only a facing stored as precisely these values counts as
        // sideways. A diagonal goes to the other branch, where forward is not used.
        if (f == PI / 2 || f == 3 * PI / 2) {
            s.x = player.x + std::sin(f) * forward;
            s.y = player.y - std::cos(f + T) * 10 + (f == PI / 2 ? 15 : -5);
        } else {
            s.x = player.x + std::sin(f + T) * 10 + (f == PI ? -8 : 4);
            s.y = player.y - (15 * n + 5 * e) * std::cos(f);
        }
        s.active = 1;
        s.angle = heading;
        s.behaviour = 12;
        s.speed = 10;
        s.radius = 6;
        s.cnt = 0;
        s.power = player.bomb_power * player.bomb_scale * player.bomb_mult / 3;
        s.trail_max = 24;
        s.pierce = 1;
    }
}

void bisq_action() {
    if (chara::action_resting()) return;
    const int shot_k = chara::key(&KeyConfig::shot);
    const int blade_k = chara::key(&KeyConfig::blade);
    const int bomb_k = chara::key(&KeyConfig::bomb);
    const auto charge = [] {
        player.firing = 0;
        bisq_charge(0);
    };
    // Used as a block that can be left with break: each path through it ends in one, so it runs at
    // most once. A negative gauge skips it, which is how the cooldown blocks bomb, fire and dash
    // alike.
    while (player.gauge >= 0) {
        if (player.state == 0) {
            if (player.bombs > 0 && stage_moving != 1 && bomb_k == 1) {
                bomb_use();
                bisq_bomb_start();
                break;
            }
            // Both keys must be tested before either alone, or the laser or shot branch would take
            // the frame and a charge could never start.
            if (blade_k > 0 && shot_k > 0) {
                charge();
                break;
            }
        }
        if (blade_k > 0 && player.state == 0) {
            // Once a charge exists, either key alone keeps feeding it instead of firing.
            if (player.gauge > 0) {
                charge();
            } else if (stage_moving != 1) {
                bisq_laser_shot();
                player.shot_cnt += 1;
                chara::firing_option_rule();
            }
            break;
        }
        if (shot_k > 0 && player.state == 0) {
            if (player.gauge < 1) {
                bisq_shot();
                player.shot_cnt += 1;
                chara::firing_option_rule();
            } else {
                charge();
            }
            break;
        }
        chara::dash_rule(shot_k, blade_k, bomb_k);
        break;
    }
    // The release: a charge stays while the blade alone is held.
    if (shot_k <= 0 && blade_k <= 0) {
        player.firing = 0;
        // This sits outside the block above, so letting go of both keys releases the charge even
        // when player.state is not 0.
        if (player.gauge > 0) bisq_charge(1);
        chara::shot_count_release();
    }
    if (player.gauge < 0) player.gauge += 1;
}

void bisq_upkeep() {
    // Existing shots move before new lasers are added, so a fresh laser stays at its muzzle until
    // the next call.
    shot_move();
    heal_update();
    if (player.state == 3) {
        bisq_bomb_lasers();
        bisq_shield_follow();
        special.cnt += 1;
        // The test is for equality, so the count must rise by exactly 1 per call. Lasers are still
        // fired on the call that ends the special.
        if (special.cnt == 321) {
            special.active = 0;
            player.special_hold = 0;
            player.state = 0;
            shot_key_hold();
        }
    }
    chara::dash_timer();
}

void bisq_anim(double old_x, double old_y) {
    if (chara::knocked_down_pose()) return;
    const int c = player.cnt;
    const int col = chara::facing_column();
    const bool still = player.x == old_x && player.y == old_y;
    // Comes before the dash and firing poses, so a player standing still keeps this pose for the
    // whole cooldown after a charged shot.
    if (still && (special.active == 1 || player.gauge < 0)) {
        player.anim = 8;
        player.frame = (c % 12) / 6 + chara::STAND[col];
        player.idle = 0;
    } else if (player.dash_cnt > 0) {
        static constexpr int DASH[4] = {16, 8, 0, 24};
        // The step is the number of bounds already reached: a dash count of 10 has passed 3 and 6,
        // giving step 2. Counts from 24 give 7, which the next test lowers to 6 for the down and
        // up columns.
        static constexpr int STEP_BELOW[7] = {3, 6, 12, 15, 18, 21, 24};
        const int d = player.dash_cnt;
        int step = 0;
        while (step < 7 && d >= STEP_BELOW[step]) ++step;
        if (step == 7) step = col <= 1 ? 7 : 6;
        player.anim = 10;
        player.frame = step + DASH[col];
        player.idle = 0;
        if (col == 2) player.hit_dy = 10;
    } else if ((still || player.move_lock == 1) && player.shot_cnt < 1) {
        chara::stand_pose(col);
    } else if (still || player.move_lock == 1) {
        player.anim = 6;
        player.frame = chara::STAND[col];
        player.idle = 0;
    } else {
        chara::run_pose(col, old_x, old_y);
    }
}
