// Character slot 0 (also slots 6 and 7): three-way shot, three-swing combo,
// charge slash, beam bomb, laser, dash and the time stop.
#include <cmath>

#include "action/effects.h"
#include "action/records.h"
#include "boss/boss.h"
#include "boss/records.h"
#include "enemy/enemy.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/chara_parts.h"
#include "player/player.h"
#include "player/records.h"
#include "player/companions.h"
#include "shell/shell.h"

namespace {

constexpr int STOP_FULL = 1200;   // time-stop charge when full
// In gauge mode the stop ends above this value: gaining 1 a frame from 1200, it passes 1500 after
// 301 frames.
constexpr int STOP_END = 1500;

using chara::facing_column;
using chara::horizontal_facing;
using chara::key;

void firing_after_release() {
    if (key(&KeyConfig::shot) > 0 && progress.option[1] == 1) player.firing = 1;
}

int make_shot(double a, double x, double y) { return chara::pattern_shot(a, x, y); }

bool fight_empty() { return boss.active == 0 && enemy_count() == 0; }

// n is 1 to 3 and picks row n - 1. swing_common runs first so that the values set below have the
// last word.
void swing_start(int n) {
    const AoSwing& row = ao_swing_table[n - 1];
    chara::swing_common(n);
    blade_combo.hit_to = 20;
    blade_combo.length = subweapon_level(player.chara, 6) != 0 ? row.length_quick : row.length;
    blade_combo.half_angle = chara::widened(row.half_angle);
    blade_combo.radius = row.radius;
    int damage = player.blade_power * row.damage;
    // The hyper factor is applied and cut to a whole number before the time-stop factor multiplies
    // it, so swapping the two can change the result.
    if (player.hyper > 0) damage = static_cast<int>(damage * row.hyper_factor);
    if (player.freeze != 0) damage *= row.stop_factor;
    blade_combo.damage = damage;
    player.move_lock = 1;
    // State 2 makes state_timers count the swing and free the player when length is reached.
    player.state = 2;
    se_request[row.sound] = 1;
}

// The end of every action frame: shot release and the charge-slash cooldown.
void release_rule() {
    if (key(&KeyConfig::shot) <= 0) {
        player.firing = 0;
        // The count runs on after release to the next multiple of 3, or 2 with tension_up, so a
        // quick new press continues the pattern instead of firing at 0 again. Released at 4, it
        // goes to 5, then 6, and resets.
        if (player.shot_cnt > 0) {
            player.shot_cnt += 1;
            if (player.shot_cnt % (player.tension_up > 0 ? 2 : 3) == 0) player.shot_cnt = 0;
        }
    }
    const int c = subweapon_level(player.chara, 10) != 0 ? 100 : 120;
    // ao_charge_slash sets the counter to 1, and any value but 0 blocks another slash. It resets
    // on reaching 119, or 99 with subweapon 10.
    if (player.slash_cool > 0) {
        player.slash_cool += 1;
        if (player.slash_cool == c - 1) {
            se_request[47] = 1;
            se_request[17] = 1;
            player.slash_cool = 0;
            effect_circle(player.x, player.y);
        }
    }
}

// Returns 1 when the frame's action is decided (the release rule follows).
int try_bomb_and_slash(int shot_k, int blade_k, int bomb_k) {
    if (player.state != 0) return 0;
    if (stage_moving != 1 && bomb_k == 1) {
        // With a full gauge and the slow key held, the bomb key starts the time stop and spends no
        // bomb.
        if (player.gauge >= STOP_FULL && key(&KeyConfig::slow) > 0) {
            player.freeze = 1;
        } else if (player.bombs > 0) {
            bomb_use();
            ao_bomb_start();
        }
        // The press uses up the frame even when there is neither a full gauge nor a bomb.
        return 1;
    }
    // Returns 1 during the cooldown too, so holding both keys fires no ordinary shots.
    if (blade_k > 0 && shot_k > 0) {
        ao_charge_slash();
        return 1;
    }
    return 0;
}

void pay_stored_slashes() {
    for (int j = 0; j < player.stored_slashes; ++j) {
        effect_blade_hit(boss.x, boss.y);
        se_request[65] = 1;
        // Sound 65 plays for each slash, with 66 added on even j and 67 on odd multiples of 3. The
        // third slash, j 2, is the first to ask for a break.
        if (j % 2 == 0) se_request[66] = 1;
        else if (j % 3 == 0) se_request[67] = 1;
        if (j >= 2) boss.break_req = 1;
    }
    // Clearing the gauge and freeze here is what ends a gauge-driven stop, even when no slashes
    // were stored.
    player.stored_slashes = 0;
    player.gauge = 0;
    player.freeze = 0;
}

void time_stop() {
    // A nonzero stop_cycle replaces the gauge with a counter that freezes on its own at 1200.
    if (player.stop_cycle != 0 && player.chara == 0) {
        player.stop_cycle += 1;
        if (player.stop_cycle == STOP_FULL) {
            player.freeze = 1;
            se_request[28] = 1;
        }
        const bool empty = fight_empty() || (boss.active != 0 && boss.hp <= 0);
        if (player.stop_cycle > STOP_END || (player.gauge > STOP_FULL && empty)) {
            // Restarts at 1, since 0 would switch this mode off.
            player.stop_cycle = 1;
            player.freeze = 0;
        }
        return;
    }
    if (progress.story_flag[0] != 1) return;
    if (player.gauge < STOP_FULL) player.gauge += 1;
    // The gauge fills by itself only up to 1200; the running stop alone carries it past, so 1201
    // marks the first frame of a stop started from full and plays its sound once.
    if (player.freeze == 1) player.gauge += 1;
    if (player.gauge == STOP_FULL + 1) se_request[28] = 1;
    bool early = false;
    if (player.gauge >= STOP_FULL + 1 && player.gauge <= STOP_END) {
        // Ends the stop ahead of time when nothing is left to fight: no boss and no enemies, or a
        // boss with no hp, no charge_hp and no charge due.
        early = fight_empty() ||
                (boss.active != 0 && boss.hp <= 0 && boss.charge_hp <= 0 && boss_hp_charge_due() == 0);
    }
    if (player.gauge > STOP_END || early) pay_stored_slashes();
}

// Shot hits held back during the time stop, at most five a frame.
void pay_stored_hits() {
    if (player.freeze != 0) return;
    // Twelve stored hits take three frames: 5, 5 and 2. Effect and sound are played here; no
    // damage is dealt.
    for (int n = 0; n < 5 && player.stored_hits > 0; ++n) {
        const int rb = random_int(1);
        const int b = rb > 0 ? 1 : -1;
        const int ra = random_int(1);
        const int a = ra > 0 ? 1 : -1;
        const int r1 = random_int(32);
        const int r2 = random_int(32);
        effect_hit(boss.x + a * r2, boss.y + b * r1);
        se_request[1] = 1;
        player.stored_hits -= 1;
    }
}

// State timers of the skeleton; 0 when the dash ended (nothing more this frame).
int state_timers() {
    if (player.state == 2) {
        blade_combo.active += 1;
        if (blade_combo.active == blade_combo.length) {
            blade_combo.next = 1;
            const int s = blade_combo.state;
            // A queued swing has state 11 or 21 and skips this block, so the player stays locked
            // and ao_action starts the next swing from next.
            if (s >= 1 && s <= 3) {
                // Adds 60, 240 or 540 for ending on swing 1, 2 or 3. The limit is tested before
                // adding, so the total can pass 1000.
                if (blade_combo.penalty < 1000) blade_combo.penalty += 60 * s * s;
                blade_combo.state = 0;
                blade_combo.active = 0;
                player.move_lock = 0;
                player.state = 0;
                firing_after_release();
            }
        }
    } else if (player.state == 3) {
        ao_beam_follow();
        special.cnt += 1;
        // One count past the 320 at which ao_beam_follow removes the beam.
        if (special.cnt == 321) {
            special.active = 0;
            player.special_hold = 0;
            player.state = 0;
            firing_after_release();
        }
    } else if (player.state == 5) {
        player.dash_cnt += 1;
        if (player.dash_cnt > 25) {
            player.move_lock = 0;
            player.state = 0;
            player.dash_cnt = 0;
            return 0;
        }
    }
    return 1;
}

}  // namespace

void ao_action() {
    // Leaving here also skips release_rule, so the slash cooldown and the shot count stand still
    // meanwhile.
    if (gl.count <= 60 || player.anim == 7) return;
    const int shot_k = key(&KeyConfig::shot);
    const int blade_k = key(&KeyConfig::blade);
    const int bomb_k = key(&KeyConfig::bomb);
    // A loop that runs once: each break settles the frame's action and still reaches release_rule.
    // The order of the tests is the priority of the keys.
    do {
        if (try_bomb_and_slash(shot_k, blade_k, bomb_k)) break;
        if (blade_k == 2 && player.blade_power >= 1 && stage_moving != 1 && shot_k <= 0 && bomb_k <= 0) {
            if (blade_combo.state == 0 && player.state == 0) {
                ao_swing1();
            } else if (blade_combo.state == 1 && blade_combo.active != 0 && player.state == 2) {
                // Queuing only changes the state number; the running swing plays to its end. 11
                // leads to swing 2 and 21 to swing 3, after which nothing can be queued.
                blade_combo.state = 11;
            } else if (blade_combo.state == 2 && blade_combo.active != 0 && player.state == 2) {
                blade_combo.state = 21;
            }
            // A blade press while dashing jumps straight into the second swing.
            if (player.dash_cnt >= 1 && player.dash_cnt <= 25) {
                ao_swing2();
                blade_combo.active = 1;
            }
            break;
        }
        // A queued swing starts; a swing that ended without one leaves the other keys free.
        if (blade_combo.next == 1 && (blade_combo.state == 11 || blade_combo.state == 21)) {
            if (blade_combo.state == 11) ao_swing2();
            else ao_swing3();
            break;
        }
        if (shot_k > 0 && player.state == 0) {
            // While weapon_time lasts and the stage is not moving, the laser replaces the shots.
            // It is created at key value 1 alone, so holding the key does not stack lasers.
            if (stage_moving == 1 || player.weapon_time <= 0) {
                ao_shot();
            } else {
                player.firing = 1;
                if (shot_k == 1) ao_laser();
            }
            // Counted after ao_shot has read it, so the first shot of a press sees 0.
            player.shot_cnt += 1;
            if (progress.option[1] == 1) player.firing = 1;
            break;
        }
        if (key(&KeyConfig::support) == 1 && shot_k <= 0 && blade_k <= 0 && bomb_k <= 0 && player.state == 0 &&
            (subweapon_level(player.chara, 25) != 0 || vuzuriv_any_special(10029) != 0)) {
            dash_start();
        }
    } while (false);
    release_rule();
}

void ao_shot() {
    const double f = player.angle;
    const double px = player.x;
    const double py = player.y;
    const bool side = horizontal_facing();
    const int cnt = player.shot_cnt;
    if (player.tension_up < 1) {
        // Counts 0, 3 and 6 of every eight fire one shot each: one side, the middle, the other
        // side. The middle one starts 70 ahead, the sides 40 ahead and 15 out.
        const int k = cnt % 8;
        if (k != 0 && k != 3 && k != 6) return;
        static constexpr double SIDE[3] = {-PI / 2, 0, PI / 2};
        const int j = k / 3;
        const double T = SIDE[j];
        const double g = j == 1 ? 70 : 40;
        if (side) make_shot(f, px + std::sin(f) * g, py - std::cos(f + T) * 15);
        else make_shot(f, px + std::sin(f + T) * 15, py - std::cos(f) * g);
        return;
    }
    if (cnt % 2 != 0) return;
    static constexpr double SIDE[5] = {-PI / 2, PI / 2, 0, -PI / 2, PI / 2};
    // With tension_up, every second count fires, five places in ten counts. Places 1 and 3 sit
    // further out and turn outward by PI / 60, which is 3 degrees.
    const int q = (cnt % 10) / 2;
    const bool odd = q % 2 == 1;
    const double T = SIDE[q];
    double a = f;
    if (q == 1) a = f + PI / 60;
    else if (q == 3) a = f - PI / 60;
    int i;
    if (side) i = make_shot(a, px + std::sin(f) * (q == 2 ? 70 : 40), py - std::cos(f + T) * (odd ? 20 : 15));
    else i = make_shot(a, px + std::sin(f + T) * (odd ? 25 : 15), py - std::cos(f) * (q == 2 ? 45 : 40));
    if (i < 0) return;
    Shot& s = shot[i];
    if (player.hyper > 0) {
        s.radius = 10;
        s.cancel = 1;
        s.pierce = 1;
        s.power *= 2.5;
    }
    // Stacks with the hyper factor above, for 7.5 times the power when both are on.
    if (player.freeze > 0) s.power *= 3;
    se_request[53] = 1;
}

void ao_charge_slash() {
    if (player.slash_cool != 0) return;
    se_request[36] = 1;
    shake_screen(10, 4);
    const int i = shot_alloc();
    // Without a free slot the cooldown is not started, so the slash can be tried again on the next
    // frame.
    if (i < 0) return;
    Shot& s = shot[i];
    const double f = player.angle;
    s.active = 1;
    s.angle = f;
    s.cancel = 1;
    s.speed = 20;
    s.radius = 8;
    s.pierce = 1;
    s.behaviour = 15;
    s.graphic = 15;
    s.x = player.x;
    s.y = player.y;
    if (horizontal_facing()) s.x = player.x + std::sin(f) * 10;
    else s.y = player.y - std::cos(f) * 10;
    // The factors stack: 8 times shot_power, 20 with hyper, 60 when time is stopped as well.
    double power = player.shot_power * 8.0;
    if (player.hyper > 0) power *= 2.5;
    if (player.freeze >= 1) power *= 3;
    s.power = power;
    player.slash_cool = 1;
}

void ao_swing1() { swing_start(1); }
void ao_swing2() { swing_start(2); }
void ao_swing3() { swing_start(3); }

// State 3 makes state_timers drive the beam and end the special. If ao_beam finds no slot, the
// special still runs its full 321 counts.
void ao_bomb_start() {
    chara::begin_special();
    player.special_hold = 1;
    ao_beam();
    shake_screen(300, 4);
    player.state = 3;
}

// time_stop comes before pay_stored_hits, so held hits begin to pay out on the very frame the stop
// ends.
void ao_upkeep() {
    shot_move();
    ao_laser_follow();
    heal_update();
    time_stop();
    pay_stored_hits();
    if (state_timers() == 0) return;
    // Adds invincibility during the first part of the dash, counts 1 to 14 at item level 0, and
    // one count longer per level.
    if (player.dash_cnt > 0 && player.dash_cnt < 15 + item_level(15)) player.invincible += 1;
}

void ao_anim(double old_x, double old_y) {
    if (chara::knocked_down_pose()) return;
    const int c = player.cnt;
    const int col = facing_column();
    // old_x and old_y are the position to compare with; an exact match counts as standing still.
    const bool still = player.x == old_x && player.y == old_y;
    const int combo = blade_combo.state;
    static constexpr int STAND[4] = {4, 2, 0, 6};
    if (combo == 0) {
        if (still && special.active == 1) {
            player.anim = 6;
            player.frame = (c % 12) / 6 + STAND[col];
            player.idle = 0;
        } else if (player.dash_cnt > 0) {
            static constexpr int DASH[4] = {12, 6, 0, 18};
            const int d = player.dash_cnt;
            // Each of the first five dash frames lasts four counts; the sixth holds from 20 until
            // the dash ends.
            const int step = d < 4 ? 0 : d < 8 ? 1 : d < 12 ? 2 : d < 16 ? 3 : d < 20 ? 4 : 5;
            player.anim = 10;
            player.frame = step + DASH[col];
            player.idle = 0;
            if (col == 2) player.hit_dy = 5;
        } else if ((still || player.move_lock == 1) && player.shot_cnt < 1 && player.slash_cool < 1) {
            chara::stand_pose(col);
        } else if (still || player.move_lock == 1) {
            player.anim = 6;
            player.frame = STAND[col];
            player.idle = 0;
        } else {
            chara::run_pose(col, old_x, old_y);
        }
        return;
    }
    const int a = blade_combo.active;
    // A swing with a follow-up queued, 11 or 21, is drawn like the plain one, so queuing does not
    // disturb the animation.
    if (combo == 1 || combo == 11) {
        static constexpr int BASE[4] = {5, 0, 10, 16};
        static constexpr int LATE[4] = {9, 4, 15, 21};
        static constexpr double DX[4] = {0, 0, 2, 0};
        static constexpr double DY[4] = {2, 2, 6, 5};
        player.anim = 3;
        // Five frames of four counts each, then LATE is held. For columns 0 and 1 that is the last
        // of the five; for 2 and 3 it is one further frame.
        player.frame = a <= 19 ? (a % 20) / 4 + BASE[col] : LATE[col];
        player.hit_dx = DX[col];
        player.hit_dy = DY[col];
        player.idle = 0;
    } else if (combo == 2 || combo == 21 || combo == 3) {
        static constexpr int BASE[4] = {5, 0, 10, 15};
        static constexpr int LATE[4] = {9, 4, 14, 19};
        player.anim = combo == 3 ? 5 : 4;
        player.frame = a <= 19 ? (a % 20) / 4 + BASE[col] : LATE[col];
        if (combo == 3) {
            if (col == 2) player.hit_dy = 3;
        } else {
            static constexpr double DX[4] = {6, -6, 1, 0};
            static constexpr double DY[4] = {6, 6, 3, 0};
            player.hit_dx = DX[col];
            player.hit_dy = DY[col];
        }
        player.idle = 0;
    } else {
        player.idle = player.anim == 0 ? player.idle + 1 : 0;
    }
}
