// Boss movement: the block-aware step, the steering routines of the move acts
// and the rush with its contact bullet.
#include "boss/boss_move.h"

#include "action/blocks.h"

#include <algorithm>
#include <cmath>

#include "action/effects.h"
#include "action/geometry.h"
#include "action/damage.h"
#include "action/items.h"
#include "boss/barrages.h"
#include "boss/gagami.h"
#include "enemy/enemy_act.h"
#include "boss/records.h"
#include "player/records.h"
#include "shell/gl.h"
#include "platform/platform.h"
#include "stage/records.h"

namespace {

constexpr double CENTRE_X = 320;
constexpr double CENTRE_Y = 176;
constexpr double SIDE_SPLIT = 319.5;

// Leaves the boss at rest for the next act; a boss_move later in the same frame then covers no
// distance.
void arrive(int next) {
    boss.spd = 0;
    boss.act = next;
    boss.cnt = 1;
}

double dist_to(double x, double y) {
    const double dx = x - boss.x;
    const double dy = y - boss.y;
    return std::sqrt(dx * dx + dy * dy);
}

double angle_to(double x, double y) { return std::atan2(y - boss.y, x - boss.x); }

// A block that stands and stops walking bosses.
bool stops_boss(const Block& b) { return b.state == 1 && b.collidable == 1 && b.stops_movers != 0; }

// Block edges are in stage coordinates, so the scroll is taken off to compare them with the boss's
// screen x. The vertical test is lopsided: r and 8 more pixels count above the block, nothing
// below it. A box from y 100 to 140 with r 16 overlaps for y between 76 and 140.
bool overlaps(const Block& b, double x, double y, double r, double s) {
    return x + r > b.box.x1 - s && x - r < b.box.x2 - s && b.box.y1 - 8 < y + r && y < b.box.y2;
}

int block_limit() { return blocks_in_use(); }

// Heads to (x, y) at `speed` until within `radius`; arrives then or at `limit`.
void go_to(double x, double y, double radius, double speed, int limit, int next, bool face_player) {
    const double d = dist_to(x, y);
    if (d >= radius) {
        boss.spd = speed;
        boss.move_ang = boss.ang = angle_to(x, y);
    }
    // The limit is compared for equality, so cnt has to land on it. It hands over to the next act
    // even when blocks kept the boss from its target.
    if (d < radius || boss.cnt == limit) {
        arrive(next);
        if (face_player) boss.ang = rad_boss_to_player();
    }
    boss_move();
}

// Picks the target on the half the boss is already in, so it does not cross the screen: x 400
// picks right, x 200 picks left.
double side_x(double left, double right) { return boss.x >= SIDE_SPLIT ? right : left; }

void wander_step() {
    if (boss.cnt % 60 == 0) {
        // Each new leg turns back: after a rightward leg the heading is drawn within a quarter pi
        // of PI, after a leftward one around 0. A draw of 5000 gives exactly PI or 0, and for the
        // speed 6.
        const int back = std::cos(boss.move_ang) >= 0 ? 1 : 0;
        const int r_speed = random_int(10000);
        boss.spd = static_cast<double>(r_speed) * 4 / 10000 - 2 + 6;
        const int r_heading = random_int(10000);
        boss.move_ang = boss.ang = static_cast<double>(r_heading) * HALF_PI / 10000 - QUARTER_PI + back * PI;
    }
    // The decay makes each leg a burst that dies away: after 60 frames about 5% of the speed is
    // left, so a start at 6 covers roughly 109 pixels.
    boss.spd *= 0.95;
}

}  // namespace

// A step into a standing block is refused; a boss that already overlaps a block
// walks freely until it is clear of it.
void boss_move() {
    if (boss.act == -2) return;
    const double r = boss.range;
    const double s = scroll_pos;
    const int n = block_limit();
    bool inside = false;
    bool blocked = false;

    // The axes are resolved one after the other, x first, and the vertical test uses the x that
    // came out of it. A boss stopped sideways by a wall can therefore still slide along it.
    const double nx = boss.x + std::cos(boss.move_ang) * boss.spd;
    if (boss.through != 0 || gl.block_num == 0) {
        boss.x = nx;
    } else {
        double c = boss.x;
        bool h_blocked = false;
        for (int i = 0; i < n; ++i) {
            const Block& b = block[i];
            if (!stops_boss(b)) continue;
            if (overlaps(b, c, boss.y, r, s)) {
                inside = true;
            } else if (overlaps(b, nx, boss.y, r, s)) {
                h_blocked = true;
                break;
            }
            // Once an overlap is found, c equals nx, so later blocks are caught by the first test
            // and can no longer refuse the step. The flag also frees the vertical step below.
            if (inside) c = nx;
        }
        if (h_blocked) {
            boss.x = c;
            blocked = true;
        } else {
            boss.x = nx;
        }
    }

    const double ny = boss.y + std::sin(boss.move_ang) * boss.spd;
    if (boss.through != 0 || inside || gl.block_num == 0) {
        boss.y = ny;
    } else {
        bool v_blocked = false;
        for (int i = 0; i < n && !v_blocked; ++i) {
            const Block& b = block[i];
            if (stops_boss(b) && overlaps(b, boss.x, ny, r, s)) v_blocked = true;
        }
        if (v_blocked) {
            blocked = true;
        } else {
            boss.y = ny;
        }
    }

    // Counts refused frames, one per frame even if both axes were refused, and falls twice as fast
    // on free ones. An odd count ends at -1, where the test stops it.
    if (blocked) {
        boss.stuck += 1;
    } else if (boss.stuck > 0) {
        boss.stuck -= 2;
    }
}

void boss_coast() {
    if (boss.cnt > 20) arrive(0);
    boss_move();
}

void boss_to_center_fast(int next) { go_to(CENTRE_X, CENTRE_Y, 100, 4, 150, next, false); }

void boss_to_center(int next) { go_to(CENTRE_X, CENTRE_Y, 30, 2.5, 200, next, false); }

// Negative speed along the heading to the player: the boss backs away while still facing the
// player. boss_retreat_turned takes the same path with its back turned, by adding PI instead.
void boss_retreat(double speed) {
    boss.spd = -speed;
    boss.move_ang = boss.ang = rad_boss_to_player();
    if (dist_to(CENTRE_X, CENTRE_Y) > 300 || boss.cnt == 70) arrive(36);
    boss_move();
}

void boss_retreat_turned(double speed) {
    boss.spd = speed;
    boss.move_ang = boss.ang = rad_boss_to_player() + PI;
    if (dist_to(CENTRE_X, CENTRE_Y) > 300 || boss.cnt == 70) arrive(26);
    boss_move();
}

void boss_to_side(int next) { go_to(side_x(106, 533), CENTRE_Y, 30, 2.5, 200, next, true); }

void boss_to_side_top() { go_to(side_x(106, 533), 70, 30, 2.5, 200, 16, true); }

void boss_to_side_near(int next) { go_to(side_x(80, 560), CENTRE_Y, 3, 2.5, 200, next, true); }

void boss_to_corner(int next) {
    // Alternates with the act count: odd goes to the lower corner, even to the upper.
    const double y = boss.act_count % 2 != 0 ? 281 : 70;
    go_to(side_x(106, 533), y, 30, 2.5, 200, next, true);
}

void boss_back_off() {
    // Negative speed along PI moves the boss right by 1.5 a frame; ang is left alone until
    // arrival, so the facing does not follow the movement.
    boss.spd = -1.5;
    boss.move_ang = PI;
    if (boss.cnt == 100) {
        arrive(26);
        boss.ang = rad_boss_to_player();
    }
    boss_move();
}

// Homes in for the first 40 frames, then runs straight on along the last heading at a lower speed,
// so the player can sidestep it. While hold is 1 only the step is skipped; the arrival tests still
// run.
void boss_chase(int next) {
    if (boss.cnt < 40) {
        boss.spd = 4;
        boss.move_ang = boss.ang = rad_boss_to_player();
    } else {
        boss.spd = 3;
    }
    if (dist_player_boss() < 50 || boss.cnt == 80) arrive(next);
    if (boss.hold != 1) boss_move();
}

void boss_wander(int next) { boss_wander_n(1, next); }

void boss_wander_n(int n, int next) {
    wander_step();
    // With n 1 this ends at cnt 119. Entered through arrive, the boss has speed 0 until cnt 60,
    // then gets one leg before the next act.
    if (boss.cnt == n * 60 + 59) arrive(next);
    boss_move();
}

void boss_approach_oblique(int next, int limit) {
    boss.spd = 2;
    // Heading an eighth of a turn off the player bends the path into a spiral: at speed 2 the gap
    // closes by only about 1.4 a frame.
    boss.move_ang = boss.ang = rad_boss_to_player() + QUARTER_PI;
    if (boss.cnt == limit || dist_player_boss() < 70) arrive(next);
    boss_move();
}

void boss_approach(int next, int limit) {
    boss.spd = 2;
    boss.move_ang = boss.ang = rad_boss_to_player();
    if (boss.cnt == limit || dist_player_boss() < 120) arrive(next);
    boss_move();
}

namespace {

// The contact bullet that rides on the boss while it charges.
void rush_contact_bullet(Barrage& b, int power) {
    const int j = barrage_free_slot(boss.barrage);
    // With no free slot the rush goes on without a contact bullet, and neither the rush flag nor
    // the sound is set.
    if (j < 0) return;
    const double a = rad_boss_to_player();
    boss.move_ang = boss.ang = a;
    Bullet& t = b.bullet[j];
    t.kind = 19;
    t.col = -1;
    t.additive = 1;
    t.ang = a + HALF_PI;
    t.active = 1;
    t.x = boss.x;
    t.y = boss.y;
    t.range = bullet_kind[19].range;
    t.scale = 1;
    t.cnt = 0;
    t.spd = 0;
    t.power = power;
    t.follow = 1;
    t.hit_state = 1;
    boss.rush = 1;
    if (boss.no_cast_pose == 0) se_request[14] = 1;
}

bool any_live(const Barrage& b) {
    for (const Bullet& t : b.bullet) {
        if (t.active == 1) return true;
    }
    return false;
}

void face_player_if(bool live) {
    if (live) boss.move_ang = boss.ang = rad_boss_to_player();
}

// One step every tenth frame after `from`; the comparison with step keeps the speed from going
// negative and reversing the boss.
void slow_down(int t, int from, double step) {
    if (t > from && t % 10 == 0 && boss.spd >= step) boss.spd -= step;
}

}  // namespace

// Timed by the barrage's cnt, not the boss's: aim until 40, launch the contact bullet, dash as the
// type says, slow down, end at 190. The range check comes first because boss.barrage indexes the
// array.
void boss_rush(int type, int next, int power) {
    if (boss.barrage < 0 || boss.barrage >= BARRAGE_COUNT) return;
    Barrage& b = barrage[boss.barrage];
    const int t = b.cnt;
    if (t < 40) boss.move_ang = boss.ang = rad_boss_to_player();
    if (t == 40) rush_contact_bullet(b, power);
    // Taken after the launch, so frame 40 already sees the new bullet. Once no bullet is live the
    // boss stops steering and keeps its last heading.
    const bool live = any_live(b);
    if (t >= 40) {
        switch (type) {
        case 0:
            if (t <= 80) {
                boss.spd = 4;
                face_player_if(live);
            }
            slow_down(t, 100, 0.4);
            break;
        case 1:
            if (t < 80) {
                boss.spd = 4.6;
                face_player_if(live);
            }
            slow_down(t, 110, 0.2);
            break;
        case 2:
            if (t == 42) {
                boss.spd = 6;
                face_player_if(live);
            }
            if (80 <= t && t <= 110) {
                if (t == 80) {
                    rush_curve_start = boss.move_ang;
                    const int sign = rand_sign();
                    rush_turn_sign = sign;
                }
                if (live) {
                    boss.spd = 5;
                    // Sweeps 30 degrees from the heading saved at t 80, to the side drawn there:
                    // 15 degrees at t 95, the full 30 at t 110. Start and sign live outside this
                    // function because the curve spans many frames.
                    boss.move_ang = boss.ang = (t - 80) * (rush_turn_sign * PI / 6 / 30) + rush_curve_start;
                }
            }
            slow_down(t, 110, 0.2);
            break;
        case 3:
            if (t < 90) {
                boss.spd = 4.6;
                if (live) boss.move_ang = boss.ang = rad_boss_to_player();
            }
            slow_down(t, 110, 0.2);
            break;
        default:
            break;
        }
    }
    if (boss.hold != 1) boss_move();
    if (t % 6 == 0) {
        if (t < 40) {
            for (int i = 0; i < 2; ++i) {
                // The effect moves from the boss's centre to its edge as the wind-up runs: with w
                // 128 and a level heading it is 32 pixels out at t 20.
                effect_tackle(boss.x + std::cos(boss.ang) * t * boss.w * 0.5 / 40,
                              boss.y + std::sin(boss.ang) * t * boss.h * 0.5 / 40, boss.ang, 20);
            }
        }
        if (live) {
            for (int i = 0; i < 2; ++i) {
                effect_tackle(boss.x + std::cos(boss.ang) * boss.w * 0.5, boss.y + std::sin(boss.ang) * boss.h * 0.5,
                              boss.ang, 20);
            }
        }
    }
    if (t == 190) {
        arrive(next);
        clear_barrage(b);
        boss.rush = 0;
    }
}
