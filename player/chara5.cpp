// Character slot 5: a narrowing three-way (a nine-shot burst outside
// tension-up), a backward laser volley, the blade-key fan, the weapon-time
// spray, the hyper stream, one heavy stroke on a full gauge, the orbit bomb
// and the dash. A change of sprite set restarts the animation counter.
#include <algorithm>
#include <cmath>

#include "action/effects.h"
#include "action/records.h"
#include "platform/platform.h"
#include "player/chara_parts.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

namespace {

// Takes in both 45-degree borders and expects an angle from 0 to 2 * PI; a negative angle would
// count as not sideways.
bool sideways(double a) { return (PI / 4 <= a && a <= 3 * PI / 4) || (5 * PI / 4 <= a && a <= 7 * PI / 4); }

int fan_limit() { return subweapon_level(5, 10) != 0 ? 580 : 600; }
int volley_limit() { return subweapon_level(5, 10) != 0 ? 100 : 120; }

// A zero-filled shot slot, counted, with speed and counter set; -1 when full.
int aim_alloc(double heading, double speed, double radius) {
    // Position, attributes and power are left to the caller. row_shot fetches the attributes
    // itself, while the volley and spray shots set their power directly.
    const int i = shot_alloc();
    if (i < 0) return -1;
    Shot& s = shot[i];
    s.active = 1;
    s.angle = heading;
    s.speed = speed;
    s.radius = radius;
    s.cnt = 0;
    return i;
}

// Row k of the shared placement with side radius r.
int row_shot(double heading, int k, double r, double radius) {
    const int i = aim_alloc(heading, 20, radius);
    if (i < 0) return -1;
    const double a = player.angle;
    // Places the shot by the player's facing, not by its heading, so a fan leaves from one spot.
    // Facing right, k = 0 lies 40 ahead and r above, k = 1 lies 70 ahead in the middle, and k = 2
    // lies 40 ahead and r below.
    const double d = k == 1 ? 70 : 40;
    const double s = chara::THREE_SIDE[k];
    Shot& sh = shot[i];
    if (sideways(a)) {
        sh.x = player.x + std::sin(a) * d;
        sh.y = player.y - std::cos(a + s) * r;
    } else {
        sh.x = player.x + std::sin(a + s) * r;
        sh.y = player.y - std::cos(a) * d;
    }
    shot_set_attributes(i);
    return i;
}

// A spray shot `dist` along its heading, moved by `jitter` × a draw on each axis (x first).
int spray_shot(double heading, double speed, double radius, double dist, double jitter) {
    const int i = aim_alloc(heading, speed, radius);
    if (i < 0) return -1;
    // The draws come after the slot check, so a full table uses up no random numbers. Two separate
    // statements fix which draw goes to which axis.
    const int rx = random_int(10);
    const int ry = random_int(10);
    shot[i].x = player.x + std::sin(heading) * dist + jitter * rx;
    shot[i].y = player.y - std::cos(heading) * dist + jitter * ry;
    return i;
}

void tackle(double x, double y) { effect_tackle(x, y, player.angle + PI / 2, 15); }

// Runs the fan and volley cooldowns. 0 means ready and stays 0; the firing routine starts a
// counter, and this function takes it on to one below its limit and back to 0. A volley sets
// aim_flag to 1, so with a limit of 120 it is ready after 118 calls.
void ready_checks() {
    const int fan = fan_limit();
    if (player.slash_cool > 0) {
        player.slash_cool += 1;
        if (player.slash_cool % fan == fan - 1) {
            player.slash_cool = 0;
            se_request[47] = 1;
            se_request[17] = 1;
            effect_circle(player.x, player.y);
        }
    }
    const int volley = volley_limit();
    if (player.aim_flag > 0) {
        player.aim_flag += 1;
        if (player.aim_flag % volley == volley - 1) {
            player.aim_flag = 0;
            se_request[47] = 1;
            se_request[17] = 1;
        }
    }
}

}  // namespace

void aim_shot() {
    const double a = player.angle;
    // The slow key halves the spread, from 15 to 7.5 degrees on either side.
    const double f = player.slow != 0 ? PI / 24 : PI / 12;
    const int cnt = player.shot_cnt;
    if (player.tension_up > 0) {
        const int m = cnt % 8;
        // Counts 0, 3 and 6 of every eight fire, and m / 3 turns them into rows 0, 1 and 2.
        if (m == 0 || m == 3 || m == 6) {
            se_request[2] = 1;
            for (int n = 0; n < 3; ++n) {
                const int i = row_shot(a - f + n * f, m / 3, 15, 6);
                if (i < 0) continue;
                // The first heading keeps full power and the other two get three fifths: 10 gives
                // 10, 6 and 6, doubled in hyper to 20, 12 and 12.
                if (n >= 1) shot[i].power = shot[i].power * 3 / 5;
                if (player.hyper > 0) shot[i].power *= 2;
            }
        }
    } else if (cnt % 11 == 0) {
        se_request[2] = 1;
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j) {
                const int i = row_shot(a - f + j * f, k, 10, 6);
                if (i < 0) continue;
                if (j >= 1) shot[i].power = shot[i].power * 3 / 5;
                if (player.hyper > 0) shot[i].power *= 2;
            }
        }
    }
    // Called on every count, not just those that fire, because the volley has its own cooldown in
    // aim_flag.
    aim_volley();
}

void aim_volley() {
    if ((subweapon_level(5, 1) == 0 && vuzuriv_any_special(10027) == 0) || player.aim_flag != 0) return;
    se_request[2] = 1;
    const double a = player.angle;
    for (int n = 0; n < 7; ++n) {
        // Seven headings in steps of 12 degrees, from 36 degrees on one side of straight back to
        // 36 on the other. The shots start 50 ahead of the player and so travel back past the
        // starting side.
        const int i = aim_alloc(a + PI - PI / 5 + n * PI / 15, 5, 6);
        if (i < 0) continue;
        Shot& s = shot[i];
        s.x = player.x + std::sin(a) * 50;
        s.y = player.y - std::cos(a) * 50;
        s.behaviour = 12;
        s.trail_max = 32;
        s.pierce = 1;
        s.power = player.shot_power * 5;
    }
    // The cooldown starts even if the shot table was full and some or all of the seven were
    // dropped.
    player.aim_flag = 1;
}

void aim_blade_shot() {
    const int v = player.slash_cool;
    // Fires only while the counter is below 90; the rest of the way to fan_limit is the wait. With
    // the key held, this function and ready_checks each add 1 per frame, so from 0 it fires at 0,
    // 6, 8, 14 and so on.
    if (v < 90 && (v % 8 == 0 || v % 8 == 3 || v % 8 == 6)) {
        se_request[2] = 1;
        const int k = (player.shot_cnt % 8) / 3;
        for (int n = 0; n < 3; ++n) {
            // k turns the whole fan by 15 degrees per row. Row 0 covers -45 to 15 degrees and row
            // 2 covers -15 to 45.
            const int i = row_shot(player.angle - PI / 4 + n * PI / 6 + k * PI / 12, k, 15, 10);
            if (i < 0) continue;
            Shot& s = shot[i];
            s.graphic = 2;
            s.frame = 0;
            s.cancel = 1;
            if (player.hyper > 0) s.power *= 2;
        }
    }
    player.slash_cool += 1;
}

void aim_weapon_shot() {
    se_request[2] = 1;
    for (int n = 0; n < 7; ++n) {
        // Seven headings 10 degrees apart, from 30 degrees left of the facing to 30 degrees right.
        const int i = spray_shot(player.angle - PI / 6 + n * PI / 18, 25, 6, 30, 0.3);
        if (i < 0) continue;
        shot[i].frame = 5;
        shot[i].graphic = 0;
        shot[i].power = player.shot_power * 0.6;
    }
}

void aim_hyper_shot() {
    se_request[2] = 1;
    // Each unit of hyper turns the stream by 12 degrees, so 30 units make a full circle as the
    // value changes.
    const double heading = player.angle + player.hyper * PI / 15;
    for (int n = 0; n < 6; ++n) {
        // All six share one heading and start 0 to 20 along it, which makes a short line of shots
        // instead of a fan.
        const int i = spray_shot(heading, 25, 10, 4 * n, 0.1);
        if (i < 0) continue;
        Shot& s = shot[i];
        s.power = player.shot_power * 0.5;
        s.pierce = 1;
        s.cancel = 1;
        s.frame = n;
        s.graphic = 17;
    }
}

void aim_swing() {
    const int dash = player.dash_cnt;   // the stroke leaves the dash counter alone
    chara::swing_common(1);
    player.dash_cnt = dash;
    player.gauge = 0;
    blade_combo.length = subweapon_level(5, 6) != 0 ? 48 : 50;
    blade_combo.half_angle = chara::widened(PI / 2);
    blade_combo.hit_to = 48;
    // This must follow swing_common, which sets the counter to 0. aim_upkeep adds 1 per call, so
    // the first effect, at count 1, comes on the eleventh call.
    blade_combo.active = -10;   // the wind-up: hits wait until the counter passes 0
    blade_combo.damage = player.blade_power * (player.hyper > 0 ? 200 : 100);
    blade_combo.radius = 30;
    player.move_lock = 1;
    player.state = 2;
}

// begin_special goes first so that the orbit starts with its counter at 0; aim_upkeep then carries
// it along while state is 3.
void aim_bomb_start() {
    chara::begin_special();
    aim_orbit();
    shake_screen(300, 4);
    player.state = 3;
}

void aim_action() {
    if (chara::action_resting()) return;
    const int shot_k = chara::key(&KeyConfig::shot);
    const int blade_k = chara::key(&KeyConfig::blade);
    const int bomb_k = chara::key(&KeyConfig::bomb);
    // The loop body runs once. Each break skips the lower-priority actions but still reaches the
    // key release and ready_checks below; a return here would stop the cooldowns.
    do {
        if (player.state == 0 && stage_moving == 0) {
            if (bomb_k == 1) {
                if (player.bombs > 0) {
                    bomb_use();
                    aim_bomb_start();
                }
                // Leaves even without a bomb in stock, so the frame of the press fires nothing.
                break;
            }
            if (blade_k > 0 && shot_k > 0 && player.blade_power > 0 && bomb_k <= 0 &&
                player.gauge == player.gauge_max) {
                if (blade_combo.state == 0) aim_swing();
                break;
            }
        }
        if (shot_k > 0 && player.state == 0) {
            // While the stage moves, only the normal shot is available; weapon spray and hyper
            // stream both wait.
            if (stage_moving == 1) {
                aim_shot();
            } else {
                if (player.weapon_time > 0) {
                    aim_weapon_shot();
                    chara::firing_option_rule();
                } else {
                    aim_shot();
                }
                if (player.hyper > 0) aim_hyper_shot();
            }
            player.shot_cnt += 1;
            chara::firing_option_rule();
            break;
        }
        // Reached with the blade key alone, since a held shot key has already left the loop in
        // state 0.
        if (blade_k > 0 && player.state == 0) {
            aim_blade_shot();
            if (player.hyper > 0) aim_hyper_shot();
            player.shot_cnt += 1;
            chara::firing_option_rule();
            break;
        }
        if (chara::key(&KeyConfig::support) == 1 && shot_k <= 0 && blade_k <= 0 && bomb_k <= 0 && player.state == 0) {
            dash_start();
        }
    } while (false);
    if (shot_k <= 0 && blade_k <= 0) {
        player.firing = 0;
        if (player.shot_cnt > 0) {
            if (player.tension_up > 0) {
                player.shot_cnt = 0;
            } else {
                // Outside tension-up the count runs on after release until it reaches 10 of 11,
                // then returns to 0. Letting go at 4 takes six more frames, so tapping the key
                // can't bring the next burst early.
                player.shot_cnt += 1;
                if (player.shot_cnt % 11 == 10) player.shot_cnt = 0;
            }
        }
    }
    ready_checks();
}

void aim_upkeep() {
    shot_move();
    player.weapon_time = std::max(0, player.weapon_time - 3);
    heal_update();
    player.gauge += (subweapon_level(5, 10) != 0 && (player.gauge + 1) % 8 == 7) ? 2 : 1;
    if (player.gauge > player.gauge_max) player.gauge = player.gauge_max;
    if (player.state == 2) {
        blade_combo.active += 1;
        const int v = blade_combo.active;
        const double f = player.angle;
        if (v == 1) {
            tackle(player.x, player.y);
            se_request[27] = 1;
            shake_screen(18, 7);
        } else if (v == 6) {
            tackle(player.x, player.y);
        } else if (v == 11) {
            tackle(player.x + std::sin(f) * 30, player.y - std::cos(f) * 30);
        }
        // Tests for equality, so the counter must rise by exactly 1 per call. From -10 to a length
        // of 50 that takes 60 calls.
        if (v == blade_combo.length) {
            blade_combo.next = 1;
            const int s = blade_combo.state;
            if (s >= 1 && s <= 3) {
                // The cost grows with the square of the state, so the stroke that aim_swing
                // starts, state 1, adds 300.
                if (blade_combo.penalty < 1000) blade_combo.penalty += s * s * 300;
                blade_combo.state = 0;
                blade_combo.active = 0;
                player.move_lock = 0;
                player.state = 0;
                shot_key_hold();
            }
        }
    } else if (player.state == 3) {
        aim_orbit_follow();
        special.cnt += 1;
        player.slow_request = 1;
        if (special.cnt == 321) {
            special.active = 0;
            player.special_hold = 0;
            player.state = 0;
            // aim_choose takes the larger of this counter and shot_cnt as the sign of firing; left
            // at 321 it would hold the firing poses after the bomb.
            special.cnt = 0;
            // Takes back the request made a few lines above, so the last bomb frame doesn't leave
            // the slow-down on.
            player.slow_request = 0;
            shot_key_hold();
        }
    }
    chara::dash_timer();
}

namespace {

// The set and frame of the first row that applies; -1 leaves both as they are.
int aim_choose(double old_x, double old_y) {
    const int col = chara::facing_column();   // right, left, down, up
    const int c = player.cnt;
    // t is above 0 while shooting or bombing, and its size picks between the opening and the
    // lasting firing sets.
    const int t = std::max(special.cnt, player.shot_cnt);
    const double dx = player.x - old_x;
    const double dy = player.y - old_y;
    static constexpr int B4[4] = {8, 4, 0, 12};
    static constexpr int B2[4] = {4, 2, 0, 6};
    if (player.anim == 7) {
        player.frame = (col == 0 || col == 3) ? 1 : 0;
        player.hit_dy = 8;
        return 7;
    }
    const int combo = blade_combo.state;
    if (combo == 1 || combo == 11) {
        static constexpr int WIND[4] = {2, 1, 0, 3};
        static constexpr int LAST[4] = {11, 7, 3, 15};
        static constexpr double DX[4] = {0, 0, 2, 0};
        static constexpr double DY[4] = {2, 2, 6, 5};
        const int a = blade_combo.active;
        // Starts from the current set, so the last stretch, from count 40, changes the frame and
        // keeps the sheet.
        int set = player.anim;
        if (a < 1) {
            set = 4;
            player.frame = WIND[col];
        } else if (a <= 19) {
            set = 11;
            player.frame = B4[col] + a / 5;
        } else if (a <= 39) {
            set = 11;
            // From 20 to 39 the second and third frames alternate every 5 counts, stretching the
            // stroke without new drawings.
            player.frame = B4[col] + 1 + (a % 10) / 5;
        } else {
            player.frame = LAST[col];
        }
        player.hit_dx = DX[col];
        player.hit_dy = DY[col];
        return set;
    }
    if (combo != 0) return -1;
    if (special.active == 1) {
        player.frame = B2[col] + (c % 8) / 4;
        return 12;
    }
    if (player.dash_cnt > 0) {
        const int d = player.dash_cnt;
        // The steps go 0, 1, 2, 1, 2, 3, changing after counts 3, 7, 11, 15 and 19.
        const int step = d <= 3 ? 0 : d <= 7 ? 1 : d <= 11 ? 2 : d <= 15 ? 1 : d <= 19 ? 2 : 3;
        player.frame = B4[col] + step;
        if (col == 2) player.hit_dy = 5;
        return 10;
    }
    const bool still = (player.x == old_x && player.y == old_y) || player.move_lock == 1;
    if (still && t < 1) {
        const int m = c % 30;
        player.frame = B4[col] + (m < 5 ? 0 : m < 15 ? 1 : m < 20 ? 0 : 2);
        return 0;
    }
    if (still) {
        player.frame = B2[col] + (t % 12) / 6;
        return t <= 11 ? 5 : 6;
    }
    // Facing right or left, a purely vertical move counts as forward; facing down or up, a purely
    // sideways move counts as backward.
    const bool forward = col == 0 ? dx >= 0 : col == 1 ? dx <= 0 : col == 2 ? dy > 0 : dy < 0;
    if (t < 1) {
        const bool leaving_stand =
            aim_pose == 0 || ((aim_pose == 3 || aim_pose == 4) && aim_prev_pose == 0 && c < 6);
        if (leaving_stand) {
            static constexpr int B1[4] = {2, 1, 0, 3};
            player.frame = B1[col];
            return forward ? 3 : 4;
        }
        player.frame = B2[col] + (c % 12) / 6;
        return forward ? 1 : 2;
    }
    player.frame = B2[col] + (c % 12) / 6;
    if (t < 12 || (aim_prev_pose == 1 && c < 12)) return forward ? 9 : 5;
    return forward ? 8 : 6;
}

}  // namespace

void aim_anim(double old_x, double old_y) {
    const int set = aim_choose(old_x, old_y);
    // Leaves the remembered sets alone too, so a state without a row here doesn't count as a
    // change.
    if (set < 0) return;
    player.anim = set;
    // A new set starts its cycle from the first frame.
    if (set != aim_pose) {
        player.cnt = 0;
        // Must be stored before aim_pose is overwritten. It changes only with the set, so it names
        // the last different set, not simply that of the last frame.
        aim_prev_pose = aim_pose;
    }
    aim_pose = set;
}
