// Every in the second year: spinning pairs, orbs that shed, seeds that ring,
// wheels round a hub, rings that stop and turn, scatters and turrets; in the
// later forms of stage 17 her touch is deadly.
#include "boss/second/every2.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "boss/act_runner.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_facing.h"
#include "boss/boss_move.h"
#include "boss/boss_tables.h"
#include "boss/move_steps.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "boss/second/kumita.h"
#include "boss/second/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"

#include <cmath>
#include <iterator>

namespace {

// Drives one boss through a first form, a later form and a training set, each with its own act
// table. A choice act picks a move or the rush, a move hands on to an attack act, and that act
// schedules a pattern, which fires by its barrage's frame and ends when boss.cnt reaches the end
// frame. Many patterns use their own bullets as emitters: a marked bullet is looked up in the
// barrage on later frames and fires from where it has got to. The stage 17 entry point switches
// between the two forms and records when the first was last running.
constexpr int TACKLE_SE = 90;
constexpr int SEED = 2;
constexpr int SHIFT_ACT = 200;
constexpr int SAFE_ABILITY = 52;
constexpr int CLOSE_ABILITY = 57;

void end_on(int next, int end) {
    if (boss.cnt == end) boss_end_act(next);
}

// Takes the result of an add directly, so a negative index from a failed add is passed over.
void mark_additive(int k) {
    if (k >= 0) slot(k).additive = 1;
}

// Reaches the current barrage alone; bullets left from earlier attacks keep their course.
template <typename F>
void each_live(F f) {
    for (Bullet& b : current_barrage().bullet) {
        if (b.active == 1) f(b);
    }
}

double slow_walk() { return gl.mode == 0 ? 0.5 : 1; }

// From t = 50 she walks slowly toward the far side she faces.
void walk_off(int t) {
    // The side is decided on this one frame, so passing the middle later does not turn her round.
    // The caller has to run boss_move for the walk to happen.
    if (t == 50) {
        boss.move_ang = boss.ang = boss.x > 320 ? PI : 0;
    } else if (t > 50) {
        boss.spd = slow_walk();
        boss_pose_move_n(0, 14);
    }
}

// Spokes of behaviour `spoke` circle the hub in slot 0 and travel with it;
// once it is gone they turn onto the player.
void turn_spokes(int spoke, double travel, bool shed) {
    // The hub must be the first bullet added to the barrage, because slot 0 is taken as the hub
    // without a check of its mark.
    Barrage& g = current_barrage();
    const Bullet& hub = g.bullet[0];
    const int t = g.cnt;
    if (hub.active == 1) {
        for (int j = 1; j < BARRAGE_BULLETS; ++j) {
            Bullet& b = g.bullet[j];
            if (b.behaviour != spoke) continue;
            b.ang = g.ang;
            // travel has to equal the hub's speed, which the callers set on the same frame, or the
            // wheel would slide off its hub.
            b.x += std::cos(g.ang) * travel;
            b.y += std::sin(g.ang) * travel;
            // Heading square to the line to the hub turns the bullet's own speed into circling,
            // while the shift above carries it along.
            b.ang = std::atan2(hub.y - b.y, hub.x - b.x) + HALF_PI;
            // The shed bullets have behaviour 0, so this loop does not take them for spokes even
            // if it comes upon them in a later slot.
            if (shed && t % 30 == 0) barrage_add(2, b.x, b.y, b.ang, 0, 2, 5, 7, 0, 0, 10);
        }
    } else {
        // One angle, measured from her and not from each bullet, is used for all the spokes, so
        // they fly off in parallel.
        const double aim = rad_boss_to_player();
        for (Bullet& b : g.bullet) {
            if (b.behaviour == spoke) b.ang = aim;
        }
    }
}

// The scatter's volleys: 25 bullets round the first aim at random speeds.
void scatter_volley(int t, double base_spd) {
    const bool late_training = gl.mode != 0 && t >= 110;
    aim_boss();
    const Barrage& g = current_barrage();
    for (int i = 0; i < 25; ++i) {
        // Both draws are made in statements of their own, since the order of evaluation inside the
        // call below is not fixed by the language.
        const int r1 = random_int(10000);
        const int r2 = random_int(10000);
        mark_additive(barrage_add_scaled(late_training ? 20 : 1, boss.x, boss.y,
                                         (i * TWO_PI / 25 + g.ang) + (r2 * (PI / 6) / 10000 - PI / 12), 0,
                                         (r1 * 4.0 / 10000 - 2) + base_spd, 10, t / 110, 0, late_training ? SEED : 0, 16,
                                         1));
    }
}

void first_aim(int t) {
    if (t == 0) current_barrage().ang = rad_boss_to_player();
}

// The first aim kept in the barrage and in her facing.
double aim_both() {
    const double a = rad_boss_to_player();
    current_barrage().ang = a;
    boss.ang = a;
    return a;
}

}  // namespace

// Runs as the extra hook of the later form's driver. Ability 52 switches it off altogether, while
// 57 shrinks the reach from 70 to 45 for everyone and exempts a companion who has it, though not
// the player.
void every2_contact() {
    if (vuzuriv_any_ability(SAFE_ABILITY) != 0) return;
    const double reach = vuzuriv_any_ability(CLOSE_ABILITY) != 0 ? 45 : 70;
    if (dist_player_boss() < reach) player.hp = 0;
    for (Companion& c : companion) {
        if (c.present != 1 || c.record.ability == CLOSE_ABILITY) continue;
        const double dx = c.x - boss.x, dy = c.y - boss.y;
        // The edge matches the player's test above: at exactly the reach nobody is touched.
        if (std::sqrt(dx * dx + dy * dy) >= reach) continue;
        c.present = 0;
        for (int n = 0; n < 3; ++n) effect_punch(c.x, c.y);
    }
}

// The gauge is refilled and the shake drawn anew between -1 and 1 on each call, but the section
// must go up once, hence the test for a single frame.
void every2_form_shift() {
    boss.gauge = boss.gauge_max;
    const int r1 = random_int(10000);
    const int r2 = random_int(10000);
    boss.shake_x = r1 * 2.0 / 10000 - 1;
    boss.shake_y = r2 * 2.0 / 10000 - 1;
    if (pattern_c() == 1) gl.section += 1;
}

void every2_spin_pairs(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    // The arms turn 1.8 degrees a frame, a full turn in 200 frames, starting from the first aim.
    const double a = t * PI / 100 + current_barrage().ang;
    const double spd = boss.phase2 == 1 ? 8 : 7;
    const int c = boss.phase2 == 1 ? 3 : 2;
    if (t >= 0 && t <= 249 && t % 2 == 0) {
        // The random angle moves the starting point alone; the heading stays u, so the stream gets
        // width without losing its direction.
        const double g = rand_spread(QUARTER_PI);
        aim_boss();
        // Opposite arms stand next to each other, so taking the first two still gives a straight
        // line through her.
        const double both[4] = {a, a + PI, a + HALF_PI, a + THREE_HALF_PI};
        for (int k = 0; k < (gl.mode == 1 ? 4 : 2); ++k) {
            const double u = both[k];
            barrage_add(4, boss.x + 32 * std::cos(u + g), boss.y + 32 * std::sin(u + g), u, 0, spd, 10, gl.mode + c, 0, 0, 5);
        }
    }
    end_on(next, end);
}

void every2_spin_cross(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    if (t >= 0 && t <= 249) {
        const double g = rand_spread(QUARTER_PI);
        aim_boss();
        const double a = t * PI / 100 + current_barrage().ang;
        // Four bullets on each of 250 frames make 1000 adds, so a change to the rate or lifetime
        // weighs heavily on the barrage's slots.
        for (double u : {a, a + PI, a + HALF_PI, a + THREE_HALF_PI}) {
            barrage_add(4, boss.x + 32 * std::cos(u + g), boss.y + 32 * std::sin(u + g), u, 0, 2, 10, 4, 0, 0, 5);
        }
    }
    end_on(next, end);
}

void every2_orbs(int next, int end) {
    const int t = pattern_c();
    if (t == 0) {
        const double a = aim_both();
        // These are the first bullets of the barrage and so take slots 0 to 2, which the later
        // steps rely on. At speed 7 they are about 105 px out when stopped at t 15.
        for (double u : {a - THIRD_PI, a + THIRD_PI, a + PI}) barrage_add(18, boss.x, boss.y, u, 0, 7, 10, 5, 1, SEED, 250);
    } else if (t == 15) {
        each_live([](Bullet& b) { b.spd = 0; });
    } else {
        if (t >= 41 && t <= 299 && t % (gl.mode == 0 ? 3 : 2) == 0) {
            for (int j = 0; j < 3; ++j) {
                // Skips a slot that no longer holds an orb; the shed bullets carry 0 here and
                // cannot pass for one.
                if (slot(j).pierce != SEED) continue;
                const double x = slot(j).x, y = slot(j).y;
                // The range of -2 PI to 2 PI covers the circle twice, so all directions stay
                // equally likely.
                const double ang = random_int(10000) * (4 * PI) / 10000 - TWO_PI;
                barrage_add(4, x, y, ang, 0, 4, 10, gl.mode + 2, 0, 0, 80);
            }
        }
        // This frame bypasses walk_off, so the walking speed and pose are repeated here to keep
        // her step unbroken.
        if (t == 320) {
            for (int j = 0; j < 3; ++j) clear_bullet(slot(j));
            boss.spd = slow_walk();
            boss_pose_move_n(0, 14);
        } else {
            walk_off(t);
        }
    }
    boss_move();
    end_on(next, end);
}

void every2_seed_ring(int next, int end) {
    const int t = pattern_c();
    if (t == 0 || t == 20 || t == 40) {
        const double a = aim_boss();
        // The three seeds leave at -45, 0 and 45 degrees from the aim, which is taken again for
        // each.
        barrage_add(18, boss.x + 64 * std::cos(a), boss.y + 64 * std::sin(a), (t / 20) * PI / 4 + a - PI / 4, 0, 1.2, 10, 5,
                    0, SEED, 5);
    }
    if (t > 120 && t % 5 == 0) {
        Barrage& g = current_barrage();
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            const Bullet& s = g.bullet[j];
            if (s.pierce != SEED) continue;
            // The seed's own age sets the direction, 12 degrees further per shot. Seeds born 20
            // frames apart therefore point 48 degrees apart at any moment.
            mark_additive(barrage_add_scaled(20, s.x, s.y, s.cnt * TWO_PI / 150, 0, 4, 10, 0, 0, 0, 160, 0.8));
        }
    }
    end_on(next, end);
}

void every2_seed_ring2(int next, int end) {
    // Seeds are marked by behaviour here, and the bullets they fire get behaviour 0, so those do
    // not fire in turn.
    constexpr int SEED2 = 2002;
    const int t = pattern_c();
    if (t >= 0 && t <= 159 && t % 20 == 0) {
        const double a = aim_boss();
        // Eight seeds, 45 degrees further each time, go once round the circle if the player stands
        // still.
        mark_additive(barrage_add(20, boss.x + 64 * std::cos(a), boss.y + 64 * std::sin(a), (t / 20) * PI / 4 + a - PI / 4, 0,
                                  1.2, 10, (t / 20) % 2, SEED2, 0, 5));
    }
    if (t % 5 == 0) {
        Barrage& g = current_barrage();
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            const Bullet& s = g.bullet[j];
            // Counted by the seed's age, it fires for 20 frames and rests for 10.
            if (s.behaviour != SEED2 || s.cnt % 30 >= 20) continue;
            mark_additive(barrage_add_scaled(20, s.x, s.y, s.cnt * TWO_PI / 150, 0, 1.5, 10, s.col, 0, 0, 160, 0.8));
        }
    }
    end_on(next, end);
}

void every2_wheel(int next, int end) {
    const int t = pattern_c();
    if (t == 0) {
        const double a = aim_both();
        barrage_add(4, boss.x, boss.y, a, 0, 0, 5, 3, 103, SEED, 250);
        // Speed grows with i, so by the time the turning starts, distance from the hub does too.
        // Both being in proportion, the inner and outer bullets turn at about the same rate and
        // the spiral keeps its shape.
        for (int i = 1; i <= 39; ++i) barrage_add(4, boss.x, boss.y, i * PI / 10 + a, 0, i * 0.25, 10, 0, 3, 1, 80);
    }
    if (t > 15) {
        slot(0).spd = 5;
        turn_spokes(3, 5, false);
    }
    end_on(next, end);
}

void every2_wheel2(int next, int end) {
    const int t = pattern_c();
    if (t == 0) {
        const double a = aim_both();
        barrage_add(4, boss.x, boss.y, a, 0, 0, 5, 3, 2003, SEED, 250);
        // With one speed for all, the spokes form a single ring round the hub instead of a spiral.
        for (int i = 1; i <= 38; ++i) barrage_add(2, boss.x, boss.y, i * PI / 10 + a, 0, 3, 10, 6, 2103, 1, 80);
    }
    if (t > 15) {
        slot(0).spd = 3;
        turn_spokes(2103, 3, true);
    }
    walk_off(t);
    boss_move();
    end_on(next, end);
}

void every2_ring_burst(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    // Gives seven rings, the last at t 72, or nine in training, the last at t 96. All use the
    // first aim, so the bullets line up in 30 rays.
    if (t >= 0 && t < (gl.mode == 0 ? 80 : 100) && t % 12 == 0) {
        aim_boss();
        const double a = current_barrage().ang;
        for (int i = 0; i < 30; ++i) barrage_add_scaled(1, boss.x, boss.y, a + i * TWO_PI / 30, 0, 4, 10, i % 5, 0, 0, 16, 1);
    }
    if (t == 135) each_live([](Bullet& b) { b.spd = 0; });
    if (t == 150) {
        each_live([](Bullet& b) {
            b.spd = 4;
            // A turn of 120 degrees from straight outward sends the bullets back in, 60 degrees
            // off the centre, so they pass beside it and do not meet there.
            b.ang += TWO_PI / 3;
        });
    }
    end_on(next, end);
}

void every2_ring_burst2(int next, int end) {
    constexpr int STOPPING = 2004, CURVING = 2104;
    const int t = pattern_c();
    first_aim(t);
    if (t >= 0 && t <= 99 && t % 12 == 0) {
        aim_boss();
        const double a = current_barrage().ang;
        for (int i = 0; i < 30; ++i) {
            const double u = a + i * TWO_PI / 30;
            // Two bullets leave on the same line; the curving one bends away by 0.01 a frame until
            // t 135 and flies on straight, while its twin stops and turns back.
            barrage_add_scaled(1, boss.x, boss.y, u, 0, 4, 10, i % 5, STOPPING, 0, 300, 1);
            mark_additive(barrage_add_scaled(1, boss.x, boss.y, u, 0, 4, 10, i % 5, CURVING, 0, 300, 1));
        }
    }
    if (t < 135) {
        each_live([](Bullet& b) {
            if (b.behaviour == CURVING) b.ang -= 0.01;
        });
    }
    if (t == 135) {
        each_live([](Bullet& b) {
            if (b.behaviour == STOPPING) b.spd = 0;
        });
    }
    if (t == 150) {
        each_live([](Bullet& b) {
            if (b.behaviour != STOPPING) return;
            b.spd = 2;
            b.ang += TWO_PI / 3;
        });
    }
    end_on(next, end);
}

void every2_scatter(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    if (t >= 0 && t <= 219 && t % 14 == 0) scatter_volley(t, 4);
    // Stops the eight volleys fired up to t 98. The next one comes at t 112, in the next colour,
    // and flies on.
    if (t == 110) each_live([](Bullet& b) { b.spd = 0; });
    // The angle is left alone, so a negative speed takes each bullet back along the line it came
    // by.
    if (t == 250) each_live([](Bullet& b) { b.spd = -3; });
    end_on(next, end);
}

void every2_scatter2(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    if (t >= 0 && t <= 329 && t % 14 == 0) scatter_volley(t, 3);
    // Each third of the volleys is frozen in its turn, and after t 330 the whole field hangs still
    // until it scatters at t 350.
    if (t == 110 || t == 220 || t == 330) each_live([](Bullet& b) { b.spd = 0; });
    if (t == 350) {
        each_live([](Bullet& b) {
            b.spd = 1;
            b.ang = random_int(10000) * TWO_PI / 10000 - PI;
        });
    }
    end_on(next, end);
}

void every2_turret(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    aim_boss();
    // Steps 18 degrees every 10 frames. A seed leaves every second step, so ten of them, 36
    // degrees apart, complete one circle.
    const double h = (t / 10) * PI / 10;
    Barrage& g = current_barrage();
    if (t >= 0 && t <= 199 && t % 20 == 0) barrage_add(18, boss.x, boss.y, g.ang + PI + h, 0, 2, 10, 5, 0, SEED, 200);
    if (t >= 0 && t < 300 && t % 15 == 0) {
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            const Bullet& s = g.bullet[j];
            // All the seeds fire in the same direction, opposite to the one in which seeds are
            // being sent out.
            if (s.pierce == SEED) barrage_add(3, s.x, s.y, h + g.ang, 0, 3, 10, 4, 0, 0, 160);
        }
    }
    end_on(next, end);
}

void every2_turret2(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    aim_boss();
    Barrage& g = current_barrage();
    if (t >= 0 && t <= 399 && t % 20 == 0) {
        mark_additive(barrage_add(20, boss.x, boss.y, g.ang + PI + (t / 10) * PI / 10, 0, 1.75, 10, 1, 0, SEED, 50));
    }
    // Fires on 15 frames and rests for 15. The angle here uses t itself and turns smoothly, while
    // the seeds above go out in steps.
    if (t >= 0 && t < 510 && t % 30 < 15) {
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            const Bullet& s = g.bullet[j];
            if (s.pierce == SEED) mark_additive(barrage_add(5, s.x, s.y, t * PI / 100 + g.ang, 0, 3, 10, 6, 0, 0, 30));
        }
    }
    end_on(next, end);
}

void every2_twin_lines(int next, int end) {
    const int t = pattern_c();
    first_aim(t);
    if (t >= 0 && t <= 249 && t % 25 < 20) {
        const double g = rand_spread(QUARTER_PI);
        aim_boss();
        const double m = t * PI / 100 + current_barrage().ang;
        for (double d : {32.0, 64.0}) {
            barrage_add(20, boss.x + d * std::cos(m + g), boss.y + d * std::sin(m + g), m, 0, 3, 10, 1, 0, 0, 5);
            // Negating the angle mirrors the heading left to right and reverses its turning, so
            // the two lines sweep against each other: 30 degrees on one side goes with 150 on the
            // other.
            barrage_add(20, boss.x + d * std::cos(m + PI + g), boss.y + d * std::sin(m + PI + g), -(m + PI), 0, 3, 10, 1, 0, 0,
                        5);
        }
    }
    end_on(next, end);
}

// ---------------------------------------------------------------- drivers

namespace {

template <int W, int E, barrage_fn Fn, int D, int X>
void sched() {
    boss_schedule(W, E, 0, Fn, D, X);
}

template <int Next>
void wander_to() {
    boss_wander_n(1, Next);
    boss_pose_move_n(60, 8);
}
// The rush: its barrage holds the contact bullet.
void rush() {
    // The barrage is opened one frame before boss_rush first runs, so it is there when the rush
    // needs it.
    if (boss.cnt == 2) barrage_open();
    if (boss.cnt >= 3) {
        if (boss.cnt == 40) se_request[TACKLE_SE] = 1;
        boss_rush(1, 0, 35);
        boss_pose_move_n(40, 8);
    }
}

#define EVERY2_COMMON                                                                                                  \
    {1, 0, 0, 0, move_approach_oblique<6>}, {11, 0, 0, 0, move_to_side<16, 2>},                                        \
        {16, 0, 0, 0, sched<2, 400, every2_orbs, 50, 0>}, {21, 0, 0, 0, rush}, {41, 0, 0, 0, move_to_center_wide<46>}
// Adds the rows that the first form and training share. Acts 31 and 36 differ between them and are
// left to the tables.
#define EVERY2_FIRST                                                                                                   \
    EVERY2_COMMON, {6, 0, 0, 0, sched<2, 350, every2_spin_pairs, 30, 30>},                                             \
        {46, 0, 0, 0, sched<2, 300, every2_ring_burst, 70, 0>}, {51, 0, 0, 0, move_to_side<56, 60>},                   \
        {56, 0, 0, 0, sched<2, 400, every2_scatter, 0, 0>}, {61, 0, 0, 0, move_to_side<66, 60>},                       \
        {66, 0, 0, 0, sched<2, 400, every2_seed_ring, 0, 0>}

const BossActRow first_acts[] = {
    EVERY2_FIRST,
    {31, 0, 0, 0, wander_to<36>},
    {36, 0, 0, 0, sched<2, 200, every2_wheel, 0, 0>},
    {SHIFT_ACT, 0, 0, 2, every2_form_shift},
};
// Has a row for every act in the first row of bands, which training rolls on, and none for act
// 200.
const BossActRow training_acts[] = {
    EVERY2_FIRST,
    {31, 0, 0, 0, move_to_center_wide<36>},
    {36, 0, 0, 0, sched<2, 400, every2_turret, 0, 0>},
};
const BossActRow later_acts[] = {
    EVERY2_COMMON,
    {6, 0, 0, 0, sched<2, 350, every2_spin_cross, 30, 30>},
    {31, 0, 0, 0, move_to_side<36, 60>},
    {36, 0, 0, 0, sched<2, 200, every2_wheel2, 0, 0>},
    {46, 0, 0, 0, sched<2, 300, every2_ring_burst2, 70, 0>},
    {51, 0, 0, 0, move_to_center<56, 60>},
    {56, 0, 0, 0, sched<2, 500, every2_scatter2, 0, 0>},
    {61, 0, 0, 0, move_to_center<66, 60>},
    {66, 0, 0, 0, sched<2, 400, every2_seed_ring2, 0, 0>},
    {71, 0, 0, 0, move_to_side<76, 60>},
    {76, 0, 0, 0, sched<2, 600, every2_turret2, 0, 0>},
    {81, 0, 0, 0, wander_to<86>},
    {86, 0, 0, 0, sched<2, 200, every2_twin_lines, 0, 0>},
    {SHIFT_ACT, 0, 0, 2, every2_form_shift},
};
#undef EVERY2_FIRST
#undef EVERY2_COMMON

enum Driver { FIRST, LATER, TRAINING };

// Training has no form end.
template <Driver D>
void choose() {
    const int r = boss_choice_start();
    if (boss.phase2 == 0 && boss.hp < boss.hp_max / 3) boss.phase2 = 1;
    // A nonzero answer replaces the rolled act, and the form end below can still override both.
    const int rec = boss_stuck_or_off();
    const int act = rec != 0 ? rec : every2_band_act(D == LATER, r);
    boss.act = D == TRAINING ? act : every2_form_end_act(D == LATER, act);
    boss.cnt = 1;
}

}  // namespace

int every2_band_act(bool later, int r) {
    // Every act listed needs a row in the matching table; 71 and 81 exist in the later form's
    // table alone.
    static constexpr int bands[2][10] = {
        {1, 1, 11, 21, 21, 31, 61, 41, 51, 51},
        {1, 11, 21, 21, 31, 41, 51, 61, 71, 81},
    };
    return bands[later ? 1 : 0][boss_roll_band(r)];
}

int every2_form_end_act(bool later, int act) {
    // The first form ends at half of her HP, on stage 17 alone. The later form ignores her HP and
    // goes by time since the first: over 3600 frames with the player under a quarter of full HP,
    // or over 7200 regardless.
    if (!later) return gl.stage == 17 && boss.hp < boss.hp_max * 0.5 ? SHIFT_ACT : act;
    if (boss.form != 2) return act;
    const int d = gl.boss_time - every2_form2_start;
    if (player.hp < player.hp_max * 0.25 && d > 3600) act = SHIFT_ACT;
    if (d > 7200) act = SHIFT_ACT;
    return act;
}

void bossact_every2() { boss_drive({first_acts, std::size(first_acts), choose<FIRST>, every_frame, nullptr}); }
void bossact_every2_form2() {
    boss_drive({later_acts, std::size(later_acts), choose<LATER>, kiichi_frame, every2_contact});
}
void bossact_every2_t() { boss_drive({training_acts, std::size(training_acts), choose<TRAINING>, every_frame, nullptr}); }

void bossact_every17() {
    if (boss.form != 1) {
        bossact_every2_form2();
        return;
    }
    // Rewritten on each call during form 1, so it stays at the last such time once the form
    // changes, and every2_form_end_act measures from there.
    every2_form2_start = gl.boss_time;
    bossact_every2();
}
