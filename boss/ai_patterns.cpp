// Ai's attack patterns: spinning crosses, rings that widen and turn, spiral
// mines, petals, lance fans that circle her, and lasers tied to anchor bullets.
#include "boss/ai_patterns.h"

#include "action/geometry.h"
#include "boss/barrages.h"
#include "boss/pattern_kit.h"
#include "boss/records.h"
#include "enemy/rand_spread.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/gl.h"

#include <cmath>

namespace {

// Each pattern reads its frame counter from pattern_c, fires bullets into the current barrage on
// chosen frames, steers them where needed, and calls end_pattern at a fixed count. Bullets leave
// through ai_emit and lasers through ai_laser; the helpers in the namespace hold the motion that
// several patterns share. Some patterns pin bullets around the boss as anchors and find them again
// by slot number, so those anchors must be emitted first, while the lowest slots are free. Lasers
// keep pointers into their anchor's slot, and the orbiting patterns therefore move the anchors
// before the lasers. Difficulty comes from boss.form, gl.mode and gl.ending, which set counts,
// intervals and extra bullets.
constexpr int EMIT_SE = 30;
constexpr int LASER_SE = 12;
constexpr int LASER_WIDEN_SE = 32;
// The anchor patterns use a bullet's pierce value as a tag: while it equals ANCHOR the pattern
// places or holds the bullet, and changing it to LET_GO makes those loops skip it, so it flies on
// by its own speed.
constexpr int ANCHOR = 2;
constexpr int LET_GO = 1;

bool boss_laser(const Blade& b) { return b.active != 0 && b.follow == 0; }

void clear_boss_lasers() {
    for (Blade& b : blade) {
        if (b.active == 1 && b.follow == 0) clear_blade(b);
    }
}

// The fan of lances and sprays at the player, 2 pi / 3 wide.
void fan_lance(double power) {
    // Two separate draws: u spreads the speed over 4 to 8, v the angle over 60 degrees either side
    // of the player.
    const int u = random_int(10000);
    const int v = random_int(10000);
    ai_emit(20, boss.x, boss.y, v * (TWO_PI / 3) / 10000 - THIRD_PI + rad_boss_to_player(), 6 + (4.0 * u / 10000 - 2),
            power, 1, 0, 0, 5, true);
}

void quarter_spray_bullet(int c, double power, bool additive) {
    // The speed climbs from 1 towards 3 over 300 frames; at c = 150 the sine is about 0.71 and the
    // speed about 2.4.
    const double f = std::sin(c * PI / 600);
    // Each bullet takes a random heading in a half circle whose middle steps 90 degrees every two
    // frames and comes round after eight. At c = 5 the step is 5 / 2 = 2, so the heading lies
    // between 90 and 270 degrees.
    const double g = random_int(10000) * PI / 10000 - HALF_PI + ((c % 8) / 2) * HALF_PI;
    ai_emit(4, boss.x + 20 * std::cos(g), boss.y + 20 * std::sin(g), g, 2 * f + 1, power, 0, 0, 0, 16, additive);
}

void sway_ring(int c, double power, bool additive) {
    Barrage& g = current_barrage();
    aim_boss();
    // The aim is kept in the barrage because aim_boss renews boss.ang on each call; the ring must
    // sway about one fixed direction.
    if (c == 0) g.ang = boss.ang;
    // The interval is 4, 3 and 2 frames for forms 1, 2 and 3. The form must stay below 5, or the
    // remainder divides by zero.
    if (c >= 0 && c <= 299 && c % (5 - boss.form) == 0) {
        // The sway repeats every 100 frames. At c = 25 it reaches 30 degrees, exactly the gap
        // between two of the twelve bullets.
        const double r = SIXTH_PI * std::sin(c * PI / 50);
        for (int i = 0; i < 12; ++i) {
            const double t = i * PI / 6 + g.ang + r;
            ai_emit(4, boss.x + 20 * std::cos(t), boss.y + 20 * std::sin(t), t, 5, power, 0, 0, 0, 16, additive);
        }
    }
}

// Lances start at random distances on one of the steps of 12 degrees: the near version covers 60
// degrees either side of the aim, the far version starts 60 degrees past the aim and goes on from
// there.
void circling_lances(bool far) {
    const int c = pattern_c();
    if (c == 0) aim_boss();
    if (c <= (far ? 249 : 299) && c % 5 == 0) {
        for (int n = 0; n < (far ? 2 : 5); ++n) {
            const int k = random_int(10);
            const int d = random_int(far ? 400 : 180);
            const double e = boss.ang + k * (TWO_PI / 3) / 10 + (far ? THIRD_PI : -THIRD_PI);
            ai_emit(20, boss.x + (d + 20) * std::cos(e), boss.y + (d + 20) * std::sin(e), e, far ? 5 : 8, 20, 4, 10, 0,
                    far ? 350 : 5, true);
        }
    }
    for (Bullet& b : current_barrage().bullet) {
        if (b.active != 1) continue;
        // The heading is set anew each frame at a right angle to the line towards the boss, which
        // bends a straight flight into a circle round it. The launch angle therefore only decides
        // where a lance starts.
        b.ang = std::atan2(boss.y - b.y, boss.x - b.x) + HALF_PI;
        if (c == 350) b.spd = far || gl.mode == 2 ? 4 : 6;
    }
    if (c == 400) end_pattern(true);
}

// The heading points outward along the radius, so a laser that follows the anchor's angle becomes
// a spoke.
void place_on_circle(Bullet& b, double l) {
    b.x = boss.x + 100 * std::cos(l);
    b.y = boss.y + 100 * std::sin(l);
    b.ang = l;
}

// The laser's base point (and, with angle, its heading) from its anchor.
void follow_anchor(Blade& b, bool angle) {
    if (b.src.x != nullptr) b.x = *b.src.x;
    if (b.src.y != nullptr) b.y = *b.src.y;
    if (angle && b.src.angle != nullptr) b.angle = *b.src.angle;
}

// This ends the thin phase set up by ai_laser: the hit value goes into length, which starts at 0,
// while the drawn distance stays in reach.
void widen(Blade& b, double half_w, double hit) {
    se_request[LASER_WIDEN_SE] = 1;
    b.half_width = half_w;
    b.length = hit;
}

}  // namespace

int ai_emit(int kind, double x, double y, double ang, double spd, double power, int col, int behaviour, int pierce,
            int life, bool additive, double scale) {
    // The second angle is passed as 0. With no free slot the result is -1 and slot(j) must not be
    // touched, hence the test before the additive mark.
    const int j = barrage_add_se(kind, x, y, ang, 0, spd, power, col, behaviour, pierce, life, scale, EMIT_SE);
    if (j >= 0 && additive) slot(j).additive = 1;
    return j;
}

// The heading is not set here, so every caller must write angle on the returned laser, even when
// it will follow the anchor.
Blade* ai_laser(Bullet& anchor, bool angle, int img, int damage) {
    const int n = blade_find_slot();
    if (n < 0) return nullptr;
    Blade& b = blade[n];
    b.active = 1;
    b.cnt = 0;
    b.image = 0;
    b.image_frame = img;
    b.anchor = 0;
    b.pivot_on = 0;
    b.follow = 0;
    b.half_width = 2;
    b.reach = 700;
    b.length = 0;
    b.damage = damage;
    b.x = anchor.x;
    b.y = anchor.y;
    // These pointers address the bullet's slot, not a copy, so follow_anchor reads the anchor's
    // position of the current frame.
    b.src.x = &anchor.x;
    b.src.y = &anchor.y;
    b.src.angle = angle ? &anchor.ang : nullptr;
    return &b;
}

void ai_cross_spin() {
    const int c = pattern_c();
    if (c >= 0 && c <= 299 && c % (5 - boss.form) == 0) {
        aim_boss();
        const double f = std::sin(c * PI / 300);
        for (int i = 0; i < 4; ++i) {
            // The sine runs from 0 to 1 and back over 300 frames, so the cross makes one full turn
            // by c = 150 and then unwinds.
            const double g = i * HALF_PI + TWO_PI * f;
            const double x = boss.x + 20 * std::cos(g);
            const double y = boss.y + 20 * std::sin(g);
            ai_emit(4, x, y, g, 3, 15, 2, 0, 0, 16, false);
            // The extra bullets share start and heading with the first and differ only in speed,
            // so they draw apart along the same arm.
            if (gl.mode != 0 || gl.ending == 1) ai_emit(4, x, y, g, 4, 15, 3, 0, 0, 16, false);
            if (gl.mode == 2) ai_emit(4, x, y, g, 4.5, 15, 4, 0, 0, 16, false);
        }
    }
    if (c == 400) end_pattern(false);
}

void ai_quarter_spray() {
    const int c = pattern_c();
    if (c <= 299) {
        aim_boss();
        for (int n = 0; n < boss.form; ++n) quarter_spray_bullet(c, 15, false);
    }
    if (c == 400) end_pattern(false);
}

void ai_orbit_ring() {
    const int c = pattern_c();
    // Form 3 with gl.ending at 1 gives 4 + 6 + 4 = 14 anchors.
    const int n = 4 * gl.ending + 2 * boss.form + 4;
    aim_boss();
    if (c == 0) {
        for (int g = 0; g < n; ++g) {
            const double m = g * TWO_PI / n;
            ai_emit(4, boss.x + 100 * std::cos(m), boss.y + 100 * std::sin(m), m, 4, 15, 0, 0, ANCHOR, 290, false);
        }
    }
    for (int i = 0; i < n && i < BARRAGE_BULLETS; ++i) {
        Bullet& b = slot(i);
        if (b.active != 1 || b.pierce != ANCHOR) continue;
        // Slot i is taken to hold ring bullet i. The ring completes a turn at c = 100, is back at
        // its start at c = 200, and then swings the other way.
        const double l = TWO_PI * std::sin(c * PI / 200) + (TWO_PI / n) * i;
        b.x = boss.x + 100 * std::cos(l);
        b.y = boss.y + 100 * std::sin(l);
        // Only the position was overwritten while orbiting, so a released bullet leaves along the
        // heading it was emitted with, not along its present radius.
        if (c == 290) {
            b.spd = 4;
            b.pierce = LET_GO;
        }
        // The heading grows with the anchor's own count and goes round once in 150 frames; anchors
        // emitted together fire in parallel.
        if (c % 4 == 0) ai_emit(4, b.x, b.y, b.cnt * PI / 75, 3, 10, 3, 0, 0, 160, false);
    }
    if (c == 400) end_pattern(false);
}

void ai_double_ring() {
    const int c = pattern_c();
    const int k = 2 * boss.form + 6;
    const double f = TWO_PI / k;
    const double aim = aim_boss();
    if (c == 0) {
        for (int ring = 0; ring < 2; ++ring) {
            const double r = ring == 0 ? 10 : 20;
            for (int i = 0; i < k; ++i) {
                // The ring number is stored as the colour and behaviour 4 marks ring bullets; the
                // loop below depends on both.
                ai_emit(0, boss.x + r * std::cos(f * i), boss.y + r * std::sin(f * i), f * i, 3, 15, ring, 4, 1, 200, false);
            }
        }
    }
    Barrage& g = current_barrage();
    for (int i = 0; i < BARRAGE_BULLETS; ++i) {
        Bullet& b = g.bullet[i];
        if (b.behaviour != 4) continue;
        // The outer ring sits in slots k to 2k - 1. Since f * k is a full turn, each outer bullet
        // lines up with an inner one.
        const double h = TWO_PI * std::sin(c * PI / 200) + f * i;
        // Ring 0 has radius c + 10 and ring 1 twice that: 10 and 20 at c = 0, as emitted, then 100
        // and 200 at c = 90.
        const int r = (c + 10) * (b.col + 1);
        b.ang = h;
        b.x = boss.x + r * std::cos(h);
        b.y = boss.y + r * std::sin(h);
    }
    if (c >= 150 && c <= 299 && c % 2 == 0) {
        const int u = random_int(10000);
        const int v = random_int(10000);
        ai_emit(20, boss.x, boss.y, v * TWO_PI / 10000 - PI + aim, 5 + (2.0 * u / 10000 - 1), 20, 1, 0, 0, 100, true);
    }
    if (c == 400) end_pattern(false);
}

void ai_sway_ring() {
    const int c = pattern_c();
    sway_ring(c, 15, gl.ending == 1);
    if (c == 400) end_pattern(false);
}

void ai_sway_ring_spray() {
    const int c = pattern_c();
    sway_ring(c, 10, true);
    if (c <= 299) {
        aim_boss();
        quarter_spray_bullet(c, 15, true);
    }
    if (c == 400) end_pattern(false);
}

void ai_spiral_mines() {
    const int c = pattern_c();
    // Mines are laid in rounds of 75 frames: five rounds in mode 2, otherwise three up to form 2
    // and four in form 3.
    const int l = gl.mode == 2 ? 375 : boss.form <= 2 ? 225 : 300;
    if (c >= 0 && c < l) {
        // Ten directions 36 degrees apart are visited in turn, each round shifted by 4.5 degrees.
        // At c = 80 the base angle is 4.5 degrees and the radius 5 * 4 + 30 = 50.
        const double d = rand_spread(PI / 15) + (c % 10) * PI / 5 + (c / 75) * PI / 40;
        const int r = (c % 75) * 4 + 30;
        const bool bright = gl.ending == 1;
        ai_emit(0, boss.x + r * std::cos(d), boss.y + r * std::sin(d), d, 0, bright ? 25 : 15, c / 75, 0, 1, 200, bright,
                bright ? 0.8 : 0.7);
    }
    // Mines are emitted with speed 0 and wait for this launch, 20 frames after the laying ends.
    if (c == l + 20) launch_all(2);
    if (c == l + 50) end_pattern(false);
}

void ai_petal_shot() {
    const int c = pattern_c();
    if (c <= 299) {
        const double b = rand_spread(PI / 3);
        // The aim is renewed on the frame after a launch (1, 61, 121), so a whole batch shares one
        // axis.
        if (c == 0 || (c - 1) % 60 == 0) aim_boss();
        const double a = boss.ang;
        // The start lies at a + b but the heading is a - b, mirrored about the aim, so bullets
        // cross the axis instead of fanning out.
        ai_emit(4, boss.x + 48 * std::cos(a + b), boss.y + 48 * std::sin(a + b), a - b, 0, 20, (c - 1) / 60, 7, 0, 5,
                false);
    }
    // The launch follows the emission, so the bullet laid on frame 60 leaves with its own batch.
    if (c > 0 && c % 60 == 0) launch_all(4);
    if (c == 400) end_pattern(true);
}

void ai_arc_wall() {
    const int c = pattern_c();
    // The interval is 8, 6 or 4 frames for forms 1 to 3; a form of 5 would make the divisor zero.
    if (c <= 299 && c % (10 - 2 * boss.form) == 0) {
        aim_boss();
        const double h = rand_spread(PI / 6);
        for (int i = 0; i < 10; ++i) {
            // Only the start points spread over 120 degrees. All ten lances share one heading, so
            // the wall keeps its shape in flight.
            const double l = i * (TWO_PI / 3) / 10 - THIRD_PI + boss.ang + h;
            ai_emit(20, boss.x + 32 * std::cos(l), boss.y + 32 * std::sin(l), boss.ang + h, 0, 10, ((c - 1) % 60) / 10, 0,
                    0, 5, true, 0.7);
        }
    }
    // A wall laid between launches stands still until the next multiple of ten; one laid at c = 4
    // waits six frames.
    if (c > 0 && c % 10 == 0) launch_all(6.5);
    if (c == 400) end_pattern(true);
}

void ai_lance_volley() {
    const int c = pattern_c();
    if (c >= 0 && c <= 299) {
        if (c % 4 == 0) {
            // This aim is taken once and holds for the volley, while fan_lance below asks for the
            // player's direction every frame.
            if (c == 0) aim_boss();
            for (int n = 0; n < 10; ++n) {
                const int k = random_int(10);
                const double d = k * (TWO_PI / 3) / 10 - THIRD_PI + boss.ang;
                ai_emit(20, boss.x + 92 * std::cos(d), boss.y + 92 * std::sin(d), d, 8, 20, 4, 0, 0, 5, true);
            }
        }
        fan_lance(20);
    }
    if (c == 400) end_pattern(true);
}

void ai_circling_lances() { circling_lances(false); }
void ai_circling_lances_far() { circling_lances(true); }

void ai_orbit_lasers() {
    const int c = pattern_c();
    // The lasers point to the wider side of the field: left when the boss is right of x = 320,
    // otherwise right.
    const double side = boss.x > 320 ? PI : TWO_PI;
    boss.ang = side;
    if (c == 0) {
        for (int i = 0; i < 4; ++i) {
            ai_emit(4, boss.x + 100 * std::cos(i * HALF_PI), boss.y + 100 * std::sin(i * HALF_PI), 0, 3, 15, 0, 0, ANCHOR,
                    100, false);
        }
    }
    for (int i = 0; i < 4; ++i) {
        Bullet& b = slot(i);
        if (b.active != 1 || b.pierce != ANCHOR) continue;
        place_on_circle(b, TWO_PI * std::sin(c * PI / 200) + i * HALF_PI);
        if (c == 290) clear_bullet(b);
    }
    if (c == 10) {
        for (int i = 0; i < 4; ++i) {
            Bullet& b = slot(i);
            if (b.active != 1 || b.pierce != ANCHOR) continue;
            for (int img = 0; img < 2; ++img) {
                // The side is copied into the laser at c = 10 and its heading does not follow the
                // anchor, so it stays horizontal while its base circles.
                if (Blade* l = ai_laser(b, false, img, 25)) l->angle = side;
            }
        }
    }
    for (Blade& b : blade) {
        if (!boss_laser(b)) continue;
        if (b.anchor == 0 || b.anchor == 1) {
            follow_anchor(b, false);
            if (b.cnt == 50) widen(b, 30, 0.8);
        }
        se_request[LASER_SE] = 1;
    }
    // Clearing the lasers and ending the act go by boss.cnt, while the anchors go by c; retiming
    // one does not move the other.
    if (boss.cnt == 290) clear_boss_lasers();
    if (boss.cnt == 400) end_pattern(false);
}

void ai_orbit_lasers_turn() {
    const int c = pattern_c();
    if (c == 0) {
        for (int i = 0; i < 4; ++i) {
            const double g = i * HALF_PI;
            ai_emit(4, boss.x + 100 * std::cos(g), boss.y + 100 * std::sin(g), g, 3, 15, 0, 0, ANCHOR, 100, false);
        }
    }
    for (int i = 0; i < 4; ++i) {
        Bullet& b = slot(i);
        if (b.active != 1 || b.pierce != ANCHOR) continue;
        // The swing is half a turn each way: half round at c = 100, back at 200, then the opposite
        // side.
        const double g = PI * std::sin(c * PI / 200) + i * HALF_PI;
        place_on_circle(b, g);
        if (c == 290) clear_bullet(b);
        if (gl.mode == 2 && c % 3 == 0) {
            const double x = boss.x + 100 * std::cos(g);
            const double y = boss.y + 100 * std::sin(g);
            ai_emit(4, x, y, g, 3, 15, 0, 0, 0, 16, false);
        }
    }
    if (c == 10) {
        for (int i = 0; i < 4; ++i) {
            Bullet& b = slot(i);
            if (b.active != 1 || b.pierce != ANCHOR) continue;
            for (int img = 0; img < 2; ++img) {
                if (Blade* l = ai_laser(b, true, img, 25)) l->angle = b.ang;
            }
        }
    }
    for (Blade& b : blade) {
        if (!boss_laser(b)) continue;
        if (b.anchor == 0 || b.anchor == 1) {
            follow_anchor(b, true);
            if (b.cnt == 50) widen(b, 30, 0.8);
            // The laser falls back to its starting width and a length of 0, so it is wide from
            // count 50 to 159.
            if (b.cnt == 160) {
                b.half_width = 2;
                b.length = 0;
            }
        }
        se_request[LASER_SE] = 1;
    }
    if (boss.cnt == 290) clear_boss_lasers();
    if (boss.cnt == 400) end_pattern(false);
}

void ai_fan_lasers() {
    const int c = pattern_c();
    if (c == 0) {
        aim_boss();
        for (int i = 0; i < 10; ++i) {
            // The ten anchors stand 18 degrees apart, from 90 degrees on one side of the aim to 72
            // on the other.
            const double a = (i - 5) * PI / 10 + boss.ang;
            ai_emit(4, boss.x + 50 * std::cos(a), boss.y + 50 * std::sin(a), a, 0, 15, 0, 0, ANCHOR, 100, false);
        }
    }
    if (c == 330) {
        for (Bullet& b : current_barrage().bullet) {
            if (b.active == 1 && b.pierce == ANCHOR) {
                b.spd = 4;
                b.pierce = LET_GO;
            }
        }
    }
    if (c >= 0 && c < 300 && c % 2 == 0) fan_lance(20);
    if (c >= 21 && c <= 229 && c % 5 == 0) {
        // The anchors are emitted before the first fan_lance, so they own the low slots. A draw
        // that finds no anchor there skips this laser.
        Bullet& b = slot(random_int(10));
        if (b.active == 1 && b.pierce == ANCHOR) {
            if (Blade* l = ai_laser(b, true, 0, 25)) l->angle = b.ang;
        }
    }
    for (Blade& b : blade) {
        if (!boss_laser(b)) continue;
        if (b.anchor == 0 || b.anchor == 1) {
            if (b.cnt == 30) widen(b, 30, 1);
            // Lasers here never follow their anchor. The last can start at c = 225 and is gone
            // after 100 counts, before the anchors leave at 330.
            if (b.cnt == 100) {
                clear_blade(b);
                se_request[LASER_SE] = 1;
                continue;
            }
        }
        se_request[LASER_SE] = 1;
    }
    if (boss.cnt == 450) end_pattern(false);
}

void ai_jitter_rings() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    if (c >= 0 && c < 300) {
        // The interval is 13, 12 or 11 frames for modes 0 to 2, and 3, 2 or 1 for the fan below; a
        // mode of 3 would divide by zero there.
        if (c % (13 - gl.mode) == 0) {
            aim_boss();
            const int b = c / 14;
            for (int i = 0; i < 30; ++i) {
                const int m = random_int(10000);
                // The jitter of up to 15 degrees either way exceeds half the 12-degree gap, so
                // neighbours may swap places. Later rings are faster: at c = 286 the step is 20
                // and the speed 8.
                ai_emit(20, boss.x, boss.y, g.ang + i * PI / 15 + m * SIXTH_PI / 10000 - PI / 12, 4 + 0.2 * b, 15, 2, 0,
                        0, 16, true);
            }
        }
        if (c % (3 - gl.mode) == 0) fan_lance(20);
    }
    if (c == 400) end_pattern(true);
}

void ai_return_rings() {
    const int c = pattern_c();
    Barrage& g = current_barrage();
    if (c == 0) g.ang = rad_boss_to_player();
    // Rings come in bursts on the first four frames of every 20, and the place in the burst gives
    // the colour.
    if (c <= 299 && c % 20 < 4) {
        aim_boss();
        const int b = c / 14;
        for (int i = 0; i < 25; ++i) {
            const int m = random_int(10000);
            ai_emit(20, boss.x, boss.y, g.ang + i * TWO_PI / 25 + m * QUARTER_PI / 10000 - PI / 8, 4 + 0.2 * b, 15, c % 20,
                    0, 0, 60, true);
        }
    }
    const double floor = -(gl.mode + 6);
    for (Bullet& b : g.bullet) {
        // The speed passes through zero and turns negative, which sends lances back along their
        // path. One fired at 4 stops after 20 frames and, in mode 0, reaches -6 after about 50.
        if (b.spd > floor) b.spd -= 0.2;
    }
    if (c == 400) end_pattern(true);
}
