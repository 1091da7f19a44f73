// Blade objects: beams, lasers, slashes and shields as quads, shared by the
// characters and the bosses; their update, and the characters' creators and
// followers.
#include <cmath>

#include "action/effects.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/shell.h"

namespace {

// Heading 0 points up the screen and grows clockwise, so a step forward is (sin f, -cos f). At
// player.angle PI / 2 the base lands k to the right of the player.
void place_ahead(Blade& b, double k) {
    const double f = player.angle;
    b.x = player.x + std::sin(f) * k;
    b.y = player.y - std::cos(f) * k;
}

void place_behind(Blade& b, double k) {
    const double f = player.angle;
    b.x = player.x - std::sin(f) * k;
    b.y = player.y + std::cos(f) * k;
}

// Beams sit a little off the base point so they leave the gun, not the body.
void beam_adjust(Blade& b) {
    // The compares are exact, so they hold when player.angle carries these very constants, the way
    // quarter_facing returns them. An angle slightly off gets no shift, and neither does facing
    // up.
    if (player.angle == PI / 2 || player.angle == 3 * PI / 2) b.y -= 3;
    else if (player.angle == PI) b.x += 2;
}

// A new object in the first free slot, or nullptr when all 30 are in use.
Blade* new_blade(int follow, int image, int anchor, double half_width, double reach, double length, int damage) {
    // Fields not set here, such as spin, pivot and src, keep what clear_blade left in the slot.
    // length is a scale for corners(), not a distance: 0 folds the quad to a point, 1 gives full
    // size.
    const int k = blade_find_slot();
    if (k < 0) return nullptr;
    Blade& b = blade[k];
    b.active = 1;
    b.cnt = 0;
    b.follow = follow;
    b.image = image;
    b.anchor = anchor;
    b.half_width = half_width;
    b.reach = reach;
    b.length = length;
    b.damage = damage;
    // The quads take cos for x and sin for y, so a quarter turn comes off the heading: 0 becomes
    // -PI / 2, which points up because y grows downward.
    b.angle = player.angle - PI / 2;
    return &b;
}

void end_blade(Blade& b) { clear_blade(b); }

bool anchored(const Blade& b) { return b.anchor == 0 || b.anchor == 1; }

// The facing of the quarter an angle (heading + PI/2, normalised) points into.
double quarter_facing(double a) {
    // A direction angle of 0 (right) is passed in as PI / 2, falls between PI / 4 and 3 * PI / 4,
    // and returns PI / 2. An exact boundary such as PI / 4 belongs to the quarter after it.
    const double h = rad_normalize(a);
    if (h == 0) return PI / 2;
    if (h < PI / 4) return 0;
    if (h < 3 * PI / 4) return PI / 2;
    if (h < 5 * PI / 4) return PI;
    if (h < 7 * PI / 4) return 3 * PI / 2;
    return 0;
}

// Scales the quad by s about its own centre. Points run round the edge: 0 and 1 are the near side,
// 2 and 3 the far side.
void corners(const Blade& b, double s, BladePoint q[4]) {
    const double L = b.half_width;
    const double W = b.reach;
    const double a = b.angle;
    // Half of the lost depth moves the near edge forward. With reach 100 and s 0.5, u is 25, so
    // the quad spans 25 to 75; with s 0 all four points meet at 50.
    const double u = (1 - s) / 2 * W;
    q[0].x = b.x + s * L * std::cos(a + PI / 2) + u * std::cos(a);
    q[0].y = b.y + s * L * std::sin(a + PI / 2) + u * std::sin(a);
    q[1].x = b.x + s * L * std::cos(a - PI / 2) + u * std::cos(a);
    q[1].y = b.y + s * L * std::sin(a - PI / 2) + u * std::sin(a);
    q[2].x = q[1].x + s * W * std::cos(a);
    q[2].y = q[1].y + s * W * std::sin(a);
    q[3].x = q[0].x + s * W * std::cos(a);
    q[3].y = q[0].y + s * W * std::sin(a);
}

// Same corner order as corners(), but at full size whatever length says.
void outer_quad(Blade& b) {
    const double L = b.half_width;
    const double W = b.reach;
    const double a = b.angle;
    b.outer[0].x = b.x + L * std::cos(a + PI / 2);
    b.outer[0].y = b.y + L * std::sin(a + PI / 2);
    b.outer[1].x = b.x + L * std::cos(a - PI / 2);
    b.outer[1].y = b.y + L * std::sin(a - PI / 2);
    b.outer[2].x = b.outer[1].x + W * std::cos(a);
    b.outer[2].y = b.outer[1].y + W * std::sin(a);
    b.outer[3].x = b.outer[0].x + W * std::cos(a);
    b.outer[3].y = b.outer[0].y + W * std::sin(a);
}

void update_one(Blade& b) {
    // Both quads are built before the spin below moves the angle, so a turn shows in them one
    // update later.
    outer_quad(b);
    corners(b, b.length, b.quad);
    const double T = b.spin_time;
    if (T != 0) {
        const double t = b.cnt - b.spin_start;
        // Eased spins start fast and slow down: halfway through T, ease 1 has covered 0.75 of
        // spin_span and the linear form 0.5.
        const double z = b.spin_ease == 1 ? b.spin_span * (2 * t / T - t * t / (T * T)) : t * b.spin_span / T;
        b.angle = b.spin_base + z;
        if (b.pivot_on == 1) {
            // The start point is rotated afresh each time, so rounding does not build up. -z makes
            // the base turn the same way as b.angle, because blade_rotate_point turns the opposite
            // way for a positive angle.
            blade_rotate_point(b.pivot_from.x, b.pivot_from.y, b.pivot.x, b.pivot.y, -z, &b.y, &b.x);
        }
    }
    if (b.cnt - b.spin_start > T) {
        b.pivot_on = 0;
        b.spin_time = 0;
    }
    // The followers key their stages on exact cnt values, so it has to advance by exactly one per
    // update.
    b.cnt += 1;
}

int bomb_damage(double factor) {
    // The cast drops the fraction once, after all the factors are multiplied.
    return static_cast<int>(player.bomb_power * player.bomb_scale * player.bomb_mult * factor);
}

// Facing from a quarter turn of the lock-on heading, and the jump of the dash.
void lockon_dash_frame(Blade& b, int n) {
    // Frames 1 to 3 dash out and 31 to 33 dash back; frames 0 and 30 just set the facing.
    const int m = n % 30;
    if (m == 0) {
        player.angle = quarter_facing(b.angle + PI / 2);
        return;
    }
    if (m < 1 || m > 3) return;
    player.afterimage = 1;
    player.afterimage_x = player.x;
    player.afterimage_y = player.y;
    // With the lock-on reach of 270 this is 80 a frame, so three frames cover 240, the range
    // riel_lockon accepts.
    const double jump = b.reach / 3 - 10;
    const double h = n > 30 ? b.angle + PI : b.angle;
    player.x += std::cos(h) * jump;
    player.y += std::sin(h) * jump;
    const double a = rad_normalize((n > 20 ? b.angle + PI : b.angle) + PI / 2);
    player.angle = quarter_facing(a);
    if (m == 1) effect_iai(player.x, player.y, a);
}

// Shared by the lock-on that finds no target and the one that runs to its end; both must give the
// player back control.
void end_special() {
    special.active = 0;
    special.cnt = 0;
    player.state = 0;
    player.move_lock = 0;
}

}  // namespace

// Clears the slot but does not mark it as used: until the caller sets active, a second call
// returns the same index.
int blade_find_slot() {
    for (int i = 0; i < BLADE_COUNT; ++i) {
        if (blade[i].active != 0) continue;
        clear_blade(blade[i]);
        return i;
    }
    return -1;
}

// The y result comes before the x result in the parameter list. A positive e turns
// counterclockwise on screen: a point right of the centre moves above it at PI / 2.
void blade_rotate_point(double ax, double ay, double cx, double cy, double e, double* out_y, double* out_x) {
    const double s = std::sin(e);
    const double c = std::cos(e);
    const double dx = ax - cx;
    const double dy = ay - cy;
    *out_x = cx + c * dx + s * dy;
    *out_y = cy + c * dy - s * dx;
}

void blade_update(int pass) {
    for (Blade& b : blade) {
        // Pass 1 goes by follow alone; any other pass takes active blades with follow 0. No blade
        // matches both, so running one of each does not advance cnt twice.
        const bool take = pass == 1 ? b.follow > 0 : (b.active > 0 && b.follow == 0);
        if (take) update_one(b);
    }
}

// ---- Creators ---------------------------------------------------------------------

void ao_beam() {
    // Starts with length 0, so the quad stays folded until ao_beam_follow opens it at cnt 20. The
    // damage is fixed here and does not change with later boosts.
    Blade* b = new_blade(1, 0, 0, 2, 900, 0, bomb_damage(1));
    if (b == nullptr) return;
    place_behind(*b, 5);
    beam_adjust(*b);
}

void ao_laser() {
    Blade* b = new_blade(2, 0, 1, 10, 800, 1, static_cast<int>(player.shot_power * 0.75));
    if (b == nullptr) return;
    place_ahead(*b, 20);
    beam_adjust(*b);
}

void bisq_shield() {
    Blade* b = new_blade(2, -1, 1, 70, 70, 1, 0);
    if (b != nullptr) place_behind(*b, 5);
}

void cyan_guard() {
    Blade* b = new_blade(2, -1, 1, 40, 20, 1, 0);
    if (b != nullptr) place_ahead(*b, 5);
}

void riel_slash() {
    // Reach and length start at 0; riel_slash_update opens the slash at cnt 18.
    Blade* b = new_blade(2, -1, 1, 20, 0, 0, player.blade_power * 5);
    if (b != nullptr) place_ahead(*b, 20);
}

void riel_lockon() {
    int32_t best = 0;
    int e = -1;
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        if (enemy[i].active != 1) continue;
        const double dx = enemy[i].x - player.x;
        const double dy = enemy[i].y - player.y;
        const int32_t k = trunc_to_int(dx * dx + dy * dy);
        // Squared distances are enough for ranking. On a tie the lower index stays, and below an
        // enemy stays ahead of the boss.
        if (e < 0 || k < best) {
            e = i;
            best = k;
        }
    }
    const int32_t bkey = trunc_to_int((boss.x - player.x) * (boss.x - player.x) + (boss.y - player.y) * (boss.y - player.y));
    const bool boss_wins = boss.active == 1 && (e < 0 || bkey < best);
    if (boss_wins) best = bkey;
    // 57600 is 240 squared. The nearest is chosen first and tested after, so a nearest boss with
    // no hp or in a state other than 2 means no target.
    const bool target = (e >= 0 || boss_wins) && best < 57600 &&
                        (!boss_wins || (boss.hp > 0 && boss.state == 2));
    Blade* b = target ? new_blade(1, -1, 1, 40, 270, 1, 0) : nullptr;
    if (b == nullptr) {
        // No target in reach, or no free slot: the special ends and no bomb is spent.
        end_special();
        return;
    }
    const double tx = boss_wins ? boss.x : enemy[e].x;
    const double ty = boss_wins ? boss.y : enemy[e].y;
    b->x = player.x;
    b->y = player.y;
    // atan2 already gives the direction the quads use, so no quarter turn is taken off. Damage
    // stays 0 until riel_slash_update sets it at cnt 50.
    b->angle = std::atan2(ty - player.y, tx - player.x);
    bomb_use();
}

void aim_orbit() {
    // Two sets of four shots share the same four points 50 away from the player; they differ in
    // frame, 0 to 3 and 4 to 7.
    for (int g = 0; g <= 4; g += 4) {
        for (int i = 0; i < 4; ++i) {
            const int k = shot_alloc();
            if (k < 0) continue;
            Shot& s = shot[k];
            const double h = i * PI / 2;
            s.active = 1;
            s.angle = h;
            s.radius = 6;
            s.speed = 0;
            s.x = player.x + std::cos(h) * 50;
            s.y = player.y + std::sin(h) * 50;
            s.behaviour = 16;
            s.graphic = 16;
            s.frame = g + i;
            s.power = 0;
            s.pierce = 1;
            s.cancel = 1;
        }
    }
    const int orbit_damage = bomb_damage(0.65);
    for (Shot& s : shot) {
        if (s.active == 0 || s.behaviour != 16) continue;
        Blade* b = new_blade(1, 0, 0, 2, 700, 0, orbit_damage);
        if (b == nullptr) break;
        b->angle = s.angle;
        b->image_frame = s.frame % 2;
        b->x = s.x;
        b->y = s.y;
        // Pointers into the shot slot let aim_orbit_follow copy the shot's current place and
        // heading, so the beam follows whatever that slot holds.
        b->src = {&s.x, &s.y, &s.angle};
    }
    Blade* p = new_blade(1, 0, 1, 50, 100, 1, 0);
    if (p == nullptr) return;
    p->x = player.x - 50;
    p->y = player.y;
    // Only x and y are copied; the heading reference is kept for completeness.
    p->src = {&player.x, &player.y, &player.angle};
}

// ---- Followers --------------------------------------------------------------------

void ao_beam_follow() {
    for (Blade& b : blade) {
        if (b.active == 0 || b.follow != 1) continue;
        if (anchored(b)) {
            place_behind(b, 5);
            beam_adjust(b);
        }
        const int n = b.cnt;
        if (n == 20) {
            b.half_width = 60;
            b.length = 1;
        } else if (n > 20 && n < 260) {
            // The open beam pulses by up to 1 around 60 with a period of ten frames.
            b.half_width = 60 + std::sin((n % 10) * 2 * PI / 10);
        } else if (n >= 260 && n <= 320) {
            // Closes by one a frame, from 60 at 260 to 0 at 320; from 310 on the quad is already
            // folded.
            b.half_width = 320 - n;
            if (n == 310) b.length = 0;
        }
        se_request[12] = 1;
        if (n == 320) end_blade(b);
    }
}

void ao_laser_follow() {
    const bool shot_held = CheckStatePad(key_config.shot) > 0;
    for (Blade& b : blade) {
        if (b.active == 0 || b.follow != 2) continue;
        if (anchored(b)) {
            place_ahead(b, 20);
            beam_adjust(b);
        }
        se_request[12] = 1;
        if (!shot_held || player.weapon_time <= 0 || stage_moving == 1) end_blade(b);
    }
    // Drains on every call, laser or not, and after the test above: with 2 left the laser lives
    // through this frame and ends on the next.
    player.weapon_time -= 3;
    if (player.weapon_time < 0) player.weapon_time = 0;
}

void bisq_shield_follow() {
    for (Blade& b : blade) {
        if (b.active == 0 || b.follow != 2) continue;
        if (anchored(b)) place_behind(b, 5);
        if (b.cnt == 320) end_blade(b);
    }
}

void cyan_guard_follow() {
    for (Blade& b : blade) {
        if (b.active == 0 || b.follow != 2) continue;
        if (anchored(b)) place_ahead(b, 20);
        player.firing = 1;
        if (CheckStatePad(key_config.slow) > 0 && player.blade_power > 0) continue;
        end_blade(b);
        player.move_lock = 0;
        player.state = 0;
        // Running out of blade_power costs a penalty; letting go of the key while some is left
        // does not.
        if (player.blade_power < 1) blade_combo.penalty += 50;
    }
}

void riel_slash_update() {
    for (Blade& b : blade) {
        if (b.active == 0 || !anchored(b)) continue;
        const int n = b.cnt;
        if (b.follow == 2) {
            if (n == 18) {
                b.half_width = 20;
                b.length = 1;
                const double f = player.angle;
                const int kind = (f == PI / 2 || f == 3 * PI / 2) ? 20 : 21;
                effect_blade_swing(player.x + std::sin(f) * 128, player.y - std::cos(f) * 128, kind);
            }
            // The slash grows 8 a frame, from 172 at cnt 19 to 340 at 40, and is removed at 41.
            if (n > 18) b.reach = 8 * n + 20;
            if (n == 41) end_blade(b);
        } else if (b.follow == 1) {
            if (n < 40) lockon_dash_frame(b, n);
            if (n == 50) {
                b.damage = bomb_damage(7);
                shake.active = 1;
                shake.count = 0;
                shake.duration = 70;
                shake.amplitude = 3;
            }
            // The hit set at cnt 50 lasts through 100; the blade then stays harmless until 151,
            // when the special ends with it.
            if (n > 100) b.damage = 0;
            if (n > 150) {
                end_blade(b);
                end_special();
            }
        }
    }
}

void aim_orbit_follow() {
    for (Blade& b : blade) {
        if (b.active == 0 || b.follow != 1) continue;
        const int n = b.cnt;
        if (b.anchor == 0) {
            if (b.src.x != nullptr) b.x = *b.src.x;
            if (b.src.y != nullptr) b.y = *b.src.y;
            if (b.src.angle != nullptr) b.angle = *b.src.angle;
            // The beams are created with length 0 and unfold here alone, so this follower must see
            // them before blade_update moves cnt off 0.
            if (n == 0) {
                b.length = 1;
                b.half_width = 0;
                se_request[32] = 1;
            } else if (n >= 1 && n <= 30) {
                b.half_width = n;
                se_request[32] = 1;
            } else if (n > 282) {
                // Picks up at the held width, 30 at cnt 283, and narrows to 4 at 309 before the
                // beam folds at 310.
                b.half_width = 313 - n;
            }
            if (n == 310) {
                b.half_width = 2;
                b.length = 0;
            }
        } else if (b.anchor == 1) {
            if (b.src.x != nullptr) b.x = *b.src.x - 50;
            if (b.src.y != nullptr) b.y = *b.src.y;
            if (n == 310) b.length = 0;
        }
        se_request[12] = 1;
        if (n == 320) end_blade(b);
    }
}
