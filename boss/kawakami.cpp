// Kawakami and Tsuchikawa: the forced act 71 (the summons, or Tsuchikawa's spin
// rush), the phase-2 bands, their five patterns and the walk-cycle sprite.
#include "boss/kawakami.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_table.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/pattern_helpers.h"
#include "boss/patterns_gagami_yagami.h"
#include "boss/records.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

// Three act tables, one for each mode, feed the shared frame driver, and the chooser fills
// boss.act from a recovery act, the forced act 71 or the bands, in that order. Act 71 has a row in
// each table but not the same step: a summon in the first two, a homing spin rush in the third.
// Patterns subtract their opening count to get t, fire into the current barrage, and may go on
// steering bullets already in flight. The chooser gets its mode from a template argument, while
// the patterns read gl.mode, so the two have to agree.
constexpr double ARM_TURN = 0.15707963267948938;
constexpr double TWO_THIRD_PI = 2.0943951023931917;
constexpr double FOUR_THIRD_PI = 4.188790204786383;
constexpr double FAN_SPREAD = 1.1635528346628843;
constexpr double FAN_SPREAD_WIDE = 1.8479956785822282;
constexpr double SPIN_SPREAD = 1.0471975511965959;
constexpr int SUMMON_ACT = 71;
constexpr int SUMMON_PATTERN = 8;
constexpr int CONTACT_KIND = 19;
constexpr int RUSH_SOUND = 14;

bool story() { return gl.mode == 0; }
bool phase2() { return boss.phase2 == 1; }

// ---- Steps of the act tables ----------------------------------------------------

void story_rush() {
    if (phase2()) {
        boss_rush(3, 0, 20);
    } else {
        boss_rush(1, 0, 15);
    }
}
void training_rush() { boss_rush(3, 0, 40); }
void story_curve() { boss_rush(2, 0, 20); }
void training_curve() { boss_rush(2, 0, 40); }
// Leads to act 12, the heavy shot, which only the hard table holds; in the other two, act 11 is
// the curve rush itself.
void side_to_12() { boss_to_side(12); }
void heavy_shot() { gagami_big_shot(3, 4, 0, 180); }
void center_to_26() { boss_to_center(26); }
void retreat() { boss_retreat(1.0); }
void sweep_beam() { gagami_sweep_beam(1); }
void wander_to_56() { boss_wander(56); }
void free_wander() { boss_wander_n(1, 0); }
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }

// She stands and calls in pattern-8 enemies for 160 frames.
void summon_stand() {
    // Called on each frame of the act with an interval of 100, but not once HP is gone.
    if (boss.hp > 0) enemy_summon(trunc_to_int(boss.hp_max), 100, SUMMON_PATTERN);
    if (boss.cnt == 160) boss.act = 0;
}

const BossAct story_acts[] = {
    {1, 2, story_rush},       {11, 2, story_curve},             {21, 0, center_to_26},
    {26, 2, kawakami_triple_spiral}, {31, 0, retreat},          {36, 2, sweep_beam},
    {41, 50, kawakami_scatter_walk}, {51, 0, wander_to_56},     {56, 20, kawakami_lances},
    {61, 100, kawakami_closing_fan}, {71, 0, summon_stand},     {-3, 0, free_wander},
    {-2, 0, coast},           {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 2, training_rush},    {11, 2, training_curve},          {21, 0, center_to_26},
    {26, 2, kawakami_triple_spiral}, {31, 0, retreat},          {36, 2, sweep_beam},
    {41, 50, kawakami_scatter_walk}, {51, 0, wander_to_56},     {56, 20, kawakami_lances},
    {61, 100, kawakami_closing_fan}, {71, 0, summon_stand},     {-3, 0, free_wander},
    {-2, 0, coast},           {-1, 0, to_center},
};

// Act 71 keeps its number here but runs the spin rush, so the chooser can force it without knowing
// the mode's step. The hard bands also roll it, for 61 to 70.
const BossAct hard_acts[] = {
    {1, 2, training_rush},    {11, 0, side_to_12},              {12, 40, heavy_shot},
    {21, 0, center_to_26},    {26, 2, kawakami_triple_spiral},  {31, 0, retreat},
    {36, 2, sweep_beam},      {41, 50, kawakami_scatter_walk},  {51, 0, wander_to_56},
    {56, 20, kawakami_lances}, {61, 100, kawakami_closing_fan}, {71, 2, tsuchikawa_spin_rush},
    {-3, 0, free_wander},     {-2, 0, coast},                   {-1, 0, to_center},
};

// Acts by tens-band of the roll: story phase 1, story phase 2, training, hard.
constexpr int BANDS[4][10] = {
    {1, 11, 21, 21, 31, 41, 41, 51, 51, 51},
    {1, 11, 21, 21, 31, 41, 41, 61, 61, 61},
    {1, 11, 21, 21, 31, 41, 41, 51, 61, 61},
    {1, 11, 21, 21, 31, 41, 71, 51, 61, 61},
};

// The driver takes a chooser without arguments, so the mode is built into the function as a
// template value.
template <int MODE>
void choose() {
    kawakami_choose(MODE, boss_choice_roll());
}

template <int MODE, size_t N>
void kawakami_frame(const BossAct (&table)[N]) {
    boss_direct_frame(boss_frame_of(table, choose<MODE>, kawakami_sprite));
}

// One arm of a spiral: kind 16 from the boss.
void arm(double a, double power) { barrage_add(16, boss.x, boss.y, a, 0, 4, power, 0, 0, 0, 15); }

// A fan bullet written into a free slot: its swing g is drawn only once a slot is found.
void fan_bullet(double spread, double power, int col) {
    // This test has to come first: the index from direct_bullet is used below unchecked, and a
    // full barrage then spends no random number either.
    if (barrage_free_slot(boss.barrage) < 0) return;
    const double g = rand_spread(spread);
    Barrage& k = current_barrage();
    const int j = direct_bullet(2, col, boss.x, boss.y, k.ang + g, 5, power);
    Bullet& b = k.bullet[j];
    // ang2 keeps the bullet's offset from the base aim, so that kawakami_closing_fan can take
    // exactly that much away again.
    b.ang2 = g;
    b.behaviour = 1;
    b.life = 16;
}

}  // namespace

// Only story has a row for each phase. A roll of 65 falls in band 6: act 41 in training, 71 in
// hard training, and in story 41 or, in phase 2, 61's neighbour band still gives 41.
int kawakami_band_act(int mode, int r) {
    const int band = r < 1 ? 0 : r > 100 ? 9 : (r - 1) / 10;
    const int row = mode == 0 ? (phase2() ? 1 : 0) : mode == 1 ? 2 : 3;
    return BANDS[row][band];
}

// The forced act 71 stands in for the bands only: -3 and -1 keep their place.
void kawakami_choose(int mode, int r) {
    // The phase test goes first because both the interval of the forced act and story's band row
    // depend on boss.phase2.
    boss_phase2_test(0.5);
    int act = boss_recovery_act();
    if (act == 0) {
        // With act_count at 12, story forces act 71 in either phase, since 12 divides by 6 and by
        // 4, while the other modes go to the bands. A count of 0 divides by any interval and so
        // forces it too.
        const int every = mode == 0 ? (phase2() ? 4 : 6) : 10;
        act = boss.act_count % every == 0 ? SUMMON_ACT : kawakami_band_act(mode, r);
    }
    boss.act = act;
    boss.cnt = 1;
}

void kawakami_sprite() {
    // The last entry of each table is the highest remainder of its cycle, 23 for c % 24 and 31 for
    // c % 32, so a table and its modulus must change together.
    constexpr int STAND[4] = {3, 11, 15, 23};
    constexpr int WALK[6] = {3, 11, 15, 19, 27, 31};
    const int c = boss.cnt;
    const bool blink = boss.cast_cnt > 0 && c % 8 < 4;
    const bool side = boss_faces_left();
    // Standing uses frames 0 to 3 facing left and 4 to 7 facing right, walking 0 to 5 and 6 to 11.
    // The numbers overlap, so the pose has to be set along with the frame.
    if (boss.spd == 0) {
        const int e = sprite_step(c % 24, STAND, 4);
        boss.frame = side ? e : e + 4;
        boss.pose = blink ? 2 : 0;
        return;
    }
    const int e = sprite_step(c % 32, WALK, 6);
    boss.pose = blink ? 3 : 1;
    if (boss.spd > 0) {
        boss.frame = side ? e : e + 6;
    } else {
        boss.frame = side ? 5 - e : 11 - e;   // backing off: the cycle runs backwards
    }
}

// ---- Patterns ---------------------------------------------------------------------

void kawakami_triple_spiral() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 3;
    if (t == 0) g.ang = rad_boss_to_player();
    const double b = g.ang;
    // Nine degrees per count, so an arm makes a full turn in 40 counts and three turns in the 120
    // counts of fire.
    const double u = t * ARM_TURN;
    if (story()) {
        if (t % 2 == 0 && 0 <= t && t <= 119) {
            face_player();
            arm(b + u, 3);
            arm(b + TWO_THIRD_PI + u, 3);
            arm(b + FOUR_THIRD_PI + u, 3);
        }
        // The arms turning the other way wait for a phase 2 of 2, which the
        // drivers never set: they never fire.
        if (boss.phase2 == 2 && 0 <= t && t <= 119) {
            face_player();
            arm(b - u, 4);
            arm(b + TWO_THIRD_PI - u, 4);
            arm(b + FOUR_THIRD_PI - u, 4);
        }
    } else if (0 <= t && t <= 119) {
        face_player();
        arm(b - u, 8);
        arm(b + TWO_THIRD_PI - u, 8);
        arm(b + FOUR_THIRD_PI - u, 8);
        // Hard training adds three arms turning the other way. At t = 0 u is 0, so both sets start
        // on the same three lines before they part.
        if (gl.mode == 2) {
            arm(b + u, 8);
            arm(b + TWO_THIRD_PI + u, 8);
            arm(b + FOUR_THIRD_PI + u, 8);
        }
    }
    if (t == 200) end_act_still(0);
}

void kawakami_scatter_walk() {
    const int t = boss.cnt - 51;
    // She takes a new random heading at t = 0, 50 and 100, and stands still after 150, while the
    // act itself runs on to 400.
    if (t % 50 == 0 && t < 150) {
        boss.spd = 1.5;
        boss.move_ang = random_heading();
    }
    if (t > 150) boss.spd = 0;
    boss_move();
    if (t % 2 == 0 && 0 <= t && t <= 139) {
        const double a = face_player();
        // Six entries are enough although n can be 7: seven bullets come only in phase 2, where
        // the fixed 1.3 is used and the table is not read. Raising the phase 1 count above 6 would
        // read past its end.
        constexpr double SCALES[6] = {1.5, 1.5, 1.3, 1.5, 1.5, 1.3};
        const int n = story() ? (phase2() ? 5 : 4) : (phase2() ? 7 : 6);
        for (int k = 0; k < n; ++k) {
            // No random draw is involved: the integer product, taken as radians, wraps around the
            // circle and scatters the shots. For t = 10 and k = 1 it is -10 * 20 = -200, which is
            // the same direction as about 1.06 radians.
            const int turns = (t - 20 * k) * (t + 10 * k);   // whole radians
            const double ang = a + turns;
            if (story()) {
                barrage_add(4, boss.x, boss.y, ang, 0, 5, phase2() ? 5 : 3, phase2() ? 2 : 1, 0, 0, 5);
            } else {
                barrage_add_scaled(4, boss.x, boss.y, ang, 0, k % 2 == 0 ? 5 : 4, phase2() ? 20 : 15,
                                   gl.mode + (phase2() ? 3 : 2), 0, 1, 5, phase2() ? 1.3 : SCALES[k]);
            }
        }
    }
    if (t == 400) end_act_still(0);
}

void kawakami_lances() {
    const int t = boss.cnt - 21;
    const double aim = face_player();
    if (story()) {
        // The speed climbs by 2 with each lance, from 3 at t = 0 to 15 at t = 240. Firing has no
        // upper limit of its own; the end of the act at 250 stops it.
        if (t % 40 == 0) barrage_add(18, boss.x, boss.y, aim, 0, t / 20 + 3, 10, 3, 0, 1, 16);
    } else if (t % 20 == 0) {
        // Of each pair one lance gets faster, from 3 up to 9, and the other slower, from 9 down to
        // 1. At t = 100 they fly at 5 and 6, at t = 120 at 6 and 5.
        barrage_add(18, boss.x, boss.y, aim, 0, t / 40 + 3, 25, 3, 0, 1, 16);
        barrage_add(18, boss.x, boss.y, aim, 0, 9 - t / 30, 25, 3, 0, 1, 16);
    }
    if (t == 250) end_act_still(0);
}

void kawakami_closing_fan() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 101;
    if (t == 0) g.ang = rad_boss_to_player();
    if (t % 2 == 0 && 0 <= t && t <= 149) {
        if (t == 0) face_player();
        fan_bullet(FAN_SPREAD, story() ? 8 : 15, gl.mode);
        if (!story()) {
            if (t == 0) face_player();
            fan_bullet(FAN_SPREAD_WIDE, 15, gl.mode + 2);
        }
    }
    // Every marked slot swings back onto the first aim over its first 70 frames.
    each_marked([](Bullet& b) {
        // ang2 stays fixed, so 70 equal steps remove the whole offset: a bullet fired 0.7 radians
        // off turns back by 0.01 per count and ends parallel to the first aim.
        if (b.cnt < 70) b.ang -= b.ang2 / 70;
    });
    if (t == 300) end_act_still(0);
}

void tsuchikawa_spin_rush() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 3;
    if (t == 0) {
        const int j = barrage_free_slot(boss.barrage);
        // Without a free slot there is no contact bullet, no rush flag and no sound. The homing
        // below then stays off as well, because it depends on finding that bullet.
        if (j >= 0) {
            const double a = rad_boss_to_player();
            boss.move_ang = a;
            boss.ang = a;
            Bullet& b = g.bullet[j];
            b.kind = CONTACT_KIND;
            // The slot is filled by hand, so its range has to be copied from the kind's record
            // here.
            b.range = bullet_kind[CONTACT_KIND].range;
            b.additive = 1;
            b.ang = a + HALF_PI;
            b.active = 1;
            b.x = boss.x;
            b.y = boss.y;
            b.scale = 1;
            b.cnt = 0;
            b.spd = 0;
            b.power = 20;
            b.follow = 1;
            b.hit_state = 1;
            boss.rush = 1;
            se_request[RUSH_SOUND] = 1;
        }
    }
    if (0 <= t && t <= 199 && t % 4 == 0) {
        const double a = face_player();
        const double s = rand_spread(SPIN_SPREAD);
        barrage_add(4, boss.x, boss.y, a + s, 0, 3, 7, 6, 0, 0, 16);
    }
    bool contact = false;
    for (Bullet& b : g.bullet) {
        if (b.active != 1 || b.hit_state != 1) continue;
        // The contact bullet stays a quarter turn from her facing. That facing is updated further
        // down, so the bullet follows it one frame later.
        b.ang = boss.ang + HALF_PI;
        // Three steps of 5 counts lead in with colours 0, 1 and 2; from t = 15 colours 4 and 3
        // take turns every 5 counts.
        b.col = t < 5 ? 0 : t < 10 ? 1 : t < 15 ? 2 : t % 10 < 5 ? 3 : 4;
        contact = true;
    }
    // She homes in on the player until count 179. After that the heading is not taken again, so
    // she carries on along the last one.
    if (boss.cnt < 180) {
        boss.spd = 1.8;
        if (contact) boss.move_ang = boss.ang = rad_boss_to_player();
    }
    if (boss.hold != 1) boss_move();
    if (boss.cnt == 200) {
        clear_bullet(g.bullet[0]);
        boss.rush = 0;
    }
    // The act ends here by hand, 50 counts after the rush flag is dropped, and the speed is
    // cleared so that the next act doesn't inherit the rush.
    if (boss.cnt == 250) {
        boss.act = 0;
        boss.spd = 0;
        boss.cnt = 1;
    }
}

// The template number must equal the gl.mode this entry runs under: 0 story, 1 training, 2 hard
// training. Otherwise the acts chosen and the patterns' strength would belong to different modes.
void bossact_kawakami() { kawakami_frame<0>(story_acts); }
void bossact_kawakami_t() { kawakami_frame<1>(training_acts); }
void bossact_tsuchikawa_h() { kawakami_frame<2>(hard_acts); }
