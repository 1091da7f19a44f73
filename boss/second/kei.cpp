// Kei: warps round the player and the field, walls and rings laid round the
// player, twin streams, and in story Boy's four direct attacks.
#include "boss/second/kei.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/boy.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {
// Runs a boss as a table of numbered acts for three modes. choose() picks an act, a warp puts her
// in place and hands on to an attack act, and that act schedules a pattern callback that spawns
// bullets by the barrage counter. Warps and patterns share the global boss: warps write its
// position and heading, patterns read them, and act together with cnt carries control from step to
// step. A step that sets act itself also sets cnt to 1, because the warps time their jump and
// their wait by it.
constexpr int WARP_FRAME = 2;
constexpr int WARP_WAIT = 30;
constexpr double NEAR_PLAYER = 50;
constexpr double CX = 320, CY = 176;
// The midpoint of the two is x = 319.5, half a pixel left of CX, so a boss standing on the centre
// counts as nearer the right side.
constexpr double LEFT_SIDE = 106, RIGHT_SIDE = 533;

// One frame of a warp move: away on frame 2 to the target, then the wait.
template <typename Target>
void warp_step(int next, Target target) {
    // The effect comes first, while boss.x and boss.y still hold the place she leaves. target()
    // then overwrites them, and the heading is taken last because it must be measured from the new
    // place.
    if (boss.cnt == WARP_FRAME) {
        effect_warp(boss.x, boss.y);
        target();
        boss.ang = boss.move_ang = rad_boss_to_player();
    } else if (boss.cnt > WARP_WAIT) {
        // Reached at cnt 31. Restarting cnt at 1 lets a following act that waits for frame 2 meet
        // that frame again.
        boss.spd = 0;
        boss.act = next;
        boss.cnt = 1;
    }
    boss_move();
}

// True when the right side point is the nearer one (it wins a tie).
bool right_side_nearer() {
    const double dl = (boss.x - LEFT_SIDE) * (boss.x - LEFT_SIDE);
    const double dr = (boss.x - RIGHT_SIDE) * (boss.x - RIGHT_SIDE);
    return dr <= dl;
}

// An exact tie, at x = 319.5, picks the right side here too, so at that one point this and
// right_side_nearer() are both true.
bool right_side_farther() {
    const double dl = (boss.x - LEFT_SIDE) * (boss.x - LEFT_SIDE);
    const double dr = (boss.x - RIGHT_SIDE) * (boss.x - RIGHT_SIDE);
    return dr >= dl;
}

// The end of a callback on barrage.cnt: the boss stops and hands over.
void end_on(int c, int next, int end) {
    // Only the exact frame counts, so end must be a value the barrage counter really reaches; a
    // counter that steps over it does not end the act here.
    if (c != end) return;
    boss.spd = 0;
    boss_end_act(next);
}

double to_player(const Bullet& b) { return std::atan2(player.y - b.y, player.x - b.x); }

// A random heading in [-pi, pi).
double random_turn() { return random_int(10000) * TWO_PI / 10000 - PI; }

}  // namespace

// The angle is drawn at the jump: a draw of 7500 gives 3pi/2 - pi = pi/2, so she lands at
// player.x, player.y + 50. The next act is fixed, so a table that uses this warp needs a row 26;
// story_acts has boy_spray there.
void boss_warp_near_player() {
    if (boss.cnt == WARP_FRAME) {
        effect_warp(boss.x, boss.y);
        const double a = random_int(10000) * TWO_PI / 10000 - PI;
        boss.x = player.x + NEAR_PLAYER * std::cos(a);
        boss.y = player.y + NEAR_PLAYER * std::sin(a);
        boss.ang = boss.move_ang = rad_boss_to_player();
    } else if (boss.cnt > WARP_WAIT) {
        boss.spd = 0;
        boss.act = 26;
        boss.cnt = 1;
    }
    boss_move();
}

// She lands 50 px beyond the player on the ray from the field centre, leaving the player between
// her and the centre. With the player at (420, 176) e is 0 and she lands at (470, 176), facing
// left. A player exactly on the centre gives atan2(0, 0) = 0, which puts her on the right.
void boss_warp_past_player(int next) {
    warp_step(next, [] {
        const double e = std::atan2(player.y - CY, player.x - CX);
        boss.x = player.x + NEAR_PLAYER * std::cos(e);
        boss.y = player.y + NEAR_PLAYER * std::sin(e);
    });
}

void boss_warp_center(int next) {
    warp_step(next, [] {
        boss.x = CX;
        boss.y = CY;
    });
}

// The side is settled at the jump, from the place she is leaving. At x = 400 the squared distances
// are 86436 to the left point and 17689 to the right, so she goes to 533.
void boss_warp_near_side(int next) {
    warp_step(next, [] {
        boss.x = right_side_nearer() ? RIGHT_SIDE : LEFT_SIDE;
        boss.y = CY;
    });
}

// From x = 400 the same distances send her across the field to 106.
void boss_warp_far_side() {
    warp_step(46, [] {
        boss.x = right_side_farther() ? RIGHT_SIDE : LEFT_SIDE;
        boss.y = CY;
    });
}

void kei_frame() { boss_sheet_frame({false, 0, &kei_idle_variant}); }

// ---------------------------------------------------------------- patterns

void kei_wall(int next, int end) {
    const int c = pattern_c();
    // Fifteen rows, at c = 0, 10 and so on up to 140. Each is aimed anew and so is laid by the
    // player's present place.
    if (c >= 0 && c <= 140 && c % 10 == 0) {
        aim_boss();
        // u points from the boss to the player and v lies a quarter turn on. The row is laid round
        // a point 150 px behind the player as seen from her, with bullets 30 px apart along v; as
        // i runs from -7 to 6, one end reaches 210 px and the other 180.
        const double ux = std::cos(boss.ang), uy = std::sin(boss.ang);
        const double vx = std::cos(boss.ang + HALF_PI), vy = std::sin(boss.ang + HALF_PI);
        for (int i = -7; i <= 6; ++i) {
            const int k = barrage_add(4, player.x + 150 * ux - 30 * i * vx, player.y + 150 * uy - 30 * i * vy, 0, 0, 5, 10,
                                      std::abs(i), 0, 1, 10);
            // The spawn passes heading 0 because the right one depends on where the bullet stands.
            // It is turned afterwards, and only if k names a real slot.
            if (k >= 0) slot(k).ang = to_player(slot(k));
        }
    }
    end_on(c, next, end);
}

namespace {

// One bullet of the twin stream: three draws, then the spawn.
void twin_bullet(int kind, double x, double y, double o) {
    // The draws go into variables first because C++ leaves the order in which arguments are
    // evaluated open; drawn inside the call, the values could change places. r2 spreads the
    // heading over a quarter turn round -o, and r1 sets a speed from 3 to just under 5.
    const int r1 = random_int(10000);
    const int r2 = random_int(10000);
    const int r3 = random_int(5);
    const int k = barrage_add(kind, x, y, r2 * HALF_PI / 10000 - QUARTER_PI - o, 0, 4 + (2.0 * r1 / 10000 - 1), 10, r3, 1,
                              1, 10);
    if (k >= 0) slot(k).additive = 1;
}

}  // namespace

void kei_twin_stream(int next, int end) {
    // The value is dropped, but the draw is still taken on each call, so removing it would shift
    // the random values that follow.
    const int unused = random_int(10000);
    (void)unused;
    const int c = pattern_c();
    if (c >= 0 && c <= 179) {
        // a turns one degree a frame, starting a quarter turn from the aim. o steps 45 degrees a
        // frame and repeats after eight frames.
        const double a = aim_boss() + c * PI / 180 + HALF_PI;
        const double o = (c % 8) * PI / 4;
        for (int side : {1, -1}) {
            // Negating a keeps the cosine and flips the sine, so the two sources mirror each other
            // across the horizontal line through the boss, not across her aim.
            const double x = boss.x + 150 * std::cos(side * a), y = boss.y + 150 * std::sin(side * a);
            twin_bullet(2, x, y, o);
            twin_bullet(2, x, y, o);
        }
        // When c % 4 is 0, c % 8 is 0 or 4 and o is 0 or pi, so these extra bullets fan out only
        // to the right or to the left.
        if (boss.phase2 == 1 && c % 4 == 0) {
            aim_boss();
            for (int side : {1, -1}) twin_bullet(1, boss.x + 120 * std::cos(side * a), boss.y + 120 * std::sin(side * a), o);
        }
    }
    end_on(c, next, end);
}

void kei_hex_bloom(int next, int end) {
    const int unused = random_int(10000);
    (void)unused;
    const int c = pattern_c();
    // Aimed once, so the hexagon below turns evenly from one fixed start instead of jumping with
    // the player.
    if (c == 0) aim_boss();
    if (c >= 0 && c <= 170 && c % 10 == 0) {
        for (int i = 0; i < 6; ++i) {
            // The corners turn 2 degrees a frame, 20 between volleys; at c = 30 the turn is 60
            // degrees and the hexagon covers its first place again.
            const double t = boss.ang + c * PI / 90 + i * PI / 3;
            const double x = boss.x + 100 * std::cos(t), y = boss.y + 100 * std::sin(t);
            // A heading 120 degrees off the outward one points from this corner to the next, so
            // the pair runs along the two sides of the hexagon that meet here.
            barrage_add(2, x, y, t + TWO_PI / 3, 0, 4, 10, 4, 1, 1, 10);
            barrage_add(2, x, y, t - TWO_PI / 3, 0, 4, 10, 4, 1, 1, 10);
            for (int n = 0; n < 2; ++n) {
                const int r1 = random_int(10000);
                const int r2 = random_int(10000);
                // The random heading stays within 120 degrees either side of outward, between the
                // two edge bullets.
                barrage_add(4, x, y, t + r2 * (4 * PI / 3) / 10000 - TWO_PI / 3, 0, 4 + (2.0 * r1 / 10000 - 1), 10, i % 5, 1,
                            1, 10);
            }
            if (gl.mode != 0 && c % 20 == 0) {
                const int r = random_int(10000);
                // This small ring takes the aim anew, unlike the hexagon, so its bullet with i = 0
                // heads for the player's present place.
                const double f = rad_boss_to_player() + i * PI / 3;
                barrage_add(4, boss.x + 10 * std::cos(f), boss.y + 10 * std::sin(f), f, 0, 4 + (2.0 * r / 10000 - 1), 10, 6,
                            1, 1, 10);
            }
        }
    }
    end_on(c, next, end);
}

void kei_scatter(int next, int end) {
    const int c = pattern_c();
    if (c >= 1 && c <= 119) {
        // The spawns below do not read this aim. Their headings are random, and each start point
        // lies on its own heading, so the bullets leave straight outward.
        aim_boss();
        const double a = random_turn();
        if (c % 2 == 0) {
            const double s = 3 + rand_spread(1);
            barrage_add(18, boss.x + 32 * std::cos(a), boss.y + 32 * std::sin(a), a, 0, s, 10, 5, 1, 0, 150);
        }
        const int r2 = random_int(10000);
        const int r3 = random_int(10000);
        const double b = r2 * TWO_PI / 10000 - PI;
        barrage_add(2, boss.x + 20 * std::cos(b), boss.y + 20 * std::sin(b), b, 0, 4 + (3.0 * r3 / 10000 - 1.5), 10, 0, 1, 0,
                    150);
        // Drawn outside the branch, so this draw is taken whatever phase2 is.
        const int r4 = random_int(10000);
        if (boss.phase2 == 1) {
            const double d = r4 * TWO_PI / 10000 - PI;
            const double s = 4 + rand_spread(1.5);
            barrage_add(2, boss.x + 20 * std::cos(d), boss.y + 20 * std::sin(d), d, 0, s, 10, 0, 1, 0, 150);
        }
    }
    end_on(c, next, end);
}

void kei_player_ring(int next, int end) {
    const int c = pattern_c();
    const int limit = (gl.mode == 2 ? 200 : 150) + (boss.phase2 == 1 ? 20 : 0);
    if (c >= 0 && c < limit && c % 5 == 0) {
        current_barrage().ang = aim_boss();
        // Each step moves 24 degrees round the player, and the second bullet sits 6 degrees ahead.
        // Fifteen steps, or 75 frames, close the circle, so a limit of 150 gives two laps. Both
        // bullets start out heading away from the player at speed 1.
        const double o = (c / 5) * TWO_PI / 15;
        barrage_add(1, player.x + 200 * std::cos(o), player.y + 200 * std::sin(o), o, 0, 1, 10, gl.mode + 3, 1, 1, 100);
        const double p = o + PI / 30;
        barrage_add(2, player.x + 200 * std::cos(p), player.y + 200 * std::sin(p), p, 0, 1, 10, gl.mode + 4, 1, 1, 100);
    }
    // Runs on each call, also past the spawn limit, since the last bullets still have to be
    // turned. A bullet is sent at the player once, when its cnt is 15, and beyond 40 it gains 0.05
    // a call.
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 0) continue;
        if (b.cnt == 15) {
            b.spd = 4.5;
            b.ang = to_player(b);
        }
        if (b.cnt > 40) b.spd += 0.05;
    }
    end_on(c, next, end);
}

void kei_mine_lines(int next, int end) {
    const int c = pattern_c();
    const int period = gl.mode == 2 ? 20 : 30;
    if (c == 0) aim_boss();
    if (c >= 0 && c < 300 && c % period == 0) {
        // The heading turns 2 degrees a frame: 40 degrees between volleys with period 20, 60 with
        // period 30.
        const double l = c * PI / 90;
        for (int i = 0; i < 4; ++i) {
            const double t = rad_boss_to_player() + i * TWO_PI / 3;
            const double h = t + i * PI / 2 + l;
            const double w = h + HALF_PI;
            // The range is lopsided: nine bullets reach 90 px to one side of the base point and
            // 150 px to the other.
            for (int j = -3; j <= 5; ++j) {
                const int k = barrage_add_scaled(20, player.x - 200 * std::cos(t) - 30 * j * std::cos(w),
                                                 player.y - 200 * std::sin(t) - 30 * j * std::sin(w), h, 0, 3, 0,
                                                 std::abs(j) % 3 + 1, 5, 1, 100, 0.75);
                if (k >= 0) slot(k).additive = 1;
            }
        }
    }
    if (boss.cnt == end) boss_end_act(next);
}

// Ten rings of 15 bullets, 24 degrees apart, from c = 0 to 270. Each bullet is spawned with its
// outward angle and then turned inward, towards where the player stands at that moment.
void kei_closing_ring(int, int) {
    const int c = pattern_c();
    if (c >= 0 && c <= 270 && c % 30 == 0) {
        aim_boss();
        for (int i = 0; i < 15; ++i) {
            const double g = i * TWO_PI / 15;
            const int k = barrage_add(1, player.x + 200 * std::cos(g), player.y + 200 * std::sin(g), g, 0, 0.5, 10, 0, 6, 1,
                                      100);
            if (k >= 0) slot(k).ang = to_player(slot(k));
        }
    }
}

// ---------------------------------------------------------------- drivers

namespace {

void approach_to_6() {
    boss_approach_oblique(6, 100);
    boss_pose_move(2, 92);
}
// Far from the centre the warp jumps there; within 100 px the act passes on.
void center_or_on_to_16() {
    // The distance is tested on each call. Once the jump on frame 2 has put her on the centre, the
    // next call takes the other branch, so act 16 starts without the full wait of warp_step.
    if (std::hypot(boss.x - CX, boss.y - CY) >= 100) {
        boss_warp_center(16);
    } else {
        boss.act = 16;
        boss.cnt = 1;
    }
}
void wall() { boss_schedule(2, 200, 0, kei_wall, 0, 0); }
void hex_bloom() { boss_schedule(2, 230, 0, kei_hex_bloom, 50, 0); }
void twin_stream() { boss_schedule(2, 230, 0, kei_twin_stream, 70, 0); }
// The 27 matches the row of past_to_28, which leads on to scatter_long in row 28.
void scatter_short() { boss_schedule(2, 120, 27, kei_scatter, 1, 0); }
void scatter_long() { boss_schedule(2, 200, 0, kei_scatter, 50, 0); }
void player_ring() { boss_schedule(2, 300, 0, kei_player_ring, 50, 0); }
void closing_ring() { boss_schedule(2, 320, 0, kei_closing_ring, 50, 0); }
void mine_lines() { boss_schedule(2, 320, 0, kei_mine_lines, 50, 0); }
void past_to_26() { boss_warp_past_player(26); }
void past_to_28() { boss_warp_past_player(28); }
void near_side_to_46() { boss_warp_near_side(46); }
void near_side_to_56() { boss_warp_near_side(56); }
void center_to_46() { boss_warp_center(46); }

// The first number of a row is its act. Acts that kei_choice_act returns in mode 0 need a row
// here, and so do those that the warps hand on to, such as 16, 26 and 46.
const BossActRow story_acts[] = {
    {1, 0, 0, 0, approach_to_6},          {6, 0, 0, 0, wall},
    {11, 0, 0, 0, center_or_on_to_16},    {16, 0, 0, 0, hex_bloom},
    {21, 0, 0, 0, boss_warp_near_player}, {26, 2, 250, 16, boy_spray},
    {31, 102, 300, 116, boy_crossfire},   {41, 0, 0, 0, near_side_to_46},
    {46, 0, 0, 0, twin_stream},           {51, 36, 180, 50, boy_warp_fan},
    {61, 36, 220, 2, boy_warp_spiral},
};

const BossActRow training_acts[] = {
    {1, 0, 0, 0, approach_to_6},       {6, 0, 0, 0, wall},          {11, 0, 0, 0, center_or_on_to_16},
    {16, 0, 0, 0, hex_bloom},          {21, 0, 0, 0, past_to_26},   {26, 0, 0, 0, scatter_short},
    {27, 0, 0, 0, past_to_28},         {28, 0, 0, 0, scatter_long}, {31, 0, 0, 0, player_ring},
    {41, 0, 0, 0, boss_warp_far_side}, {46, 0, 0, 0, twin_stream},  {51, 0, 0, 0, near_side_to_56},
    {56, 0, 0, 0, closing_ring},       {61, 36, 220, 50, boy_warp_spiral},
};

// There are no rows 1 and 6 here; the mode 2 choices do not return 1, which is what leads to 6.
const BossActRow hard_acts[] = {
    {11, 0, 0, 0, center_or_on_to_16}, {16, 0, 0, 0, hex_bloom},   {21, 0, 0, 0, past_to_26},
    {26, 0, 0, 0, scatter_short},      {27, 0, 0, 0, past_to_28},  {28, 0, 0, 0, scatter_long},
    {31, 0, 0, 0, player_ring},        {41, 0, 0, 0, center_to_46}, {46, 0, 0, 0, twin_stream},
    {51, 0, 0, 0, near_side_to_56},    {56, 0, 0, 0, mine_lines},  {61, 36, 220, 50, boy_warp_spiral},
};

template <int Mode>
void choose() {
    const int r = boss_choice_start();
    // The switch is made once, at the first choice with hp below a third, because phase2 is then
    // no longer 0.
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / 3) {
        boss.phase2 = 1;
        // Must come before kei_choice_act, which reads the count: at 1 this choice is not forced,
        // and the count starts again towards the forced act at 3.
        if (Mode == 2) boss.act_count = 1;
    }
    // A recovery act skips kei_choice_act altogether, so in modes 0 and 1 a forced act that is due
    // keeps its count and waits for a later choice.
    const int rec = boss_stuck_or_off();
    boss.act = rec != 0 ? rec : kei_choice_act(Mode, r);
    boss.cnt = 1;
}

}  // namespace

// mode picks one of three band rows and must be 0 to 2; boss_roll_band must give 0 to 9. A value
// listed twice in a row covers two bands.
int kei_choice_act(int mode, int r) {
    static constexpr int bands[3][10] = {
        {1, 11, 21, 21, 31, 41, 41, 51, 51, 1},
        {61, 11, 21, 21, 31, 41, 41, 51, 51, 31},
        {31, 11, 21, 21, 31, 41, 41, 51, 51, 11},
    };
    int act = bands[mode][boss_roll_band(r)];
    // The forced act in each mode is one that its own band row does not hold: 61 in modes 0 and 2,
    // 1 in mode 1.
    if (mode == 0 && boss.act_count > 20) {
        act = 61;
        boss.act_count = 0;
    } else if (mode == 1 && boss.act_count > 10) {
        act = 1;
        boss.act_count = 0;
    } else if (mode == 2 && (boss.act_count % 8 == 0 || boss.act_count == 3)) {
        // The count is not cleared here, so the act is forced at 3 and then at each multiple of 8.
        act = 61;
    }
    return act;
}

// The number given to choose must fit the table beside it: mode 0 can return act 1, for example,
// which hard_acts has no row for.
void bossact_kei() { boss_drive({story_acts, std::size(story_acts), choose<0>, kei_frame, nullptr}); }
void bossact_kei_t() { boss_drive({training_acts, std::size(training_acts), choose<1>, kei_frame, nullptr}); }
void bossact_kei_h() { boss_drive({hard_acts, std::size(hard_acts), choose<2>, kei_frame, nullptr}); }
