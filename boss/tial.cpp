// Tial: seven bands with the near-player turn to the fans in the training
// modes, the cast poses, her eight patterns that steer their bullets by
// behaviour, and tial_frame with its idle variant and the defeated sink.
#include "boss/tial.h"

#include "action/geometry.h"
#include "boss/act_table.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/pattern_helpers.h"
#include "boss/records.h"
#include "enemy/enemy_spawn.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

constexpr double TENTH_PI = 0.31415926535897876;
constexpr double PULSE_STEP = 0.1047197551196596;
constexpr double FIFTEENTH_PI = 0.2094395102393192;
constexpr double TWENTIETH_PI = 0.15707963267948938;
constexpr double SPREAD = 1.0471975511965959;
constexpr int FANS_ACT = 51;
constexpr int NEAR_FRAMES = 450;
constexpr int SINK = 16;

bool story() { return gl.mode == 0; }
bool phase2() { return boss.phase2 == 1; }

// ---- Steps of the act tables ----------------------------------------------------

void approach() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
void to_side() {
    boss_to_side(6);
    boss_pose_move_n(2, 8);
}
void wander() {
    boss_wander_n(2, 16);
    boss_pose_move(60, 172);
}
void center_to_26() { boss_to_center(26); }
void retreat() {
    boss_retreat(1.0);
    boss_pose_move(2, 70);
}
void center_to_46() { boss_to_center(46); }
void free_wander() {
    boss_wander_n(1, 0);
    boss_pose_move(60, 112);
}
void stunned() {
    boss.pose = 5;
    const double q = rad_normalize(boss.ang + HALF_PI);
    boss.frame = PI <= q && q < TWO_PI ? 0 : 7;
    boss_coast();
}
void coast() { boss_coast(); }
void to_center() { boss_to_center_fast(0); }

// The attack steps open their pattern with 16 or 50, and the patterns count t from cnt 17 or 51 to
// match. Changing an opening here means changing the offset in its pattern too, or the shots keyed
// to t = 0 and t = 1 shift or drop out.
void ring() {
    boss_pose_cast(2, 200);
    boss_open_then(16, tial_orbit_ring);
}
void wall() {
    boss_pose_cast(2, 200);
    boss_open_then(16, tial_wall);
}
void flanks() {
    boss_pose_cast(2, 250);
    boss_open_then(16, tial_flank_shots);
}
void scatter() {
    boss_pose_cast(2, 250);
    boss_open_then(16, tial_pulse_scatter);
}
void lance() {
    boss_pose_cast(2, 150);
    boss_open_then(16, tial_swelling_lance);
}
void burst() {
    boss_pose_cast(36, 180);
    boss_open_then(50, tial_spiral_burst);
}
void fans() {
    boss_pose_cast(36, 180);
    boss_open_then(50, tial_turning_fans);
}
void stream() {
    boss_open_then(50, tial_pulse_stream);
    boss_pose_move(50, 392);
}
// No choice leads here; the training driver holds it all the same.
void summon_stand() {
    // Called on each frame of the act while hp is above zero, not once. At cnt 200 the act goes
    // back to 0, where the next choice is made.
    if (boss.hp > 0) enemy_summon(trunc_to_int(boss.hp_max), 90, 11);
    if (boss.cnt == 200) boss.act = 0;
}

const BossAct story_acts[] = {
    {1, 0, approach},      {6, 0, ring},    {11, 0, wander},  {16, 0, flanks}, {21, 0, center_to_26},
    {26, 0, scatter},      {31, 0, retreat}, {36, 0, lance},  {41, 0, center_to_46}, {46, 0, burst},
    {51, 0, fans},         {61, 0, stream}, {-3, 0, free_wander}, {-2, 0, stunned}, {-1, 0, to_center},
};

const BossAct training_acts[] = {
    {1, 0, approach},      {6, 0, ring},    {11, 0, wander},  {16, 0, flanks}, {21, 0, center_to_26},
    {26, 0, scatter},      {31, 0, retreat}, {36, 0, lance},  {41, 0, center_to_46}, {46, 0, burst},
    {51, 0, fans},         {61, 0, stream}, {71, 0, summon_stand}, {-3, 0, free_wander}, {-2, 0, coast},
    {-1, 0, to_center},
};

// Hard training keeps the act numbers but gives 1 and 6 other steps: to_side and the wall in place
// of the approach and the ring.
const BossAct hard_acts[] = {
    {1, 0, to_side},       {6, 0, wall},    {11, 0, wander},  {16, 0, flanks}, {21, 0, center_to_26},
    {26, 0, scatter},      {31, 0, retreat}, {36, 0, lance},  {41, 0, center_to_46}, {46, 0, burst},
    {51, 0, fans},         {61, 0, stream}, {-3, 0, free_wander}, {-2, 0, coast}, {-1, 0, to_center},
};

// Each row holds the upper end of a band of the roll and the act for modes 0, 1 and 2. A roll of
// 35 falls in the row ending at 40 and gives act 21. The columns are equal here, so the modes
// differ through their act tables and the near-player turn, not through the bands.
constexpr BossBand bands[] = {
    {10, {1, 1, 1}}, {20, {11, 11, 11}}, {40, {21, 21, 21}}, {50, {31, 31, 31}},
    {70, {41, 41, 41}}, {80, {51, 51, 51}}, {100, {61, 61, 61}},
};

template <int MODE>
void choose() {
    boss.act_count += 1;
    // The pose must be cleared here: tial_frame leaves the sprite alone on poses 1, 2, 3 and 5, so
    // one kept from the last act would freeze its frame.
    boss.pose = 0;
    const int r = boss_pick_attack();
    boss.roll = r;
    tial_choose(MODE, r);
}

template <int MODE, size_t N>
void tial_frame_of(const BossAct (&table)[N]) {
    boss_direct_frame(boss_frame_of(table, choose<MODE>, tial_frame));
}

// One scatter bullet: the story colour, the speed and the turn, drawn in that order.
void scatter_bullet(double x, double y, double u) {
    // The training modes skip this draw and use colour 0, so a bullet there takes one random
    // number fewer than in the story.
    const int col = story() ? random_int(3) : 0;
    const double spd = 3 + rand_spread(1.5);
    const double v = rand_spread(QUARTER_PI);
    barrage_add(story() ? 0 : 18, x, y, u + v, 0, spd, 10, col, 1, 0, 150);
}

}  // namespace

void tial_choose(int mode, int r) {
    boss_phase2_test(0.5);
    // A nonzero recovery act wins over both the band and the near-player turn, and the turn's
    // random number is then not drawn.
    int act = boss_recovery_act();
    if (act == 0) {
        act = boss_band_act(bands, std::size(bands), mode, r);
        if (mode != 0 && player.boss_near > NEAR_FRAMES) {
            const int d = random_int(10);
            if (d < 6) act = FANS_ACT;
        }
    }
    boss.act = act;
    // The act starts at cnt 1, so t begins at -16 or -50 in the patterns. That is why their firing
    // tests ask for 0 <= t: a remainder test alone would also pass at t = -10.
    boss.cnt = 1;
}

void tial_frame() {
    const int c = boss.cnt;
    const bool left = boss_faces_left();
    if (boss.active == 0 && boss.state == 3) {
        boss.pose = 5;
        const int e = c < 6 ? 0 : c < 12 ? 1 : 2;
        boss.frame = left ? e : e + 3;
        // Moves boss.y itself, so it has to happen on a single frame: cnt 12, the first one to
        // show the third cell.
        if (c == 12) boss.y += SINK;
        return;
    }
    if (boss.act == -2) {
        boss.pose = 5;
        boss.frame = left ? 0 : 3;
        return;
    }
    // Pose 4 is absent because it is the walk pose set below; listing it would stop the walk cycle
    // after its first frame.
    if (boss.pose == 1 || boss.pose == 2 || boss.pose == 3 || boss.pose == 5) return;
    const int f = boss_facing();
    if (boss.spd != 0) {
        constexpr int WALK_UPTO[8] = {1, 3, 7, 9, 11, 13, 17, 19};
        constexpr int WALK_STEP[8] = {0, 1, 2, 1, 0, 3, 4, 3};
        // The lookup turns the frame of the 20-frame cycle into a span, and the span into a cell.
        // Frame 5 lies between 3 and 7, so it is span 2 and cell 2. Moving backward plays the
        // cells mirrored, 4 - e, and each facing has five cells here against six when standing.
        const int e = WALK_STEP[sprite_step(c % 20, WALK_UPTO, 8)];
        boss.pose = 4;
        boss.frame = (boss.spd > 0 ? e : 4 - e) + 5 * f;
        return;
    }
    int d = c % 32;
    // The remainder keeps the sign of c, so a negative counter would give -31 to -1, outside the
    // spans of the table.
    if (d < 0) d += 32;
    if (d == 0) tial_idle_variant = random_int(6);
    // This cell, 0 or 5, is shown twice in the cycle, in the first and the fifth span, so both
    // follow the variant drawn at d = 0. The table is rebuilt on each call for that reason.
    const int a = tial_idle_variant == 6 ? 5 : 0;
    const int STAND_UPTO[7] = {1, 5, 13, 17, 19, 23, 31};
    const int STAND_STEP[7] = {a, 1, 2, 1, a, 3, 4};
    boss.pose = 0;
    boss.frame = STAND_STEP[sprite_step(d, STAND_UPTO, 7)] + 6 * f;
}

// ---- Patterns ---------------------------------------------------------------------

void tial_orbit_ring() {
    Barrage& g = current_barrage();
    const int t = boss.cnt - 17;
    if (t == 0) {
        const double a = rad_boss_to_player();
        g.ang = a;
        boss.ang = a;
        barrage_add(4, boss.x, boss.y, a, 0, 0, 5, 1, 2, 2, 250);   // the centre, in slot 0
        // Twenty steps of a tenth of pi close the full turn, with the first bullet on the line to
        // the player.
        for (int i = 0; i < 20; ++i) barrage_add(2, boss.x, boss.y, a + i * TENTH_PI, 0, 4, 10, 0, 1, 1, 100);
        return;
    }
    // The wheel takes over at t = 16; until then the ring spreads on the speed it was fired with.
    if (t > 15) orbit_wheel();
    if (t == 200) end_act_still(0);
}

void tial_flank_shots() {
    const int t = boss.cnt - 17;
    // Fires at t = 0, 10, up to 190, twenty volleys in all, and the act then runs on to t = 350
    // without firing.
    if (0 <= t && t <= 199 && t % 10 == 0) {
        const double s = rand_spread(QUARTER_PI);
        face_player();
        flank_shot(64, s, 0, 6, 10, phase2() ? 4 : 1, 0, 5);
    }
    if (t == 350) end_act_still(0);
}

void tial_pulse_scatter() {
    // Runs on every call, also when nothing is fired, and ahead of the pattern's own draws. Moving
    // it or making it conditional would change the numbers those draws get.
    discard_draw();
    const int t = boss.cnt - 17;
    if (0 <= t && t <= 99 && t % 2 == 0) {
        face_player();
        const double w = rand_spread(PI);
        // t is even here, so t % 8 is 0, 2, 4 or 6 and u steps through quarter turns: t = 4 gives
        // pi. The bullets start on an ellipse around the boss, 48 wide and 36 high from its
        // centre.
        const double u = (t % 8) * HALF_PI * 0.5;
        const double x = boss.x + 48 * std::cos(w);
        const double y = boss.y + 36 * std::sin(w);
        scatter_bullet(x, y, u);
        // For even t the remainder is 0, 2 or 4, so two firing frames in three add a second
        // bullet. It starts at the same point but takes its own draws for speed and turn.
        if (t % 6 < 4) scatter_bullet(x, y, u);
    }
    const double pulse = phase2() ? 1.7 : 1.5;
    // Overwrites the speed from the bullet's own age: zero at cnt 0 and 30, full pulse at cnt 15
    // and 45. The absolute value keeps it from flying backward in the second half.
    each_marked([&](Bullet& b) { b.spd = std::fabs(std::sin((b.cnt % 60) * PULSE_STEP)) * pulse; });
    if (t == 350) end_act_still(0);
}

void tial_swelling_lance() {
    const int t = boss.cnt - 17;
    const double aim = face_player();
    if (story()) {
        if (t == 1) barrage_add(18, boss.x, boss.y, aim, 0, 5, 25, 7, 1, 1, 16);
    } else {
        if (t == 1 || t == 50) barrage_add(18, boss.x, boss.y, aim, 0, 3, 40, 7, 1, 1, 16);
        if (0 <= t && t < 150 && t % 3 == 0) {
            const double s = rand_spread(SPREAD);
            barrage_add(4, boss.x, boss.y, boss.ang + s, 0, 6, 8, 3, 0, 0, 150);
        }
    }
    const double swell = phase2() ? 0.03 : 0.025;
    // Growth and speed have no upper limit here: 100 frames at 0.025 add 2.5 to the scale and 10
    // to the speed.
    each_marked([&](Bullet& b) {
        b.scale += swell;
        b.spd += 0.1;
    });
    if (t == 200) end_act_still(0);
}

void tial_spiral_burst() {
    const int t = boss.cnt - 51;
    face_player();
    if (t == 40) {
        // One random offset between -pi and pi turns the whole ring; a draw of 5000 gives 0.
        const double o = random_int(10000) * TWO_PI / 10000 - PI;
        int n;
        double step, power_a, power_b;
        // n and step belong together: 3 by a third of a turn, 6 by a sixth and 9 by a ninth each
        // close the circle. Changing one alone leaves a gap or an overlap.
        if (story()) {
            n = phase2() ? 6 : 3;
            step = phase2() ? 1.0471975511965959 : 2.0943951023931917;
            power_a = power_b = phase2() ? 15 : 10;
        } else {
            n = phase2() ? 9 : 6;
            step = phase2() ? 0.6981317007977306 : 1.0471975511965959;
            power_a = 20;
            power_b = phase2() ? 15 : 20;
        }
        for (int i = 0; i < n; ++i) {
            const double a = boss.ang + o + i * step;
            barrage_add(18, boss.x, boss.y, a, 0, 5, power_a, 7, 1, 1, 15);
            barrage_add(18, boss.x, boss.y, a, 0, 5, power_b, 0, 0, 1, 15);
        }
    }
    each_marked([&](Bullet& b) {
        b.spd += 0.1;
        // The bullets curl by 0.1 a frame until t = 150. There they are pointed at the boss with
        // the speed negated, so the 0.1 added above now shrinks a negative speed instead of
        // raising a positive one.
        if (t < 150) b.ang += 0.1;
        if (t == 150) {
            b.ang = std::atan2(boss.y - b.y, boss.x - b.x);
            b.spd = -b.spd;
        }
        if (b.scale < 2.5) b.scale += 0.02;
    });
    if (t == 200) end_act_still(0);
}

void tial_turning_fans() {
    const int t = boss.cnt - 51;
    const double a = face_player();
    const int every = story() ? 30 : 15;
    // The story fires five fans, at t = 0 to 120, and the training modes ten, at t = 0 to 135.
    // With i = 0 both calls use the aim itself, so the middle line carries two bullets.
    if (0 <= t && t < 140 && t % every == 0) {
        const double step = story() ? FIFTEENTH_PI : TWENTIETH_PI;
        const double power = story() ? 10 : 15;
        const int pierce = story() ? 0 : 1;
        for (int i = 0; i < 8; ++i) {
            barrage_add(4, boss.x, boss.y, a + i * step, a, 5, power, i % 4, 1, pierce, 16);
            barrage_add(4, boss.x, boss.y, a - i * step, a, 5, power, i % 4, 1, pierce, 16);
        }
    }
    each_marked([](Bullet& b) {
        // At cnt 40 a bullet swings to the aim its fan was fired with, so the fan closes into
        // parallel lines and ignores where the player has gone since.
        if (b.cnt == 40) b.ang = b.ang2;
    });
    if (t % 50 == 0) {
        boss.spd = 1.5;
        boss.move_ang = random_heading();
    }
    boss_move();
    // Comes after the move because t = 200 also passes the t % 50 test, which has just set a new
    // speed and heading.
    if (t == 200) end_act_still(0);
}

void tial_pulse_stream() {
    const int t = boss.cnt - 51;
    if (0 <= t && t < 200 && t % 3 == 0) {
        face_player();
        const double s = rand_spread(SPREAD);
        barrage_add(1, boss.x, boss.y, s + boss.ang, 0, 4, story() ? 7 : 12, 0, 1, 0, 16);
    }
    const double pulse = phase2() ? 5 : 3;
    each_marked([&](Bullet& b) { b.spd = std::fabs(std::sin((b.cnt % 60) * PULSE_STEP)) * pulse; });
    if (t % 10 == 0) boss.spd = story() ? 1.2 : 1.5;
    const double a = rad_boss_to_player();
    // Heading an eighth of a turn off the player makes the boss spiral in. Within 70 a negative
    // speed backs it away along the same line, slowly at first and at 1.5 from 50 down; that speed
    // stays until the next tenth frame sets it again.
    boss.move_ang = a + QUARTER_PI;
    boss.ang = a;
    const double d = dist_player_boss();
    if (d < 70) boss.spd = d <= 50 ? -1.5 : -0.1;
    boss_move();
    if (t == 350) end_act_still(0);
}

void tial_wall() {
    const int t = boss.cnt - 17;
    if (0 <= t && t < 150 && t % 10 == 0) {
        const double u = face_player();
        const double v = u + HALF_PI;
        // Fourteen bullets 25 apart stand on a line across the aim and share its angle, so they
        // fly as one flat row. The row reaches 175 to one side and 150 to the other, and the
        // colour is the distance from i = 0.
        for (int i = -7; i <= 6; ++i) {
            barrage_add(4, boss.x - i * 25 * std::cos(v), boss.y - i * 25 * std::sin(v), u, 0, 5, 10, i < 0 ? -i : i, 0,
                        1, 10);
        }
    }
    if (boss.cnt == 200) boss_end_act(0);
}

void bossact_tial() { tial_frame_of<0>(story_acts); }
void bossact_tial_t() { tial_frame_of<1>(training_acts); }
void bossact_tial_h() { tial_frame_of<2>(hard_acts); }
