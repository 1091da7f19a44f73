// Sumire: lines of large bullets, twin spirals, a growing orb, homing shots,
// curling fans, mothers that spray and splitters that multiply.
#include "boss/second/sumire.h"

#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/callback_acts.h"
#include "boss/second/records.h"
#include "boss/sheet_frames.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace callback_acts;

namespace {

// Compared with gl.boss_time when an act is chosen, so a pattern in progress still finishes before
// act 200 begins.
constexpr int TIME_UP = 14400;
constexpr int ORB_SE = 17;
constexpr int ORB_LAUNCH_SE = 27;

// Hands the index back, negative or not, so it can wrap a barrage_add call.
int uncancellable(int k) {
    if (k >= 0) slot(k).additive = 1;
    return k;
}

double dx(double a, double r) { return boss.x + r * std::cos(a); }
double dy(double a, double r) { return boss.y + r * std::sin(a); }

void turn_live(double by) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 1) b.ang += by;
    }
}

void line_volley(int step) {
    const int c = pattern_c();
    // Fires in the first ten of each twenty frames. Step 10 therefore gives eight single lines, at
    // c 0, 20 and on to 140, while step 2 gives eight groups of five.
    if (c % step != 0 || c >= 150 || c % 20 >= 10) return;
    aim_boss();
    const int s = gl.mode != 0 ? 24 : 27;
    const double scale = boss.phase2 == 1 ? 1.1 : 0.9;
    // Eighteen bullets on a line square to the aim, with i 0 at the boss and one more bullet on
    // the negative side. Even places fly at 4 and odd ones at 5, so the line parts into two with
    // double gaps.
    for (int i = -9; i <= 8; ++i) {
        const double u = rad_boss_to_player();
        const double v = u + HALF_PI;
        uncancellable(barrage_add_scaled(20, boss.x - i * s * std::cos(v), boss.y - i * s * std::sin(v), u, 0,
                                         i % 2 == 0 ? 4 : 5, 10, std::abs(i), 0, 1, 10, scale));
    }
}

// Twelve bullets a volley: six spokes, each with the second angle beside it.
void twin_spiral(int period, int last, double second_div, bool additive, double curl) {
    // The base angle is fixed at c 0 and the spokes turn away from it by c. A second_div of -150
    // makes the second set turn against the first, 300 makes it follow at half the rate.
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    if (c >= 0 && c <= last) {
        aim_boss();
        if (c % period == 0) {
            for (int i = 0; i <= 5; ++i) {
                const double a = g.ang + i * PI / 3;
                const int j = barrage_add(7, boss.x, boss.y, a + c * PI / 150, 0, 4, 4, 5, 0, 0, 30);
                const int k = barrage_add(7, boss.x, boss.y, a + c * PI / second_div, 0, 4, 4, 5, 0, 0, 30);
                if (additive) {
                    uncancellable(j);
                    uncancellable(k);
                }
            }
        }
    }
    // Outside the firing window on purpose: in phase 2 the live bullets go on bending after the
    // last volley.
    if (boss.phase2 == 1) turn_live(curl);
}

// One bullet swells near the boss until c 150 and is then thrown at the player. In the stage 17
// form, three rotating streams of shots surround it meanwhile.
void orb(bool stage17) {
    const int c = pattern_c();
    const double g = (gl.mode != 0 ? 0.08 : 0.06) + (boss.phase2 == 1 ? 0.01 : 0);
    const int col = boss.phase2 == 1 ? 2 : 0;
    // Has to come before the extra shots of the same frame, which would otherwise take slot 0 and
    // be grown and thrown in place of the orb.
    if (c == 0) {
        const double a = aim_boss();
        const int k = barrage_add(4, dx(a, 25), dy(a, 25), a, 0, 0.7, 20, col, 0, 2, 10);
        if (k >= 0) {
            slot(k).spin = 1;
            if (stage17) slot(k).additive = 1;
        }
    }
    // The barrage was fresh when the orb came, so it is bullet 0.
    Bullet& o = slot(0);
    if (c <= 150) {
        o.scale += g;
        // The range grows half as fast as the scale: scale 5 gives range 3. Both must change
        // together, or the hit size no longer follows the picture.
        o.range = (o.scale + 1) / 2;
        if (c % 10 == 0) se_request[ORB_SE] = 1;
    }
    if (c == 150) {
        o.ang = aim_boss();
        se_request[ORB_LAUNCH_SE] = 1;
        o.spd = 10;
    }
    // Three streams 120 degrees apart make one full turn in the 150 frames. Every second volley
    // copies the orb's colour and pierce 2; the ones between are colour 3 with pierce 0.
    if (stage17 && c % 2 == 0 && c <= 150) {
        const double a = c * PI / 75;
        const bool with_orb = c % 4 == 0;
        for (const double e : {a, a + TWO_PI / 3, a + 4 * PI / 3}) {
            uncancellable(barrage_add(4, dx(e, 25), dy(e, 25), e, 0, 1, 20, with_orb ? col : 3, 0, with_orb ? 2 : 0, 10));
        }
    }
}

void homing(int last, double spd) {
    const int c = pattern_c();
    if (c % 3 != 0 || c > last) return;
    const double a = aim_boss();
    // The spread comes from c squared rather than a random draw, so it varies from shot to shot
    // yet is the same each time the pattern runs.
    const double w = std::fabs(swing_mod_i(c * c, PI / 3));
    const double t = c % 6 < 3 ? a + THREE_HALF_PI + w : a + THREE_HALF_PI - w;
    const int col = random_int(1) + gl.mode + 6;
    uncancellable(barrage_add_scaled(5, dx(t, 10), dy(t, 10), t, 0, spd, 10, col, 4, 0, 50, 1.2));
}

// Behaviour 5 is the mark by which spray_from_mothers finds her.
void mother(double a) { uncancellable(barrage_add_scaled(11, boss.x, boss.y, a, 0, 3, 10, 3, 5, 2, 10, 1.4)); }

// The mothers spray; then every plain bullet speeds up a little.
template <typename Spray>
void spray_from_mothers(Spray spray) {
    Barrage& g = current_barrage();
    // The spray adds bullets to the very barrage being walked. They must not have behaviour 5, or
    // they would start spraying as well; the callers give them 0, which the second loop then
    // speeds up.
    for (Bullet& m : g.bullet) {
        if (m.active != 0 && m.behaviour == 5) spray(m.x, m.y);
    }
    for (Bullet& b : g.bullet) {
        if (b.active != 0 && b.behaviour == 0) b.spd += 0.01;
    }
}

// A draw of 0 gives -PI, 5000 gives 0 and 7500 a quarter turn.
double random_turn() { return random_int(10000) * TWO_PI / 10000 - PI; }

// Each splitter is replaced by n new ones at every period. With 3 and 60 the splits fall at c 60,
// 120, 180 and 240, at most 3, 9, 27, 81 and then 243 bullets; with 5 and 80 three splits reach at
// most 625.
void splitters(int n, int period) {
    const int c = pattern_c();
    const double l = TWO_PI / n;
    if (c == 0) aim_boss();
    if (c == 10) {
        const double a = rad_boss_to_player();
        for (int i = 0; i < n; ++i) uncancellable(barrage_add(11, boss.x, boss.y, a + i * l, 0, 2, 10, i + 2, 6, 2, 400));
    }
    if (c >= 300 || c % period != 0) return;
    Barrage& g = current_barrage();
    const int count = static_cast<int>(std::size(g.bullet));
    for (int k = 0; k < count; ++k) {
        if (g.bullet[k].active == 0 || g.bullet[k].behaviour != 6) continue;
        // Kept as copies, since the slots are written to while the children are placed.
        const double x = g.bullet[k].x, y = g.bullet[k].y;
        // Children of different parents can meet on one spot. Clearing the later ones lets each
        // spot split once and holds the number down; the comparison is exact, so near misses stay.
        for (int j = k + 1; j < count; ++j) {
            Bullet& d = g.bullet[j];
            if (d.active != 0 && d.x == x && d.y == y) clear_bullet(d);
        }
        for (int j = 0; j < n; ++j) {
            // Children get behaviour 7 because they may land in a slot this scan has yet to reach;
            // with 6 they would split again in the same frame.
            uncancellable(barrage_add(11, x, y, c * PI / 150 + j * l, 0, 2, 10, j + 2, 7, 1, 400));
        }
        clear_bullet(g.bullet[k]);
    }
    // Now that the scan is over, the children become splitters for the next period.
    for (Bullet& b : g.bullet) {
        if (b.behaviour == 7) b.behaviour = 6;
    }
}

}  // namespace

void sumire_frame() { boss_sheet_frame({true, 0, &sumire_idle_roll, true}); }

// Refills the gauge for as long as the act runs. The section moves on at exactly c 100, so it
// rises once.
void sumire_time_up() {
    aim_boss();
    boss.gauge = boss.gauge_max;
    if (pattern_c() == 100) gl.section += 1;
}

void sumire_line_volley(int next, int end) {
    line_volley(10);
    end_on(boss.cnt, next, end);
}

void sumire_line_volley_17(int next, int end) {
    line_volley(2);
    end_on(boss.cnt, next, end);
}

void sumire_twin_spiral(int next, int end) {
    twin_spiral(5, 179, -150, false, 0.01);
    end_on(pattern_c(), next, end);
}

void sumire_twin_spiral_15(int next, int end) {
    twin_spiral(4, 249, 300, true, 0.005);
    end_on(pattern_c(), next, end);
}

void sumire_burst_rings_17(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    if (c >= 0 && c <= 299 && c % 100 <= 69) {
        aim_boss();
        if (c % 2 == 0) {
            const double m = c * PI / 150;
            for (int i = 0; i < 24; ++i) {
                const double a = c % 12 > 5 ? g.ang + i * PI / 12 - m : g.ang + i * PI / 12 + m;
                uncancellable(barrage_add(7, boss.x, boss.y, a, 0, 4, 4, c / 100 + 3, 0, 0, 30));
            }
        }
    }
    end_on(c, next, end);
}

void sumire_orb(int next, int end) {
    orb(false);
    end_on(boss.cnt, next, end);
}

void sumire_orb_17(int next, int end) {
    orb(true);
    end_on(boss.cnt, next, end);
}

void sumire_homing(int next, int end) {
    homing(179, gl.mode != 0 ? 4 : 3);
    end_on(boss.cnt, next, end);
}

void sumire_homing_17(int next, int end) {
    homing(249, 4);
    end_on(boss.cnt, next, end);
}

void sumire_curl_fan(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = aim_boss();
    if (c % 10 == 0 && c < 200) {
        for (int i = 0; i <= 9; ++i) {
            // Ten spokes, 36 degrees apart, each in two layers: a slow bullet that curls, left and
            // right by turns, and a fast straight one. The straight layer follows the player in
            // higher modes and turns 10 degrees a volley in mode 0.
            const double h = i * PI / 5;
            const double l = boss.ang + h;
            barrage_add(21, dx(l, 20), dy(l, 20), l, 0, 3, 10, i % 5 + 2, i % 2 == 0 ? 1 : 2, 1, 40);
            const double m = gl.mode != 0 ? rad_boss_to_player() + h : g.ang + h + c * PI / 180;
            barrage_add(21, dx(m, 20), dy(m, 20), m, 0, 5, 10, 0, 0, 1, 10);
        }
    }
    // At speed 3 a turn of 0.04 per frame is a circle of radius 75. From c 300 the turning stops
    // and the bullets fly off straight.
    if (c > 0 && c < 300) {
        for (Bullet& b : g.bullet) {
            if (b.active == 0) continue;
            if (b.behaviour == 1) b.ang += 0.04;
            if (b.behaviour == 2) b.ang -= 0.04;
        }
    }
    end_on(boss.cnt, next, end);
}

void sumire_curl_emitters_17(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = aim_boss();
    if (c % 10 == 0 && c >= 10 && c <= 160) {
        for (int i = 0; i <= 4; ++i) {
            const double f = i * TWO_PI / 5;
            const double e = boss.ang + f;
            barrage_add(21, dx(e, 20), dy(e, 20), e, 0, 3, 10, i + 2, 100, 2, 40);
            const double o = boss.ang + f + c * PI / 80;
            uncancellable(barrage_add(4, dx(o, 20), dy(o, 20), o, 0, 3, 10, i + 2, 0, 2, 40));
        }
    }
    if (c >= 1 && c <= 439) {
        for (Bullet& b : g.bullet) {
            // Behaviour 100 marks the circling emitters. The shots they drop have behaviour 0, so
            // those neither circle nor drop more when this loop comes to them.
            if (b.active == 0 || b.behaviour != 100) continue;
            b.ang += 0.04;
            // Every 40 frames each emitter lets go a shot at a right angle to its course, after
            // this frame's turn.
            if (c % 40 == 0) uncancellable(barrage_add(4, b.x, b.y, b.ang + HALF_PI, 0, 2.5, 10, b.col, 0, 1, 40));
        }
    }
    end_on(boss.cnt, next, end);
}

void sumire_mother_spray(int next, int end) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    if (c == 10) mother(aim_boss());
    if (c % 2 == 0 && c <= 299) {
        spray_from_mothers([c](double x, double y) {
            const double a = rad_boss_to_player();
            if (gl.mode == 0) {
                uncancellable(barrage_add(11, x, y, a + random_turn(), 0, 0.5, 10, 3, 0, 1, 10));
                return;
            }
            // Higher modes replace the random draw by two angles worked out from c. The cube stays
            // far inside an int, as c is at most 298 here.
            uncancellable(barrage_add(11, x, y, a + swing_mod_i(c * c * c + 1, TWO_PI), 0, 0.5, 10, 3, 0, 1, 10));
            uncancellable(barrage_add(11, x, y, a + swing_mod_i(c * c, TWO_PI), 0, 0.5, 10, 6, 0, 1, 10));
        });
    }
    end_on(boss.cnt, next, end);
}

void sumire_mother_spray_17(int next, int end) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    // Up to four mothers, at c 0, 50, 100 and 150, each spraying one random shot every third
    // frame.
    if (c % 50 == 0 && c < 200) mother(aim_boss());
    if (c % 3 == 0 && c < 300) {
        spray_from_mothers([](double x, double y) {
            const double a = rad_boss_to_player();
            uncancellable(barrage_add(11, x, y, a + random_turn(), 0, 0.5, 10, 3, 0, 1, 10));
        });
    }
    end_on(boss.cnt, next, end);
}

void sumire_splitters(int next, int end) {
    splitters(3, 60);
    end_on(boss.cnt, next, end);
}

void sumire_splitters_17(int next, int end) {
    splitters(5, 80);
    end_on(boss.cnt, next, end);
}

void sumire_curl_trail_17(int next, int end) {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = aim_boss();
    if (c % 10 == 0 && c < 280) {
        for (int i = 0; i <= 4; ++i) {
            const double e = boss.ang + i * TWO_PI / 5;
            barrage_add(21, dx(e, 20), dy(e, 20), e, 0, 2.5, 10, i + 2, 107, 1, 40);
        }
    }
    if (c > 0 && c % 5 == 0) {
        // The turn changes sides every 60 frames by the pattern's clock, not by bullet age, so
        // bullets launched at different times bend together.
        const double turn = (c / 60) % 2 == 0 ? 0.24 : -0.24;
        for (Bullet& b : g.bullet) {
            // A bullet trails until age 60 and then flies straight. What it leaves behind has
            // behaviour 0 and so makes no trail of its own.
            if (b.active == 0 || b.behaviour != 107 || b.cnt >= 60) continue;
            // Turning first gives the dropped bullet the new heading; at the same speed the two
            // part at the next turn.
            b.ang += turn;
            barrage_add(21, b.x, b.y, b.ang, 0, 2.5, 10, b.col, 0, 1, 40);
        }
    }
    end_on(boss.cnt, next, end);
}

// ---------------------------------------------------------------- drivers

int sumire_choice_act(int which, int r, int recovery) {
    // Rows follow the choice kind. Act 71 belongs to the stage 17 row, whose table alone has it;
    // the second row has act 51 in that place.
    static constexpr int bands[3][10] = {
        {1, 1, 11, 21, 21, 31, 31, 41, 51, 51},
        {1, 51, 11, 21, 21, 31, 31, 41, 51, 51},
        {1, 71, 11, 21, 21, 31, 31, 41, 51, 51},
    };
    int act = recovery != 0 ? recovery : bands[which][boss_roll_band(r)];
    if (boss.act_count > 6) {
        act = which == SUMIRE_STORY ? 41 : 61;
        boss.act_count = 0;
    }
    // Checked last, so time-up beats recovery and the forced act. Act 200 has a row in acts17
    // alone.
    if (which == SUMIRE_17 && gl.boss_time > TIME_UP) act = 200;
    return act;
}

namespace {

// Act 11 is left out because the tables differ in it: acts17 approaches first and fires in act 16,
// the others fire at once. HOMING and FAN come with their timing, as this varies by table.
#define SUMIRE_ACTS(VOLLEY, ORB, HOMING, FAN, SPRAY)                                                                 \
    {1, 0, 0, 0, approach<6>}, {6, 0, 0, 0, scheduled<VOLLEY, 200, 30, 30>}, {21, 0, 0, 0, side_step<26>},                \
        {26, 0, 0, 0, scheduled<ORB, 310, 100, 0>}, {31, 0, 0, 0, side_walk<36>}, {36, 0, 0, 0, HOMING},                     \
        {41, 0, 0, 0, centre_walk<46>}, {46, 0, 0, 0, FAN}, {51, 0, 0, 0, wander<56>},                                \
        {56, 0, 0, 0, scheduled<SPRAY, 360, 0, 0>}

const BossActRow story_acts[] = {
    SUMIRE_ACTS(sumire_line_volley, sumire_orb, (scheduled<sumire_homing, 280, 0, 0>), (scheduled<sumire_curl_fan, 350, 70, 0>),
                sumire_mother_spray),
    {11, 0, 0, 0, scheduled<sumire_twin_spiral, 300, 50, 0>}};
const BossActRow acts15[] = {
    SUMIRE_ACTS(sumire_line_volley, sumire_orb, (scheduled<sumire_homing, 280, 0, 0>), (scheduled<sumire_curl_fan, 350, 70, 0>),
                sumire_mother_spray),
    {11, 0, 0, 0, scheduled<sumire_twin_spiral_15, 400, 50, 0>},
    {61, 0, 0, 0, centre_walk<66>},
    {66, 0, 0, 0, scheduled<sumire_splitters, 350, 70, 150>}};
const BossActRow acts17[] = {
    SUMIRE_ACTS(sumire_line_volley_17, sumire_orb_17, (scheduled<sumire_homing_17, 330, 0, 0>),
                (scheduled<sumire_curl_emitters_17, 500, 70, 0>), sumire_mother_spray_17),
    {11, 0, 0, 0, approach<16>},
    {16, 0, 0, 0, scheduled<sumire_burst_rings_17, 400, 50, 0>},
    {61, 0, 0, 0, centre_walk<66>},
    {66, 0, 0, 0, scheduled<sumire_splitters_17, 350, 70, 150>},
    {71, 0, 0, 0, centre_walk<76>},
    {76, 0, 0, 0, scheduled<sumire_curl_trail_17, 420, 70, 150>},
    {200, 0, 0, 50, sumire_time_up}};
#undef SUMIRE_ACTS

template <int Which>
void choose() {
    const int r = boss_choice_start();
    // The stage 17 fight is in phase 2 from its first choice; the others enter it below a third of
    // the HP.
    if (Which == SUMIRE_17 || boss.hp_max / 3 > boss.hp) boss.phase2 = 1;
    boss.act = sumire_choice_act(Which, r, boss_stuck_or_off());
    boss.cnt = 1;
}

// The endurance rule: any HP she has lost costs the player all of theirs.
void endurance() {
    if (boss.hp < boss.hp_max) player.hp = 0;
}

}  // namespace

void bossact_sumire() { boss_drive({story_acts, std::size(story_acts), choose<SUMIRE_STORY>, sumire_frame, nullptr}); }
void bossact_sumire15() { boss_drive({acts15, std::size(acts15), choose<SUMIRE_15>, sumire_frame, nullptr}); }
// The one fight that passes endurance. As damaging her is fatal there, act 200 matters:
// sumire_time_up is what raises gl.section.
void bossact_sumire17() { boss_drive({acts17, std::size(acts17), choose<SUMIRE_17>, sumire_frame, endurance}); }
