// Bullet patterns 48 to 58. c is the group's counter at the call, o its owner,
// v the group's variant, ev the owner's current variant, A the stored aim.
#include "enemy/bullet_patterns_48_58.h"

#include "enemy/bullet_pattern_kit.h"
#include "enemy/rand_spread.h"

using namespace pattern_step;

namespace {

// The held ring of 48 and 49: aimed at frame 0, the aim held from frame 10.
void held_ring(int g, int behaviour, double x, double y) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = group_owner(g);
    const int c = grp.cnt;
    const int ev = o.variant;
    // Variant 1 doubles the ring to 20 bullets, which halves the gap between neighbours.
    const int n = ev == 1 ? 20 : 10;
    if (c == 0) group_face_player(g);
    // The aim is stored before the firing test below, because the first ring leaves on this same
    // frame and reads it.
    if (c == 10) grp.ang = group_aim(g);
    if (10 <= c && c <= 199) {
        // Rewritten on every call in the window, so the owner keeps this facing even if something
        // else turned it since the last call.
        o.angle = grp.ang;
        if (c % 10 == 0) {
            // Rings alternate between two colours: c = 10 uses ev + 1, c = 20 uses ev.
            const int col = c % 20 > 9 ? ev + 1 : ev;
            for (int i = 0; i < n; ++i) group_shot(g, x, y, grp.ang + (T / n) * i, 4.0, behaviour, col);
        }
    }
    if (c == 200) group_end_step(g);
}

// The origin of 55 and 56: kind 19 fires from 30 px below itself.
void low_muzzle(int g, double* x, double* y) {
    const Enemy& o = group_owner(g);
    *x = o.x;
    *y = o.pattern == 19 ? o.y + 30 : o.y;
}

}  // namespace

void bullet_pattern_48(int g) {
    double x, y;
    // The muzzle is worked out anew on each call, so successive rings start from wherever the
    // owner is by then.
    group_muzzle(g, 26, 45, -15, &x, &y);
    held_ring(g, 48, x, y);
}

void bullet_pattern_49(int g) {
    const Enemy& o = group_owner(g);
    held_ring(g, 0, o.x, o.y);
}

void bullet_pattern_50(int g) {
    const int c = bullet_group[g].cnt;
    if (c <= 259) {
        group_face_player(g);
        if (c % 4 == 0) {
            // The draw happens only on firing frames, so this pattern takes 65 draws in all.
            const double ang = rand_spread(PI);
            shot_additive(g, bullet_plain(g, ang, 1.0));
        }
    }
    if (c == 300) group_end_step(g);
}

void bullet_pattern_51(int g) {
    const int c = bullet_group[g].cnt;
    if (c <= 279) {
        group_face_player(g);
        // The angle is fixed at PI, so the stream ignores the player even though the owner keeps
        // facing it.
        if (c % 4 == 0) shot_additive(g, bullet_plain(g, PI, 6.0));
    }
    if (c == 300) group_end_step(g);
}

void bullet_pattern_52(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 449) {
        group_face_player(g);
        if (c % 5 == 0) {
            // The two crosses turn apart by t each. The step makes a quarter turn in 55 frames, so
            // at c = 0, 55, 110 and so on they fall on the same four directions and the bullets
            // double up.
            const double t = c * 0.028559933214452615;
            for (int i = 0; i < 4; ++i) {
                shot_additive(g, group_shot_here(g, grp.ang + i * Q + t, 4.0, 0, 0));
                shot_additive(g, group_shot_here(g, grp.ang + i * Q - t, 4.0, 0, 0));
            }
        }
    }
    if (c == 500) group_end_step(g);
}

void bullet_pattern_53(int g) {
    BulletGroup& grp = bullet_group[g];
    const int ev = group_owner(g).variant;
    const int c = grp.cnt;
    if (c <= 119) {
        if (c == 0) grp.ang = group_aim(g);
        group_face_player(g);
        const int m = c % 40;
        // Each 40-frame cycle fires on its frames 0, 2, 4, 6, 8 and 10, then rests. Three cycles
        // fit in the window.
        if (m <= 10 && c % 2 == 0) {
            for (int k = 0; k < 3; ++k) {
                const double t = k * DEG_18;
                if (ev == 1) {
                    bullet_plain(g, grp.ang + t, 4.0);
                    bullet_plain(g, grp.ang - t, 4.0);
                } else {
                    // Other variants turn the whole fan as the burst goes on, from no turn at m =
                    // 0 to 10 * DEG_6 at m = 10. Variant 1 repeats the same fan six times. k = 0
                    // gives two bullets on the centre line in both cases.
                    const double turn = m * DEG_6;
                    bullet_plain(g, turn + (t + grp.ang), 4.0);
                    bullet_plain(g, turn + (grp.ang - t), 4.0);
                }
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_54(int g) {
    const int ev = group_owner(g).variant;
    const int c = bullet_group[g].cnt;
    // Each bullet draws its own speed just before it is made.
    const auto side_shot = [g](double ang) {
        const double spd = 3 + rand_spread(2.0);
        bullet_plain(g, ang, spd);
    };
    if (c <= 119) {
        group_face_player(g);
        if (c % 20 == 0) {
            if (ev == 0) {
                side_shot(PI);
                side_shot(0);
            }
            // This test is separate from the one above, so variant 0 also reaches the else branch
            // and fires four bullets a volley, while variant 1 fires one vertical pair.
            if (ev == 1) {
                side_shot(Q);
                side_shot(-1.570796326794894);
            } else {
                side_shot(PI);
                side_shot(0);
            }
        }
    }
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_55(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 48) {
        group_face_player(g);
        // Three frames fire and four rest, but the angle advances on every frame. The jump from c
        // = 2 to c = 7 therefore leaves a gap of five steps between groups.
        if (c % 7 < 3) {
            double x, y;
            low_muzzle(g, &x, &y);
            const int b = bullet_plain_from(g, x, y, grp.ang - SIXTH_PI + c * DEG_9, 4.0);
            shot_scale(g, b, 0.5);
            shot_additive(g, b);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_56(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 49) {
        group_face_player(g);
        if (c % 3 == 0) {
            double x, y;
            low_muzzle(g, &x, &y);
            // With a shot every third frame, the opposite pair turns by three steps of DEG_9 each
            // time.
            const double w = c * DEG_9;
            shot_scale(g, bullet_plain_from(g, x, y, w + grp.ang, 4.0), 0.5);
            shot_scale(g, bullet_plain_from(g, x, y, w + grp.ang + PI, 4.0), 0.5);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_57(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c <= 119) {
        if (c == 0) grp.ang = group_aim(g);
        group_face_player(g);
        if (c % 12 == 0) {
            // The fan starts at the aim and opens to one side only. Twelve frames turn it by a
            // fifth of a circle, so the volley at c = 60 repeats the directions of c = 0.
            for (int i = 0; i < 3; ++i) bullet_plain(g, i * DEG_18 + grp.ang + c * DEG_6, 2.5);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_58(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    const bool heavy = o.pattern == 62;
    // Kind 62 fires longer bursts in a shorter window: three bursts of six rings, against four
    // bursts of four. The end frame follows the window, 150 against 180.
    const int lim = heavy ? 90 : 120;
    const int w = heavy ? 6 : 4;
    if (c < lim) {
        const double h = group_face_player(g);
        if (c % 30 < w) {
            for (int i = 0; i < 15; ++i) {
                // h is taken afresh on each call, so rings follow the player inside a burst as
                // well. The fifteen bullets lie 24 degrees apart and the ring turns 3 degrees a
                // frame.
                shot_additive(g, bullet_plain(g, i * 0.4188790204786384 + h + c * 0.0523598775598298, 3.0));
            }
        }
    }
    if (c == lim + 60) group_end_step(g);
}
