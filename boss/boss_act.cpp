// The act skeleton: attack roll with its memory, recovery acts, stun and break,
// the pose routines and the entrance.
#include "boss/boss_act.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/boss_move.h"
#include "action/damage.h"
#include "action/items.h"
#include "boss/barrages.h"
#include "boss/gagami.h"
#include "enemy/enemy_act.h"
#include "boss/records.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "platform/platform.h"

namespace {

// The first ten training choices of every fight, so a course opens the same way.
constexpr int TRAINING_ROLLS[BOSS_MEMORY] = {1, 51, 81, 31, 61, 21, 41, 71, 91, 11};
// The limit keeps the re-roll loop finite when few bands are left unused.
constexpr int ROLL_RETRIES = 20;

// Indexed by boss_facing: six frames per facing, in pairs for start, walk and stop. Facing 1 uses
// 6 and 7, then 8 and 9, then 10 and 11.
constexpr int START_FRAME[4] = {0, 6, 12, 18};
constexpr int WALK_FRAME[4] = {2, 8, 14, 20};
constexpr int STOP_FRAME[4] = {4, 10, 16, 22};

// Rolls 1 to 10 give band 1, 31 to 40 band 4, 91 to 100 band 10. No roll gives 0, which is why 0
// can mark an empty memory entry.
int band(int r) { return (r - 1) / 10 + 1; }

bool band_remembered(int r) {
    const int b = band(r);
    for (int m : boss.memory) {
        if (m == b) return true;
    }
    return false;
}

int roll() {
    const int r = random_int(99) + 1;
    return r;
}

// Re-rolls while the band repeats one remembered; the 20th re-roll stands.
int random_pick() {
    int r = roll();
    for (int n = 0; n < ROLL_RETRIES && band_remembered(r); ++n) r = roll();
    return r;
}

// A stun or break cuts every open attack short and takes its body bullet away.
void end_open_barrages() {
    for (Barrage& b : barrage) {
        if (b.flag <= 0) continue;
        b.end = 1;
        boss.rush = 0;
        if (b.bullet[0].hit_state == 1) clear_bullet(b.bullet[0]);
    }
}

void stun_step(int u) {
    const int full = 620 / u;
    // The threshold grows with the square of the level: more than 160, 640, then 1440 hits for u =
    // 1, and four times that for u = 4. Raising the level at once stops the same total from
    // triggering again.
    if (boss.hits > (boss.stun_lv + 1) * (boss.stun_lv + 1) * u * 160) {
        boss.stun_lv += 1;
        boss.stun_cnt = full;
        end_open_barrages();
    }
    if (boss.stun_cnt > 0) {
        // The counter equals full only on the first frame, so the effect starts once per stun.
        if (boss.stun_cnt == full) {
            const double y = boss.no_cast_pose == 1 ? boss.y + 10 : boss.y;
            effect_stun(boss.x, y, full, boss.range, &boss.active);
        }
        boss_stun();
        boss.stun_cnt -= 1;
    }
}

void break_step(int duration) {
    // Wear breaks the boss after more than 3, 5 or 7 hits at levels 0, 1 and 2. A requested break
    // leaves the level alone, and wear raises it no further than 2.
    const bool worn = boss.break_hits > 2 * boss.break_lv + 3;
    if (worn || boss.break_req == 1) {
        if (worn && boss.break_req != 1 && boss.break_lv != 2) boss.break_lv += 1;
        boss.break_req = 0;
        boss.break_cnt = duration;
        end_open_barrages();
    }
    if (boss.break_cnt > 0) {
        if (boss.break_cnt == duration) {
            se_request[34] = 1;
            for (int i = 0; i < 3; ++i) effect_blade_hit(boss.x, boss.y);
            battle.knockdowns += 1;
            // The hits are cleared in the same call that starts the break; otherwise the next
            // frame would count as worn and start it over.
            boss.break_hits = 0;
        }
        boss_stun();
        boss.break_cnt -= 1;
    }
}

}  // namespace

bool boss_off_field() { return boss.x < 0 || boss.y < 0 || boss.x > 640 || boss.y > 352; }

int boss_facing() {
    // The quarter turn is added before sorting into half-open ranges, so a boundary angle belongs
    // to one class. A heading of 0 gives pi / 2, class 1.
    const double q = rad_normalize(boss.ang + HALF_PI);
    if (PI <= q && q < SEVEN_QUARTER_PI) return 0;
    if (QUARTER_PI <= q && q < PI) return 1;
    if (SEVEN_QUARTER_PI <= q && q < TWO_PI) return 2;
    return 3;
}

int boss_pick_attack() {
    // This exit comes before the memory is touched, so -1 uses up no entry.
    if (boss.stuck > 200 || boss_off_field()) return -1;
    int r;
    // A full memory is emptied before the next roll, so a band can return right after a round of
    // ten. It also ends the fixed training order for good, by setting memory_full.
    if (boss.memory_idx >= BOSS_MEMORY || boss.memory_idx < 0) {
        for (int32_t& m : boss.memory) m = 0;
        boss.memory_idx = 0;
        if (boss.memory_full == 0) boss.memory_full = 1;
        r = random_pick();
    } else if (boss.memory_full == 0 && gl.mode != 0) {
        r = TRAINING_ROLLS[boss.memory_idx];
    } else {
        r = random_pick();
    }
    // The band is stored, not the roll, so later picks avoid the whole group of ten.
    boss.memory[boss.memory_idx] = band(r);
    boss.memory_idx += 1;
    return r;
}

void boss_act_negative(int act) {
    switch (act) {
    case -3:
        boss_wander_n(1, 0);
        boss_pose_move(60, 112);
        break;
    case -2:
        boss_coast();
        break;
    case -1:
        boss_to_center_fast(0);
        boss_pose_move_n(2, 8);
        break;
    default:
        break;
    }
}

void boss_update() {
    const int duration = subweapon_level(player.chara, 18) >= 2 ? 200 : 100;
    boss.shake_x = 0;
    boss.shake_y = 0;
    // Acts from 200 up skip both steps, so a running stun or break neither counts down nor starts
    // there.
    if (boss.act < 200) {
        stun_step(player.chara == 5 ? 4 : 1);
        break_step(duration);
    }
    // An empty gauge stays empty: it refills only from above 0, by 30 a frame below 1000 and 20
    // from there, with 20 more in stage 15.
    if (boss.kind == 9 && 0 < boss.gauge && boss.gauge < boss.gauge_max) {
        boss.gauge += boss.gauge < 1000 ? 30 : 20;
        if (gl.stage == 15) boss.gauge += 20;
    }
    if (boss.cast_cnt > 0) boss.cast_cnt -= 1;
}

void boss_pose_move(int start, int stop) {
    const int c = boss.cnt;
    const int f = boss_facing();
    if (c >= start) {
        boss.pose = boss.spd < 0 ? 2 : 1;
        if (c < start + 8) {
            boss.frame = ((c - start) % 8) / 4 + START_FRAME[f];
            return;
        }
    }
    // The stop frames show from stop to stop + 8, five counts on the first and four on the second.
    // After that the pose returns to 0 while the walk frames go on cycling.
    if (c < stop || c > stop + 8) {
        if (c > stop + 8) boss.pose = 0;
        boss.frame = (c % 8) / 4 + WALK_FRAME[f];
    } else {
        boss.frame = ((c - stop) % 10) / 5 + STOP_FRAME[f];
    }
}

void boss_pose_move_n(int start, int n) {
    const int c = boss.cnt;
    const int f = boss_facing();
    if (c >= start) {
        boss.pose = boss.spd < 0 ? 2 : 1;
        // Here n sets the length of the start phase, and there is no stop phase: the walk cycle
        // runs until the act changes.
        if (c < start + n) {
            boss.frame = ((c - start) % 8) / 4 + START_FRAME[f];
            return;
        }
    }
    boss.frame = (c % 8) / 4 + WALK_FRAME[f];
}

void boss_enter() {
    boss.spd = 1;
    boss.enter_cnt += 1;
    const int n = boss.enter_cnt;
    // The boss slides left ever more slowly, about 169 pixels in all: 142.2, then 20, 5 and 2. It
    // then waits until the count passes 300 before state 2.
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
    if (boss.no_cast_pose == 1) boss_pose_move(2, 120);
    if (n > 300) boss.state = 2;
}
