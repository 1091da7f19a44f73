// Bullet patterns 59 to 68. c is the group's counter at the call, o its owner,
// v the group's variant, ev the owner's current variant, A the stored aim.
// Every random draw goes into a named local in the order the pattern makes it.
#include "enemy/bullet_patterns_59_68.h"

#include "enemy/bullet_pattern_kit.h"
#include "platform/platform.h"

using namespace pattern_step;

namespace {

constexpr double TRIPLE_STEP = 0.19634954084936174;

// A bullet that appears at distance d along a and turns toward the player.
int launch(int g, double d, double a, double spd, int behaviour) {
    double x, y;
    group_point(g, d, a, &x, &y);
    const int b = group_shot(g, x, y, 0, spd, behaviour, bullet_group[g].variant);
    shot_aim_from_spot(g, b);
    return b;
}

// The double fan in bursts of 64 and 67.
void burst_fans(int g, bool fires, int behaviour) {
    const int c = bullet_group[g].cnt;
    if (c <= 119) {
        const double a = group_face_player(g);
        if (fires) {
            const double m = (c % 30) * 0.4487989505128268;
            const int v = bullet_group[g].variant;
            for (int i = 0; i < 6; ++i) group_shot_here(g, i * EIGHTH_PI + a + m, 5 - 0.4 * i, behaviour, v);
            for (int i = 0; i < 6; ++i) group_shot_here(g, m + (a - i * EIGHTH_PI), 5 - 0.4 * i, behaviour, v);
        }
    }
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

}  // namespace

void bullet_pattern_59(int g) {
    BulletGroup& grp = bullet_group[g];
    const Enemy& o = group_owner(g);
    const int c = grp.cnt;
    if (c <= 119) {
        if (c == 0) grp.ang = group_aim(g);
        if (c % 40 < 3) {
            const double h = (c % 40) * DEG_6;
            for (int i = 0; i < 3; ++i) {
                const double t = i * DEG_18;
                shot_additive(g, bullet_plain(g, grp.ang + t + h + PI, 2.0));
                if (i > 0) shot_additive(g, bullet_plain(g, h + (grp.ang - t) + PI, 2.0));
            }
        }
    }
    // Kept as the game has it: once the rush is over this runs on every call,
    // putting the owner back to its resume act until the group is freed.
    if (c == 600 || o.tackle == 0) group_end_step(g);
}

void bullet_pattern_60(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    // Two draws on every call, also past the end frame.
    const int r1 = random_int(10000);
    const int r2 = random_int(1);
    if (c <= 119) {
        const double aim = group_face_player(g);
        if (c % 10 == 0) {
            double h = aim + (r1 * 1.570796326794894 / 10000 - QUARTER_PI) * (r2 < 1 ? -1 : 1);
            if (o.pattern == 61) h = c % 20 == 0 ? aim + QUARTER_PI : aim - QUARTER_PI;
            const int b = launch(g, 80, h, 4.0, 0);
            shot_additive(g, b);
            // Scaled by the owner's kind: kind 61 launches full-size bullets.
            shot_scale(g, b, o.pattern == 61 ? 1.0 : 0.6);
        }
    }
    group_speed_up_to(g, 8, 0.1);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_61(int g) {
    const Enemy& o = group_owner(g);
    const int c = bullet_group[g].cnt;
    const int r = random_int(10000);
    const double f = group_face_player(g);   // on every call, whatever c is
    if (c <= 119 && c % 20 == 0) {
        const double t = r * 1.570796326794894 / 10000 - QUARTER_PI;
        for (const double a : {f + t, o.angle - t}) {
            const int b = launch(g, 80, a, 4.0, 61);
            if (b >= 0) bullet_group[g].bullet[b].poison = 1;
            shot_scale(g, b, 0.6);
        }
    }
    group_speed_up_to(g, 8, 0.1);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_62(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = group_owner(g);
    const int c = grp.cnt;
    double x, y;
    group_muzzle(g, 26, 45, -15, &x, &y);
    if (c == 0) group_face_player(g);
    if (c == 10) grp.ang = group_aim(g);
    if (10 <= c && c <= 199) {
        o.angle = grp.ang;
        if (c % 10 < 3) {
            const double t = (c % 10) * 0.06544984694978724;
            for (int i = 0; i < 8; ++i) {
                const double step = i * QUARTER_PI;
                if (c % 20 > 9) group_shot(g, x, y, grp.ang - step - t, 4.0, 62, 2);
                else group_shot(g, x, y, t + (grp.ang + step), 4.0, 62, 0);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_63(int g) {
    const int c = bullet_group[g].cnt;
    if (c <= 199) {
        const double e = group_face_player(g);
        if (c % 10 <= 3) {
            const double f = c % 20 < 5 ? e + QUARTER_PI : e - QUARTER_PI;
            shot_additive(g, launch(g, (c % 10) * 20 + 80, f, 4.0, 0));
        }
    }
    group_speed_up_to(g, 6, 0.1);
    if (c == 300) group_end_step(g);
}

void bullet_pattern_64(int g) {
    const int c = bullet_group[g].cnt;
    burst_fans(g, group_owner(g).variant >= c % 30, 43);
}

void bullet_pattern_65(int g) {
    const int c = bullet_group[g].cnt;
    double x, y;
    group_muzzle(g, 37, 30, 15, &x, &y);
    if (c < 200) {
        const double a = group_face_player(g);
        if (c % 40 == 0) {
            const int b = bullet_plain_from(g, x, y, a, 8.0);
            shot_scale(g, b, 2.0);
            shot_additive(g, b);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_66(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = group_owner(g);
    const int c = grp.cnt;
    double x = o.x, y = o.y, tilt = 0;
    if (o.pattern == 44) {
        const int s = group_owner_faces_left(g) ? -1 : 1;
        if (c % 20 == 10) {
            x = o.x + 20 * s;
            y = o.y + 35;
            tilt = s * SIXTH_PI;
        } else if (c % 20 == 0) {
            x = o.x + 50 * s;
            y = o.y + 15;
        }
    }
    if (c <= 119) {
        if (c % 10 == 0) grp.ang = group_aim(g);
        o.angle = grp.ang;
        for (int i = 0; i < 3 && c % 20 == 10; ++i) bullet_plain_from(g, x, y, grp.ang - i * TRIPLE_STEP + tilt, 4.0);
        for (int i = 0; i < 3 && c % 20 == 0; ++i) bullet_plain_from(g, x, y, grp.ang + i * TRIPLE_STEP, 4.0);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_67(int g) {
    const int c = bullet_group[g].cnt;
    burst_fans(g, group_owner(g).variant >= c % 10, 0);
}

void bullet_pattern_68(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c == 0) grp.ang = group_aim(g);
    if (c <= 149 && c % 3 == 0) {
        const double f = c * DEG_9 + (grp.ang - SIXTH_PI) - Q;
        double x, y;
        group_point(g, 40, f, &x, &y);
        bullet_plain_from(g, x, y, grp.ang, 2.5);
    }
    if (c == 200) group_end_step(g);
}
