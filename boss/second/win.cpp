// Win: chevrons, paired gusts, scattered and thrown streams, half rings, big
// sweeps, and the gale.
#include "boss/second/win.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/luna.h"
#include "boss/second/callback_acts.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace callback_acts;

namespace {

// Runs Win's four fights, each a table of act rows given to boss_drive with a choice function. The
// choice picks an act, usually a movement, whose row names the attack five numbers higher; the
// attack's callback then fires on the count from pattern_c. Callbacks finish through end_on, or
// through end_or_gale, which may divert the boss into the gale act instead of the named follower.
// boss.phase2, raised at a choice, enlarges the paired bullets, and the hard fight adds a hook
// that can swap the gale for its inward form.
constexpr int GALE_ACT = 61;
constexpr int PAIR_SE = 59;

// The random hand-over: act 61 unless random_int(n) gives 0, with boss.cnt 0.
void end_or_gale(int next, int end, int n) {
    if (boss.cnt != end) return;
    const int r = random_int(n);
    // A larger n makes the gale likelier. boss.cnt is zeroed after this call so that 0 stands
    // whatever the call leaves there.
    boss_end_act(r != 0 ? GALE_ACT : next);
    boss.cnt = 0;
}

// With dy, gives the point r pixels from the boss in direction a.
double dx(double a, double r) { return boss.x + r * std::cos(a); }
double dy(double a, double r) { return boss.y + r * std::sin(a); }

// Two bullets a pixel apart, both uncancellable, the second already grazed.
void pair(double x, double y, double ang, double spd, int behaviour, double scale, double draw_ang = 0) {
    for (int n = 0; n < 2; ++n) {
        const int k = barrage_add_se(20, x + n, y, ang, 0, spd, 1, 0, behaviour, 2, 8, scale, -1);
        // A failed add skips only that bullet; the other is still tried, and the sound is
        // requested once for the pair.
        if (k < 0) continue;
        Bullet& b = slot(k);
        b.additive = 1;
        if (n == 1) b.hit_state = 2;
        // 0 means that the drawing angle is left alone, so a caller cannot ask for an angle of
        // exactly 0.
        if (draw_ang != 0) b.draw_ang = draw_ang;
    }
    se_request[PAIR_SE] = 1;
}

// Meant to run every frame. From speed 3 a limit of 0.6 is reached after about 60 frames. A
// negative limit lets the speed pass through zero, so the bullet turns back along its path.
void brake(double above) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.active != 0 && b.spd > above) b.spd -= 0.04;
    }
}

void gust_strafe(double spd) {
    const int c = pattern_c();
    const double a = aim_boss();
    const int p = gl.mode != 0 ? 40 : 50;
    if (c >= 0 && c < 200 && c % p == 0) {
        // In story p is 50 and each pair starts a quarter turn further round the boss, because 50
        // * PI / 4 is six full turns and a quarter. With p 40 the step is five full turns, so the
        // pairs start straight ahead.
        const double u = c * PI / 4;
        pair(dx(a + u, 64), dy(a + u, 64), a, spd, 3, boss.phase2 == 1 ? 0.9 : 0.7);
    }
    luna_strafe_move(c);
}

void scatter(int p, double r, bool thrown) {
    const int c = pattern_c();
    if (c % p == 0) {
        // First half: random directions within r of the player and speeds from 1 to 5. A thrown
        // bullet starts on the player's side but flies the opposite way, and the negative brake
        // limit later brings it back.
        if (c < 120) {
            aim_boss();
            const double a = random_int(10000) * 2 * r / 10000 - r;
            const double s = random_int(10000) * 4.0 / 10000 - 2;
            const double aim = rad_boss_to_player();
            const int col = random_int(3);
            const int k = barrage_add(21, dx(aim + a, 10), dy(aim + a, 10), thrown ? aim + a + PI : aim + a, 0, 3 + s, 10,
                                      col, 0, 0, 600);
            if (k >= 0) {
                slot(k).additive = 1;
                slot(k).spin = 1;
            }
        } else if (c >= 121 && c <= 239) {
            // c squared is taken as radians, so successive shots jump around the circle without a
            // draw for the direction. Count 120 itself fires in neither half.
            const double a = aim_boss() + c * c;
            const double x = dx(a, 10), y = dy(a, 10);
            const int k = barrage_add(21, x, y, a, 0, 3 + rand_spread(2), 10, 1, 0, 0, 600);
            if (k >= 0) slot(k).spin = 1;
        }
    }
    // Training keeps its streams at speed; story and hard training brake them.
    if (gl.mode != 1) brake(thrown ? -0.8 : 0.6);
}

void half_rings(int per_l, int extra, int steps, double base, int col_add) {
    const int c = pattern_c();
    if (c % 50 != 0 || c >= 220) return;
    aim_boss();
    // The waves at c 0, 50, 100, 150 and 200 get l 0, 1, 2, 3 and 5. With per_l 2 and extra 2 that
    // makes 2, 4, 6, 8 and 12 arcs.
    const int l = c / 40;
    const int m = per_l * l + extra;
    // Alternates from wave to wave which end of the arc is faster. The speeds span base - 1 to
    // base + 1, so base must stay above 1 for all bullets to move outward.
    const int k = c % 100 < 50 ? 1 : -1;
    for (int i = 0; i <= steps; ++i) {
        const double e = i * PI / steps - HALF_PI;
        for (int j = 0; j < m; ++j) {
            const double u = boss.ang + j * TWO_PI / m;
            // Each arc is a half circle of radius 60 whose centre lies 120 pixels behind the boss
            // as seen along u.
            const double x = boss.x - 120 * std::cos(u) + 60 * std::cos(u + e);
            const double y = boss.y - 120 * std::sin(u) + 60 * std::sin(u + e);
            barrage_add(4, x, y, u, 0, base + k * std::sin(e), 10, l + col_add, 0, 0, 800);
        }
    }
}

void gale(bool inward) {
    const int c = pattern_c();
    const bool left = boss.x < 320;
    // f is the wind direction: away from the boss's side of the screen, or toward it when inward.
    // A boss at x 100 blows right, or left if inward.
    const double f = left != inward ? 0 : PI;
    if (c >= 0 && c <= 399) {
        boss.ang = player.x > boss.x ? 0 : PI;
        const double h = rand_spread(200);
        const double scale = 1 + rand_spread(0.5);
        const double spd = 15 + rand_spread(1);
        const double from = inward ? (left ? 560 : 80) : boss.x;
        // The start lies 200 pixels upwind of `from`. For an inward gale with the boss on the left
        // that is 560 + 200 = 760, blowing left.
        const double x = from - h * std::cos(f + HALF_PI) + 200 * std::cos(f + PI);
        const double y = boss.y - h * std::sin(f + HALF_PI);
        barrage_add_se(10, x, y, f, 0, spd, 0, 5, 1, 3, 16, scale, -1);
        if (c % 120 == 0) {
            const double s = boss.phase2 == 1 ? 1.1 : 0.9;
            const double a = boss.ang;
            pair(dx(a, 64), dy(a, 64), a, 6, 3, s);
            if (gl.mode == 2) {
                pair(dx(a + HALF_PI, 64), dy(a + HALF_PI, 64), a + HALF_PI, 6, 3, s);
                pair(dx(a - HALF_PI, 64), dy(a - HALF_PI, 64), a - HALF_PI, 6, 3, s);
            }
        }
    }
    // The exact comparison holds because f is assigned either 0 or PI itself.
    if (c == 1) haze_dir = f == PI ? -1 : 0;
    if (c >= 31 && c <= 99) {
        for (int k = 0; k < static_cast<int>(std::size(barrage)); ++k) {
            // The boss's own barrage is skipped, so the gale's bullets and pairs keep their
            // courses.
            if (k == boss.barrage || barrage[k].flag != 1) continue;
            for (Bullet& b : barrage[k].bullet) {
                if (b.active != 1) continue;
                b.ang = f;
                // A bullet present for all 69 frames gains 4.83 in speed. The spin is tripled on
                // the first frame only, or it would grow without measure.
                b.spd += 0.07;
                if (c == 31) b.spin *= 3;
            }
        }
    }
}

}  // namespace

void win_frame() { boss_sheet_frame({true, 0, &win_idle_roll, true}); }

void win_chevron(int next, int end) {
    const int c = pattern_c();
    // Ten rows of nine bullets. The first is a straight line; each later one bends its arms back
    // further, up to 144 pixels at the tips in the last.
    if (c % 15 == 0 && c < 150) {
        aim_boss();
        for (int i = -4; i <= 4; ++i) {
            const double v = rad_boss_to_player();
            const double w = v + HALF_PI;
            const int ai = std::abs(i);
            const double x = boss.x - 50 * i * std::cos(w) - 4 * ai * (c / 15.0) * std::cos(v);
            const double y = boss.y - 50 * i * std::sin(w) - 4 * ai * (c / 15.0) * std::sin(v);
            double s = 5 + c * 0.5 / 15;
            // Outside story the arms also fly slower, so the bend deepens in flight: at c 135 the
            // middle goes 9.5 and the tips 5.5.
            if (gl.mode != 0) s -= (c / 15 + 1) * ai * 0.1;
            const int k = barrage_add_scaled(22, x, y, v, 0, s, 10, (c % 45) / 15 + 4, 0, 1, 100, 1.2);
            if (k >= 0) slot(k).additive = 1;
        }
    }
    end_on(boss.cnt, next, end);
}

void win_gust_strafe(int next, int end) {
    gust_strafe(6);
    // Ends on the barrage's count rather than boss.cnt, so `end` is measured from the opening of
    // the barrage.
    end_on(pattern_c(), next, end);
}

void win_gust_strafe_slow(int next, int end) {
    gust_strafe(1);
    end_on(pattern_c(), next, end);
}

void win_scatter(int next, int end) {
    // A smaller p fires more often, so the later modes get denser streams in a narrower cone.
    const int p = gl.mode == 0 ? 4 : gl.mode == 1 ? 3 : 2;
    scatter(p, gl.mode == 0 ? PI / 3 : PI / 6, false);
    end_or_gale(next, end, 2);
}

void win_boomerang_12(int next, int end) {
    scatter(4, PI / 3, true);
    end_or_gale(next, end, 2);
}

void win_half_rings(int next, int end) {
    half_rings(2, 2, 12, 2, 0);
    end_or_gale(next, end, 1);
}

void win_half_rings_t(int next, int end) {
    half_rings(2, 2, 12, 2, 4);
    end_or_gale(next, end, 2);
}

void win_half_rings_12(int next, int end) {
    half_rings(3, 3, 10, 1.5, 4);
    end_or_gale(next, end, 1);
}

void win_big_sweep(int next, int end) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    if (c % 20 == 0 && c < 120) {
        // Six pairs, 37.5 degrees apart, run from 90 degrees before the player's direction to 97.5
        // past it. The direction is read anew for each pair, so the sweep follows a moving player.
        const double e = rad_boss_to_player() - HALF_PI + c * (PI / 8) / 12;
        pair(dx(e, 30), dy(e, 30), e, 1.4, 2, boss.phase2 == 1 ? 0.9 : 0.7, -PI);
    }
    end_or_gale(next, end, 2);
}

void win_gale(int next, int end) {
    gale(false);
    end_on(boss.cnt, next, end);
}

void win_gale_in(int next, int end) {
    gale(true);
    end_on(boss.cnt, next, end);
}

void win_spiral_h(int next, int end) {
    const int c = pattern_c();
    if (c % 2 == 0 && c <= 299) {
        // The spiral turns 1.5 degrees per count, 3 per bullet, and completes a circle in 240
        // counts on top of the aim.
        const double a = aim_boss() + c * PI / 120;
        const bool strong = c % 4 == 0;
        const int k = barrage_add(21, dx(a, 10), dy(a, 10), a, 0, 3, 10, strong ? 0 : 1, 0, strong ? 2 : 0, 600);
        if (k >= 0) {
            slot(k).additive = 1;
            slot(k).spin = 1;
        }
    }
    brake(0.6);
    end_or_gale(next, end, 2);
}

// ---------------------------------------------------------------- drivers

int win_choice_act(bool hard, int r, int recovery) {
    static constexpr int bands[2][10] = {
        {1, 1, 61, 21, 21, 31, 31, 41, 51, 51},
        {1, 81, 61, 21, 21, 31, 81, 41, 51, 51},
    };
    int act = recovery != 0 ? recovery : bands[hard ? 1 : 0][boss_roll_band(r)];
    // Besides overriding the roll and the recovery act, this changes boss.act_count, so a call is
    // not a pure query.
    if (boss.act_count > 6) {
        act = 41;
        boss.act_count = 0;
    }
    return act;
}

namespace {

void retreat_to_26() {
    boss_retreat_turned(1.8);
    boss_pose_move_n(2, 8);
}

// Rows shared by the four tables. Arguments that contain commas need their own parentheses, since
// the preprocessor does not treat angle brackets as grouping.
#define WIN_ACTS(GUST, STREAM, RINGS, GALE)                                                                         \
    {1, 0, 0, 0, approach<6>}, {6, 0, 0, 0, scheduled<win_chevron, 230, 30, 30>}, {21, 0, 0, 0, retreat_to_26},         \
        {26, 0, 0, 0, scheduled<GUST, 280, 70>}, {31, 0, 0, 0, side_walk<36>}, {36, 0, 0, 0, scheduled<STREAM, 350, 0>}, \
        {41, 0, 0, 0, centre_walk<46>}, {46, 0, 0, 0, RINGS}, {51, 0, 0, 0, wander<56>},                            \
        {56, 0, 0, 0, scheduled<win_big_sweep, 200, 0>}, {61, 0, 0, 0, side_step<66>}, {66, 0, 0, 0, GALE}

const BossActRow story_acts[] = {WIN_ACTS(win_gust_strafe, win_scatter, (scheduled<win_half_rings, 350, 70>),
                                          (scheduled<win_gale, 300, 50>))};
const BossActRow acts12[] = {WIN_ACTS(win_gust_strafe_slow, win_boomerang_12, (scheduled<win_half_rings_12, 350, 70>),
                                      (scheduled<win_gale, 300, 50>))};
// Act 46 names 47 as its follower here, giving a second set of rings when end_or_gale does not
// pick the gale.
const BossActRow training_acts[] = {
    WIN_ACTS(win_gust_strafe, win_scatter, (scheduled<win_half_rings, 350, 0, 0, 47>), (scheduled<win_gale_in, 300, 80>)),
    {47, 0, 0, 0, scheduled<win_half_rings_t, 350, 0>}};
// 81 comes from the hard band row, while 71 is in neither band row and is entered through
// coin_for_the_inward_gale.
const BossActRow hard_acts[] = {
    WIN_ACTS(win_gust_strafe_slow, win_scatter, (scheduled<win_half_rings_12, 350, 0, 0, 47>), (scheduled<win_gale, 300, 80>)),
    {47, 0, 0, 0, scheduled<win_half_rings_12, 350, 0>},
    {71, 0, 0, 0, side_step<76>},
    {76, 0, 0, 0, scheduled<win_gale_in, 300, 80>},
    {81, 0, 0, 0, side_walk<86>},
    {86, 0, 0, 0, scheduled<win_spiral_h, 410, 0>}};
#undef WIN_ACTS

template <bool Hard>
void choose() {
    const int r = boss_choice_start();
    // Raised once hp falls below 40 percent of hp_max, and not lowered here.
    if (boss.hp_max / 2.5 > boss.hp) boss.phase2 = 1;
    boss.act = win_choice_act(Hard, r, boss_stuck_or_off());
    boss.cnt = 1;
}

// A random hand-over into act 61 leaves boss.cnt 0, so its first frame sees 1:
// then hard training may take the inward gale instead.
void coin_for_the_inward_gale() {
    // The draw comes last in the condition, so no random number is used unless the gale act is on
    // its first frame.
    if (boss.act == GALE_ACT && boss.cnt == 1 && random_int(1) == 0) boss.act = 71;
}

}  // namespace

void bossact_win() { boss_drive({story_acts, std::size(story_acts), choose<false>, win_frame, nullptr}); }
void bossact_win12() { boss_drive({acts12, std::size(acts12), choose<false>, win_frame, nullptr}); }
void bossact_win_t() { boss_drive({training_acts, std::size(training_acts), choose<false>, win_frame, nullptr}); }
void bossact_win_h() {
    boss_drive({hard_acts, std::size(hard_acts), choose<true>, win_frame, coin_for_the_inward_gale});
}
