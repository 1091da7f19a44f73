// Kcyan's own frame helpers: the entrance, the upkeep with regeneration and the
// rising attack rate, the scheduler and cast pose with the cast overlay, the
// walking poses, the recovery acts and the sprite step with the defeat.
#include "boss/second/kcyan/kcyan.h"

#include "action/draw_prims.h"
#include "action/effects.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/boss_move.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"

namespace {

// The clocks stop here; a periodic step would otherwise hold on every frame.
constexpr int32_t CLOCK_STOP = 360000;
// At or below this HP the regeneration in kcyan_upkeep stays off.
constexpr double REGEN_FLOOR = 10;
constexpr double REGEN_STEP = 500;
// The rate formula meets its cap exactly here: 3 + 100800 * 0.25 / 3600 = 10.
constexpr int32_t RATE_CAP_TIME = 100800;

// Left-facing value a, right-facing value b.
int facing(int left, int right) { return kcyan_faces_right() ? right : left; }

// The idle cycle of 32 frames: step by position in the cycle.
int idle_step(int m, int first) {
    if (m < 2) return first;
    if (m < 6) return 1;
    if (m < 12) return 2;
    if (m < 16) return 1;
    if (m < 18) return first;
    if (m < 22) return 3;
    if (m < 28) return 4;
    return 3;
}

void defeat_step() {
    const int c = boss.cnt;
    const int k = c / 30;
    boss.pose = 5;
    boss.frame = c < 270 ? facing(k, k + 9) : facing(8, 17);
    // Shakes come every 30 frames, and from 150 on also halfway between: 150, 165, 180, up to 255.
    // The limit of 270 matches the nine collapse frames, k 0 to 8.
    const bool quake = c < 270 && (c % 30 == 0 || (c % 30 == 15 && c >= 150));
    if (quake) {
        shake.active = 1;
        shake.count = 0;
        shake.duration = 40;
        shake.amplitude = 10;
        se_request[6] = 1;
        emitter_boss_random(2 * k);
    }
    if (gl.stage == 21 && c >= 300) flash.strength = static_cast<uint16_t>(flash.strength + 3);
}

}  // namespace

// The quarter turn moves right-pointing headings into the half circle below PI: heading 0 becomes
// PI/2 and counts as right, PI becomes 3 PI/2 and counts as left.
bool kcyan_faces_right() { return rad_normalize(boss.ang + HALF_PI) < PI; }

// The barrage opens on one exact frame and fn runs only from the next, so it never steps a barrage
// that is not yet open. With windup 30, end 200 and extra 0 it opens at 46, fn starts at 47 and
// receives next act 0 and end frame 214, where the release pose finishes.
void kcyan_schedule(int kind, int windup, int end, barrage_fn fn, int extra) {
    kcyan_pose_cast(kind, windup, end);
    if (boss.cnt == windup + 16) {
        barrage_open();
    } else if (boss.cnt > windup + 16 && fn != nullptr) {
        fn(0, end + extra + 14);
    }
}

void kcyan_pose_cast(int kind, int windup, int end) {
    const int c = boss.cnt;
    // Kinds share a pose in pairs (1 and 2 give 2, 3 and 4 give 3); the parity h below picks which
    // two hold frames alternate.
    boss.pose = (kind - 1) / 2 + 2;
    const bool windup_phase = 2 <= c && c < windup + 16;
    const bool release = !windup_phase && end <= c && c <= end + 14;
    const bool after = !windup_phase && !release && c > end + 14;
    if (boss.form >= 3 && kind == 2) {
        if (windup_phase) {
            // The division is whole-number: windup 30 gives 255 / 46 = 5 a frame, reaching 225 at
            // frame 45. A windup above 239 would make the factor 0.
            boss.alpha = (255 / (windup + 16)) * c;
        } else if (release) {
            boss.alpha = (end - c) * 18 + 255;
        } else {
            boss.alpha = 255;
        }
    } else {
        boss.alpha = 0;
    }
    if (windup_phase) {
        // The last four windup frames are tested first, so even a short windup ends on step 3.
        // Otherwise step 0 shows for frames 2 to 6, then 1 and 2 alternate.
        const int s = windup - c + 16 < 5 ? 3 : c - 2 < 5 ? 0 : ((c + 1) % 8) / 4 + 1;
        boss.frame = facing(s, s + 8);
    } else if (release) {
        const int d = c - end;
        const int s = d < 4 ? 0 : d < 6 ? 1 : d < 10 ? 2 : 3;
        // Plays the windup steps backwards, 3 down to 0.
        boss.frame = facing(3 - s, 11 - s);
    } else if (after) {
        // Pose 0 hands the sprite back to kcyan_frame, which leaves poses 1 to 5 alone.
        boss.pose = 0;
    } else {
        const int g = (c % 8) / 4;
        const int h = (kind - 1) % 2;
        boss.frame = h == 0 ? facing(g + 4, g + 12) : facing(g + 6, g + 14);
    }
}

// Start, loop and stop of a walk. With (112, 60, 16) the start steps 0 to 3 run from frame 60, the
// two-step loop from 76, and the stop steps 4 to 1 from 112. A negative speed selects the set 12
// frames further on.
void kcyan_pose_walk(int stop_from, int walk_from, int window) {
    const int c = boss.cnt;
    bool done = false;
    if (c >= walk_from) {
        boss.pose = boss.spd < 0 ? 2 : 1;
        if (c < walk_from + window) {
            const int g = ((c - walk_from) % 16) / 4;
            boss.frame = facing(g, g + 6);
            done = true;
        }
    }
    if (!done && stop_from <= c && c <= stop_from + window) {
        const int g = ((c - stop_from) % 16) / 4;
        boss.frame = facing(4 - g, 10 - g);
        done = true;
    }
    if (!done) {
        if (c > stop_from + window) boss.pose = 0;
        boss.frame = facing((c % 8) / 4 + 4, (c % 8) / 4 + 10);
    }
    if (boss.spd < 0) boss.frame += 12;
}

void kcyan_pose_move() {
    const int c = boss.cnt;
    if (c >= 2) boss.pose = 1;
    if (2 <= c && c < 18) {
        const int g = ((c - 2) % 8) / 4;
        boss.frame = facing(g, g + 6);
    } else {
        boss.frame = facing((c % 8) / 4 + 4, (c % 8) / 4 + 10);
    }
    if (boss.spd < 0) boss.frame += 12;
}

void kcyan_enter() {
    const int n = boss.enter_cnt + 1;
    boss.enter_cnt = n;
    if (boss.form >= 2) {
        boss.spd = 1;
        if (n < 80) {
            boss.x -= 1.8;
        } else if (n < 100) {
            boss.x -= 1;
        } else if (n < 110) {
            boss.x -= 0.5;
        } else if (n < 120) {
            boss.x -= 0.2;
        } else {
            boss.spd = 0;
        }
        // The pose is timed by boss.cnt but the slide by enter_cnt, so the stop at 120 fits the
        // end of the slide only while both counters agree.
        kcyan_pose_walk(120, 2, 8);
    } else if (n < 96) {
        boss.pose = 0;
        const int m = n % 32;
        boss.frame = m < 2 ? 12 : m < 6 ? 13 : m < 12 ? 14 : m < 16 ? 13 : m < 18 ? 12 : m < 22 ? 15 : m < 28 ? 16 : 15;
    } else if (n < 200) {
        boss.pose = 0;
        if (!kcyan_faces_right()) boss.frame = (n - 96) / 8 + 18;
    } else if (n < 240) {
        if (n == 220) se_request[97] = 1;
        boss.pose = 4;
        if (!kcyan_faces_right()) boss.frame = (n - 200) / 8;
    } else {
        boss.pose = 0;
        boss.frame = idle_step((n - 240) % 32, 0);
    }
    if (n > 300) boss.state = 2;
}

void kcyan_act_negative(int act) {
    if (act == -3) {
        boss_wander_n(1, 0);
        kcyan_pose_walk(112, 60, 16);
    } else if (act == -2) {
        // The hold ends by restarting the chooser, act 0, with its count at 1; zeroing spd first
        // means the boss_move below sees no speed.
        if (boss.cnt > 20) {
            boss.act = 0;
            boss.spd = 0;
            boss.cnt = 1;
        }
        boss_move();
    } else if (act == -1) {
        boss_to_center_fast(0);
        kcyan_pose_move();
    }
}

void kcyan_upkeep() {
    const int32_t t = gl.boss_time;
    const bool clock_runs = gl.play_time < CLOCK_STOP;
    if (boss.hp > REGEN_FLOOR && clock_runs) {
        if (t % 1000 == 0) se_request[93] = 1;
        // A window of 51 ticks in each 1000, so one boss_time tick per call restores up to 25500
        // HP before the clamp.
        if (t % 1000 <= 50) {
            if (0 < boss.hp && boss.hp < boss.hp_max) boss.hp += REGEN_STEP;
            if (boss.hp > boss.hp_max) boss.hp = boss.hp_max;
        }
    }
    if (boss.boost >= 2) {
        if (t >= RATE_CAP_TIME) {
            boss.atk_rate = 10;
        } else {
            if (clock_runs && t % 3600 == 0) {
                effect_boss_heal();
                se_request[95] = 1;
                se_request[96] = 1;
                set_player_message("■ボスの攻撃力が上昇した");
            } else if (clock_runs && t % 3600 == 3550) {
                effect_boss_heal();
            }
            // Rises a little on each call, not in jumps at the announcements: 3.25 at t 3600, 3.5
            // at 7200. It lies outside the clock_runs tests, so it is still set once they fail.
            boss.atk_rate = 3 + t * 0.25 / 3600;
        }
    }
    if (gl.stage == 21 && boss.form == 4 && clock_runs && t % 1600 == 0) {
        hyper_tension_up();
        // A floor applied after the raise, so a higher tension is kept.
        if (player.tension < 200) player.tension = 200;
    }
}

void kcyan_frame() {
    const int c = boss.cnt;
    if (boss.active == 0 && boss.state == 3) {
        defeat_step();
        return;
    }
    if (boss.act == -2) {
        boss.pose = 5;
        boss.frame = facing(18, 19);
        return;
    }
    if (1 <= boss.pose && boss.pose <= 5) return;
    if (boss.spd != 0) {
        boss.pose = 1;
        boss.frame = facing((c % 8) / 4 + 4, (c % 8) / 4 + 10);
        return;
    }
    // The first-form entrance uses pose 0 with frames of its own, which the idle cycle below would
    // overwrite.
    if (boss.form == 1 && boss.enter_cnt > 0 && boss.state == 1) return;
    const int m = c % 32;
    // Drawn only at the start of a cycle, so the resting step cannot change between 0 and 5
    // midway.
    if (m == 0) kcyan_idle_pick = random_int(6);
    const int s = idle_step(m, kcyan_idle_pick == 6 ? 5 : 0);
    boss.pose = 0;
    boss.frame = facing(s, s + 6);
}
