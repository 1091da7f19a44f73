// Bullet patterns 24 to 35. c is the group's counter at the call, o its owner,
// v the group's variant, ev the owner's current variant, A the stored aim. A
// side point takes x from A and y from the owner's facing (group_side_point).
#include "enemy/bullet_patterns_24_35.h"

#include "enemy/bullet_pattern_kit.h"

#include <cmath>
#include <cstdlib>

using namespace pattern_step;

namespace {

// Each call plays one frame of a group, firing pairs, triples and crosses whose angle and speed
// grow with the group's counter. Except for 28 and 29, the patterns keep the aim in grp.ang from
// counter 0, and 31 and 35 can renew it between bursts. The constants here are small turns per
// frame, so a burst starts narrow and bends steadily. Shots often leave from points beside the
// owner, set by two helpers that keep start point and flight angle apart. Each group ends on one
// exact counter value, after a pause without fire.
constexpr double CLOSE_A = 0.0031415926535897877;
constexpr double CLOSE_B = 0.003490658503988653;
constexpr double CLOSE_C = 0.003926990816987235;
constexpr double OPEN_A = 0.006283185307179575;

// along places the start point and ang sets the flight, so the two may differ. A negative d lands
// on the opposite side, which is how callers make mirrored pairs.
void fire_from_point(int g, double d, double along, double ang, double spd) {
    double x, y;
    group_point(g, d, along, &x, &y);
    bullet_plain_from(g, x, y, ang, spd);
}

// Passes on what group_shot returns, so that a caller can change the bullet afterwards, as pattern
// 34 does. The colour is explicit here, unlike in fire_from_point.
int fire_from_side(int g, double d, int side, double ang, double spd, int col) {
    double x, y;
    group_side_point(g, d, side, &x, &y);
    return group_shot(g, x, y, ang, spd, 0, col);
}

}  // namespace

void bullet_pattern_24(int g) {
    BulletGroup& grp = bullet_group[g];
    const int ev = group_owner(g).variant;
    const int c = grp.cnt;
    // The owner's variant sets the pace: above 1 there are four volleys (0, 30, 60, 90); otherwise
    // the period exceeds the bound and only frame 0 fires.
    const int period = ev > 1 ? 30 : 120;
    if (c <= 119) {
        if (c == 0) grp.ang = group_aim(g);
        group_face_player(g);
        if (c % period == 0) {
            for (int i = 0; i <= 4; ++i) {
                const double a = i * DEG_9;
                // Even variants speed up towards the edges (2 to 4) and odd ones slow down (4 to
                // 2), over 36 degrees a side. At i = 0 two bullets share the middle.
                const double spd = ev % 2 == 0 ? 2 + 0.5 * i : 4 - 0.5 * i;
                bullet_plain(g, grp.ang + a, spd);
                bullet_plain(g, grp.ang - a, spd);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_25(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) {
        group_face_player(g);
        if (c % 3 == 0) {
            // Both terms depend on integer arithmetic. The turn climbs 0.9 degrees a frame, then
            // drops back every 50 frames: c = 48 gives 13 + 48 = 61 steps or 54.9 degrees, c = 51
            // gives 14 + 1 = 15 steps or 13.5.
            const double turn = ((14 * c) / 50 + c % 50) * DEG_0_9;
            for (int k = 0; k < 4; ++k) group_shot_here(g, grp.ang + k * Q + turn, 4.0, 0, grp.variant + 1);
        }
    }
    // Not tied to the firing bound, so bullets go on slowing until the group ends at 300.
    group_slow_to(g, 3, 0.02);
    if (c == 300) group_end_step(g);
}

void bullet_pattern_26(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c <= 119) {
        // The owner is turned only here; its later volleys sweep while its facing is left alone.
        if (c == 0) {
            grp.ang = group_aim(g);
            group_face_player(g);
        }
        if (c % 15 == 0) {
            const double f = c * DEG_0_9;
            for (int i = 0; i <= 1; ++i) {
                // At i = 0 m is zero and two bullets coincide, so a volley has four bullets in
                // three directions. The whole set sweeps from -45 to +49.5 degrees over eight
                // volleys.
                const double m = i * DEG_9;
                bullet_plain(g, grp.ang + m - QUARTER_PI + f, 2.0);
                bullet_plain(g, grp.ang - m - QUARTER_PI + f, 2.0);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_27(int g) {
    BulletGroup& grp = bullet_group[g];
    const int ev = group_owner(g).variant;
    const int c = grp.cnt;
    const int n = ev == 2 || ev == 3 ? 5 : 3;
    const int period = ev == 2 ? 15 : ev == 3 ? 10 : 20;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) {
        group_face_player(g);
        if (c % period == 0) {
            // The same kind of sawtooth as in pattern 25, with a smaller carry: c = 40 gives 8 +
            // 40 = 48 steps or 43.2 degrees, c = 60 gives 12 + 10 = 22 steps or 19.8.
            const double turn = ((10 * c) / 50 + c % 50) * DEG_0_9;   // a turn, not the owner
            for (int i = 0; i < n; ++i) {
                const double a = i * T / n;
                bullet_plain(g, a + grp.ang + turn, 4.0);
                // Negates both the spacing and the turn, so the second set mirrors the first about
                // the stored aim.
                bullet_plain(g, grp.ang - a - turn, 4.0);
            }
        }
    }
    group_slow_to(g, 3, 0.02);
    if (c == 300) group_end_step(g);
}

void bullet_pattern_28(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    // Fires along whatever the owner faces; it never aims.
    if (c <= 49 && c % 10 == 0) {
        // Sweeps from -45 to +27 degrees around the facing in five volleys, while the middle shot
        // rises from speed 3 to 5 and the side shots stay 1 slower.
        const double l = c * 0.03141592653589788 + (o.angle - QUARTER_PI);
        const double m = (c / 10) * 0.5;
        bullet_plain(g, l, m + 3);
        fire_from_point(g, 30, o.angle + Q, l, m + 2);
        fire_from_point(g, -30, o.angle + Q, l, m + 2);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_29(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    double aim = 0;
    // The firing bound of 149 lies inside this one, so a shot never uses the initial 0.
    if (c <= 199) aim = group_face_player(g);
    if (c <= 149 && c % 4 == 0) {
        const int step = c / 10;   // a step, not the owner
        bullet_plain(g, aim, 0.5 * step + 3);
        // Each side shot is turned 11.25 degrees back towards the middle, so the pair crosses in
        // front of the owner. The speed gains 0.5 every ten frames, and the middle shot reaches 10
        // at c = 148.
        fire_from_point(g, 30, o.angle + Q, o.angle - 0.19634954084936174, 0.5 * step + 2);
        fire_from_point(g, -30, o.angle + Q, o.angle + 0.19634954084936174, 0.5 * step + 2);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_30(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) group_face_player(g);
    if (c <= 39 && c % 6 == 0) {
        bullet_plain(g, grp.ang, 4.0);
        // The angles stay on the stored aim while the side points partly follow the facing, so the
        // volleys drift sideways as the owner turns.
        fire_from_side(g, 30, 1, grp.ang - 0.07853981633974469, 4.0, grp.variant);
        fire_from_side(g, 30, -1, grp.ang + 0.07853981633974469, 4.0, grp.variant);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_31(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    if (v != 3) {
        if (c <= 199) group_face_player(g);
        if (c <= 39 && c % 6 == 0) {
            const double spd = 0.05 * c + 4;
            // All three angles bend the same way at slightly different rates: at c = 36 they are
            // 6.5, 7.2 and 8.1 degrees off the aim, at speed 5.8.
            fire_from_point(g, 30, grp.ang, grp.ang - c * CLOSE_A, spd);
            fire_from_side(g, 30, 1, grp.ang - c * CLOSE_B, spd, v);
            fire_from_side(g, 30, -1, grp.ang - c * CLOSE_C, spd, v);
        }
    } else if (c <= 199) {
        group_face_player(g);
        const int k = c % 80;
        // Three bursts start at 0, 80 and 160, each with a new aim. k restarts the bend and the
        // speed for each burst, which then rests for its second 40 frames.
        if (k == 0) grp.ang = group_aim(g);
        if (k < 40 && c % 8 == 0) {
            // Together with the minus EIGHTH_PI below, this puts the three bursts at -22.5, 0 and
            // +22.5 degrees from their own aims.
            const double l = (c / 80) * EIGHTH_PI;
            const double spd = 0.05 * k + 4;
            double x, y;
            group_point(g, 30, grp.ang, &x, &y);
            group_shot(g, x, y, l + grp.ang - k * CLOSE_A - EIGHTH_PI, spd, 0, 3);
            fire_from_side(g, 30, 1, grp.ang - k * CLOSE_B - EIGHTH_PI + l, spd, v);
            fire_from_side(g, 30, -1, l + grp.ang - k * CLOSE_C - EIGHTH_PI, spd, v);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_32(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    // Distance from frame 15, which makes the speeds below fall and then rise: variant 2 goes from
    // 3.2 at c = 0 to 2.08 at c = 14 and back to 3.04 at c = 28.
    const int m = std::abs(c - 15);
    if (c < 200) group_face_player(g);
    if (v == 2) {
        if (c <= 29 && c % 2 == 0) {
            const double spd = 0.08 * m + 2;
            group_shot_here(g, grp.ang - c * CLOSE_C, spd, 0, 2);
            group_shot_here(g, grp.ang + c * CLOSE_C, spd, 0, v);
        }
    } else if (v == 3) {
        if (c <= 39 && c % 4 == 0) {
            const double e = c * 0.00785398163397447;
            // The square flattens the dip: 2.95 at c = 0, about 2.5 at c = 16 and 3.38 at c = 36.
            const double spd = m * (m * 0.002) + 2.5;
            double x, y;
            group_point(g, 30, o.angle + Q, &x, &y);
            group_shot(g, x, y, grp.ang - e, spd, 0, 3);
            group_point(g, -30, o.angle + Q, &x, &y);
            group_shot(g, x, y, grp.ang + e, spd, 0, v);
        }
    } else if (c <= 59 && c % 12 == 0) {
        // Steadily rising instead, from 2 to 5.84 over five pairs that open to 10.8 degrees a
        // side.
        const double spd = 0.08 * c + 2;
        bullet_plain(g, grp.ang + c * CLOSE_C, spd);
        bullet_plain(g, grp.ang - c * CLOSE_C, spd);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_33(int g) {
    BulletGroup& grp = bullet_group[g];
    const int ev = group_owner(g).variant;
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) group_face_player(g);
    if (ev > 1) {
        if (c <= 29 && c % 3 == 0) {
            const double w = std::fabs(3 * std::sin(c * 0.2094395102393192));
            // Skips the slow part of the wave: w is 0 at c = 0 and 15, so the fire splits into two
            // bursts of four volleys, with speeds of about 3.8, 4.9, 4.9 and 3.8.
            if (w + 2 > 3) {
                fire_from_point(g, 30, grp.ang, grp.ang, w + 2);
                fire_from_side(g, 30, 1, grp.ang + c * CLOSE_A, w + 2, v);
                fire_from_side(g, 30, -1, grp.ang - c * CLOSE_A, w + 2, v);
            }
        }
    } else if (c <= 29 && c % 5 == 0) {
        // Only owner variant 1 gets the middle shot; variant 0 leaves the gap between the side
        // shots open.
        if (ev == 1) fire_from_point(g, 30, grp.ang, grp.ang, 4.0);
        fire_from_side(g, 30, 1, grp.ang + c * CLOSE_A, 4.0, v);
        fire_from_side(g, 30, -1, grp.ang - c * CLOSE_A, 4.0, v);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_34(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) group_face_player(g);
    const double spd = 0.07 * c + 2;
    if (c % 5 == 0 && c <= 59) {
        const bool near = c <= 29;
        const double d = near ? 30 : 60;
        // Past frame 29 the pair starts twice as far out and turns faster, so it jumps from 9
        // degrees at c = 25 to 18 at c = 30.
        const double turn = c * (near ? OPEN_A : 0.010471975511965959);
        shot_additive(g, fire_from_side(g, d, 1, grp.ang - turn, spd, v));
        shot_additive(g, fire_from_side(g, d, -1, grp.ang + turn, spd, v));
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_35(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    // The firing stops at 180; the end step at 200 stays outside that bound, or
    // the owner would wait for its restart.
    if (c < 180) {
        if (o.shield_broken == 0) {
            if (c == 0) grp.ang = group_aim(g);
            group_face_player(g);
            // Six volleys of four at speed 4. At c = 0 the four angles coincide, and by c = 25
            // they stand 4.5 and 9 degrees to each side.
            if (c <= 29 && c % 5 == 0) {
                const double a = grp.ang;
                for (const double ang : {a + c * CLOSE_A, a - c * CLOSE_A, a + c * OPEN_A, a - c * OPEN_A}) {
                    fire_from_point(g, 30, a, ang, 4.0);
                }
            }
        } else if (o.shield_broken == 1) {
            // Aims at the start of each burst and again in the pause after it. If the shield
            // breaks in mid-pattern, the old aim holds until the next multiple of 30.
            if (c % 30 == 0) grp.ang = group_aim(g);
            group_face_player(g);
            if (c % 60 < 30 && c % 5 == 0) {
                // Restarts the spread at zero for the bursts at 0, 60 and 120; by k = 25 the four
                // shots are 9 and 18 degrees to each side.
                const int k = c % 30;
                const double a = grp.ang;
                for (const double ang :
                     {a + k * OPEN_A, a - k * OPEN_A, a + k * 0.01256637061435915, a - k * 0.01256637061435915}) {
                    fire_from_point(g, 60, a, ang, 4.0);
                }
            }
        }
    }
    if (c == 200) group_end_step(g);
}
