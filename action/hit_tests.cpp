// Contact tests. A moving object is also tested at points along the path it
// covered since the previous frame, so fast shots and bullets cannot jump over
// a target. Replays depend on the exact points, so the sweeps step exactly as
// written: from the previous position, one radius sum at a time.
#include "action/hit_tests.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/records.h"
#include "stage/records.h"

#include <cmath>

namespace {

// A sweep is walked only for a finite, positive step count: both radii 0 or an
// infinite speed would otherwise never leave the loop. Counts far past any
// motion the game makes are not walked either, so a contact test always ends
// in bounded time; the present position is still tested.
bool sweep_walkable(double n) { return n > 0 && n <= HIT_SWEEP_STEPS_MAX; }

double sq(double v) { return v * v; }

double bullet_radius(const Bullet& b) { return b.range * b.scale; }

const Bullet& group_bullet(int g, int i) { return bullet_group[g].bullet[i]; }
Bullet& barrage_bullet(int k, int i) { return barrage[k].bullet[i]; }

// The sector step of the blade swing, after its circle made contact.
int combo_sector(double offset, double tx, double ty, double limit) {
    if (offset < blade_combo.half_angle) return 1;
    if (edge_distance(tx, ty, player.x, player.y, player.angle, blade_combo.half_angle) < limit) return 1;
    return 0;
}

int combo_circle(double tx, double ty, double r1, double r2) {
    return hit_circle(blade_combo.x, blade_combo.y, tx, ty, r1, r2, blade_combo.speed, blade_combo.angle);
}

int bullet_vs_player(const Bullet& b, double ring) {
    return hit_circle(b.x, b.y, player.x + player.hit_dx, player.y + player.hit_dy, bullet_radius(b), ring, b.spd,
                      b.ang);
}

// 1 a hit, 2 a graze, else 0.
int hit_or_graze(const Bullet& b) {
    if (b.cnt <= 0) return 0;
    if (bullet_vs_player(b, player.hit_range)) return 1;
    return bullet_vs_player(b, player.graze_range) ? 2 : 0;
}

int graze_only(const Bullet& b) {
    if (b.cnt <= 0) return 0;
    return bullet_vs_player(b, player.graze_range);
}

// The target is swept back along the bullet's motion: the same relative path.
int bullet_vs_body(const Bullet& b, double x, double y, double r) {
    if (b.cnt <= 0) return 0;
    return hit_circle(x, y, b.x, b.y, r, bullet_radius(b), b.spd, b.ang);
}

// The companion rules shared by enemy and boss bullets. `r` is the bullet's
// radius for this kind of bullet; the factors scale the companion's radius.
int companion_contact(int u, Bullet& b, double r, bool boss_bullet) {
    Companion& c = companion[u];
    if (c.present != 1 || b.cnt <= 0) return 0;
    const int ability = c.record.ability;
    auto touches = [&](double factor) { return hit_circle(b.x, b.y, c.x, c.y, r, c.range * factor, b.spd, b.ang); };
    if (ability == 23) {
        // Attraction bends the bullet toward the unit, then the ordinary test runs.
        if (touches(3)) b.ang = std::atan2(c.y - b.y, c.x - b.x);
    } else if (ability == 24) {
        if (b.additive == 0 && b.fade == 0 && touches(1.5)) {
            b.power = 0;
            b.fade = 200;
            if (boss_bullet && boss.frame_count >= 4) c.vitality -= 500;
            return 0;
        }
    } else if (ability == 33 && !boss_bullet) {
        if (touches(3)) {
            b.ang = std::atan2(c.y - b.y, c.x - b.x) + PI;
            b.turned = 2;
            b.power = c.attack;
            c.vitality -= 125;
            return 0;
        }
    }
    if (!touches(1)) return 0;
    if (c.record.special == 10013 && player.invincible > 0) return 1;
    c.vitality -= boss_bullet ? 1000 : 500;
    return 1;
}

}  // namespace

int hit_circle(double x1, double y1, double x2, double y2, double r1, double r2, double speed, double heading) {
    const double R = r1 + r2;
    const double m = std::fabs(speed);
    if (m > R) {
        double px = x1 + speed * std::cos(heading + PI);
        double py = y1 + speed * std::sin(heading + PI);
        const double n = m / R;
        if (sweep_walkable(n)) {
            const double cx = std::cos(heading);
            const double cy = std::sin(heading);
            for (int i = 0; i < n; ++i) {
                if (sq(px - x2) + sq(py - y2) < R * R) return 1;
                px += R * cx;
                py += R * cy;
            }
        }
    }
    return sq(x1 - x2) + sq(y1 - y2) < R * R ? 1 : 0;
}

int hit_circle2(double x1, double y1, double x2, double y2, double r1, double r2, double speed1, double speed2,
                double heading1, double heading2) {
    if (r1 < 0.5) r1 = 0.5;
    if (r2 < 0.5) r2 = 0.5;
    const double R = r1 + r2;
    const double d2 = sq(x1 - x2) + sq(y1 - y2);
    const double v = std::fabs(speed1) + std::fabs(speed2) + R;
    if (v * v < d2) return 0;
    double k1 = std::fabs(speed1) / r1;
    double k2 = std::fabs(speed2) / r2;
    if (k1 > 300) k1 = 0;
    if (k2 > 300) k2 = 0;
    if (d2 < R * R) return 1;
    if (k1 < 1 && k2 < 1) return 0;
    double p1x = x1 + speed1 * std::cos(heading1 + PI);
    double p1y = y1 + speed1 * std::sin(heading1 + PI);
    const double s2x = x2 + speed2 * std::cos(heading2 + PI);
    const double s2y = y2 + speed2 * std::sin(heading2 + PI);
    const double c1x = std::cos(heading1), c1y = std::sin(heading1);
    const double c2x = std::cos(heading2), c2y = std::sin(heading2);
    // Both counts are at most 300 (or not a number), so the loops end.
    for (int i = 0; i <= k1; ++i) {
        double p2x = s2x;
        double p2y = s2y;
        for (int j = 0; j <= k2; ++j) {
            if (sq(p1x - p2x) + sq(p1y - p2y) < R * R) return 1;
            p2x += r2 * c2x;
            p2y += r2 * c2y;
        }
        if (sq(p1x - p2x) + sq(p1y - p2y) < R * R) return 1;
        p1x += r1 * c1x;
        p1y += r1 * c1y;
    }
    return 0;
}

int hit_ellipse(double x1, double y1, double x2, double y2, double r, double ax, double ay, double speed,
                double heading) {
    const double s = (ax + ay) / 2 + r;
    const double m = std::fabs(speed);
    const double ax2 = ax * ax;
    const double ay2 = ay * ay;
    if (m > s) {
        double px = x1 + speed * std::cos(heading + PI);
        double py = y1 + speed * std::sin(heading + PI);
        const double n = m / s;
        if (sweep_walkable(n)) {
            const double cx = std::cos(heading);
            const double cy = std::sin(heading);
            for (int i = 0; i < n; ++i) {
                if (sq(px - x2) / ax2 + sq(py - y2) / ay2 < 1) return 1;
                px += s * cx;
                py += s * cy;
            }
        }
    }
    return sq(x1 - x2) / ax2 + sq(y1 - y2) / ay2 < 1 ? 1 : 0;
}

double dist_point_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    double t = -((dx * (ax - px) + dy * (ay - py)) / (dx * dx + dy * dy));
    // A NaN t stays NaN, so the distance of a zero-length segment is not a number.
    if (t < 0) t = 0;
    else if (t > 1) t = 1;
    return std::sqrt(sq(ax + t * dx - px) + sq(ay + t * dy - py));
}

int hit_quad(double x, double y, double r, const BladePoint* c) {
    for (int k = 0; k < 4; ++k) {
        if (sq(c[k].x - x) + sq(c[k].y - y) < r * r) return 1;
    }
    const double e01x = c[1].x - c[0].x, e01y = c[1].y - c[0].y;
    const double q0x = x - c[0].x, q0y = y - c[0].y;
    const double h = std::atan2(e01x * q0y - e01y * q0x, e01x * q0x + e01y * q0y);
    const double e23x = c[3].x - c[2].x, e23y = c[3].y - c[2].y;
    const double q2x = x - c[2].x, q2y = y - c[2].y;
    const double t = std::atan2(e23x * q2y - e23y * q2x, e23x * q2x + e23y * q2y);
    if (h >= 0 && h <= HALF_PI && t >= 0 && t <= HALF_PI) return 1;
    for (int k = 0; k < 4; ++k) {
        const BladePoint& a = c[k];
        const BladePoint& b = c[(k + 1) % 4];
        if (dist_point_segment(x, y, a.x, a.y, b.x, b.y) < r) return 1;
    }
    return 0;
}

// ---- Shots and the blade swing --------------------------------------------

// The shot's facing goes to the tests unchanged as the heading: its swept
// points lie across its flight. Recorded fights depend on it.
int hit_shot_enemy(int s, int e) {
    const Shot& sh = shot[s];
    const Enemy& en = enemy[e];
    if (sh.cnt <= 0) return 0;
    if (!hit_circle(sh.x, sh.y, en.x, en.y, sh.radius, en.radius, sh.speed, sh.angle)) return 0;
    battle.shot_hits += 1;
    return 1;
}

int hit_shot_boss(int s) {
    const Shot& sh = shot[s];
    if (sh.cnt <= 0) return 0;
    // The ellipse of box_w x box_h replaces the circle only when both are set.
    const int hit = (boss.box_w >= 1 && boss.box_h >= 1)
                        ? hit_ellipse(sh.x, sh.y, boss.x, boss.y, sh.radius, boss.box_w, boss.box_h, sh.speed,
                                      sh.angle)
                        : hit_circle(sh.x, sh.y, boss.x, boss.y, sh.radius, boss.range, sh.speed, sh.angle);
    if (!hit) return 0;
    battle.shot_hits += 1;
    return 1;
}

int hit_shot_bullet(int s, int g, int i) {
    const Shot& sh = shot[s];
    const Bullet& b = group_bullet(g, i);
    if (sh.cnt <= 0 || b.cnt <= 0) return 0;
    return hit_circle2(sh.x, sh.y, b.x, b.y, sh.radius, bullet_radius(b), sh.speed, b.spd, sh.angle, b.ang);
}

int hit_shot_barrage(int s, int k, int i) {
    const Shot& sh = shot[s];
    const Bullet& b = barrage_bullet(k, i);
    if (sh.cnt <= 0 || b.cnt <= 0) return 0;
    return hit_circle2(sh.x, sh.y, b.x, b.y, sh.radius, bullet_radius(b), sh.speed, b.spd, sh.angle, b.ang);
}

int hit_combo_enemy(int e) {
    const Enemy& en = enemy[e];
    if (blade_combo.active <= 0) return 0;
    if (!combo_circle(en.x, en.y, blade_combo.radius, en.radius)) return 0;
    return combo_sector(facing_offset(e), en.x, en.y, en.radius);
}

int hit_combo_boss() {
    if (blade_combo.active <= 0) return 0;
    const double r = dist_player_boss() < 30 ? blade_combo.radius + 5 : blade_combo.radius - 10;
    if (!combo_circle(boss.x, boss.y, r, boss.range)) return 0;
    return combo_sector(facing_offset_boss(), boss.x, boss.y, boss.range);
}

int hit_combo_bullet(int g, int i) {
    const Bullet& b = group_bullet(g, i);
    if (blade_combo.active <= 0 || b.cnt <= 0) return 0;
    const double r = bullet_radius(b);
    if (!combo_circle(b.x, b.y, blade_combo.radius, r)) return 0;
    return combo_sector(facing_offset_group_bullet(g, i), b.x, b.y, r);
}

int hit_combo_barrage(int k, int i) {
    const Bullet& b = barrage_bullet(k, i);
    if (blade_combo.active <= 0 || b.cnt <= 0) return 0;
    const double r = bullet_radius(b);
    if (!combo_circle(b.x, b.y, blade_combo.radius, r)) return 0;
    return combo_sector(facing_offset_barrage_bullet(k, i), b.x, b.y, r);
}

int hit_combo_block(int b) {
    const Block& bl = block[b];
    if (blade_combo.active <= 0) return 0;
    if (!combo_circle(bl.x, bl.y, blade_combo.radius, bl.width)) return 0;
    return combo_sector(facing_offset_block(b), bl.x, bl.y, bl.width);
}

// ---- Bullets --------------------------------------------------------------

int hit_bullet_player(int g, int i) { return hit_or_graze(group_bullet(g, i)); }
int graze_bullet_player(int g, int i) { return graze_only(group_bullet(g, i)); }
int hit_barrage_player(int k, int i) { return hit_or_graze(barrage_bullet(k, i)); }
int graze_barrage_player(int k, int i) { return graze_only(barrage_bullet(k, i)); }

int hit_bullet_enemy(int g, int i, int e) {
    return bullet_vs_body(group_bullet(g, i), enemy[e].x, enemy[e].y, enemy[e].radius);
}

int hit_bullet_boss(int g, int i) { return bullet_vs_body(group_bullet(g, i), boss.x, boss.y, boss.range); }

int hit_barrage_enemy(int k, int i, int e) {
    return bullet_vs_body(barrage_bullet(k, i), enemy[e].x, enemy[e].y, enemy[e].radius);
}

int hit_barrage_boss(int k, int i) { return bullet_vs_body(barrage_bullet(k, i), boss.x, boss.y, boss.range); }

// Enemy bullets meet a companion with their unscaled range.
int hit_bullet_companion(int u, int g, int i) {
    Bullet& b = bullet_group[g].bullet[i];
    return companion_contact(u, b, b.range, false);
}

int hit_barrage_companion(int u, int k, int i) {
    Bullet& b = barrage_bullet(k, i);
    return companion_contact(u, b, bullet_radius(b), true);
}

// ---- Bodies and blade objects ---------------------------------------------

int hit_enemy_body(double x, double y, int e) {
    const Enemy& en = enemy[e];
    if (en.active != 1) return 0;
    return hit_circle(x, y, en.x, en.y, 35, en.radius / 2, en.speed, en.angle);
}

int hit_boss_body(double x, double y) {
    if (boss.active != 1) return 0;
    return hit_circle(x, y, boss.x, boss.y, 35, boss.range / 2, boss.spd, boss.ang);
}

namespace {
bool blade_hurts(const Blade& bl) { return bl.active > 0 && bl.length != 0; }
}  // namespace

int hit_blade_player(int b) {
    const Blade& bl = blade[b];
    if (!blade_hurts(bl)) return 0;
    return hit_quad(player.x, player.y, player.hit_range, bl.quad);
}

int hit_blade_enemy(int e, int b) {
    const Blade& bl = blade[b];
    if (!blade_hurts(bl)) return 0;
    return hit_quad(enemy[e].x, enemy[e].y, 16, bl.quad);
}

int hit_blade_boss(int b) {
    const Blade& bl = blade[b];
    if (!blade_hurts(bl)) return 0;
    return hit_quad(boss.x, boss.y, 16, bl.quad);
}

int hit_blade_bullet(int g, int b, int i) {
    const Blade& bl = blade[b];
    if (!blade_hurts(bl)) return 0;
    const Bullet& bu = group_bullet(g, i);
    return hit_quad(bu.x, bu.y, 10, bl.quad);
}

int hit_blade_barrage(int k, int b, int i) {
    const Blade& bl = blade[b];
    if (!blade_hurts(bl)) return 0;
    const Bullet& bu = barrage_bullet(k, i);
    return hit_quad(bu.x, bu.y, 10, bl.quad);
}
