// Effects of the action scene. Effects only read the player, boss, blocks and
// companions to follow them; their slots and their random draws are replay state.
#include "action/effects.h"

#include "action/draw_prims.h"
#include "action/geometry.h"
#include "action/items.h"
#include "action/records.h"
#include "boss/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <cmath>

namespace {

// Cell n of row k; the cell is held inside the row so that no count or
// variant reaches past it.
int cell(int k, int n) {
    // A row outside the table gives -1 instead of a read past it, and spawners store that as the
    // graph.
    if (k < 0 || k >= EFFECT_GRAPH_ROWS) return -1;
    if (n < 0) n = 0;
    if (n > EFFECT_GRAPH_CELLS - 1) n = EFFECT_GRAPH_CELLS - 1;
    return effect_graph[k][n];
}

// A cleared slot marked in use with the spawners' defaults, or nullptr.
Effect* take(int kind) {
    // The slot may be a recycled spark, so it is cleared before the defaults go in. Spawners then
    // set only what differs, and must handle nullptr when the table is full.
    const int i = effect_find_slot();
    if (i < 0) return nullptr;
    Effect& e = effect[i];
    clear_effect(e);
    e.active = 1;
    e.kind = kind;
    e.alpha = 255;
    e.blend = 1;
    e.scale = 1;
    return &e;
}

// The ±16 offset: the sign first (0 gives -), then 0..16.
double jitter() {
    // Both draws happen even when the amount is 0, so each call uses up the same number of random
    // values.
    const int sign = random_int(1);
    const int amount = random_int(16);
    return sign == 0 ? -amount : amount;
}

void place_jittered(Effect& e, double x, double y) {
    // Two statements fix the order, x before y. As arguments of one call the order would be
    // unspecified and replays could differ.
    const double dx = jitter();
    const double dy = jitter();
    e.x = x + dx;
    e.y = y + dy;
}

void move_along_spin(Effect& e) {
    e.x += e.speed * std::cos(e.spin);
    e.y += e.speed * std::sin(e.spin);
}

// Direction of a homing effect, bent by its slot so that a burst fans out.
double bent_heading(int i, double dy, double dx) {
    // Slots with i % 4 of 0 or 1 bend one way, 2 or 3 the other, by PI/4 down to PI/13. Slot 0
    // gets +PI/4 and slot 3 gets -PI/7.
    const double s = i % 4 < 2 ? 1.0 : -1.0;
    return std::atan2(dy, dx) + s * PI / (i % 10 + 4);
}

void make_spark(double x, double y, int sub) {
    Effect* e = take(14);
    if (e == nullptr) return;
    // sub is the first cell of the spark's run; update_hit counts on from it.
    e->sub = sub;
    e->graph = cell(14, sub);
    place_jittered(*e, x, y);
}

// Returns true only when a slot was found. Without one, no random value is drawn and the broken
// bullet is not counted.
bool break_spark(const Bullet& b) {
    Effect* e = take(28);
    if (e == nullptr) return false;
    e->graph = cell(28, 0);
    e->scale = 2;
    place_jittered(*e, b.x, b.y);
    const int ra = random_int(10000);
    // Maps 0..10000 onto -PI..PI, so 5000 gives 0. The drift direction below is held to a quarter
    // turn centred on +x.
    e->angle = ra * 2 * PI / 10000 - PI;
    const int rd = random_int(10000);
    e->spin = rd * (PI / 2) / 10000 - PI / 4;
    e->speed = 1;
    battle.bullets_broken += 1;
    return true;
}

// Called when the other ring kind starts. Rings cycle between scale 0.25 and 0.75, so starting one
// at 0.25 and resetting the other to 0.5 keeps them half a cycle apart.
void ring_restart(int kind, double scale) {
    for (Effect& e : effect) {
        if (e.active > 0 && e.kind == kind) {
            e.count = 0;
            e.scale = scale;
        }
    }
}

bool kind_active(int kind) {
    for (const Effect& e : effect) {
        if (e.active > 0 && e.kind == kind) return true;
    }
    return false;
}

void end(Effect& e) { clear_effect(e); }

// ---- Kind updates ---------------------------------------------------------------

void update_particle(Effect& e) {
    e.count += 1;
    // Emitters start particles at scale 0. The sub 1 variant grows to about 2.16 and ends at count
    // 36; the others reach about 0.84 and end at 21.
    if (e.sub == 1) {
        e.scale += 0.06;
        if (e.count > 20) e.alpha -= 25;
        if (e.count > 35) end(e);
    } else {
        e.scale += 0.04;
        if (e.count > 10) e.alpha -= 25;
        if (e.count > 20) end(e);
    }
}

void update_circle(Effect& e) {
    e.count += 1;
    e.x = player.x;
    e.y = player.y;
    // From scale 1 and alpha 255, the last update at count 31 reaches scale 0.225 and alpha 69, so
    // neither value passes zero.
    e.scale -= 0.025;
    e.alpha -= 6;
    if (e.count > 30) end(e);
}

void update_graze(Effect& e) {
    e.count += 1;
    e.scale -= 0.01;
    e.alpha -= 15;
    move_along_spin(e);
    // A hit on the player cuts the graze sparks short.
    if (e.count > 10 || player.hit_taken == 1) end(e);
}

void update_dash(Effect& e) {
    e.count += 1;
    // Seven frames per cell: counts up to 28 run through cells 0 to 4, and count 29 ends the
    // effect.
    e.graph = cell(5, e.count / 7);
    if (e.count > 28) end(e);
}

void update_iai(Effect& e) {
    e.count += 1;
    e.graph = cell(7, e.count / 7);
    if (e.count > 14) e.alpha -= 20;
    if (e.count > 28) end(e);
}

void update_explosion(Effect& e) {
    e.count += 1;
    // Only x is followed; y stays where it was spawned. The pointed-to value must outlive the
    // effect, which can run for 101 updates.
    if (e.follow_x != nullptr) e.x = *e.follow_x;
    e.graph = cell(8, e.count / 10);
    if (e.count > 100) end(e);
}

void update_charge(Effect& e) {
    e.count += 1;
    const double a = player.angle;
    // Facing within PI/4 of PI/2 or 3*PI/2 counts as sideways and puts the glow 40 px to that
    // side. Otherwise it sits 40 px above or below: angle 0 gives y - 40.
    if ((a >= PI / 4 && a <= 3 * PI / 4) || (a >= 5 * PI / 4 && a <= 7 * PI / 4)) {
        e.x = player.x + 40 * std::sin(a);
        e.y = player.y - 10 * std::cos(a) + (player.anim == 1 ? 3 : 6);
    } else {
        e.x = player.x + 10 * std::sin(a) + (a == PI ? -5 : 3);
        e.y = player.y - 40 * std::cos(a);
    }
    // The size follows the gauge and stops growing at 90, so a gauge of 45 draws at half size.
    e.scale = player.gauge >= 90 ? 1.0 : player.gauge / 90.0;
    e.graph = cell(9, e.count / 4 + e.sub);
    if (e.count > 20 || player.gauge == 0) end(e);
}

void update_heal(Effect& e) {
    e.count += 1;
    // The scale doubles as the owner mark: effect_boss_heal spawns with 1.25, effect_player with
    // 1. The exact comparison works because 1.25 has an exact binary form; changing either scale
    // can move the effect to the wrong owner.
    if (e.scale == 1.25) {
        e.x = boss.x;
        e.y = boss.y;
    } else {
        e.x = player.x;
        e.y = player.y;
    }
    e.graph = cell(10, e.count / 7);
    if (e.count > 35) end(e);
}

void update_ring(Effect& e, int32_t lasts) {
    e.count += 1;
    e.x = player.x;
    e.y = player.y + (player.chara == 4 ? 29 : 34);
    e.scale += 0.02;
    // Wraps the growth, giving a pulse of about 25 frames. The ring has no lifetime of its own and
    // ends when the player's timer, passed as lasts, reaches 0.
    if (e.scale > 0.75) e.scale = 0.25;
    if (lasts == 0) end(e);
}

void update_boss_charge(Effect& e) {
    e.count += 1;
    e.x = boss.x;
    e.y = boss.y;
    e.scale -= 0.002;
    // The lifetime is read from the boss each frame, so a change to boss.summon lengthens or
    // shortens a running effect.
    if (e.count > boss.summon) end(e);
}

void update_blade_hit(Effect& e) {
    e.count += 1;
    if (special.active == 1 && special.cnt > 0) e.scale = 2.0;
    e.graph = cell(13, e.count / 3);
    if (e.count > 15) end(e);
}

void update_hit(Effect& e) {
    e.count += 1;
    // Nine frames per cell, five cells from sub onward: a spark with sub 5 plays cells 5 to 9.
    e.graph = cell(14, e.sub + e.count / 9);
    if (e.count > 36) end(e);
}

void update_warp(Effect& e) {
    e.count += 1;
    e.graph = cell(15, e.count / 3);
    if (e.count > 12) end(e);
}

void update_digit(Effect& e) {
    e.count += 1;
    e.scale += 0.01;
    if (e.count > 40) end(e);
}

void update_stun(Effect& e) {
    // The stun clock stands still while the player's freeze is on, but the end test below still
    // runs.
    if (player.freeze == 0) e.count += 1;
    // A 42-frame loop over cells 0 to 5, seven frames each.
    e.graph = cell(19, (e.count % 42) / 7);
    // Ends on timeout or as soon as the watched flag is no longer 1. The flag is read every frame,
    // so it must stay valid as long as the effect does.
    if (e.count > e.param || e.target == nullptr || *e.target != 1) end(e);
}

void update_swing(Effect& e) {
    e.count += 1;
    e.graph = cell(e.kind, e.count / 3);
    if (e.count > 30) end(e);
}

void update_block(Effect& e) {
    e.count += 1;
    if (e.follow_x != nullptr) e.x = *e.follow_x;
    e.graph = cell(22, e.count / 5);
    if (e.count > 70) end(e);
}

void update_tackle(Effect& e, double grow) {
    e.count += 1;
    e.alpha -= 15;
    e.scale += grow;
    // param is the lifetime given at spawn; the effect is cleared on the update after that many
    // frames.
    if (e.count > e.param) end(e);
}

void update_mark(Effect& e) {
    e.count += 1;
    e.graph = cell(e.kind, e.sub + e.count / 5);
    if (e.count > 25) end(e);
}

void update_break(Effect& e) {
    e.count += 1;
    move_along_spin(e);
    e.graph = cell(28, e.count / 9);
    if (e.count > 36) end(e);
}

void update_spark(Effect& e, int i) {
    // The heading is fixed on the first update from the player's position at that moment. Later
    // player movement does not bend it, unlike kind 50, which aims again every frame.
    if (e.count == 0) e.spin = bent_heading(i, player.y - e.y, player.x - e.x);
    e.count += 1;
    e.graph = cell(27, e.count / 4);
    move_along_spin(e);
    // While hyper is above 200, each value divisible by 3 dims the spark to 50, which makes it
    // flicker.
    e.alpha = (player.hyper > 200 && player.hyper % 3 == 0) ? 50 : 255;
    if (e.count >= 20) end(e);
}

void update_boss_particle(Effect& e, int i) {
    e.count += 1;
    double tx = player.x, ty = player.y;
    // For this kind alpha names the target: 0 is the player, k is companion k - 1. A number
    // outside the companion table falls back to the player.
    const int unit = e.alpha - 1;
    if (e.alpha != 0 && unit >= 0 && unit < COMPANION_COUNT) {
        tx = companion[unit].x;
        ty = companion[unit].y;
    }
    const double dx = tx - e.x;
    const double dy = ty - e.y;
    // Squared distances avoid a square root: 10000, 6400, 3600 and 1600 stand for 100, 80, 60 and
    // 40 px. The distance is taken before this frame's move.
    const double d2 = dx * dx + dy * dy;
    e.spin = bent_heading(i, dy, dx);
    // Speeds up with age: 7 px per frame at count 10, 8 at count 20.
    e.speed = e.count / 10.0 + 6;
    move_along_spin(e);
    // Far particles use cell 4 only after count 11; before that they fall through to cell 1.
    // Coming closer steps through cells 1, 2 and 3, and within 40 px the effect ends.
    if (d2 > 10000 && e.count > 11) {
        e.graph = cell(50, 4);
    } else if (d2 < 1600) {
        end(e);
    } else if (d2 > 6400) {
        e.graph = cell(50, 1);
    } else if (d2 > 3600) {
        e.graph = cell(50, 2);
    } else if (d2 > 1600) {
        e.graph = cell(50, 3);
    } else {
        // Exactly 1600 keeps the running cell; it is held at the row's last.
        e.graph = cell(50, e.sub + e.count / 5);
    }
}

// Kinds with an update; 3, 18, 24 and 29 only count (records filled by boss
// patterns), the others log every frame.
bool kind_is_unknown(int k) { return k < 0 || k > 50 || k == 1 || k == 6 || (k >= 31 && k <= 49); }

void update_kind(Effect& e, int i) {
    switch (e.kind) {
    case 0: update_particle(e); break;
    case 2: update_circle(e); break;
    case 4: update_graze(e); break;
    case 5: update_dash(e); break;
    case 7: update_iai(e); break;
    case 8: update_explosion(e); break;
    case 9: update_charge(e); break;
    case 10: update_heal(e); break;
    case 11: update_ring(e, player.power_bonus); break;
    case 12: update_boss_charge(e); break;
    case 13: update_blade_hit(e); break;
    case 14: update_hit(e); break;
    case 15: update_warp(e); break;
    case 16: update_digit(e); break;
    case 17: update_ring(e, player.tension_up); break;
    case 19: update_stun(e); break;
    case 20:
    case 21: update_swing(e); break;
    case 22: update_block(e); break;
    case 23: update_tackle(e, 0.1); break;
    case 25: update_tackle(e, 0.2); break;
    case 26:
    case 27: update_mark(e); break;
    case 28: update_break(e); break;
    case 30: update_spark(e, i); break;
    case 50: update_boss_particle(e, i); break;
    // Kinds without an update of their own only age here; nothing in this branch ends them.
    default: e.count += 1; break;
    }
}

}  // namespace

int effect_find_slot() {
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        if (effect[i].active == 0) return i;
    }
    // Reached only with a full table. The old spark is released here, so it is gone even if the
    // caller then refuses its request, as effect_player can.
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        if (effect[i].kind == 30 || effect[i].kind == 28) {
            effect[i].active = 0;
            return i;
        }
    }
    return -1;
}

void effect_main() {
    // The flags are rebuilt from the effects active at the start of their turn. A kind spawned
    // after this pass is not drawn until the next one, unless another effect of that kind already
    // set its flag.
    for (int32_t& p : effect_present) p = 0;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        Effect& e = effect[i];
        if (e.active <= 0) continue;
        const int k = e.kind;
        if (k >= 0 && k < EFFECT_KINDS) effect_present[k] = 1;
        if (kind_is_unknown(k)) {
            print_debug_overlay("effect設定エラー\n");
            // An unknown kind keeps its slot and is neither scrolled nor aged.
            continue;
        }
        // Scrolling comes before the update, so kinds that follow something overwrite x with the
        // position they track.
        if (scroll_speed >= 1) e.x -= scroll_speed;
        update_kind(e, i);
    }
}

void graph_effect(int kind) {
    // Skips the table walk and the filter change for kinds that effect_main did not see.
    if (kind < 0 || kind >= EFFECT_KINDS || effect_present[kind] != 1) return;
    set_draw_filter_mode(1);
    for (const Effect& e : effect) {
        if (e.active <= 0 || e.kind != kind) continue;
        const bool blended = e.blend == 1 || e.blend == 2;
        if (e.blend == 1) set_blend_mode(2, e.alpha);
        if (e.blend == 2) set_blend_mode(1, e.alpha);
        draw_rota_graph_shake(e.x, e.y, e.scale, e.angle, e.graph, e.turn);
        // Blending is reset after each effect, so the next draw does not inherit it.
        if (blended) set_blend_mode(0, 0);
    }
    set_draw_filter_mode(0);
}

// ---- Spawners ---------------------------------------------------------------------

void effect_player(int eff_num) {
    // The slot is taken first, also for a request that is then refused.
    const int i = effect_find_slot();
    if (i < 0) return;
    Effect& e = effect[i];
    // active stays 0 until the request is accepted, so every early return below leaves the slot
    // free. That is why take, which marks the slot at once, is not used here.
    clear_effect(e);
    switch (eff_num) {
    case 9:
    case 10:
        e.graph = cell(eff_num, 0);
        e.scale = 1;
        break;
    case 11:
        // One ring of each kind at a time. The slot just found is still inactive and does not
        // count.
        if (kind_active(11)) return;
        ring_restart(17, 0.5);
        e.graph = cell(11, 0);
        e.scale = 0.25;
        break;
    case 12:
        e.graph = bullet_graph[18][0];
        e.scale = 1;
        break;
    case 17:
        if (kind_active(17)) return;
        ring_restart(11, 0.25);
        e.graph = cell(17, 0);
        e.scale = 0.5;
        break;
    default:
        print_debug_overlay("予期せぬeff_num");
        return;
    }
    e.active = 1;
    e.kind = eff_num;
    e.alpha = 255;
    e.blend = 1;
}

void effect_boss_heal() {
    Effect* e = take(10);
    if (e == nullptr) return;
    e->graph = cell(10, 0);
    e->scale = 1.25;
}

void effect_blade_hit(double x, double y) {
    Effect* e = take(13);
    // The count advances before the slot check, so the rotation follows the number of hits, not
    // the number of effects drawn.
    const int n = blade_hit_count;
    blade_hit_count += 1;   // counts every call
    if (e == nullptr) return;
    e->graph = cell(13, 0);
    e->scale = player.hyper != 0 ? 1.8 : 1.5;
    e->x = x;
    e->y = y;
    // Successive hits turn by a quarter: n = 5 gives 5 % 4 = 1 and PI/2.
    e->angle = (n % 4) * PI / 2;
}

void effect_hit(double x, double y) { make_spark(x, y, 0); }

void effect_hit_delay(double x, double y) { make_spark(x, y, 0); }

// Variants are five cells apart, matching the five cells update_hit plays: n = 2 starts at cell
// 10.
void effect_hit_variant(double x, double y, int n) { make_spark(x, y, 5 * n); }

void effect_bullet_break_item(const Bullet& b) {
    // Without a spark there is no item either, so a full effect table also decides drops.
    if (!break_spark(b)) return;
    if (subweapon_level(player.chara, 54) != 0) return;
    const int32_t kinds[1] = {6};
    item_drop(-1, kinds, 1, 20, 0, b.x, b.y);
}

void effect_bullet_break(const Bullet& b) {
    break_spark(b);
}

void effect_warp(double x, double y) { effect_warp_angle(x, y, 0); }

void effect_warp_angle(double x, double y, double angle) {
    Effect* e = take(15);
    if (e == nullptr) return;
    e->graph = cell(15, 0);
    e->x = x;
    e->y = y;
    e->angle = angle;
}

void effect_stun(double x, double y, int frames, double size, int32_t* flag) {
    Effect* e = take(19);
    if (e == nullptr) return;
    e->graph = cell(19, 0);
    // A size of 35 draws at scale 1, and 70 at scale 2.
    e->scale = size / 35;
    e->param = frames;
    e->target = flag;
    e->x = x;
    e->y = y;
}

namespace {
void make_digit(double x, double y, int digit, int sheet, double scale, int alpha) {
    Effect* e = take(16);
    if (e == nullptr) return;
    // A value outside 0..9 gets graph -1 but still occupies a slot.
    e->graph = (digit >= 0 && digit <= 9) ? digit_graph[sheet][digit] : -1;
    e->scale = scale;
    e->alpha = alpha;
    e->blend = 0;
    e->x = x;
    e->y = y;
}
}  // namespace

void effect_num12(double x, double y, int digit) { make_digit(x - 24, y - 24, digit, 2, 0.6, 255); }

// Alpha 0 does not hide this digit: make_digit sets blend 0, and graph_effect applies alpha only
// for blend 1 or 2.
void effect_num24(double x, double y, int digit) { make_digit(x + 24, y - 24, digit, 5, 0.4, 0); }

void effect_blade_swing(double x, double y, int k) {
    Effect* e = take(k);
    if (e == nullptr) return;
    e->graph = cell(k, 0);
    if (k == 21) e->angle = player.angle;
    // An exact comparison: the swing is mirrored only when the angle holds precisely PI / 2.
    if (player.angle == PI / 2) e->turn = 1;
    e->x = x;
    e->y = y;
}

void effect_block(double x, double y, int p) {
    Effect* e = take(22);
    if (e == nullptr) return;
    e->graph = cell(22, 0);
    // Both the pickup index and the block index it holds are checked before the block's x is
    // pointed to. If either fails, the effect has no block to follow.
    if (p >= 0 && p < PICKUP_COUNT && pickup[p].block >= 0 && pickup[p].block < BLOCK_COUNT) {
        e->follow_x = &block[pickup[p].block].x;
    }
    e->x = x;
    e->y = y;
}

void effect_explosion(double* follow, double x, double y, double scale) {
    Effect* e = take(8);
    if (e == nullptr) return;
    e->graph = cell(8, 0);
    e->scale = scale;
    const int r = random_int(10000);
    e->angle = r * 2 * PI / 10000 - PI;
    e->follow_x = follow;
    e->x = x;
    e->y = y;
}

void effect_iai(double x, double y, double angle) {
    Effect* e = take(7);
    if (e == nullptr) return;
    e->graph = cell(7, 0);
    e->angle = angle;
    e->x = x;
    e->y = y;
}

void effect_dash(double x, double y, double angle) {
    Effect* e = take(5);
    if (e == nullptr) return;
    e->graph = cell(5, 0);
    e->angle = angle;
    e->x = x;
    e->y = y + 30;
    // Sideways dashes start 20 px behind the player and tilt by PI/4: PI/2 gives x - 20 and
    // 3*PI/4. Angles 0 and PI keep only the 30 px drop.
    if (angle > 0 && angle < PI) {
        e->x = x - 20;
        e->angle = angle + PI / 4;
    } else if (angle > PI && angle < 2 * PI) {
        e->x = x + 20;
        e->angle = angle - PI / 4;
    }
}

void effect_graze(double x, double y, double direction) {
    Effect* e = take(4);
    if (e == nullptr) return;
    e->graph = cell(4, 0);
    e->speed = 4;
    e->spin = direction;
    e->x = x;
    e->y = y;
}

namespace {
// A growing wave (kinds 23 and 25) that lasts `frames`.
void make_wave(int kind, double x, double y, double angle, int frames, double scale) {
    Effect* e = take(kind);
    if (e == nullptr) return;
    e->graph = cell(kind, 0);
    e->scale = scale;
    e->angle = angle;
    e->param = frames;
    e->x = x;
    e->y = y;
}
}  // namespace

// Starts at scale 0 and grows 0.1 per update, so a 20-frame wave reaches about 2.
void effect_tackle(double x, double y, double angle, int frames) { make_wave(23, x, y, angle, frames, 0); }

void effect_tackle_scaled(double x, double y, double angle, double scale) { make_wave(23, x, y, angle, 20, scale); }

void effect_circle(double x, double y) {
    Effect* e = take(2);
    if (e == nullptr) return;
    e->graph = cell(2, 0);
    e->x = x;
    e->y = y;
}

void effect_barrier(double x, double y, double angle, int frames, double scale) {
    make_wave(25, x, y, angle, frames, scale);
}

namespace {
void make_mark(int kind, double x, double y) {
    Effect* e = take(kind);
    if (e == nullptr) return;
    e->graph = cell(kind, 0);
    place_jittered(*e, x, y + 4);
}
}  // namespace

void effect_miss(double x, double y) { make_mark(26, x, y); }

void effect_punch(double x, double y) { make_mark(27, x, y); }

void effect_boss_hit(int target) {
    // A lower limit means fewer particles. The draw gives 0..5, so a companion passes on 0 alone,
    // and the player on 0..1 or, in mode 0, on 0..2.
    const int c = target != 0 ? 0 : (gl.mode != 0 ? 1 : 2);
    // The chance is drawn before the slot is taken.
    const int chance = random_int(5);
    if (chance > c) return;
    Effect* e = take(50);
    if (e == nullptr) return;
    const int rs = random_int(10000);
    // Maps the draw onto 0.4..0.6; 5000 gives 0.5.
    e->scale = rs * 0.2 / 10000 - 0.1 + 0.5;
    if (gl.mode == 0 && gl.stage == 14 && boss.phase2 == 1 && target == 0) e->scale += 3;
    const int rg = random_int(10000);
    const double g = rg * 2 * PI / 10000 - PI;
    e->graph = cell(50, 0);
    // Holds the target number for update_boss_particle. Blend must stay 0, or graph_effect would
    // use that number as an opacity.
    e->alpha = target;
    e->blend = 0;
    e->x = boss.x + 48 * std::cos(g);
    e->y = boss.y + 48 * std::sin(g);
    se_request[90] = 1;
}

void effect_player_spark() {
    Effect* e = take(30);
    if (e == nullptr) return;
    const int rs = random_int(10000);
    e->scale = rs * 0.2 / 10000 - 0.1 + 0.5;
    const int rv = random_int(10000);
    e->speed = rv / 10000.0 - 0.5 + 4;
    const int rd = random_int(10000);
    // An arc of PI/3 either side of PI/2: 0 gives PI/6 and 10000 gives 5*PI/6, all below the
    // player. The first update then aims the spark back at them.
    const double d = rd * (2 * PI / 3) / 10000 - PI / 3 + PI / 2;
    // Kind 30 borrows the cells of row 27, as update_spark does.
    e->graph = cell(27, 0);
    e->x = player.x + 36 * std::cos(d);
    e->y = player.y + 36 * std::sin(d);
}
