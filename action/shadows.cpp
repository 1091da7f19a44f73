// The first actor layer: a shadow under the feet of every block, pickup,
// player, companion, boss and enemy, the bookkeeping of the two afterimage
// rings the player and boss layers draw, and the dust of a dash.
#include "action/shadows.h"

#include "action/draw_prims.h"
#include "action/effects.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

constexpr int SE_DASH = 33;

// An empty Spot{} therefore stands for "casts nothing", which the pose tables below return and
// draw_spot drops.
struct Spot {
    double dx = 0, dy = 0, scale = 0;   // scale 0: no shadow
};

// The boss table's decimal scales are single precision.
constexpr double f32(float v) { return v; }

// The comparison is exact: only 0 and PI themselves count as not side-on, so even 2 PI would pass
// as sideways.
bool sideways(double angle) { return angle != 0 && angle != PI; }

// -1 when the facing looks left of the screen's vertical, +1 otherwise.
double side(double facing) {
    // The quarter turn puts the left half of the circle into one unbroken range, PI to 2 PI.
    // Facing PI becomes 3 PI / 2 and gives -1; facing 0 becomes PI / 2 and gives +1.
    const double a = rad_normalize(facing + PI / 2);
    return a >= PI && a <= 2 * PI ? -1.0 : 1.0;
}

void draw_spot(double x, double y, const Spot& s) {
    if (s.scale == 0) return;
    draw_rota_graph_shake(x + s.dx, y + s.dy, s.scale, 0, shadow_graph, 0);
}

// Copies from the oldest end down so that no entry is overwritten before it has moved on. Entry 0
// keeps its old value and is left to the caller. Only arrays of exactly ten entries compile.
template <typename T>
void shift_ring(T (&ring)[10]) {
    for (int i = 9; i > 0; --i) ring[i] = ring[i - 1];
}

void player_rings() {
    shift_ring(player.afterimages);
    // Stored images move back with the scroll so they stay fixed to the ground. Slot 0 is skipped
    // because it is about to take the current position.
    for (int i = 1; i < PLAYER_AFTERIMAGES; ++i) player.afterimages[i].x -= scroll_speed;
    Afterimage& a = player.afterimages[0];
    // Blanked first, since the shift left a duplicate here; a frame that records nothing must
    // store an inactive entry.
    a = Afterimage{};
    const bool dashing = player.dash_cnt >= 1 && player.dash_cnt <= 22;
    // The last ten frames of a swing leave no image: with length 30, recording stops once active
    // reaches 20.
    const bool swinging = blade_combo.state > 0 && blade_combo.active < blade_combo.length - 10;
    if (dashing || swinging || player.chara == 5) {
        a = Afterimage{1, player.x, player.y, player.anim, player.frame, 255};
    }
}

void boss_rings() {
    shift_ring(boss.afterimages);
    // Movement in either direction records an image, with the shake offset included so it lies
    // where the boss was drawn. At speed 0, slot 0 is not rewritten.
    if (boss.spd > 0 || boss.spd < 0) {
        boss.afterimages[0] =
            Afterimage{1, boss.x + boss.shake_x, boss.y + boss.shake_y, boss.pose, boss.frame, 255};
    }
}

void block_shadows() {
    // The second bound keeps the index inside the array even if block_num exceeds its size.
    for (int i = 0; i < gl.block_num && i < BLOCK_COUNT; ++i) {
        const Block& b = block[i];
        if (b.state != 1 || b.collidable != 1) continue;
        draw_spot(b.x, b.y, Spot{0, static_cast<double>(b.shadow_dy), b.shadow_scale});
    }
}

void pickup_shadows() {
    for (const Pickup& p : pickup) {
        // Pickups are kept in stage coordinates, unlike the other actors here: x 1000 at scroll
        // 700 draws at 300.
        if (p.active == 1 && p.no_shadow == 0) draw_spot(p.x - scroll_pos, p.y, Spot{0, 22, 1.25});
    }
}

void player_shadows() {
    // Either bonus suppresses the afterimage shadows as well as the player's own.
    if (player.power_bonus != 0 || player.tension_up != 0) return;
    draw_player_shadow(player.x, player.y, player.anim);
    // Runs from oldest to newest, so the more recent shadows land on top.
    for (int i = PLAYER_AFTERIMAGES - 1; i >= 0; --i) {
        const Afterimage& a = player.afterimages[i];
        if (a.active == 0) continue;
        // Halving keeps these fainter than the live shadow: a fresh entry of 255 draws at 127.
        set_blend_mode(1, a.alpha / 2);
        draw_player_shadow(a.x, a.y, a.pose);
    }
    // The blend mode persists between draws, so it is reset before the companions' shadows follow.
    set_blend_mode(0, 0);
}

void companion_shadows() {
    for (const Companion& c : companion) {
        if (c.present != 0) draw_spot(c.x, c.y, Spot{0, 35, 1});
    }
}

void boss_shadows() {
    // An inactive boss still casts a shadow while its state is nonzero and no_cast_pose is 1.
    const bool shown = boss.active == 1 || (boss.active == 0 && boss.state != 0 && boss.no_cast_pose == 1);
    if (!shown) return;
    // Kind 25 fades its shadow with the cloak: a cloak of 55 draws at 200.
    if (boss.kind == 25) set_blend_mode(1, 255 - boss.cloak);
    draw_boss_shadow(boss.x + boss.shake_x, boss.y + boss.shake_y, boss.frame, boss.pose);
    set_blend_mode(0, 0);
    // Any cloak at all, on any kind, drops the trailing shadows.
    if (boss.cloak != 0) return;
    for (int i = BOSS_AFTERIMAGES - 1; i >= 0; --i) {
        const Afterimage& a = boss.afterimages[i];
        if (a.active == 0) continue;
        set_blend_mode(1, a.alpha / 2);
        draw_boss_shadow(a.x, a.y, a.frame, a.pose);
    }
    set_blend_mode(0, 0);
}

void draw_water(const Enemy& e, double dx, double dy, double scale) {
    set_blend_mode(2, 255);
    // Three cells of six frames each: cnt 13 gives cell 2, and cnt 18 starts over at cell 0. The
    // count must not be negative, or the index would be too.
    draw_rota_graph_shake(e.x + dx, e.y + dy, scale, 0, water_shadow_graph[(e.cnt % 18) / 6], 0);
    set_blend_mode(0, 0);
}

void enemy_shadow(const Enemy& e) {
    const double s = side(e.angle);
    const double left10 = side(e.angle) < 0 ? 0 : -10;   // patterns 25 and 27
    const int f = e.frame;
    // This first switch handles the patterns that need their own blend mode or the water picture,
    // and each returns. The rest only fill in a Spot below and share one draw.
    switch (e.pattern) {
    case 30: draw_water(e, 0, 0, 1.2); return;
    case 31: draw_water(e, 0, 0, 2.2); return;
    case 33: draw_water(e, 0, -10, 1.2); return;
    case 35: draw_water(e, 0, -28, 1); return;
    case 36: draw_water(e, 0, -20, 1.5); return;
    case 37: draw_water(e, f < 8 ? 15 : -15, 5, 1); return;
    case 27:
        if (e.fade != 0) set_blend_mode(1, 255 - e.fade);
        draw_spot(e.x, e.y, Spot{left10, 20, 2.6});
        set_blend_mode(0, 0);
        return;
    default: break;
    }
    // Starts at scale 0, so unlisted patterns, and pattern 8 in variants other than 0 and 1, draw
    // nothing.
    Spot sp;
    switch (e.pattern) {
    case 0: case 6: case 45: case 46: sp = {0, 30, 1.2}; break;
    case 1: case 3: sp = {0, 35, 1.2}; break;
    case 2: case 17: sp = {0, 6, 2.1}; break;
    case 4: sp = {5 * s, 30, 1.2}; break;
    case 5: case 18: sp = {5 * s, 45, 1.5}; break;
    case 7: sp = {0, 16, 2.5}; break;
    case 8:
        if (e.variant == 0 || e.variant == 1) sp = {0, 5, 2.2};
        break;
    case 9: sp = {0, 50, 2}; break;
    case 10: sp = {10 * s, 25, 2.3}; break;
    case 11: sp = {0, 40, 1.2}; break;
    case 12: sp = {10 * s, 24, 2.4}; break;
    case 13: case 14: sp = {0, 6, 1}; break;
    case 15: sp = {0, 35, 1.5}; break;
    case 16: sp = {0, 25, 3.3}; break;
    case 19: sp = {0, 60, 1.2}; break;
    case 20: sp = {22, 50, 3}; break;
    case 21: sp = {0, -4, 3.2}; break;
    case 22: sp = {0, 4, 2.5}; break;
    case 23: sp = {0, 2, 1.8}; break;
    case 24: sp = {0, 20, 3}; break;
    case 25:
        // Two frame ranges, 14 to 17 and 20 to 23, use a lower and smaller spot.
        sp = (f >= 14 && f <= 17) || (f >= 20 && f <= 23) ? Spot{left10, 40, 1.8} : Spot{left10, 33, 2};
        break;
    case 26: sp = {12 * s, 33, 4.1}; break;
    case 28: sp = e.variant != 0 ? Spot{0, 32, 2} : Spot{0, 34, 1.6}; break;
    case 29: case 62: sp = {0, 65, 2.6}; break;
    case 32: sp = {0, 43, 2.3}; break;
    case 34: sp = {f < 8 ? 10.0 : -10.0, 20, 2.6}; break;
    case 40: case 61: sp = {0, 26, 3.6}; break;
    case 42: sp = {-10 * s, 45, 1.6}; break;
    case 43: sp = {0, 45, 2}; break;
    case 44: sp = {f < 5 ? 15.0 : -15.0, 40, 3}; break;
    case 50: sp = {0, 40, f == 0 ? 1.1 : f <= 2 ? 1.3 : 1.5}; break;
    case 51:
        if (f == 22 || f == 29) {
            sp = {0, 32, 2.1};
        } else {
            sp = f < 16 ? Spot{0, 32, 2.6} : Spot{0, 26, 1.8};
        }
        break;
    case 52: sp = {-10 * s, 26, f == 0 || f == 4 ? 1.1 : 1.3}; break;
    case 60: sp = {0, 40, 1.6}; break;
    default: break;   // the rest cast none
    }
    draw_spot(e.x, e.y, sp);
    // This variant gets a second picture over its shadow, turning five degrees per count, so a
    // full turn takes 72 counts.
    if (e.pattern == 11 && e.variant == 3) {
        set_blend_mode(1, 150);
        draw_rota_graph_shake(e.x, e.y, 3, e.cnt * 5 * PI / 180, shot_graph[16][0], 0);
        set_blend_mode(0, 0);
    }
}

// The rules are tried from the top and the first match wins; the final line serves every pose not
// named. Slot and pose come from the arguments, but the facing is the player's current one, so
// afterimage shadows turn with the live player.
Spot player_spot(int slot, int anim) {
    const double sn = std::sin(player.angle);
    const bool side_on = sideways(player.angle);
    // This guard has to come first, because later tests such as slot <= 2 would accept negative
    // slots too.
    if (slot == 6 || slot == 7 || slot < 0 || slot > 8) return {};
    if (slot == 8) return {0, 35, 1};
    if (slot <= 2 && anim == 0) return {1, 30, 1};
    if (slot <= 1 && (anim == 4 || anim == 5)) return {0, player.angle != 0 ? 35.0 : 30.0, 1.2};
    if ((slot <= 1 || slot == 5) && anim == 6) return side_on ? Spot{2, 33, 1.2} : Spot{2, 30, 1};
    if (slot <= 3 && anim == 8) return {0, 31, 1.2};
    // The side-on offset runs against the sine of the facing: at PI / 2 the spot moves 10 px left,
    // at -PI / 2 10 px right.
    if (slot == 2 && (anim == 3 || anim == 6)) return side_on ? Spot{-10 * sn, 33, 1.5} : Spot{2, 30, 1};
    if (slot == 2 && anim == 7) return {};
    if (slot == 3 && anim == 0) return {2, 30, 1};
    if (slot == 3 && (anim == 4 || anim == 5 || anim == 6 || anim == 11)) {
        return side_on ? Spot{-8 * sn, 35, 1.4} : Spot{0, 33, 1.1};
    }
    if ((slot == 3 || slot == 4) && anim == 7) return {0, 30, 1};
    if (slot == 4 && anim == 0) return {2, 30, 1};
    if (slot == 4 && (anim == 1 || anim == 3)) return {0, 30, 1.2};
    if (slot == 4 && (anim == 4 || anim == 5 || anim == 6 || anim == 8)) return {0, 33, 1.1};
    if (slot == 5 && anim == 0) return {0, 32, 1};
    if (slot == 5 && (anim == 1 || anim == 2)) return {side_on ? -10 * sn : 0.0, 35, 1.2};
    return {0, 35, 1.2};
}

// Only frame and pose are passed in; kind, form and facing are read from the live boss, also for
// its afterimages.
Spot boss_spot(int frame, int pose) {
    const double s = side(boss.ang);
    // Frames from 12 on place the spot 4 px lower, at 38 instead of 34.
    const double r = 34 + (frame >= 12 ? 4 : 0);   // from the boss's y
    const double sc = f32(1.2f);
    switch (boss.kind) {
    case 1: return {0, 45, 1.5};
    case 2: return {10 * s, 40, 3};
    case 3: return {0, 70, 3.5};
    case 4: return {0, 55, f32(1.75f)};
    case 5: return gl.mode == 2 ? Spot{-10 * s, 10, 1.5} : Spot{-10 * s, 0, 4};
    // In pose 5 each third frame (2, 5, 8 and so on) casts nothing.
    case 6: return pose == 5 && frame % 3 == 2 ? Spot{} : Spot{0, 35, sc};
    case 7: return {0, 45, 3.5};
    case 8: return {0, boss.form == 1 ? 35.0 : 40.0, sc};
    case 9:
        if (pose == 1) return {-6 * s, 32, sc};
        if (pose == 5) return {-2 * s, 40, sc};
        return {0, 35, sc};
    case 10: return {0, pose == 5 && frame % 3 == 2 ? 45.0 : 35.0, sc};
    case 11: return pose == 1 ? Spot{-10 * s, 35, sc} : Spot{0, 40, sc};
    case 15: case 17: case 28: case 25: return pose == 1 ? Spot{-10 * s, r, sc} : Spot{0, 35, sc};
    case 16:
        if (pose == 1) return {-10 * s, 34, sc};
        if (pose == 3) return {0, 34, f32(1.6f)};
        if (pose == 5 && frame == 2) return {-6 * s, 32, f32(1.4f)};
        return {-3 * s, 35, sc};
    case 23: return pose == 1 ? Spot{-10 * s, r - 4, sc} : Spot{0, 31, sc};
    case 24: return pose == 1 ? Spot{-5 * s, r, sc} : Spot{2 * s, 35, sc};
    case 26: return pose == 0 || pose == 1 ? Spot{-5 * s, r, sc} : Spot{0, 35, sc};
    case 27: case 29:
        if (pose == 1) return {-10 * s, r, sc};
        if (pose == 5) return {-8 * s, r, f32(1.3f)};
        if (pose == 0) return {-2 * s, r, sc};
        return {0, 35, sc};
    case 30:
        // Pose 5 is tested before the entrance rules and so overrides them; of its frames only 8
        // and 17 cast a shadow.
        if (pose == 5) return frame == 8 || frame == 17 ? Spot{-2 * s, 55, f32(1.3f)} : Spot{};
        // In form 1 the entrance shows a small spot up to count 95, none from 96 to 199, and the
        // normal one from 200.
        if (boss.form == 1 && boss.enter_cnt < 96) return {0, 50, 1};
        if (boss.form == 1 && boss.enter_cnt < 200) return {};
        return {-8 * s, 32, f32(2.2f)};
    default: return {};   // 0, 12 to 14, 18 to 22 and unknown kinds
    }
}

}  // namespace

void draw_player_shadow(double x, double y, int animation) {
    draw_spot(x, y, player_spot(player.chara, animation));
}

void draw_boss_shadow(double x, double y, int frame, int pose) {
    draw_spot(x, y, boss_spot(frame, pose));
}

// Call once per frame, since each call shifts both rings and scrolls the player's. Recording
// precedes drawing, so a new image in slot 0 already casts its shadow in the same frame.
void graph_shadow() {
    // Testing for one exact count, not a range, keeps the dust and sound from repeating through
    // the dash.
    if (player.dash_cnt == 3) {
        effect_dash(player.x, player.y, player.angle);
        se_request[SE_DASH] = 1;
    }
    player_rings();
    boss_rings();
    // The caller's filter mode is saved here and put back at the end, so mode 1 applies only to
    // this layer.
    const int filter = get_draw_filter_mode();
    set_draw_filter_mode(1);
    block_shadows();
    pickup_shadows();
    player_shadows();
    companion_shadows();
    boss_shadows();
    for (const Enemy& e : enemy) {
        if (e.active == 1) enemy_shadow(e);
    }
    set_draw_filter_mode(filter);
}
