// Bullet patterns 36 to 47. c is the group's counter at the call, o its owner,
// v the group's variant, ev the owner's current variant, A the stored aim.
// Every random draw goes into a named local in the order the pattern makes it.
#include "enemy/bullet_patterns_36_47.h"

#include "enemy/bullet_pattern_kit.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"

#include <cmath>

using namespace pattern_step;

namespace {

// The signed distance of a sweeping line's origin: +60 .. -60 over the first
// half of the cycle, mirrored over the second.
int sweep_offset(int m, bool first_half) {
    // m must stay in 0 to 14, because m / 3 indexes five entries. For example m = 9 reads index 3
    // and gives -30 in the first half and +30 in the second.
    static constexpr int OFFSET[5] = {60, 30, 0, -30, -60};
    const int d = OFFSET[m / 3];
    return first_half ? d : -d;
}

// The origin at signed side distance d: the side point, its minus side, or o.
void side_origin(int g, int d, double* x, double* y) {
    // The side point takes a positive distance and a separate sign, so zero, which has no side, is
    // answered with the owner's own position.
    if (d == 0) {
        *x = group_owner(g).x;
        *y = group_owner(g).y;
        return;
    }
    group_side_point(g, d > 0 ? d : -d, d > 0 ? 1 : -1, x, y);
}

}  // namespace

// Each 30-frame cycle fires the plus side in frames 0 to 4 and 25 to 29, and the minus side in
// frames 10 to 19. A stream therefore runs ten frames across a cycle boundary, with k jumping from
// 14 back to 0 in the middle. The two sides turn away from the aim in opposite directions.
void bullet_pattern_36(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) group_face_player(g);
    if (c <= 84) {
        const int r = c % 30;
        const int k = c % 15;
        double x, y;
        // The c > 0 test keeps the very first frame silent. No bullet leaves then, although r and
        // k are both 0.
        if ((r < 15 && k < 5 && c > 0) || (r >= 15 && k >= 10)) {
            group_side_point(g, 30, 1, &x, &y);
            bullet_plain_from(g, x, y, grp.ang + k * DEG_1_8, 4.0);
        } else if ((r < 15 && k >= 10) || (r >= 15 && k < 5)) {
            group_side_point(g, 30, -1, &x, &y);
            bullet_plain_from(g, x, y, grp.ang - k * DEG_1_8, 4.0);
        }
    }
    if (c == 200) group_end_step(g);
}

// The aim is stored once, so all bullets fly parallel and only their origin sweeps. Shots at c =
// 0, 3, 6, 9, 12 start at +60 to -60, and those at c = 15 to 27 run back from -60 to +60.
void bullet_pattern_37(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    if (c == 0) {
        grp.ang = group_aim(g);
        group_face_player(g);
    }
    if (c <= 89 && c % 3 == 0) {
        const int d = sweep_offset(c % 15, c % 30 <= 14);
        const bool broken = o.shield_broken == 1;
        const double spd = broken ? 7.0 : 4.0;
        double x, y;
        side_origin(g, d, &x, &y);
        bullet_plain_from(g, x, y, grp.ang, spd);
        // With the shield broken a mirrored bullet joins each shot. When d is 0 both leave from
        // the owner's position together.
        if (broken) {
            side_origin(g, -d, &x, &y);
            bullet_plain_from(g, x, y, grp.ang, spd);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_38(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    if (c % 15 == 0) grp.ang = group_aim(g);   // also after the end frame
    if (c < 200) group_face_player(g);
    if (c <= 179 && c % 3 == 0) {
        // l is a multiple of 3 on firing frames, so the speed below climbs from 3 at l = 0 to 5.4
        // at l = 12, then drops back as the next sweep starts.
        const int l = (c % 60) % 15;
        const int d = sweep_offset(l, (c % 60) % 30 <= 14);
        for (int i = 0; i < 3; ++i) {
            const double t = i * THIRD_TURN + grp.ang;
            // x along the bullet's own line, y along the owner's facing.
            const double x = o.x + d * std::cos(t + Q);
            const double y = o.y + d * std::sin(o.angle + Q);
            bullet_plain_from(g, x, y, t, 0.2 * l + 3);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_39(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c <= 119) {
        if (c == 0) grp.ang = group_aim(g);
        group_face_player(g);
        if (c % 20 == 0) {
            // For variants 1 to 3 each burst turns by THIRD_PI, half the gap between the three
            // arms, so its arms fall midway between those of the burst before. At c = 40 the turn
            // is a whole THIRD_TURN and the arms lie on the first ones again.
            const double b = (v >= 1 && v <= 3) ? grp.ang + (c / 20) * THIRD_PI : grp.ang;
            // k = 0 makes both halves of an arm coincide, so its centre line gets two bullets and
            // a burst holds 30 in all.
            for (int k = 0; k <= 4; ++k) {
                const double f = k * DEG_9;
                const double angs[6] = {b + f, b - f, (b + THIRD_TURN) + f, (b + THIRD_TURN) - f,
                                        (b - THIRD_TURN) + f, (b - THIRD_TURN) - f};
                static constexpr double SPEED_V2[6] = {4.0, 4.0, 2.0, 2.0, 3.0, 3.0};
                for (int n = 0; n < 6; ++n) {
                    // Variant 3 gives the outer bullets more speed, 3 at k = 0 up to 3.8 at k = 4.
                    // Variant 2 gives each arm its own speed, the same for both halves.
                    const double spd = v == 3 ? 0.2 * k + 3 : v == 2 ? SPEED_V2[n] : v == 1 ? 3.0 : 4.0;
                    bullet_plain(g, angs[n], spd);
                }
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_40(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    const double f = c * DEG_1_5;
    // The flag flips every 20 frames: frames 0 to 19 of each 40 use the plain cross, frames 20 to
    // 39 the one turned by QUARTER_PI.
    const bool turned = c % 40 > 19;
    const auto cross_angle = [&](int k, bool turn, double twist) {
        const double a = k * Q + grp.ang;
        return (turn ? a + QUARTER_PI : a) + twist;
    };
    if (c <= 199) {
        group_face_player(g);
        if (v <= 0 && c % 5 == 0) {
            for (int k = 0; k < 4; ++k) bullet_plain(g, cross_angle(k, false, f), 4.0);
        } else if ((v == 1 || v == 2) && c % 3 == 0) {
            for (int k = 0; k < 4; ++k) bullet_plain(g, cross_angle(k, turned, f), 4.0);
        } else if (v == 3 && c % 5 == 0) {
            // Variant 3 lays two crosses that twist in opposite directions, and the faster one
            // changes with the turned flag. At c = 0 the twist is zero, so both share their angles
            // and differ only in speed, 4 against 3.
            for (int k = 0; k < 4; ++k) group_shot_here(g, cross_angle(k, turned, f), turned ? 3.0 : 4.0, 0, v);
            for (int k = 0; k < 4; ++k) {
                group_shot_here(g, cross_angle(k, turned, -f), turned ? 4.0 : 3.0, 0, v + 1);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_41(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    if (c <= 119) {
        group_face_player(g);
        if (c % 10 == 0) {
            // Speed is drawn before angle. Writing both draws as arguments of one call would leave
            // their order to the compiler, since C++ does not fix it.
            const double spd = 3 + rand_spread(2.0);
            const double ang = o.angle + rand_spread(QUARTER_PI);
            group_shot_here(g, ang, spd, 41, bullet_group[g].variant);
        }
    }
    // This stands outside the firing window, so it goes on being called after the last shot at c =
    // 110.
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_42(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    const bool odd = o.variant % 2 != 0;
    // Odd variants spray a narrower cone more often, 20 shots in the window against 12 for even
    // ones. The cone follows the movement angle, not the facing.
    const double spread = odd ? QUARTER_PI : HALF_PI;
    const int period = odd ? 6 : 10;
    double x, y;
    group_muzzle(g, 52, 10, -10, &x, &y);
    if (c <= 119 && c % period == 0) {
        const double spd = 3 + rand_spread(2.0);
        const double ang = o.move_angle + rand_spread(spread);
        bullet_plain_from(g, x, y, ang, spd);
    }
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_43(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    const int n = o.variant;
    if (c <= 119) {
        group_face_player(g);
        // n + 5 is both the bullet count and the divisor of the full turn, so the guard keeps a
        // variant of -5 or lower from dividing by zero or firing.
        if (c % 20 == 0 && n + 5 > 0) {
            for (int i = 0; i <= n + 4; ++i) {
                const int r = random_int(10000);
                // The cast comes first so that the division keeps its fraction. r = 2500 gives 1 -
                // 2 + 3 = 2, and r = 0 gives the slowest speed, 1.
                const double spd = static_cast<double>(r) * 4 / 10000 - 2 + 3;
                group_shot_here(g, i * (T / (n + 5)) + o.angle, spd, 43, bullet_group[g].variant);
            }
        }
    }
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_44(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    const int ev = o.variant;
    // Variant 3 starts its arc from the owner's facing instead of the player's direction. The
    // value is held for the whole arc.
    if (c == 0) grp.ang = ev == 3 ? o.angle : group_aim(g);
    // The window is 0 <= c < 30, or < 50 for variant 2.
    const int window = ev == 2 ? 50 : 30;
    if (0 <= c && c < window && c % 3 == 0) {
        // Odd variants run the arc the other way round. The sign covers the whole offset, so the
        // starting point is mirrored as well.
        const int s = ev % 2 != 0 ? -1 : 1;
        const double l = grp.ang + (c * DEG_9 - SIXTH_PI - Q) * s;
        double x, y;
        group_point(g, 40, l, &x, &y);
        // Later bullets are slower, from 4 at c = 0 down to 1.84 at c = 27. Variant 2 runs past
        // 30, where the remainder restarts and the speed returns to 4.
        const double spd = 4 - (c % 30) * 0.08;
        // Variant 3 fires outward along the arc angle. The others fire parallel to the stored aim,
        // whatever their origin.
        if (ev == 3) group_shot(g, x, y, l, spd, 0, 7);
        else group_shot(g, x, y, grp.ang, spd, 0, grp.variant);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_45(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    const double ma = o.move_angle;
    if (c <= 119) {
        if (o.variant == 3) {
            // This variant turns through the full circle starting from the movement direction, not
            // from its opposite, and fires on its own seven-frame beat.
            if (c % 7 == 0) bullet_plain(g, c * DEG_1_5 + ma, 3.0);
        } else if (c % 10 == 0) {
            if (o.variant == 2) {
                const double spd = 3 + rand_spread(2.0);
                const double ang = (ma + PI) + rand_spread(QUARTER_PI);
                bullet_plain(g, ang, spd);
            } else if (o.variant == 1) {
                // The sweep begins a quarter turn before straight back and reaches straight back
                // at c = 60, when c * DEG_1_5 equals Q.
                bullet_plain(g, (ma + PI - Q) + c * DEG_1_5, 3.0);
            } else {
                bullet_plain(g, c % 20 < 10 ? (ma + PI) + SIXTH_PI : (ma + PI) - SIXTH_PI, 3.0);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_46(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    // Two draws on every call, fired or not.
    const int r1 = random_int(10000);
    // Drawing before the frame test keeps these two draws the same on every call. Moved into the
    // firing branch, they would shift the random sequence for whatever draws next.
    const int r2 = random_int(1);
    const double off = r1 * PI / 10000 - Q;
    const int s = r2 > 0 ? 1 : -1;
    if (c <= 149 && c % 3 == 0) {
        if (c == 0) {
            grp.ang = 4.712388980384682;   // straight up
            group_face_player(g);
        }
        // The angle also places the origin, so each bullet starts 16 from the owner and flies
        // straight outward. r1 = 2500 gives an offset of -QUARTER_PI, and s may mirror it.
        const double a = s * off + grp.ang;
        double x, y;
        group_point(g, 16, a, &x, &y);
        const double spd = 4 + rand_spread(1.0);
        bullet_plain_from(g, x, y, a, spd);
    }
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_47(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    const int v = grp.variant;
    double x, y;
    group_muzzle(g, 26, 45, -15, &x, &y);
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) {
        group_face_player(g);
        if (c % 8 == 0) {
            // The cosine takes 320 frames for a full cycle, so the speed falls from 6 at c = 0
            // through 4 at c = 80 to 2 at c = 160, and is rising again when firing stops.
            const double spd = 2 * std::cos(c * 0.019634954084936172) + 4;
            const double w = c * DEG_1_5;
            for (int j = 0; j < 8; ++j) shot_additive(g, group_shot(g, x, y, j * (T * 0.125) + grp.ang + w, spd, 0, v));
            // This tests the owner's current variant, while the bullets take theirs from the
            // group. The second ring turns the opposite way and coincides with the first at c = 0,
            // where w is zero.
            if (o.variant == 1) {
                for (int i = 0; i < 8; ++i) {
                    shot_additive(g, group_shot(g, x, y, grp.ang - i * (T * 0.125) - w, spd, 0, v + 1));
                }
            }
        }
    }
    if (c == 300) group_end_step(g);
}
