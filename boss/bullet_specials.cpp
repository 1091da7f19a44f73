// Per-bullet specials: what a behaviour code means for the bullets of each
// boss kind, and the bullets that erase, deflect or burst on the player's shots.
#include "boss/bullet_specials.h"

#include "action/effects.h"
#include "action/geometry.h"
#include "action/damage.h"
#include "action/hit_tests.h"
#include "action/records.h"
#include "boss/barrages.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// Gives bullets their special motion, look and damage, one bullet per call. barrage_special takes
// bullet j of barrage k and hands it to the function for boss.kind, which then goes by the
// bullet's behaviour and its age in cnt; the same behaviour number can mean different things under
// different boss kinds. Bullets spawned on the way go into the current barrage, often with a
// behaviour that the same function handles in later frames. Many steps fire on one exact count, so
// a cnt that skipped it would miss the step. Argument order differs: the specials, barrage_bomb
// and barrage_split take (j, k), while the shot helpers take (k, j).
constexpr double TURN_STEP = 0.13962634015954611;   // the sidestep's turn per frame
constexpr double TENTH_PI = 0.31415926535897876;
constexpr double TWELFTH_PI = 0.26179938779914896;
constexpr double WAVE_STEP = 0.041887902047863836;
constexpr double PULSE_STEP = 0.039269908169872345;
constexpr double PUSH = 1.5;

using KindSpecial = int (*)(Bullet& b, int j, int k);

void sound(int se) { se_request[se] = 1; }

// The fading life of the story and of both training modes.
int fade_life() { return gl.mode == 0 ? 600 : 900; }

double angle_to_boss(const Bullet& b) { return std::atan2(boss.y - b.y, boss.x - b.x); }

double dist_to_boss(const Bullet& b) {
    return std::sqrt((boss.x - b.x) * (boss.x - b.x) + (boss.y - b.y) * (boss.y - b.y));
}

// A spawn of a special: into the current barrage; marked bullets are drawn
// additive, marked twice also left alone by a stun.
int spawn(int kind, double x, double y, double ang, double ang2, double spd, double power, int col, int behaviour,
          int pierce, int life, double scale, int se, int marks) {
    // The slot returned belongs to the current barrage, so it must be looked up there and not in
    // barrage[k]. A negative result means no bullet and is passed on, so callers have to test it
    // before using it.
    const int n = barrage_add_se(kind, x, y, ang, ang2, spd, power, col, behaviour, pierce, life, scale, se);
    if (n >= 0 && marks >= 1) {
        Bullet& c = current_barrage().bullet[n];
        c.additive = 1;
        if (marks >= 2) c.turned = 1;
    }
    return n;
}

void slow_down(Bullet& b, double by) {
    // Stops at 0, so a bullet slowed this way never runs backwards.
    b.spd -= by;
    if (b.spd < 0) b.spd = 0;
}

// Blinking shot-eating bullets (kinds 17, 27 and 29): cells 0..4, 4..8 once armed.
void blink_col(Bullet& b, int c) {
    // Count 7 gives cell 3, and count 17 gives 3 + 4 = 7.
    b.col = (c % 10) / 2;
    if (c >= 10) b.col += 4;
}

// The long-lived eaters: slow down after 200 frames, flicker out after L.
// Returns 1 when the bullet was cleared.
int eater_tail(Bullet& b, int c, double slow) {
    const int L = fade_life();
    if (c > 200) slow_down(b, slow);
    // Replaces the cell set by blink_col, so this has to run after it. Both lives are multiples of
    // 20, which lets c % 20 start at 0: with 600, count 601 shows cell 5, count 619 cell 1, and
    // 620 clears the bullet.
    if (c > L) b.col = 5 - (c % 20) / 4;
    if (c > L + 19) {
        clear_bullet(b);
        return 1;
    }
    return 0;
}

// Assigns the push instead of adding to it, so several such bullets in one frame still push by
// 1.5.
void push_player(bool left) { player.push_x = left ? -PUSH : PUSH; }

// Steers toward the side away from the player inside the window, then steps
// along the kept heading with a sideways slip of 3 px.
int sidestep(Bullet& b, int c, int from, int to) {
    const double a0 = b.ang;
    if (from <= c && c <= to) {
        // The step below runs along (sin, -cos), a quarter turn from b.ang, so this product tells
        // on which side of the bullet's path the player is, not whether he is ahead.
        if (-(std::cos(b.ang) * (player.x - b.x) + std::sin(b.ang) * (player.y - b.y)) < 0) {
            b.ang += TURN_STEP;
        } else {
            b.ang -= TURN_STEP;
        }
    }
    // The speed part uses the heading from before this frame's turn, the slip the one after it.
    // Without a turn both line up: angle 0 and speed 2 move y by -5. This is the one special whose
    // 1 reaches the caller of barrage_special.
    b.x += std::sin(a0) * b.spd + 3 * std::sin(b.ang);
    b.y -= std::cos(a0) * b.spd + 3 * std::cos(b.ang);
    return 1;
}

// A swelling flash that hurts briefly (kinds 29 and 30): col by the count,
// harmless from `off`, gone after `last`.
void flash_step(Bullet& b, int c, int div, int off, int last) {
    b.col = c / div;
    if (c == 20) {
        b.pierce = 2;
        b.power = 1;
    }
    if (c == off) b.power = 0;
    if (c > last) clear_bullet(b);
}

// Gives neighbouring slots different curves: slot 3 turns by -0.003 a frame, slot 4 by 0.004, and
// multiples of 5 fly straight.
double odd_even_turn(int j) { return std::fabs((j % 5) / 1000.0) * (j % 2 != 0 ? -1 : 1); }

int kind7(Bullet& b, int, int) {
    const int c = b.cnt;
    // The sine sums to zero over 50 frames, so the bullet weaves but keeps its general heading.
    // The weave halts while no_cast_pose is set.
    if (b.behaviour == 3 && boss.no_cast_pose == 0) b.ang += std::sin((c % 50) * TWO_PI / 50) * 0.05;
    return 0;
}

int kind8(Bullet& b, int, int) {
    if (b.behaviour == 1) {
        b.scale -= 0.001;
        if (b.cnt == 320) clear_bullet(b);
    }
    return 0;
}

int kind9(Bullet& b, int, int) {
    const int c = b.cnt;
    if (b.behaviour == 7 && c == 60) {
        b.pierce = 0;
        b.spd = 3.5;
    } else if (b.behaviour == 11) {
        // A heading square to the line to the boss makes the bullet circle him. From count 200 it
        // keeps its last tangent and flies off; the colour change at 150 comes 50 frames ahead of
        // that.
        if (c < 200) b.ang = angle_to_boss(b) + HALF_PI;
        if (c == 150) b.col = 0;
    }
    return 0;
}

int kind10(Bullet& b, int, int) {
    const int c = b.cnt;
    if (b.behaviour == 5 && c == 20) {
        b.additive = 0;
        b.power = 22;
    } else if (b.behaviour == 6) {
        b.spd += 0.002;
        b.col = (c % 24) / 4;
    }
    return 0;
}

int kind11(Bullet& b, int j, int k) {
    const int c = b.cnt;
    switch (b.behaviour) {
    case 1:
    case 2001: b.col = (c % 12) / 4; break;
    case 2:
    case 3:
        b.col = c / 10;
        if (c < 40) b.scale -= 0.002;
        if (c == 40) {
            // The burst: it gets its power here, loses it at count 85 and is cleared at 100.
            // Behaviour 3 bursts larger the nearer it is to the boss, scale 1.5 at 320 px and 2 on
            // top of him.
            b.pierce = 1;
            b.power = 20;
            b.scale = b.behaviour == 2 ? 1 : 2 - dist_to_boss(b) / 640;
            sound(25);
        }
        if (c == 85) b.power = 0;
        if (c > 99) clear_bullet(b);
        break;
    case 12:
        if (c >= 120) {
            clear_bullet(b);
        } else {
            b.col = c / 12;
            if (b.range * b.scale < 250) b.scale += 0.04;
        }
        break;
    case 13:
        if (gl.stage == 18) {
            b.kind = 23;
            b.col = c / 2;
        } else {
            b.col = c / 10;
        }
        if (c == 30) {
            const double x = b.x;
            const double y = b.y;
            const int n = spawn(29, x, y, 0, 0, 0, player.hp_max / 150, 0, 12, 2, 5, 1, 1, 0);
            // Set by hand because spawn marks a bullet turned only together with additive, and
            // this one is to be turned alone. Its behaviour 12 is the growing case above.
            if (n >= 0) current_barrage().bullet[n].turned = 1;
            sound(26);
            clear_bullet(b);
            shake.active = 1;
            shake.count = 0;
            shake.duration = 50;
            shake.amplitude = 5;
        }
        break;
    case 2002:
    case 2003:
    case 2004:
    case 2005:
    case 2006:
    case 2008:
    case 2009: barrage_bomb(j, k); break;
    case 2007:
        barrage_bomb(j, k);
        // Must follow barrage_bomb, which sets the power to 20 at count 40; here it becomes 5 in
        // the same frame.
        if (b.power == 20) b.power = 5;
        break;
    default: break;
    }
    return 0;
}

int kind15(Bullet& b, int, int k) {
    int c = b.cnt;
    if (b.behaviour == 1) {
        const double m = gl.mode == 0 ? 0.6 : 0;
        if (b.spd > m) slow_down(b, 0.05);
        if (c > 550) {
            clear_bullet(b);
        } else if (c > 450) {
            b.scale -= 0.002;
            // Flipping additive every frame makes the bullet flicker while it shrinks, until it is
            // cleared past 550.
            b.additive = b.additive == 0 ? 1 : 0;
        }
    } else if (b.behaviour == 2) {
        if (c < 40) b.col = c / 5;
        if (c == 10) {
            b.pierce = 1;
            b.power = 20;
        }
        if (c == 300) {
            // They burst together: every live one of the barrage jumps past 300.
            for (Bullet& o : barrage[k].bullet) {
                // The first bullet to reach 300 pulls the others along, itself included, which is
                // why c is read again below. The new count has to stay under 305, or the exact
                // test that takes the power away would be missed.
                if (o.active == 1 && o.behaviour == 2) o.cnt = 301;
            }
        }
        c = b.cnt;
        if (c == 305) b.power = 0;
        if (c > 300) b.col = 7 - (c - 300) / 3;
        if (c > 324) clear_bullet(b);
    }
    return 0;
}

int kind16(Bullet& b, int, int) {
    // Here ang2 is a turn per frame, not a heading.
    if (b.behaviour == 3 && b.cnt < 200) b.ang += b.ang2;
    if (b.behaviour == 4) return sidestep(b, b.cnt, 10, 60);
    return 0;
}

int kind17(Bullet& b, int j, int k) {
    const int c = b.cnt;
    switch (b.behaviour) {
    // An exact comparison, so the barrage angle must hold the constant PI itself for a push to the
    // left.
    case 1: push_player(barrage[k].ang == PI); break;
    case 2:
        blink_col(b, c);
        if (c >= 10) barrage_erase_shots(k, j);
        eater_tail(b, c, 0.07);
        break;
    case 3:
        blink_col(b, c);
        if (c >= 10) barrage_erase_shots(k, j);
        break;
    case 4:
        // Two opposite turns of about 2 radians, which bring the bullet back to nearly its first
        // heading. At 120 the colour fans the bullets out, 18 degrees for each step of col.
        if (c < 20) b.ang += 0.1;
        if (20 <= c && c < 40) b.ang -= 0.1;
        if (c == 120) b.ang += b.col * TENTH_PI;
        break;
    case 5:
        // The speed passes through 0 and goes on to about -4, so the bullet turns back along its
        // own path.
        if (b.spd > -4) b.spd -= 0.02;
        break;
    case 6:
        if (c < 100) b.ang = angle_to_boss(b) + HALF_PI;
        break;
    default: break;
    }
    return 0;
}

int kind24(Bullet& b, int, int) {
    const int c = b.cnt;
    switch (b.behaviour) {
    case 2:
        if (c == 30) {
            if (gl.mode == 0) {
                b.spd = 6;
                b.ang += HALF_PI;
            } else if (gl.mode == 2) {
                b.ang -= HALF_PI;
            }
        }
        break;
    case 3:
        if (c == 60) {
            const double r = rand_spread(TWELFTH_PI);
            b.ang += r;
            b.spd += 3;
        }
        break;
    case 4: {
        const int every = 5 - gl.mode;
        if (every > 0 && c % every == 0) {
            // Looks random but depends only on the count: 5 gives 35 % 13 = 9 and so -1, while 10
            // gives 70 % 13 = 5 and so 1.
            const int s = (7 * c) % 13 < 7 ? 1 : -1;
            spawn(2, b.x, b.y, b.ang + s * PI * 0.5, 0, 5, 10, b.col, 104, 1, 10, 1, 91, 1);
        }
        break;
    }
    case 5:
        if (c % 5 == 0) spawn(4, b.x, b.y, b.ang, 0, 10, 10, b.col, 105, 1, 0, 1, 92, 1);
        break;
    case 102:
        if (c == 30 && (gl.mode == 0 || gl.mode == 1)) {
            b.spd = 6;
            b.ang += HALF_PI;
        }
        break;
    case 104:
        if (b.spd > 3) b.spd -= 0.1;
        break;
    case 105:
        if (b.spd > 7) b.spd -= 0.2;
        break;
    case 208:
        // Six turns of 60 degrees make a full circle, so the bullet runs round a small hexagon
        // until count 100.
        if (c < 100) b.ang += THIRD_PI;
        break;
    default: break;
    }
    return 0;
}

int kind25(Bullet& b, int, int) {
    const int c = b.cnt;
    if (b.behaviour == 1) {
        if (c < 40) {
            b.spd -= 0.1;
        } else if (b.spd < 6) {
            b.spd += 0.8;
        }
    }
    if (b.fade != 0) {
        if (gl.mode == 1) {
            b.fade -= 3;
            if (b.fade < 0) b.fade = 0;
        } else if (gl.mode == 2) {
            // A half cycle takes off 240, so a bullet that starts one at 255 gets down to 15 and
            // comes back. One that reaches 0 stays there, since the test for a nonzero fade then
            // skips this block.
            if (c % 80 < 40) {
                b.fade -= 6;
                if (b.fade < 0) b.fade = 0;
            } else {
                b.fade += 6;
                if (b.fade > 255) b.fade = 255;
            }
        }
    }
    return 0;
}

int kind26(Bullet& b, int, int) {
    const int c = b.cnt;
    switch (b.behaviour) {
    case 1:
        if (c == 80) {
            b.spd = 2;
            const double a = rand_spread(PI);
            b.ang = a;
        }
        break;
    case 4:
        if (b.spd < 6) b.spd += 0.02;
        break;
    case 5:
        if (c == 60) {
            b.pierce = 0;
            b.spd += b.col * 0.2;
        }
        break;
    case 51:
        if (c == 60) b.spd += b.col * 0.2;
        break;
    default: break;
    }
    return 0;
}

int kind27(Bullet& b, int, int) {
    const int c = b.cnt;
    switch (b.behaviour) {
    // Reads the bullet's own angle, where kind17 reads the barrage's.
    case 1: push_player(b.ang == PI); break;
    case 2:
        blink_col(b, c);
        eater_tail(b, c, 0.05);
        break;
    case 3: blink_col(b, c); break;
    default: break;
    }
    return 0;
}

int kind28(Bullet& b, int, int) {
    if (b.behaviour == 2) b.col = (b.cnt % 32) / 4;
    return 0;
}

int kind29(Bullet& b, int j, int k) {
    const int c = b.cnt;
    switch (b.behaviour) {
    case 2:
        b.ang -= 0.005;
        if (c % 8 == 0) {
            const double a = rand_spread(PI);
            const double dy = rand_spread(10);
            const double dx = rand_spread(10);
            spawn(21, b.x + dx, b.y + dy, a, 0, 1.5, 10, b.col, 0, 1, 0, 1, 92, 1);
        }
        break;
    case 4:
    case 2004:
        // Negating the angle flips the vertical part only, which reflects the bullet at y 0 and
        // 352. Once boss.act is -2 the behaviour is dropped and it can leave the field.
        if (b.y < 0 || b.y > 352) b.ang = -b.ang;
        if (boss.act == -2) b.behaviour = 0;
        break;
    case 5:
        if (c % 15 == 0) spawn(22, b.x, b.y, HALF_PI, 0, 4, 10, b.col, 0, 1, 0, 1, 92, 1);
        break;
    case 105:
        if (c % 15 == 0) spawn(22, b.x, b.y, -HALF_PI, 0, 4, 10, b.col, 0, 1, 0, 1, 92, 1);
        break;
    case 7:
        b.ang += odd_even_turn(j);
        if (c % 15 == 0) spawn(4, b.x, b.y, HALF_PI, 0, 0, 10, b.col, 107, 1, 0, 1, 92, 2);
        break;
    case 9:
        if (b.spd < 0) {
            // Climbs from a negative speed and leaps ahead on passing 0. The next test runs in the
            // same frame, so -0.05 becomes 0.02, then 10, then 10.2.
            b.spd += 0.07;
            if (b.spd > 0) b.spd = 10;
        }
        if (b.spd > 0) b.spd += 0.2;
        break;
    case 20:
        blink_col(b, c);
        if (c >= 10) barrage_erase_shots(k, j);
        if (c == 100) b.power = 1;
        if (b.spd > 0) b.ang += 0.01;
        eater_tail(b, c, 0.07);
        break;
    case 21:
        blink_col(b, c);
        if (c >= 10) barrage_erase_shots(k, j);
        break;
    case 23:
        b.col = c / 3;
        if (c == 20) {
            b.pierce = 2;
            b.power = 1;
        }
        if (c == 51) b.power = 0;
        if (c > 59) clear_bullet(b);
        break;
    case 25:
        if (c == 120) sound(91);
        flash_step(b, c, 10, 101, 150);
        break;
    case 26:
        if (c == 160) sound(91);
        flash_step(b, c, 12, 101, 180);
        break;
    case 107:
        // Left behind by behaviour 7 at speed 0: it swells by about 0.9, then shrinks by about 1.5
        // before it is cleared at 60.
        if (c < 30) {
            b.scale += 0.03;
        } else if (c >= 60) {
            clear_bullet(b);
        } else {
            b.scale -= 0.05;
        }
        break;
    case 121: push_player(barrage[k].ang == PI); break;
    case 200:
    case 201:
        // 200 and 201 look alike, but only 201 gets this power, from count 60 until 91.
        if (b.behaviour == 201 && c == 60) {
            b.pierce = 2;
            b.power = player.hp_max / 1000 / boss.atk_rate;
        }
        if (b.behaviour == 201 && c == 91) b.power = 0;
        if (c > 40) b.col = (c - 40) / 3;
        if (c > 99) clear_bullet(b);
        break;
    case 2001: {
        if (c < 40 && b.spd > 0) {
            b.spd -= 0.3;
            break;
        }
        // The lead bullet's slot: anything outside the barrage is no lead.
        const int p = b.work;
        const Bullet* lead = p >= 0 && p < BARRAGE_BULLETS ? &barrage[k].bullet[p] : nullptr;
        // The slot may since hold another bullet, so the behaviour is tested as well as active.
        // The follower first takes the lead's step to the left, then heads square to the line
        // between them, which makes it circle the moving lead. With no lead it drifts left at
        // speed 2.
        if (lead != nullptr && lead->active == 1 && lead->behaviour == 2101) {
            b.ang = PI;
            b.x += std::cos(PI) * lead->spd;
            b.y += std::sin(PI) * lead->spd;
            b.ang = rad_bullet_to_bullet(k, j, p) + HALF_PI;
        } else {
            b.ang = PI;
        }
        b.spd = 2;
        break;
    }
    case 2003:
        if (b.spd > -2.5) b.spd -= 0.02;
        break;
    case 2005:
    case 2105:
    case 2205:
    case 2305:
        if (c % 30 == 0) {
            const double a = b.behaviour == 2005   ? THREE_QUARTER_PI
                             : b.behaviour == 2105 ? -THREE_QUARTER_PI
                             : b.behaviour == 2205 ? QUARTER_PI
                                                   : -QUARTER_PI;
            spawn(22, b.x, b.y, a, 0, 2, 10, b.col, 0, 1, 0, 1, 92, 1);
        }
        break;
    case 2007:
        b.ang += odd_even_turn(j);
        if (c % 45 == 0) spawn(4, b.x, b.y, b.ang, 0, 1, 10, b.col, 2107, 1, 0, 1, 92, 2);
        break;
    case 2009:
        if (c % 10 == 0) spawn(6, b.x, b.y, b.ang, 0, 5, 10, 3, 0, 0, 16, 1.5, 91, 1);
        break;
    case 2010:
        if (b.fade != 0) {
            if (c % 160 < 80) {
                b.fade -= 3;
                // Held at 1 because a fade of 0 would fail the test above and end the cycle for
                // good.
                if (b.fade < 1) b.fade = 1;
            } else {
                b.fade += 3;
                if (b.fade > 255) b.fade = 255;
            }
        }
        break;
    case 2101:
        if (c == 40) {
            b.ang = PI;
            b.spd = 2;
        }
        break;
    case 2104: b.spd += 0.05; break;
    case 2107: b.scale += c % 60 < 30 ? 0.05 : -0.05; break;
    case 2201:
        if (b.spd > 2) b.spd -= 0.05;
        break;
    default: break;
    }
    return 0;
}

// Kind 30's beams (bullet kinds 27 and 28): their colour cycle and fade.
// Returns 1 when the beam was cleared.
int kcyan_beam(Bullet& b, int j, int k) {
    static constexpr int8_t beam_col[50] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                            1, 1, 1, 1, 1, 1, 0, 0, 0, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4,
                                            4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3};
    static_assert(std::size(beam_col) == 50);
    const int c = b.cnt;
    b.ang = -HALF_PI;
    b.pierce = 2;
    b.turned = 1;
    b.col = beam_col[c % 50];
    // Fade falls by 5 a frame from here and is 0 at count 51, then climbs again over the last 50
    // frames of the life. Shots are erased only below 50, so from count 42 at the earliest, and
    // only with boost.
    if (c == 1) b.fade = 255;
    if (c > b.life - 50) {
        b.fade += 5;
    } else if (b.fade > 0) {
        b.fade -= 5;
    }
    if (c == b.life) {
        clear_bullet(b);
        return 1;
    }
    if (boss.boost >= 1 && b.fade < 50) barrage_erase_shots(k, j);
    return 0;
}

// The short-lived flash of kind 30 (behaviours 3 and 999).
void kcyan_flash(Bullet& b, int c, double power_at_6) {
    if (c == 6) {
        b.kind = 23;
        // Changing the kind does not bring the new range along, so it is copied from the kind
        // table.
        b.range = bullet_kind[23].range;
        b.col = 2;
        // A negative argument keeps the power the bullet was spawned with, as behaviour 999 does.
        if (power_at_6 >= 0) b.power = power_at_6;
    }
    if (c > 6) {
        b.col = c / 3;
        if (c == 51) b.power = 0;
        if (c > 59) clear_bullet(b);
    }
}

int kind30(Bullet& b, int j, int k) {
    const int c = b.cnt;
    if (b.kind == 27 || b.kind == 28) {
        if (kcyan_beam(b, j, k) != 0) return 0;
    }
    switch (b.behaviour) {
    case 2: {
        if (c > 20) {
            b.spd += 0.1;
            b.scale += 0.03;
        }
        if (c % 7 == 0) spawn(4, b.x, b.y, b.ang + HALF_PI, 0, 0, 10, b.col, 102, 0, 50, b.scale, 91, 2);
        return sidestep(b, c, 40, 100);
    }
    case 3: kcyan_flash(b, c, 3); break;
    case 4:
        if (c == 70) {
            const double r = rand_spread(1.5);
            b.spd -= std::fabs(r);
        }
        break;
    // The first 20 frames are half a swing of 0.8 radians; after that each way lasts 40 frames and
    // 1.6 radians, so the weave stays centred on the first heading.
    case 7: b.ang += (c < 20 || (c + 20) % 80 < 40) ? 0.04 : -0.04; break;
    case 8: {
        const int w = b.work;
        // work holds the count at which this bullet bursts, so bullets of one volley can go off at
        // different times. The cell and the end of the flash are counted from there.
        if (c == w) {
            b.kind = 23;
            b.spd = 0;
            b.range = bullet_kind[23].range;
            b.power = 1;
        }
        if (c > w) {
            const int d = c - w;
            b.col = d / 3;
            if (d == 51) b.power = 0;
            if (d > 59) clear_bullet(b);
        }
        break;
    }
    case 10:
        if (c == 120) {
            if (b.work == 1) {
                b.spd = 1;
            } else {
                clear_bullet(b);
            }
        } else {
            // The cosine has a period of 160 frames and crosses 0 at counts 40 and 120, so the
            // bullet is almost invisibly small when 120 clears it or sets it moving.
            b.scale = 2 * std::cos(c * PULSE_STEP);
        }
        break;
    case 12:
        // ang2 holds the later heading here; behaviour 18 uses it as the lowest speed, and 20, 21
        // and 23 as the heading they swing about.
        if (c == 100) b.ang = b.ang2;
        break;
    case 13:
        if (c % 5 == 0) spawn(21, b.x, b.y, b.ang, 0, 10, 10, b.col, 113, 1, 0, 1, 92, 1);
        break;
    case 15:
        if (b.y < 0 || b.y > 352) {
            b.ang = -b.ang;
        } else if (b.x < 0 || b.x > 640) {
            b.ang = PI - b.ang;
        }
        if (boss.act == -2) b.behaviour = 0;
        break;
    case 16: b.scale += 0.03; break;
    case 18:
        if (c > 40 && b.spd > b.ang2) b.spd -= 0.1;
        break;
    case 19:
        if (c > 20) {
            // work is a latch and has to start at 0: it turns to 1 once the braking has used up
            // the speed. Only then can the bullet speed up after 150 and curve after 220, to a
            // side chosen by col.
            if (b.work == 0 && b.spd > 0) {
                b.spd -= 0.1;
            } else {
                b.work = 1;
            }
            if (b.work == 1 && c > 150) {
                b.spd += 0.03;
                if (c > 220) b.ang += b.col != 0 ? -0.005 : 0.005;
            }
        }
        break;
    case 20:
    case 23: b.ang = b.ang2 + std::sin(c * WAVE_STEP) * SIXTH_PI; break;
    // The tangent runs away near count 37.5, which a whole count never hits: 37 is 88.8 degrees
    // and 38 is 91.2, so the heading whips round there and changes sign.
    case 21: b.ang = b.ang2 + std::tan(c * WAVE_STEP) * SIXTH_PI; break;
    case 24:
        if (c == 70) {
            b.ang = b.ang2;
            // For work 0 to 4 this gives 2.6, 2.8, 3, 2.8 and 2.6, so the row bows forward in the
            // middle.
            b.spd = 3 - std::abs(b.work - 2) * 0.2;
        }
        break;
    case 25: b.ang += 0.005; break;
    case 102:
        if (c < 30) {
            b.scale += 0.03;
        } else if (c >= 60) {
            clear_bullet(b);
        } else {
            b.scale -= 0.1;
        }
        break;
    case 107:
        if (c > 20) b.spd += b.work * 0.005;
        break;
    case 113:
        if (b.spd > 7) b.spd -= 0.5;
        break;
    case 116: b.scale += 0.02; break;
    case 999: kcyan_flash(b, c, -1); break;
    default: break;
    }
    return 0;
}

// By boss.kind; kinds without specials stay empty.
constexpr KindSpecial kind_specials[31] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kind7,   kind8,   kind9,   kind10,
    kind11,  nullptr, nullptr, nullptr, kind15,  kind16,  kind17,  nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, kind24,  kind25,  kind26,  kind27,  kind28,  kind29,  kind30,
};

}  // namespace

// A boss kind outside the table or with an empty entry gives 0 and leaves the bullet alone. j and
// k are used as indexes without a test, so they must be valid.
int barrage_special(int j, int k) {
    if (boss.kind < 0 || boss.kind >= static_cast<int>(std::size(kind_specials))) return 0;
    const KindSpecial f = kind_specials[boss.kind];
    if (f == nullptr) return 0;
    return f(barrage[k].bullet[j], j, k);
}

void barrage_erase_shots(int k, int j) {
    for (int i = 0; i < SHOT_COUNT; ++i) {
        Shot& s = shot[i];
        if (s.active > 0 && s.no_erase == 0 && hit_shot_barrage(i, k, j) != 0) {
            // The effect needs the shot's place, so it comes before the clearing.
            effect_miss(s.x, s.y);
            sound(19);
            clear_shot(s);
        }
    }
}

void barrage_deflect_shots(int k, int j) {
    for (int i = 0; i < SHOT_COUNT; ++i) {
        Shot& s = shot[i];
        if (s.active > 0 && s.no_erase == 0 && s.deflected == 0 && hit_shot_barrage(i, k, j) != 0) {
            const int r = random_int(1);
            // Marks the shot so that it is bent only once; without this, a bomb that touches it
            // for several frames would halve its speed each time.
            s.deflected = 1;
            s.angle += (r > 0 ? 1 : -1) * PI * 0.0625;
            s.speed *= 0.5;
        }
    }
}

void barrage_bomb(int j, int k) {
    Bullet& b = barrage[k].bullet[j];
    const int c = b.cnt;
    // Before count 40 this is a small fuse that bends shots; at 40 it bursts with power 20, hurts
    // until 85 and is cleared at 100. The burst scale shrinks with distance from the boss, 1.75 at
    // 160 px.
    if (c >= 40) {
        b.col = c / 10;
    } else {
        b.scale = 0.7;
        b.kind = 23;
        barrage_deflect_shots(k, j);
        b.col = c / 2;
    }
    if (c == 40) {
        const int r = random_int(1);
        b.kind = 21 + r;
        b.power = 20;
        b.pierce = 1;
        b.scale = b.behaviour == 2 ? 1 : 2 - dist_to_boss(b) / 640;
        sound(25);
    }
    if (c == 85) b.power = 0;
    if (c > 99) clear_bullet(b);
}

void barrage_split(int j, int k) {
    if (j < 0 || j >= BARRAGE_BULLETS || k < 0 || k >= BARRAGE_COUNT) return;
    if (boss.kind != 15) return;
    // Taken as a copy, so the parent's values hold whatever barrage_add writes into the slots.
    const Bullet p = barrage[k].bullet[j];
    // Only behaviours 30..59 name a bullet kind of the 30-row table.
    const int child_kind = p.behaviour - 30;
    // Behaviour 47, for example, gives a child of kind 17.
    if (child_kind < 0 || child_kind >= BULLET_KINDS) return;
    const int n = barrage_add(child_kind, p.x, p.y, p.ang, 0, p.spd, p.power, p.col % 8, 0, 0, 10);
    if (n >= 0) current_barrage().bullet[n].additive = p.additive;
}
