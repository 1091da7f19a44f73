// Helpers of the first-part bosses' patterns.
#include "boss/pattern_helpers.h"

#include "action/geometry.h"
#include "action/records.h"
#include "boss/barrages.h"
#include "boss/records.h"
#include "platform/platform.h"
#include "enemy/enemy_act.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

int t_now() { return current_barrage().cnt; }

double face_player() {
    const double aim = rad_boss_to_player();
    boss.ang = aim;
    return aim;
}

int direct_bullet(int kind, int col, double x, double y, double ang, double spd, double power) {
    const int j = barrage_free_slot(boss.barrage);
    if (j < 0) return -1;
    Bullet& b = current_barrage().bullet[j];
    b.active = 1;
    b.cnt = 0;
    b.kind = kind;
    // The range comes from the table of bullet kinds, so kind must be a valid index there.
    b.range = bullet_kind[kind].range;
    b.scale = 1;
    b.x = x;
    b.y = y;
    b.ang = ang;
    b.spd = spd;
    b.power = power;
    b.col = col;
    b.pierce = 1;
    se_request[0] = 1;
    return j;
}

void flank_shot(double radius, double q, int kind, double spd, double power, int col, int pierce, int life) {
    const double aim = face_player();
    const int sy = rand_sign();
    const int sx = rand_sign();
    // The signs act on the x and y offsets separately: a point at 30 degrees may also land at 150,
    // 210 or 330. The bullet flies parallel to the line from boss to player, not from its own
    // start point to the player.
    barrage_add(kind, boss.x + sx * radius * std::cos(boss.ang + q), boss.y + sy * radius * std::sin(boss.ang + q), aim,
                0, spd, power, col, 0, pierce, life);
}

namespace {
constexpr int BEAM_SOUND = 12;
}  // namespace

void beam_guide(double angle, double dist, int image_frame, double damage) {
    const int n = blade_find_slot();
    if (n < 0) return;
    Blade& b = blade[n];
    b.image_frame = image_frame;
    b.image = 0;
    b.angle = angle;
    b.x = b.pivot_from.x = boss.x + dist * std::cos(angle);
    b.y = b.pivot_from.y = boss.y + dist * std::sin(angle);
    b.active = 1;
    b.damage = damage;
    b.cnt = 0;
    b.anchor = 0;
    b.pivot_on = 0;
    b.half_width = 2;
    b.reach = 500;
    b.length = 0;   // a harmless guide line
    b.pivot.x = boss.x;
    b.pivot.y = boss.y;
}

void beam_blades_turn() {
    for (Blade& b : blade) {
        if (b.active > 0 && b.follow == 0) {
            // The change is made once, on count 10 alone; a frame without this call at that count
            // leaves the guide thin.
            if ((b.anchor == 0 || b.anchor == 1) && b.cnt == 10) {
                b.half_width = 30;
                b.length = 0.5;
                b.pivot_on = 1;
                // The turn runs backwards from the guide's own angle, so a caller that wants it
                // centred on an aim starts the guide 45 degrees ahead.
                b.spin_span = -HALF_PI;
                b.spin_base = b.angle;
                b.spin_time = 100;
                b.spin_start = 10;
                b.spin_ease = 0;
            }
            se_request[BEAM_SOUND] = 1;
        }
    }
}

void beam_blades_clear() {
    for (Blade& b : blade) {
        if (b.active == 1 && b.follow == 0) clear_blade(b);
    }
}

void orbit_wheel() {
    Barrage& g = current_barrage();
    Bullet& centre = g.bullet[0];
    centre.spd = 7;
    // Without a live centre the ring is left alone and keeps its last headings.
    if (centre.active != 1) return;
    for (Bullet& b : g.bullet) {
        if (b.behaviour != 1) continue;
        b.ang = g.ang;
        // The ring is shifted by the centre's own step, 7 along g.ang, so that it keeps pace.
        b.x += std::cos(g.ang) * centre.spd;
        b.y += std::sin(g.ang) * centre.spd;
        // The angle to the centre plus a quarter turn is the tangent: a bullet straight to the
        // right of the centre gets 180 + 90 = 270 degrees.
        b.ang = std::atan2(centre.y - b.y, centre.x - b.x) + HALF_PI;
        b.spd = 5;
    }
}

void end_act_still(int next_act) {
    boss.spd = 0;
    boss_end_act(next_act);
}

void discard_draw() {
    const int unused = random_int(10000);
    (void)unused;
}

double random_heading() {
    const double m = rad_boss_to_player();
    // A draw of 5000 cancels PI and heads straight for the player; 0 heads directly away.
    return random_int(10000) * TWO_PI / 10000 - PI + m;
}

int sprite_step(int m, const int* upto, int n) {
    // With upto {3, 5, 9}, m = 4 gives 1 and m = 12 gives 2.
    for (int i = 0; i < n; ++i) {
        if (m <= upto[i]) return i;
    }
    return n - 1;
}
