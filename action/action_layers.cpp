// The action scene's layers, bottom to top. Every layer reads its owner's
// records; the few writes (afterimage alphas, laser ribbons, one-frame flags)
// are listed at each layer.
#include "action/action_layers.h"

#include "action/effects.h"
#include "action/hit_tests.h"
#include "action/backdrop.h"
#include "action/blocks.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "action/hud.h"
#include "action/shadows.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/fps.h"
#include "shell/records.h"
#include "stage/chara_assets.h"
#include "stage/scenario_load.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "stage/text_engine.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper bound for the flattened index in chara_cell: all cells of one slot, across its sheets.
constexpr int CHARA_SET_CELLS = CHARA_SHEETS * CHARA_CELLS;

void blend_off() { set_blend_mode(0, 0); }

// A sheet with more than 32 cells runs on into the next sheet of the slot.
int chara_cell(const int (&table)[CHARA_SLOTS][CHARA_SHEETS][CHARA_CELLS], int slot, int anim, int frame) {
    // The index is flat over the slot's sheets, so a frame past the end of its own sheet lands in
    // the next one. With 32 cells per sheet, anim 2 and frame 35 give 2 * 32 + 35 = 99, which is
    // sheet 3, cell 3. That is why only the final index is checked against an upper limit, not the
    // frame. Callers pass the -1 of a miss on as the graphic handle.
    if (slot < 0 || slot >= CHARA_SLOTS) return -1;
    const int at = anim * CHARA_CELLS + frame;
    if (anim < 0 || frame < 0 || at >= CHARA_SET_CELLS) return -1;
    return (&table[slot][0][0])[at];
}

int body_cell(int anim, int frame) { return chara_cell(chara_graph, player.chara, anim, frame); }
int bust_cell(int anim, int frame) { return chara_cell(chara_bust_graph, player.chara, anim, frame); }

int shot_cell(int graphic, int frame) {
    if (graphic < 0 || graphic >= SHOT_GRAPH_SETS || frame < 0 || frame >= 10) return -1;
    return shot_graph[graphic][frame];
}

int boss_cell(const int (&table)[BOSS_SHEETS][BOSS_CELLS], int pose, int frame) {
    if (pose < 0 || pose >= BOSS_SHEETS || frame < 0 || frame >= BOSS_CELLS) return -1;
    return table[pose][frame];
}

int boss_eff_cell(int row, int cell) {
    if (row < 0 || row >= 4 || cell < 0 || cell >= 16) return -1;
    return boss_eff_graph[row][cell];
}

// Blade image kinds: kind 0 is "bullet/l0.png" (frames 0 and 1).
int blade_cell(int image, int frame) {
    if (image == 0 && frame >= 0 && frame < 2) return l0_graph[frame];
    return -1;
}

// The ai_lazer sheet's cell 0: the graze ring and the companion's barrier ring.
int ring_graph() { return shot_graph[16][0]; }

// Spans one ribbon segment from point i to its newer neighbour i + 1. The corners run around the
// outline (left, right, then right, left), since left, right, left, right would cross the quad
// over itself.
void draw_trail_point(const Shot& s, int i, int handle) {
    if (i + 1 >= s.trail_count) return;   // the newest point has no successor to span to
    const TrailPoint& a = s.trail[i + 1];
    const TrailPoint& b = s.trail[i];
    draw_quad_graph(a.left_x, a.left_y, a.right_x, a.right_y, b.right_x, b.right_y, b.left_x, b.left_y, handle);
}

// Ages a laser ribbon by one frame and draws it. Since all points age alike,
// the point that reaches the maximum is the first one.
void graph_laser(Shot& s) {
    const int* sheet = s.behaviour == 11 ? laser_graph : laser_bom_graph;
    const int cells = s.behaviour == 11 ? 8 : 24;
    // While the shot is younger than trail_max, its points start further along the sheet: with
    // trail_max 8 and cnt 3 the offset is 5, so a point of age 1 shows cell 6. From cnt 8 on the
    // offset is 0.
    const int offset = s.cnt <= s.trail_max ? s.trail_max - s.cnt : 0;
    s.trail_count = std::clamp(s.trail_count, 0, SHOT_TRAIL);
    int i = 0;
    while (i < s.trail_count) {
        TrailPoint& p = s.trail[i];
        // A point added since the last draw is only marked here; its own segment is drawn from the
        // next call on.
        if (p.cnt == 0) {
            p.cnt = 1;
            i += 1;
            continue;
        }
        const int n = p.cnt + offset;
        const int handle = (n >= 0 && n < cells) ? sheet[n] : -1;
        draw_trail_point(s, i, handle);
        // The last draw comes before the removal: with trail_max 3 a point is marked, handled at
        // ages 1, 2 and 3, and dropped in that third pass. The shift discards index 0, so the
        // trail must stay ordered oldest first. i stays put because the next point has just moved
        // into this place.
        if (p.cnt == s.trail_max) {
            for (int k = 1; k < s.trail_count; ++k) s.trail[k - 1] = s.trail[k];
            s.trail_count -= 1;
            s.trail[s.trail_count] = TrailPoint{};
            continue;
        }
        p.cnt += 1;
        i += 1;
    }
}

void draw_shot_image(const Shot& s) {
    draw_rota_graph_shake(s.x, s.y, 1 - s.shrink, s.angle, shot_cell(s.graphic, s.frame), 0);
}

// Shared by bullet groups and barrages, which differ only in the blend mode of a fading bullet.
// The blend state is reset after a bullet only if that bullet changed it.
void draw_bullets(Bullet* bullets, int count, bool barrage_bullets) {
    for (int i = 0; i < count; ++i) {
        Bullet& b = bullets[i];
        if (b.active == 0 || b.col < 0) continue;
        // Only cells the sheet table has: kinds 0..29, colours 0..9.
        if (b.kind < 0 || b.kind >= BULLET_KINDS || b.col >= BULLET_COLOURS) continue;
        const double angle = bullet_draw_angle(b.spin, b.cnt, bullet_kind[b.kind].flag, b.ang, b.draw_ang);
        bool blended = false;
        // This case wins over fade: an additive or turned bullet keeps full strength even while
        // its fade value is set.
        if (b.additive == 1 || b.turned == 2) {
            set_blend_mode(2, 255);
            blended = true;
        } else if (b.fade != 0) {
            set_blend_mode(barrage_bullets ? 1 : 2, 255 - b.fade);
            blended = true;
        }
        const int handle = bullet_graph[b.kind][b.col];
        // For five of every ten counts a copy 2% larger lies under the bullet, so its rim pulses.
        if (b.turned == 2 && b.cnt % 10 < 5) draw_rota_graph_shake(b.x, b.y, b.scale * 1.02, angle, handle, 0);
        draw_rota_graph_shake(b.x, b.y, b.scale, angle, handle, 0);
        if (blended) blend_off();
    }
}

// Radius at the last graph_mouse_aim call that got past its early return; a difference from the
// current one makes the circle appear.
int aim_radius_prev;
bool aim_radius_seen;

}  // namespace

int chara_body_cell(int slot, int anim, int frame) { return chara_cell(chara_graph, slot, anim, frame); }
int chara_bust_cell(int slot, int anim, int frame) { return chara_cell(chara_bust_graph, slot, anim, frame); }

// The first rule that applies wins: a fixed draw_ang, then spin, then the kind's own rotation,
// then the flight direction. A draw_ang of 0 means none is set.
double bullet_draw_angle(int spin, int cnt, int kind_flag, double ang, double draw_ang) {
    if (draw_ang != 0) return draw_ang;
    if (spin >= 1) {
        // A spin above 120 turns every frame: the period is at least one frame.
        const int p = std::max(1, 120 / spin);
        // Integer division sets the period: spin 4 gives 30 counts a turn, so cnt 45 is half a
        // turn, PI. Spin 200 would give a period of 0 and a division by zero without the lower
        // limit; at a period of 1 the remainder, and so the angle, is 0.
        return 2 * PI * (cnt % p) / p;
    }
    if (spin < 0) {
        // Division truncates toward zero, so spin -7 gives 120 / -7 = -17 and a period of 17
        // counts, turning the other way.
        const int m = std::max(1, -(120 / spin));
        return -2 * PI * (cnt % m) / m;
    }
    // One turn in 120 counts, the same rate as spin 1; cnt 30 gives PI / 2.
    if (kind_flag == 1) return 2 * PI * (cnt % 120) / 120;
    // The image is turned a quarter beyond the heading, so a bullet with ang -PI / 2 is drawn
    // unrotated.
    return ang + PI / 2;
}

// The call order is the stacking order, and some writes depend on it too: graph_player_body reads
// player.afterimage before graph_player clears it. The driver calls this on each fast-forward
// pass, so fades and ribbons that age while being drawn keep pace with the world.
void graph_action() {
    if (back_bright != 255) set_draw_brightness(back_bright, back_bright, back_bright);
    graph_back();
    if (gl.action_on == 1) graph_back_eff();
    if (back_bright != 255) set_draw_brightness(255, 255, 255);
    // Part starts set gl.frame to 0, and action_update skips the world step at that value; the
    // same test here leaves just the backdrop on such a frame.
    if (gl.action_on == 1 && gl.frame > 0) {
        graph_shadow();
        graph_block();
        graph_cyan_bomb();
        graph_item();
        graph_pickup();
        for (int kind : {11, 17, 22, 5, 15, 30}) graph_effect(kind);
        graph_player_body();
        graph_effect(50);
        // The boss's through value picks its depth: 0 puts the lower half under the enemies, 1
        // puts it above them and above the block tops. The upper half follows later for both
        // values.
        if (boss.through == 0) graph_boss();
        graph_enemy(-1);
        graph_enemy(0);
        graph_companion();
        graph_effect(0);
        graph_shot(0);
        graph_block_top();
        graph_enemy(1);
        if (boss.through == 1) graph_boss();
        graph_effect(20);
        graph_effect(21);
        graph_blade(1);
        if (boss.through == 0 || boss.through == 1) graph_boss_upper();
        graph_shot(1);
        for (int kind : {9, 12, 13, 16, 19, 8, 7}) graph_effect(kind);
        graph_bullet();
        graph_effect(23);
        graph_blade(0);
        graph_player();
        for (int kind : {30, 25, 10, 4, 26, 14, 27, 2, 28}) graph_effect(kind);
        graph_freeze_shadow();
        graph_mouse_aim();
        graph_enemy_hp();
        graph_hud();
        graph_offscreen_mark();
        graph_stage_caption();
    }
    draw_fps();
    // action_update raises text_frames before it draws, so the frame on which the count is 1 still
    // shows no text.
    if (text_mode == 1 && scenario.text_frames > 1) text_draw();
    // Last, so that a flash also covers the text and the frame rate.
    graph_flash();
}

void graph_block() {
    set_draw_brightness(fade_bright, fade_bright, fade_bright);
    // The array is split at this index: blocks below it, gimmicks from it to the end.
    const int used = blocks_in_use();
    auto image = [](const Block& b) {
        if (b.type < 0 || b.type >= BLOCK_TYPES || b.frame < 0 || b.frame >= BLOCK_FRAMES) return -1;
        return block_graph[b.type][b.frame];
    };
    // The gimmicks first, then the blocks, whose lower part only when they can be touched.
    for (int i = used; i < BLOCK_COUNT; ++i) {
        const Block& b = block[i];
        if (b.state == 1) draw_rota_graph_shake(b.x, b.y, 1, b.angle, image(b), 0);
    }
    for (int i = 0; i < used; ++i) {
        const Block& b = block[i];
        if (b.state != 1) continue;
        // Cuts the image at row src_y: this half starts at b.y, and graph_block_top later puts the
        // rows above it at b.y - src_y. With src_y 16 and y 100, rows 0 to 15 cover 84 to 99 and
        // row 16 sits at 100, so the seam closes.
        if (b.collidable != 0) {
            draw_part_graph_shake(b.x - b.width / 2, b.y, b.src_y, b.width, b.img_h, image(b));
        } else {
            draw_rota_graph_shake(b.x, b.y, 1, b.angle, image(b), 0);
        }
    }
    set_draw_brightness(255, 255, 255);
}

// Drawn after the player's body, the companions and the enemies of keys -1 and 0, so that these
// disappear behind the upper part of a block.
void graph_block_top() {
    set_draw_brightness(fade_bright, fade_bright, fade_bright);
    const int used = blocks_in_use();
    for (int i = 0; i < used; ++i) {
        const Block& b = block[i];
        if (b.state != 1 || b.collidable != 1) continue;
        if (b.type < 0 || b.type >= BLOCK_TYPES || b.frame < 0 || b.frame >= BLOCK_FRAMES) continue;
        draw_part_graph_shake(b.x - b.width / 2, b.y - b.src_y, 0, b.width, b.src_y, block_graph[b.type][b.frame]);
    }
    set_draw_brightness(255, 255, 255);
}

// A layer beneath items and characters; graph_shot still draws the same shots with their own
// graphic when their owner is 0.
void graph_cyan_bomb() {
    if (player.chara != 2) return;
    for (const Shot& s : shot) {
        if (s.active > 0 && s.behaviour == 13) draw_rota_graph_shake(s.x, s.y, 1, s.angle, shot_cell(13, s.frame), 0);
    }
}

void graph_item() {
    set_draw_filter_mode(1);
    set_blend_mode(2, 255);
    const int c = gl.count;
    for (const Item& it : item) {
        if (it.active != 1 || it.kind < 0 || it.kind >= 15) continue;
        const int* cells = material_graph[it.kind];
        // Old items are hidden for three of every six counts. The phase comes from gl.count, not
        // from the item, so all of them blink together.
        if (it.count > 499) {
            if (c % 6 > 2) continue;   // blinks before it goes
            draw_rota_graph_shake(it.x, it.y, it.scale, it.direction, cells[(c % 18) / 6], 0);
        } else {
            // Two copies step through the three cells at different speeds, 4 and 7 counts a cell,
            // which makes the item shimmer: at count 5 they show cells 1 and 0.
            draw_rota_graph_shake(it.x, it.y, it.scale, it.spin, cells[(c % 12) / 4], 0);
            draw_rota_graph_shake(it.x, it.y, it.scale, it.spin, cells[(c % 21) / 7], 0);
        }
    }
    blend_off();
    set_draw_filter_mode(0);
}

void graph_pickup() {
    for (const Pickup& p : pickup) {
        if (p.active != 1) continue;
        // Pickups are stored in stage coordinates, so the scroll is taken off x; y needs no
        // change.
        const double x = p.x - scroll_pos;
        if (p.kind == 9) {
            const int* sheet = player.hyper_at_pickup == 1 ? cyan_senmetsu_s_graph : cyan_senmetsu_n_graph;
            int cell = 3;
            // These are exact comparisons of doubles: an angle that is not computed to the same
            // value falls through to cell 3.
            if (p.angle == PI / 2) {
                cell = 0;
            } else if (p.angle == 3 * PI / 2) {
                cell = 1;
            } else if (p.angle == PI) {
                cell = 2;
            }
            if (p.timer <= 1799) {
                // f is how many counts each look lasts, and it shrinks with the timer: 1799 gives
                // 4 * 3 + 4 = 16, 900 gives 12, and below 450 it is 4. The hyper sheet halves it,
                // down to 2. The second look of each direction is four cells further on.
                int f = 4 * (p.timer / 450) + 4;
                if (player.hyper_at_pickup == 1) f /= 2;
                if ((p.timer % (2 * f)) / f != 0) cell += 4;
            }
            draw_rota_graph_shake(x, p.y, 1, 0, sheet[cell], 1);
        } else if (p.kind >= 0 && p.kind < 10) {
            draw_rota_graph_shake(x, p.y, 1, 0, pickup_graph[p.kind], 0);
        }
    }
}

void graph_player_body() {
    set_draw_brightness(150, 150, 255);
    // Runs from the highest index down, so that entry 0 ends up on top.
    for (int i = PLAYER_AFTERIMAGES - 1; i >= 0; --i) {
        Afterimage& a = player.afterimages[i];
        if (a.active == 0) continue;
        const int before = a.alpha;
        a.alpha -= 25;
        // Tests the alpha from before the step, so the blend value stays above zero. An entry at
        // 100 is drawn at 75, 50 and 25 and is freed on the fourth call.
        if (before <= 25) {
            a.active = 0;
            continue;
        }
        set_blend_mode(1, a.alpha);
        draw_rota_graph_shake(a.x, a.y, 1, 0, body_cell(a.pose, a.frame), 0);
    }
    set_draw_brightness(255, 255, 255);
    blend_off();
    if (player.hit_taken == 1) set_blend_mode(2, 200);
    const int body = body_cell(player.anim, player.frame);
    // Invincibility flickers in cycles of six counts, tinting the body in the last two;
    // graph_player hides the bust in the same two. At 0 neither applies.
    if (player.invincible % 6 == 4 || player.invincible % 6 == 5) {
        if (player.hurt >= 1) {
            set_blend_mode(1, 50);
        } else if (player.invincible > 119) {
            set_blend_mode(2, 200);
            set_draw_brightness(100, 230, 100);
        } else {
            set_draw_brightness(240, 30, 30);
        }
    }
    draw_rota_graph_shake(player.x, player.y, 1, 0, body, 0);
    set_draw_brightness(255, 255, 255);
    blend_off();
    // The flag stays set here because graph_player still needs it for the bust, and clears it
    // there.
    if (player.afterimage == 1) {
        set_blend_mode(1, 100);
        draw_rota_graph_shake(player.afterimage_x, player.afterimage_y, 1, 0, body, 0);
        blend_off();
    }
}

void graph_player() {
    if (player.hit_taken == 1) set_blend_mode(2, 200);
    const int bust = bust_cell(player.anim, player.frame);
    if (player.invincible % 6 < 4) draw_rota_graph_shake(player.x, player.y, 1, 0, bust, 0);
    blend_off();
    if (progress.option[0] == 1 && player.invincible == 0 && player.anim != 7 && player.chara != 8) {
        draw_rota_graph_shake(player.x + player.hit_dx, player.y + player.hit_dy, 1, 0, atari_graph, 0);
    }
    // Cleared even when the marker is not drawn, so an offset holds for one drawn frame and must
    // be set again.
    player.hit_dx = 0;
    player.hit_dy = 0;
    if (player.afterimage == 1) {
        set_blend_mode(1, 100);
        draw_rota_graph_shake(player.afterimage_x, player.afterimage_y, 1, 0, bust, 0);
        blend_off();
        player.afterimage = 0;
    }
    set_draw_filter_mode(1);
    const bool slot3_charge = player.chara == 3 && player.gauge > 99;
    // Needs exactly 1200: past that the ring goes away, and during a freeze graph_freeze_shadow
    // takes over the gauge.
    const bool slot0_charge = player.chara == 0 && player.gauge == 1200;
    if (slot3_charge || slot0_charge) {
        if (slot0_charge) set_draw_brightness(150, 100, 150);
        set_blend_mode(2, 200);
        draw_rota_graph_shake(player.x, player.y, 1.5, 0, effect_graph[6][(player.cnt % 28) / 4], 0);
        blend_off();
        set_draw_brightness(255, 255, 255);
    }
    if (player.bleed > 0) {
        const int cell = player.bleed_hit == 1 ? 1 : 0;
        player.bleed_hit = 0;
        // Grows from half size toward full size: bleed 600 gives 0.75, bleed 1200 gives 1.0.
        const double scale = player.bleed / 1200.0 * 0.5 + 0.5;
        const double y = player.y - 32 + 2 * std::sin(gl.frame * PI / 64);
        draw_rota_graph_shake(player.x - 32, y, scale, 0, poison_graph[cell], 0);
    }
    if (player.graze_flash > 0) {
        set_blend_mode(1, 150);
        draw_rota_graph_shake(player.x, player.y, 4, 0, ring_graph(), 0);
        blend_off();
        // Counted down by drawing, so a value of 5 shows the ring in five draws.
        player.graze_flash -= 1;
    }
    set_draw_filter_mode(0);
}

void graph_companion() {
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        const Companion& c = companion[u];
        if (c.present == 0) continue;
        const int cell = (c.frame >= 0 && c.frame < 8) ? vuzuriv_graph[u][c.frame] : -1;
        draw_graph_shake(c.x - 32, c.y - 32, cell, 1);
        set_blend_mode(1, 70 * c.aura + 70);
        if (c.barrier == 1 && c.vitality_max != 0) {
            // The ring shrinks with the remaining vitality: range 60 gives a full scale of 9, and
            // half the vitality gives 4.5. The test above keeps a maximum of 0 out of the
            // division.
            const double scale = static_cast<double>(c.vitality) / c.vitality_max * (c.range / 20 * 3);
            draw_rota_graph_shake(c.x, c.y, scale, c.cnt * 5 * PI / 180, ring_graph(), 0);
        }
        blend_off();
        if (c.near_boss == 1) draw_graph_shake(c.x - 48, c.y - 64, mn_no_shot_graph, 1);
    }
}

void graph_enemy(int key) {
    // Sorts indices rather than records, so the enemies keep their slots. Those with a larger y
    // are drawn later and cover the ones behind them.
    int order[ENEMY_COUNT];
    int n = 0;
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        if (enemy[i].active == 1 && enemy[i].through == key) order[n++] = i;
    }
    // Selection sort by y; among equal y the lower index stays first.
    for (int a = 0; a < n; ++a) {
        int best = a;
        for (int b = a + 1; b < n; ++b) {
            if (enemy[order[b]].y < enemy[order[best]].y) best = b;
        }
        std::swap(order[a], order[best]);
    }
    for (int k = 0; k < n; ++k) {
        Enemy& e = enemy[order[k]];
        if (e.fade != 0) {
            set_blend_mode(1, 255 - e.fade);
        } else if (e.flash == 1) {
            set_blend_mode(2, 255);
        }
        const bool valid = e.pattern >= 0 && e.pattern < ENEMY_PATTERNS && e.variant >= 0 &&
                           e.variant < ENEMY_VARIANTS && e.frame >= 0 && e.frame < ENEMY_FRAMES;
        const int handle = valid ? enemy_graph[e.pattern][e.variant][e.frame] : -1;
        draw_rota_graph_shake(e.x + e.draw_dx, e.y + e.draw_dy, 1, 0, handle, 0);
        blend_off();
        // Cleared once drawn, so a hit lights the enemy for a single frame; fade takes precedence
        // over it.
        e.flash = 0;
    }
}

// A shot's pierce value matches one key, so of the two calls per frame just one reaches
// graph_laser and the ribbon ages once, not twice.
void graph_shot(int key) {
    set_blend_mode(2, 255);
    for (Shot& s : shot) {
        if (s.active <= 0 || s.pierce != key) continue;
        if (s.behaviour == 11 || s.behaviour == 12) {
            graph_laser(s);
        } else if (s.owner == 0 && s.behaviour < 23) {
            draw_shot_image(s);
        }
    }
    // Companion shots are drawn in the other key's pass; free slots never.
    const bool soft = progress.option[7] == 1 && replay.state != 1 && player.chara != 8;
    // Replaces the mode 2 setting for the companion shots that follow; it does not apply in
    // playback or for character 8.
    if (soft) set_blend_mode(1, 150);
    for (const Shot& s : shot) {
        if (s.owner == 1 && s.active > 0 && s.pierce != key) draw_shot_image(s);
    }
    blend_off();
}

namespace {

void boss_position(double* x, double* y) {
    *x = boss.x + boss.shake_x;
    *y = boss.y + boss.shake_y;
}

// Leaves its blend mode switched on, so the caller must end with blend_off.
void boss_alpha() {
    if (boss.cloak != 0) set_blend_mode(1, 255 - boss.cloak);
}

// Kind 30's cast light in pose 2, over the upper-half position.
void boss_kind30_light(double left, double top, int base) {
    if (boss.kind != 30 || boss.pose != 2 || boss.alpha <= 0) return;
    // Four cells of three counts each. The upper half passes base 0 and the lower half base 4, and
    // the other facing adds 8: cnt 7 with base 4 gives cell 6 or 14. The highest result, 15, still
    // fits the row.
    int cell = (boss.cnt % 12) / 3 + base;
    if (rad_normalize(boss.ang + PI / 2) < PI) cell += 8;
    set_blend_mode(1, boss.alpha);
    draw_graph_shake(left, top, boss_eff_cell(0, cell), 1);
    blend_off();
}

}  // namespace

void graph_boss() {
    if (boss.active != 1 && boss.no_cast_pose != 1) return;
    double x, y;
    boss_position(&x, &y);
    const double left = x - boss.w / 2;
    const double top = y - boss.h / 2;
    set_draw_brightness(150, 150, 255);
    for (int i = BOSS_AFTERIMAGES - 1; i >= 0; --i) {
        Afterimage& a = boss.afterimages[i];
        if (a.active == 0) continue;
        const int before = a.alpha;
        a.alpha -= 20;
        if (before <= 20) {
            a.active = 0;
            continue;
        }
        // Cloaking also thins the trail, since its value comes off each afterimage's own alpha.
        set_blend_mode(1, a.alpha - boss.cloak);
        draw_rota_graph_shake(a.x, a.y, 1, 0, boss_cell(boss_graph, a.pose, a.frame), 0);
    }
    blend_off();
    set_draw_brightness(255, 255, 255);
    if (boss.kind == 29 && boss.pose == 3) {
        set_blend_mode(2, 255);
        draw_graph_shake(left, top, boss_eff_cell(boss.sheet, boss.frame), 1);
        blend_off();
    }
    boss_alpha();
    // The lower half starts at the boss's centre line, y; graph_boss_upper places the other half
    // from y - h / 2.
    draw_graph_shake(left, y, boss_cell(boss_lower_graph, boss.pose, boss.frame), 1);
    blend_off();
    boss_kind30_light(left, top, 4);
    if (boss.hp_max == 0) print_debug_overlay("graph_boss内0割り\n");
}

void graph_boss_upper() {
    if (boss.active == 1 || boss.no_cast_pose == 1) {
        double x, y;
        boss_position(&x, &y);
        const double left = x - boss.w / 2;
        const double top = y - boss.h / 2;
        boss_alpha();
        draw_graph_shake(left, top, boss_cell(boss_upper_graph, boss.pose, boss.frame), 1);
        blend_off();
        boss_kind30_light(left, top, 0);
        if (boss.kind == 9 && boss.gauge > 1000) {
            const int cell = boss.pose == 5 ? (boss.cnt % 12) / 4 : (boss.cnt % 18) / 6;
            draw_rota_graph_shake(boss.x, boss.y - 5, 1, 0, barrier_graph[cell], 0);
        }
        if (boss.kind == 8 && boss.form >= 2 && gl.count >= 120) {
            // The aura's start sheet and loop sheet: effect rows 0 and 1 of the boss.
            set_blend_mode(1, 80);
            // Counts 120 to 191 play the start sheet once, nine cells of eight counts (count 150
            // shows cell 3). After that the loop sheet runs ten cells of five counts (count 200
            // shows cell 0).
            const int handle = gl.count < 192 ? boss_eff_cell(0, ((gl.count - 120) % 72) / 8)
                                              : boss_eff_cell(1, (gl.count % 50) / 5);
            draw_rota_graph_shake(x, y - 30, 1.15, 0, handle, 0);
            blend_off();
        }
    }
    // Outside the test above, so the flag is dropped even when the boss is not drawn.
    boss.hit_flag = 0;
}

void graph_bullet() {
    set_draw_filter_mode(1);
    for (BulletGroup& g : bullet_group) {
        if (g.state > 0) draw_bullets(g.bullet, GROUP_BULLETS, false);
    }
    for (Barrage& b : barrage) {
        if (b.flag == 1) draw_bullets(b.bullet, BARRAGE_BULLETS, true);
    }
    set_draw_filter_mode(0);
}

void graph_blade(int pass) {
    set_draw_filter_mode(1);
    set_blend_mode(2, 255);
    for (int i = 0; i < BLADE_COUNT; ++i) {
        const Blade& b = blade[i];
        if (b.active <= 0 || b.image == -1) continue;
        const bool bound_to_slot0 = b.follow == 2 && player.chara == 0;
        // Pass 1, under the bullets, takes the blades bound to character 0. Pass 0 takes the
        // others, and repeats a bound one on top when hit_blade_boss reports a hit; thanks to the
        // short circuit that test runs just for bound blades.
        const bool drawn = pass == 1 ? bound_to_slot0 : (!bound_to_slot0 || hit_blade_boss(i) != 0);
        if (!drawn) continue;
        const int handle = blade_cell(b.image, b.image_frame);
        // Every sixth count the blade is drawn twice, which makes it pulse.
        const int times = b.cnt % 6 == 0 ? 2 : 1;
        for (int t = 0; t < times; ++t) {
            draw_quad_graph_shake(b.outer[0].x, b.outer[0].y, b.outer[1].x, b.outer[1].y, b.outer[2].x, b.outer[2].y,
                                  b.outer[3].x, b.outer[3].y, handle);
        }
    }
    blend_off();
    set_draw_filter_mode(0);
}

void graph_freeze_shadow() {
    if (player.chara != 0 || player.freeze != 1) return;
    set_draw_filter_mode(1);
    for (int counter : {player.stop_cycle, player.gauge}) {
        if (counter > 1200) {
            // The shadow grows by one full image size per count past 1200 and stops at 101: a
            // counter of 1250 gives scale 51.
            draw_rota_graph_shake(player.x, player.y, 1 + std::min(counter - 1200, 100), 0, shadow_graph, 0);
        }
    }
    set_draw_filter_mode(0);
}

void graph_mouse_aim() {
    if (config.mouse_mode != 0 || gl.count < 60 || replay.state == 1 || player.chara == 8) return;
    // The first call adopts the current radius, so the circle does not flash up before the setting
    // has changed.
    if (!aim_radius_seen) {
        aim_radius_prev = progress.aim_radius;
        aim_radius_seen = true;
    }
    const int px = static_cast<int>(player.x);
    const int py = static_cast<int>(player.y);
    if (progress.option[4] == 1) {
        draw_line(mouse.x, mouse.y, px, py, make_color(0, 0, 255), 2);
        set_blend_mode(2, 255);
        draw_line(mouse.x, mouse.y, px, py, make_color(0, 255, 0), 2);
        blend_off();
        draw_line(mouse.x, mouse.y, px, py, make_color(255, 255, 255), 1);
    }
    if (progress.aim_radius != aim_radius_prev) {
        draw_circle(px, py, progress.aim_radius + 50, make_color(255, 255, 255), 0);
    }
    // Not reached on an early return, so a radius changed meanwhile shows its circle on the next
    // frame that gets here.
    aim_radius_prev = progress.aim_radius;
}
