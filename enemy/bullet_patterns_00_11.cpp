// Bullet patterns 0 to 11. c is the group's counter at the call, o its owner,
// v the group's variant. Every random draw goes into a named local in the order
// the pattern makes it.
#include "enemy/bullet_patterns_00_11.h"

#include "action/geometry.h"
#include "action/effects.h"
#include "enemy/bullet_groups.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"

#include <cmath>

namespace {

// Each call plays one frame of one bullet group: the group's counter picks the firing frames, and
// the owner's shot_flag or shot_mode picks the schedule. Patterns that lock their aim store it in
// grp.ang at counter 0 and read it on later frames; the others use the direction taken on the same
// call. Patterns 1 to 11 finish by calling group_end_step on one exact counter value, so the
// counter must not jump over it. Pattern 0 steers its owner as well, and ends the group itself
// from the owner's counter.
constexpr double RING15_STEP = 0.4188790204786384;    // a fifteenth of a turn
constexpr double FAN_STEP = 0.31415926535897876;      // a tenth of pi
constexpr double SWEEP_STEP = 0.020943951023931918;   // 1.2 degrees a frame
constexpr double SWEEP_STEP_WIDE = 0.0261799387799149;  // 1.5 degrees a frame

// Goes through the group's owner index to the live enemy slot, so writes through the reference
// move or turn the real owner.
Enemy& owner(int g) { return enemy[bullet_group[g].owner]; }

// The rush runs straight left or right.
void snap_left_right(Enemy& o) {
    // The added quarter turn puts the left half circle on PI..TWO_PI, so one range test picks the
    // side: 3/4 pi becomes 5/4 pi and gives PI, while 1/4 pi becomes 3/4 pi and gives 0.
    const double e = rad_normalize(o.move_angle + HALF_PI);
    o.move_angle = (PI <= e && e <= TWO_PI) ? PI : 0;
}

}  // namespace

void bullet_pattern_00(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = owner(g);
    const int c = grp.cnt;
    const int v = grp.variant;
    // The && order keeps bullet_alloc from running after the first frame or in state 2. Only slot
    // 0 is accepted, because the setup and the live test below both address bullet[0] directly.
    if (c == 0 && grp.state != 2 && bullet_alloc(g) == 0) {
        o.tackle = 1;
        const double a = group_aim(g);
        o.move_angle = a;
        o.angle = a;
        // The body bullet: invisible, riding on the owner, twice its power.
        Bullet& b = grp.bullet[0];
        b.active = 1;
        b.kind = 0;
        b.cnt = 0;
        b.ang = a + HALF_PI;
        b.range = 30;
        b.col = -1;
        b.additive = 1;
        b.x = o.x;
        b.y = o.y;
        b.follow = 1;
        b.hit_state = 1;
        b.scale = 0.7;
        b.spd = 0;
        b.power = 2.0 * o.power;
    }
    // Steering and the end run on the owner's counter, while the setup above ran on the group's.
    // live is read afresh on each call, so homing stops as soon as the body bullet is gone.
    const int ec = o.cnt;
    const bool live = grp.bullet[0].active == 1;
    switch (o.shot_mode) {
    case 0:
        o.speed = 1.5;
        break;
    case 1:
        o.speed = 1.5;
        if (live) o.move_angle = group_aim(g);
        break;
    case 2:
        // An 80-frame cycle: 30 frames of slow homing, then 50 standing still. Without a live body
        // bullet the owner stands still throughout.
        if (live && ec % 80 < 30) {
            o.speed = 1;
            o.move_angle = group_aim(g);
        } else {
            o.speed = 0;
        }
        break;
    case 3:
        // Integer division raises the speed in steps: 3 up to frame 19, 4 up to frame 39, 5 at
        // frame 40, after which the test leaves it alone.
        if (o.speed < 5) o.speed = ec / 20 + 3;
        // The homing window grows with the variant: 10 frames for variant 0, 30 for variant 2.
        // After it the owner keeps its last heading.
        if (o.shot_flag == 1 && ec < (v * 5 + 5) * 2 && live) o.move_angle = group_aim(g);
        break;
    case 7:
        if (ec == 20) o.speed = v + 6;
        break;
    case 10:
    case 40:
        o.speed = 3;
        if (ec <= v * 10 + 2 && live) o.move_angle = group_aim(g);
        break;
    case 60:
        o.speed = 4;
        if (ec <= v * 10 + 2 && live) o.move_angle = group_aim(g);
        break;
    case 30:
        o.speed = 5;
        // Replaces the aim taken in the setup: an owner right of x 320 charges left, any other
        // charges right.
        if (c == 0) o.move_angle = o.x > 320 ? PI : 0;
        snap_left_right(o);
        break;
    case 41:
        o.speed = 5;
        if (c == 0) {
            o.move_angle = group_aim(g);
            snap_left_right(o);
        }
        break;
    default:
        break;
    }
    // Runs after the switch so that the facing follows whatever heading the mode has just chosen.
    o.angle = o.move_angle;
    if (ec % 6 == 0 && live) {
        const double d = 1.5 * o.radius;
        effect_tackle(o.x + d * std::cos(o.move_angle), o.y + d * std::sin(o.move_angle), o.move_angle, 10);
    }
    // Ended by the owner's act counter; the cancel frees this group at once.
    if (ec == 200) {
        o.speed = 0;
        o.act = o.resume_act;
        o.shot_mode = 0;
        o.shot_flag = 0;
        o.tackle = 0;
        grp.ending = 1;
        // Stays last, since the group is gone afterwards; the owner's act and shot fields are
        // already reset by then.
        bullet_group_cancel(grp.owner);
    }
}

void bullet_pattern_01(int g) {
    const int c = bullet_group[g].cnt;
    const int flag = owner(g).shot_flag;
    if (c < 200) {
        const double a = group_face_player(g);
        // Flag 0 gives 5 shots (0 to 80), flag 1 gives 10 (0 to 180), flag 2 gives 5 at half the
        // rate (0 to 160). With another flag the owner only turns, and the group still ends at
        // 200.
        const bool fire = (flag == 0 && c <= 99 && c % 20 == 0) || (flag == 1 && c <= 199 && c % 20 == 0) ||
                          (flag == 2 && c <= 199 && c % 40 == 0);
        if (fire) bullet_plain(g, a, 3.0);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_02(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    if (c <= 99 && c % 20 == 0) {
        // Aim and facing are taken once, so all five shots follow the same path even if the player
        // moves away.
        if (c == 0) {
            grp.ang = group_aim(g);
            group_face_player(g);
        }
        bullet_plain(g, grp.ang, 3.0);
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_03(int g) {
    const int c = bullet_group[g].cnt;
    const int flag = owner(g).shot_flag;
    if (c <= 99) {
        const double a = group_face_player(g);
        if (c % 20 == 0) {
            // On the firing frames 0, 20, 40, 60 and 80 both formulas give speeds 1, 2, 3, 4 and
            // 5, so later shots close up on earlier ones.
            if (flag == 0) bullet_plain(g, a, 0.05 * c + 1);
            if (flag == 1) bullet_plain(g, a, c / 20 + 1);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_04(int g) {
    BulletGroup& grp = bullet_group[g];
    const int c = grp.cnt;
    const int flag = owner(g).shot_flag;
    if (flag == 0 && c <= 119) {
        const double a = group_face_player(g);
        if (c % 30 == 0) {
            for (int i = 0; i < 15; ++i) bullet_plain(g, a + i * RING15_STEP, 4.0);
        }
    }
    if (flag == 1 && c <= 119) {
        // The ring starts from the aim stored before this call: 0 on the first ring.
        const double held = grp.ang;
        const double a = group_face_player(g);
        if (c == 0) grp.ang = a;
        if (c % 15 == 0) {
            // Fast and slow bullets alternate around the ring, and c / 15 swaps them from one ring
            // to the next. As 15 is odd, i = 0 and i = 14 are neighbours with the same speed.
            for (int i = 0; i < 15; ++i) bullet_plain(g, held + i * RING15_STEP, (c / 15 + i) % 2 == 0 ? 3 : 2);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_05(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = owner(g);
    const int c = grp.cnt;
    const int flag = o.shot_flag;
    if ((flag == 0 || flag == 2) && c <= 119) {
        group_face_player(g);
        if (c % (flag == 0 ? 12 : 6) == 0) {
            // The speed is drawn before the angle; swapping the two would give each the other's
            // random number.
            const double spd = 3 + rand_spread(1.5);
            const double ang = o.angle + rand_spread(QUARTER_PI);
            bullet_plain(g, ang, spd);
        }
    }
    if (flag == 1) {
        if (c == 0) {
            grp.ang = group_aim(g);
            group_face_player(g);
        }
        if (0 <= c && c <= 119) {
            group_face_player(g);
            if (c % 12 == 0) {
                const double spd = 3 + rand_spread(1.5);
                // The spray stays centred on the aim stored at frame 0, although the owner goes on
                // turning towards the player.
                const double ang = grp.ang + rand_spread(QUARTER_PI);
                bullet_plain(g, ang, spd);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_06(int g) {
    Enemy& o = owner(g);
    const int c = bullet_group[g].cnt;
    if (c <= 119) {
        group_face_player(g);
        if (c % 20 == 0) {
            const double spd = 3 + rand_spread(2.0);
            const double ang = o.angle + rand_spread(QUARTER_PI);
            bullet_plain(g, ang, spd);
        }
    }
    // Kanigami adds a shot between the others.
    if (o.pattern == 20 && c <= 119) {
        group_face_player(g);
        // Falls halfway between the shots above (10, 30, up to 110), which doubles the rate for
        // this owner kind.
        if (c % 20 == 10) {
            const double spd = 3 + rand_spread(2.0);
            const double ang = o.angle + rand_spread(QUARTER_PI);
            bullet_plain(g, ang, spd);
        }
    }
    // Outside the firing bound, so the slowdown is still applied on the frames after the last
    // shot.
    group_slow_to(g, 1.5, 0.04);
    if (c == 200) group_end_step(g);
}

void bullet_pattern_07(int g) {
    const int c = bullet_group[g].cnt;
    if (c == 0) {
        const double a = group_face_player(g);
        const int flag = owner(g).shot_flag;
        if (flag == 0) bullet_plain(g, a, 3.0);
        if (flag == 1) {
            double x, y;
            // The twin shots start on either side of the aim but share its angle, so they fly
            // parallel.
            group_point(g, 16, a + QUARTER_PI, &x, &y);
            bullet_plain_from(g, x, y, a, 3.0);
            group_point(g, 16, a - QUARTER_PI, &x, &y);
            bullet_plain_from(g, x, y, a, 3.0);
        }
    }
    if (c == 50) group_end_step(g);
}

void bullet_pattern_08(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = owner(g);
    const int c = grp.cnt;
    // Two draws on every call, fired or not, also past the end frame.
    const int r1 = random_int(10000);
    const int r2 = random_int(1);
    // Maps r1 to an offset within a quarter pi either way, then r2 may flip its sign: r1 = 2500
    // gives minus an eighth of pi, or plus an eighth when r2 is 0.
    const double off = (r2 > 0 ? 1 : -1) * (r1 * HALF_PI / 10000 - QUARTER_PI);
    const int flag = o.shot_flag;
    double x, y;
    if (flag == 0 && c <= 149 && c % 30 == 0) {
        if (c == 0) {
            grp.ang = group_aim(g);
            group_face_player(g);
        }
        // The offset moves only the start point, here around the stored aim; the bullet flies
        // along the owner's facing.
        group_point(g, 16, off + grp.ang, &x, &y);
        bullet_plain_from(g, x, y, o.angle, 3.0);
    }
    if ((flag == 1 || flag == 2) && c <= 149) {
        const double f = group_face_player(g);
        if (flag == 1 && c % 30 == 0) {
            group_point(g, 16, off + f, &x, &y);
            bullet_plain_from(g, x, y, f, 3.0);
        }
        if (flag == 2 && c % 10 == 0) {
            group_point(g, 60, off + f, &x, &y);
            bullet_plain_from(g, x, y, f, 6.0);
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_09(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = owner(g);
    const int c = grp.cnt;
    if (c <= 119) {
        if (c == 0) grp.ang = group_aim(g);   // kept, though nothing reads it
        group_face_player(g);
        if (c % 40 == 0) {
            for (int i = 0; i < 3; ++i) {
                // At i = 0 both calls share one angle, so each volley has six bullets in five
                // directions, 18 degrees apart, with two in the middle.
                bullet_plain(g, o.angle + i * FAN_STEP, 4.0);
                bullet_plain(g, o.angle - i * FAN_STEP, 4.0);
            }
        }
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_10(int g) {
    BulletGroup& grp = bullet_group[g];
    Enemy& o = owner(g);
    const int c = grp.cnt;
    // Stored before the switch because every case sweeps around this value on later frames.
    if (c == 0) grp.ang = group_aim(g);
    const double d = c * SWEEP_STEP;
    const double l = c * SWEEP_STEP_WIDE;
    const double a = grp.ang;
    switch (o.shot_flag) {
    case 0:
        if (c <= 49) {
            group_face_player(g);
            // Five shots, 12 degrees apart, from -30 to +18 degrees around the stored aim.
            if (c % 10 == 0) bullet_plain(g, a - SIXTH_PI + d, 4.0);
        }
        break;
    case 1:
        if (c <= 49) {
            group_face_player(g);
            if (c % 10 == 0) {
                bullet_plain(g, a - SIXTH_PI + d, 4.0);
                bullet_plain(g, a + SIXTH_PI - d, 4.0);
            }
        }
        break;
    case 2:
    case 3:
        if (c <= (o.shot_flag == 2 ? 49 : 99)) {
            group_face_player(g);
            // Each pair moves 12 degrees inwards from plus and minus 45. The two arms cross
            // between frames 24 and 32 and then open on the other side; flag 3 carries on to frame
            // 96.
            if (c % 8 == 0) {
                bullet_plain(g, a - QUARTER_PI + l, 4.0);
                bullet_plain(g, a + QUARTER_PI - l, 4.0);
            }
        }
        break;
    case 4:
        if (c <= 49) {
            group_face_player(g);
            // Fires on six frames out of ten, so each arm comes out as five dense runs instead of
            // single shots.
            if (c % 10 <= 5) {
                bullet_plain(g, a - SIXTH_PI + d, 4.0);
                if (o.variant != 0) bullet_plain(g, a + SIXTH_PI - d, 4.0);
            }
        }
        break;
    default:
        break;
    }
    if (c == 200) group_end_step(g);
}

void bullet_pattern_11(int g) {
    const int c = bullet_group[g].cnt;
    if (c <= 119) {
        const double a = group_face_player(g);
        if (c % 30 == 0) {
            // The fans reach 112.5 degrees to each side while the speed drops from 5 to 3, bending
            // each volley into a wedge. The two i = 0 and j = 0 bullets overlap along the aim.
            for (int i = 0; i < 6; ++i) bullet_plain(g, a + i * EIGHTH_PI, 5 - 0.4 * i);
            for (int j = 0; j < 6; ++j) bullet_plain(g, a - j * EIGHTH_PI, 5 - 0.4 * j);
        }
    }
    if (c == 200) group_end_step(g);
}
