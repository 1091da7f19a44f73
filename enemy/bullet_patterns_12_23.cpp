// Bullet patterns 12 to 23. c is the group's counter at the call, o its owner,
// v the group's variant, A the stored aim; Q is a quarter turn.
#include "enemy/bullet_patterns_12_23.h"

#include "enemy/bullet_pattern_kit.h"

#include <cmath>

using namespace pattern_step;

// Each call plays one frame of a group: it turns the owner, and on multiples of a period it fires
// a volley whose angles are worked out from the counter. Patterns 12 to 19 store the aim in
// grp.ang at counter 0 and add a turn to it, so the figure rotates evenly wherever the player
// goes. Patterns 20, 22 and 23 aim afresh, and 21 fires level. No turn is accumulated between
// calls; the group ends on the exact counter value 200 or 300, often well after its last volley.
void bullet_pattern_12(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    const double l = c * DEG_1_5;
    if (c <= 199) {
        group_face_player(g);
        if (c % 5 == 0) {
            // From variant 2 on, the cross jumps by 45 degrees in the second half of each 40
            // frames: at c = 20 it stands at 30 + 45 = 75 degrees, at c = 40 at a plain 60.
            const bool turned = grp.variant >= 2 && c % 40 > 19;
            for (int k = 0; k < 4; ++k) {
                const double a = grp.ang + k * Q + l;
                bullet_plain(g, turned ? a + QUARTER_PI : a, 4.0);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_13(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 189) {
        group_face_player(g);
        if (c % 5 == 0) {
            // The two crosses turn apart at the same rate. At c = 55 t is a quarter turn, so both
            // lie on the starting axes again.
            const double t = c * 0.028559933214452615;
            for (int k = 0; k < 4; ++k) {
                bullet_plain(g, grp.ang + k * Q + t, 4.0);
                bullet_plain(g, grp.ang + k * Q - t, 4.0);
            }
        }
    }
    if (c == 300) group_end_step(g);
}

void bullet_pattern_14(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 49) {
        group_face_player(g);
        // Each shot is 45 degrees past the last: -30, 15, 60, up to 375 at c = 45, a little over
        // one full turn in ten shots.
        if (c % 5 == 0) bullet_plain(g, grp.ang - SIXTH_PI + c * DEG_9, 4.0);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_15(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    const double u = c * DEG_1_2;
    if (c <= 199) {
        group_face_player(g);
        if (v < 2 && c % 12 == 0) {
            for (int k = 0; k < 4; ++k) {
                const double a = grp.ang + k * Q + u;
                // Both bullets take the same angle, so the slower one trails the faster along one
                // path in the next colour.
                group_shot_here(g, a, 4.0, 0, v);
                group_shot_here(g, a, 2.5, 0, v + 1);
            }
        }
        if (v >= 2 && c % 10 == 0) {
            // One full cosine wave lasts 200 frames: the main arms fire at 5.5 at c = 0, 4 at c =
            // 50 and 2.5 at c = 100, and the slower arms between them swing from 3.8 to 1.8.
            const double w = std::cos(c * 0.03141592653589788);
            for (int k = 0; k < 4; ++k) {
                group_shot_here(g, grp.ang + k * Q + u, 1.5 * w + 4, 0, v);
                group_shot_here(g, grp.ang + k * Q + u + EIGHTH_PI, w + 2.8, 0, v + 1);
            }
        }
    }
    if (c == 300) group_end_step(g);
}

void bullet_pattern_16(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    const double t = c * 0.07853981633974469;
    if (c <= 199) {
        group_face_player(g);
        const int period = v == 3 ? 10 : 12;
        if (c % period == 0) {
            for (int k = 0; k < 4; ++k) {
                const double a = grp.ang + k * Q;
                if (v == 2) {
                    // The fast cross advances 54 degrees a volley and the other goes back 7.2.
                    // Neighbouring arms swap speeds 5 and 4, and the second cross swaps them the
                    // opposite way.
                    group_shot_here(g, a + t, k % 2 == 0 ? 5 : 4, 0, v);
                    group_shot_here(g, a - c * 0.010471975511965959, k % 2 == 0 ? 4 : 5, 0, v + 1);
                } else if (v == 3) {
                    // With the period of 10, the slow cross advances 30 degrees a volley while the
                    // faster one goes back 7.2.
                    group_shot_here(g, a + c * 0.0523598775598298, 2.5, 0, v);
                    group_shot_here(g, a - c * 0.01256637061435915, 4.0, 0, v + 1);
                } else {
                    // Here both crosses turn the same way, by 14.4 and 54 degrees a volley.
                    group_shot_here(g, a + c * DEG_1_2, 4.0, 0, v);
                    group_shot_here(g, a + t, 4.0, 0, v + 1);
                }
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_17(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c < 50) {
        group_face_player(g);
        if (c % 5 == 0) bullet_plain(g, grp.ang - SIXTH_PI + c * DEG_0_9, 4.0);
    } else if (c <= 119) {
        group_face_player(g);
        // The return leg counts from frame 50 and starts beyond where the first leg stopped: the
        // first runs from -30 to +10.5 degrees, this one from +42 down to -16.5, slightly faster.
        if (c % 5 == 0) bullet_plain(g, grp.ang + SIXTH_PI - (c - 50) * DEG_0_9 + 0.2094395102393192, 4.5);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_18(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    if (c == 0) grp.ang = group_aim(g);
    // The volleys share the facing's bound.
    if (c <= 199) {
        group_face_player(g);
        // Integer division holds the turn for 30 frames. The default variant fires three times
        // along the same directions (c = 0, 10, 20) before the figure shifts by 15 degrees.
        const double h = (c / 30) * DEG_15;
        const bool fires = (v >= 1 && v <= 3) ? c % 30 == 0 : c % 10 == 0;
        for (int i = 0; fires && i < 3; ++i) {
            const double main = i * T / 3 + grp.ang;
            if (v == 1) {
                // Leaves out h, so these fans repeat in place, and they open to one side only: 0,
                // 15 and 30 degrees.
                for (int j = 0; j <= 2; ++j) bullet_plain(g, main + j * DEG_15, 4.0);
            } else if (v == 2) {
                for (int j = -1; j <= 1; ++j) bullet_plain(g, h + main + j * DEG_15, j + 4);
            } else if (v == 3) {
                // The speeds 3.6, 3.9, 4, 3.9, 3.6 make each of the three fans bulge in the
                // middle.
                for (int j = -2; j <= 2; ++j) bullet_plain(g, h + main + j * DEG_15, 4 - j * (j * 0.1));
            } else {
                bullet_plain(g, h + main, 4.0);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_19(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 199) {
        group_face_player(g);
        const double f = c * DEG_1_5;
        if (c % 8 == 0) {
            for (int i = 0; i < 3; ++i) bullet_plain(g, i * T / 3 + grp.ang + f, 4.0);
            // Owner kind 51 in its variant 2 adds a slower additive set.
            if (o.pattern == 51 && o.variant == 2) {
                for (int i = 0; i < 3; ++i) {
                    // These share the angles of the set above at speed 3 against 4; the value
                    // returned by group_shot_here tells shot_additive which bullet to change.
                    shot_additive(g, group_shot_here(g, i * T / 3 + grp.ang + f, 3.0, 0, grp.variant + 1));
                }
            }
        }
    }
    // Runs on each call up to the end at 300, so bullets from the last volleys are slowed too.
    group_slow_to(g, 1.5, 0.04);
    if (c == 300) group_end_step(g);
}

void bullet_pattern_20(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    if (c < 200) {
        const double a = group_face_player(g);
        if (c <= 99 && c % 30 == 0) {
            double x, y;
            bullet_plain(g, a, 3.0);
            // The side points are measured from the owner's facing, so they are taken after the
            // turn above. The negative distance gives the opposite side, and all three bullets
            // share one angle.
            group_point(g, 30, o.angle + Q, &x, &y);
            bullet_plain_from(g, x, y, a, 3.0);
            group_point(g, -30, o.angle + Q, &x, &y);
            bullet_plain_from(g, x, y, a, 3.0);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_21(int g) {
    Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    if (c <= 199) {
        // Chosen again on each frame, so an owner that crosses x 320 turns round in mid-pattern.
        const double d = o.x < 320 ? 0 : PI;
        o.angle = d;
        if (c <= 99 && c % 20 == 0) {
            if (o.shot_flag == 0) {
                bullet_plain(g, d, 3.0);
                bullet_plain(g, d + SIXTH_PI, 3.0);
                bullet_plain(g, d - SIXTH_PI, 3.0);
            } else if (o.shot_flag == 1) {
                // The fan narrows as it speeds up: from 30 degrees a side at speed 3 to about 9.4
                // degrees at speed 3.8 on the last volley, c = 80.
                const double u = c * 0.004487989505128269;
                const double spd = (c / 20) * 0.2 + 3;
                bullet_plain(g, d, spd);
                bullet_plain(g, d + SIXTH_PI - u, spd);
                bullet_plain(g, d - SIXTH_PI + u, spd);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

namespace {

// One volley of a fan wall: 15 directions, several bullets each.
void fan_wall(int g, bool spread_lines) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int v = grp.variant;
    double x, y;
    // One start point serves the whole volley, so every line of the wall leaves from the same
    // spot.
    group_muzzle(g, 31, 78, -50, &x, &y);
    if (c <= 119) {
        const double base = group_aim(g);   // the wall never turns its owner
        if (c % 40 == 0) {
            // Volleys come at frames 0, 40 and 80, so t runs 1, -1, 1 and the middle volley
            // differs from the outer two.
            const bool first_half = c % 80 < 40;
            const int t = first_half ? 1 : -1;
            const int wave_col = first_half ? v + 2 : v;
            const bool curving = v == 2 || v == 3;
            const int behaviour = curving ? (spread_lines ? 23 : 22) : 0;
            // Only the curving variants 2 and 3 change colour from volley to volley; variants 0
            // and 1 keep one colour and behaviour 0.
            const int col = curving ? wave_col : (spread_lines ? v + 1 : v);
            for (int i = 0; i < 15; ++i) {
                const double ci = base + i * RING15;
                if (spread_lines && v == 1) {
                    for (int k = -2; k <= 2; ++k) {
                        group_shot(g, x, y, (k * DEG_9 + ci) * t, 3 - 0.3 * k * k, 0, col);
                    }
                    continue;
                }
                // Six bullets in each of 15 directions make 90 a volley, at speeds 5 down to 4.
                // With spread lines they fan over 45 degrees, wider than the 24 between
                // directions, so neighbouring lines overlap.
                for (int j = 0; j <= 5; ++j) {
                    double a = ci;
                    if (spread_lines) a = j * DEG_9 + ci;
                    else if (v == 1 || v == 3) a = t * (j * DEG_0_9) + ci;
                    group_shot(g, x, y, a, 5 - 0.2 * j, behaviour, col);
                }
            }
        }
    }
    if (c == 200) group_end_step(g);
}

}  // namespace

void bullet_pattern_22(int g) { fan_wall(g, false); }
void bullet_pattern_23(int g) { fan_wall(g, true); }
