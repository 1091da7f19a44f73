// Barrages, bullet spawners and the attack scheduler.
#include "boss/barrages.h"

#include "action/geometry.h"
#include "action/damage.h"
#include "action/hit_tests.h"
#include "boss/bullet_specials.h"
#include "boss/records.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

// Bullets are spawned into the barrage numbered by boss.barrage, and barrage_move then steps the
// bullets of each flagged barrage, so older attacks fly on while a new one fills. barrage_open
// moves to the next barrage in rotation and clears it first if it is still in use. boss_schedule
// ties this to the boss's act counter: it plays the cast pose, opens a barrage on one exact frame,
// and calls the attack's function on the frames after that.
constexpr int CAST_FRAMES = 40;
constexpr int CLEAN_OPENINGS = 2;   // the opening that passes this count pays the reward
constexpr int CLEAN_REWARD = 1500;
constexpr int NO_REWARD_SUBWEAPON = 52;

// All three public spawners end here. When the barrage is full nothing is written, no sound is
// requested and -1 comes back.
int spawn(int kind, double x, double y, double ang, double ang2, double spd, double power, int col, int behaviour,
          int pierce, int life, double scale, int se) {
    const int j = barrage_free_slot(boss.barrage);
    if (j < 0) return -1;
    Bullet& b = barrage[boss.barrage].bullet[j];
    b.active = 1;
    b.cnt = 0;
    b.kind = kind;
    // A kind outside the table keeps the slot's range rather than reading past it.
    if (kind >= 0 && kind < BULLET_KINDS) b.range = bullet_kind[kind].range;
    b.scale = scale;
    b.x = x;
    b.y = y;
    b.ang = ang;
    b.ang2 = ang2;
    b.spd = spd;
    b.power = power;
    b.col = col;
    b.behaviour = behaviour;
    b.pierce = pierce;
    // Shorter lives are raised to 100, so a caller that passes 5 or 16 gets 100.
    b.life = life < 100 ? 100 : life;
    if (se >= 0 && se < SE_COUNT) se_request[se] = 1;
    return j;
}

// Left side of the cast pose: pi <= q < 2 pi.
bool cast_faces_left() {
    // The added quarter turn puts the split on the vertical: a heading of pi gives 3 pi / 2, left,
    // and a heading of 0 gives pi / 2, right.
    const double q = rad_normalize(boss.ang + HALF_PI);
    return PI <= q && q < TWO_PI;
}

}  // namespace

Barrage& current_barrage() { return barrage[boss.barrage]; }

void boss_end_act(int next_act) {
    boss.act = next_act;
    boss.cnt = 1;
    // Only end is set. The flag stays, so barrage_move keeps moving bullets already in flight.
    current_barrage().end = 1;
}

int barrage_free_slot(int k) {
    if (k < 0 || k >= BARRAGE_COUNT) return -1;
    for (int j = 0; j < BARRAGE_BULLETS; ++j) {
        if (barrage[k].bullet[j].active == 0) {
            // Finding a slot also restarts the cast countdown, which boss_update runs down, so a
            // call made merely to test for space has this effect too.
            if (boss.no_cast_pose == 0) boss.cast_cnt = CAST_FRAMES;
            return j;
        }
    }
    return -1;
}

int barrage_add(int kind, double x, double y, double ang, double ang2, double spd, double power, int col,
                int behaviour, int pierce, int life) {
    return spawn(kind, x, y, ang, ang2, spd, power, col, behaviour, pierce, life, 1, 0);
}

int barrage_add_scaled(int kind, double x, double y, double ang, double ang2, double spd, double power, int col,
                       int behaviour, int pierce, int life, double scale) {
    return spawn(kind, x, y, ang, ang2, spd, power, col, behaviour, pierce, life, scale, 0);
}

int barrage_add_se(int kind, double x, double y, double ang, double ang2, double spd, double power, int col,
                   int behaviour, int pierce, int life, double scale, int se) {
    return spawn(kind, x, y, ang, ang2, spd, power, col, behaviour, pierce, life, scale, se);
}

void barrage_move() {
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        Barrage& g = barrage[k];
        if (g.flag != 1) continue;
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            Bullet& b = g.bullet[j];
            if (b.active <= 0) continue;
            // The special behaviour runs before the step and may replace it: a nonzero result
            // leaves the position to the special.
            const int s = barrage_special(j, k);
            // A bullet its special cleared stays all zero: no step, no count.
            if (b.active == 0) continue;
            if (b.follow == 1) {
                b.x = boss.x;
                b.y = boss.y;
                // A bullet fixed to the boss switches its whole barrage off once the boss is no
                // longer active.
                if (boss.active != 1) g.flag = 0;
            } else if (s == 0) {
                b.x += std::cos(b.ang) * b.spd;
                b.y += std::sin(b.ang) * b.spd;
            }
            b.cnt += 1;
        }
        // The count starts at -1 in barrage_open, so the first move brings it to 0.
        g.cnt += 1;
    }
}

void barrage_open() {
    if (boss.barrage >= 0 && boss.barrage < BARRAGE_COUNT) {
        const int n = boss.barrage == BARRAGE_COUNT - 1 ? 0 : boss.barrage + 1;
        if (barrage[n].flag == 1) clear_barrage(barrage[n]);
        barrage[n].flag = 1;
        barrage[n].cnt = -1;
        boss.barrage = n;
        // Lasers with follow at 0 do not belong to a barrage slot, so those of the previous attack
        // are removed here.
        for (Blade& bl : blade) {
            if (bl.active != 0 && bl.follow == 0) clear_blade(bl);
        }
    }
    // An opening that still finds clean_barrage at 1 counts. The third such opening pays the
    // reward, unless the sub-weapon is owned, and the count restarts either way. An opening that
    // does not count leaves the tally as it was.
    if (player.clean_barrage == 1) player.barrage_ticks += 1;
    if (player.barrage_ticks > CLEAN_OPENINGS) {
        if (subweapon_level(player.chara, NO_REWARD_SUBWEAPON) == 0) tension_up(CLEAN_REWARD);
        player.barrage_ticks = 0;
    }
    player.clean_barrage = 1;
}

void boss_pose_cast(int windup, int end) {
    const int c = boss.cnt;
    const bool left = cast_faces_left();
    boss.pose = 3;
    if (windup <= c && c < windup + 14) {
        const int k = c - windup;
        // The four wind-up frames last 2, 6, 2 and 4 counts; the right-facing set lies 8 frames
        // higher. The closing branch plays the same frames backwards.
        const int e = k < 2 ? 0 : k < 8 ? 1 : k < 10 ? 2 : 3;
        boss.frame = left ? e : e + 8;
    } else if (end <= c && c <= end + 14) {
        const int k = c - end;
        const int e = k < 4 ? 0 : k < 6 ? 1 : k < 10 ? 2 : 3;
        boss.frame = left ? 3 - e : 11 - e;
    } else if (c > end + 14) {
        boss.pose = 0;
    } else {
        // The held pose alternates two frames every four counts, starting from an index chosen by
        // phase2 and side. This branch also covers counts before the wind-up.
        const int h = boss.phase2 == 1 ? (left ? 5 : 13) : boss.phase2 == 2 ? (left ? 6 : 14) : (left ? 4 : 12);
        boss.frame = (c % 8) / 4 + h;
    }
}

void boss_schedule(int windup, int end, int next_act, barrage_fn fn, int delay, int extra) {
    boss_pose_cast(windup, end);
    // The 14 is the length of the wind-up. With windup 20 and delay 10 the barrage opens at count
    // 44 and fn runs from 45. Count t0 must actually occur, as the opening tests for equality.
    const int t0 = windup + delay + 14;
    if (boss.cnt == t0) barrage_open();
    if (boss.cnt > t0 && fn != nullptr) fn(next_act, end + extra + 14);
}
