// HUD, gauges and captions of the action scene.
#include "action/hud.h"

#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/boss_charge.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

#include <algorithm>
#include <cmath>

namespace {

// The HP bar, its trail and the gauge below share this width: they start at x 35 and, when full,
// reach 35 + 421 = 456.
constexpr int HP_COLUMNS = 421;
constexpr double BOSS_COLUMNS = 627.2;
// Columns past the screen edge show nothing; an HP above its maximum stops there.
constexpr int BOSS_COLUMN_LIMIT = SCREEN_W - 3;

// An index outside the table falls back to entry 0, so a stray colour number cannot read past the
// array.
unsigned colour_of(int index) { return (index >= 0 && index < COLOR_COUNT) ? color_table[index] : color_table[0]; }

// v/100 (whole), (v mod 100)/10 and v mod 10 at three x positions.
void draw_three(int v, int x0, int x1, int x2, int y, int width) {
    // Only the first place is not cut to one digit: 257 gives 2, 5, 7, while 1234 gives 12, 3, 4.
    draw_num(v / 100, x0, y, width);
    draw_num((v % 100) / 10, x1, y, width);
    draw_num(v % 10, x2, y, width);
}

// Columns of a one-pixel image at (x0 + i, y) while i < limit; returns how many.
int draw_columns(int graph, int x0, int y, double limit, int max_columns) {
    // The limit may be a fraction, and any part of a column counts as one: 0.04 draws a single
    // column, so a sliver of HP stays visible, while 0 or less draws none.
    int n = 0;
    for (int i = 0; i < max_columns && i < limit; ++i) {
        draw_graphic(x0 + i, y, graph, 0);
        ++n;
    }
    return n;
}

// The trail follows falling HP by at most 1 a call, faster while the gap is wide. With a maximum
// of 300, a gap of 12 or more shrinks every frame, 10 up to 12 every second frame, and less every
// third. Healing and an HP of 0 make it jump at once.
void hp_trail_step() {
    const double hp = player.hp;
    const double m = player.hp_max;
    if (gl.count == 2 || hp >= hp_trail) {
        hp_trail = hp;
    } else if (hp == 0) {
        hp_trail = 0;
    } else {
        const double d = hp_trail - hp;
        if (d >= m / 25) {
            hp_trail -= 1;
        } else if (d >= m / 30) {
            if (gl.count % 2 == 0) hp_trail -= 1;
        } else if (gl.count % 3 == 0) {
            hp_trail -= 1;
        }
    }
}

void draw_player_bars() {
    hp_trail_step();
    const double m = player.hp_max;
    if (m > 0) {
        // The trail is drawn before the HP columns, which cover it, so only the part just lost
        // shows. The clamp keeps it within the bar when the trail exceeds the maximum.
        const int trail_w = std::clamp(trunc_to_int(HP_COLUMNS * hp_trail / m), 0, HP_COLUMNS);
        draw_box(35, 379, 35 + trail_w, 389, make_color(230, 230, 230), 1);
        if (player.hit_taken == 1) set_blend_mode(2, 255);
        draw_columns(st_hp_graph, 35, 379, HP_COLUMNS * player.hp / m, HP_COLUMNS);
        set_blend_mode(0, 0);
    }
    // The hit flag lights the bar for one drawing only. It is cleared outside the test above, so
    // it does not linger when there is no maximum to draw against.
    player.hit_taken = 0;

    if (player.gauge_max != 0 && player.gauge >= 0) {
        const unsigned purple = make_color(155, 0, 155);
        // Since the gauge is not negative here, being below its maximum also makes the divisor
        // positive. The product is taken in 64 bits because 421 times a gauge above about 5.1
        // million would not fit in 32.
        if (player.gauge < player.gauge_max) {
            const int64_t w = int64_t{HP_COLUMNS} * player.gauge / player.gauge_max;
            draw_box(35, 393, 35 + static_cast<int>(std::clamp<int64_t>(w, 0, HP_COLUMNS)), 396, purple, 1);
        } else {
            // A full gauge blinks a border one pixel wider on each side, 5 frames out of 10; the
            // purple box then covers its middle.
            if (gl.count % 10 < 5) draw_box(34, 392, 457, 397, make_color(200, 200, 200), 1);
            draw_box(35, 393, 456, 396, purple, 1);
        }
    }
}

void draw_boss_gauges() {
    // During the entrance the bars grow with the counter: 120 gives 0, 170 gives 0.5, and 220 or
    // more gives 1. At 120 the sound is requested while the bar is still empty.
    double k = -1;   // fill-in factor; -1 = not shown
    if (boss.state == 2) {
        k = 1;
    } else if (boss.state == 1 && boss.enter_cnt >= 120) {
        k = (std::min(boss.enter_cnt, 220) - 120) / 100.0;
        if (boss.enter_cnt == 120) se_request[16] = 1;
    }
    if (k < 0) return;
    const int n = boss.hp_max > 0
                      ? draw_columns(hp_boss_graph, 3, 5, BOSS_COLUMNS * boss.hp / boss.hp_max * k, BOSS_COLUMN_LIMIT)
                      : 0;
    // The outline uses the number of columns really drawn, so it shrinks with the bar.
    if (boss.state == 2 && boss.phase2 >= 1 && gl.count % 10 < 5) {
        draw_box(2, 4, 4 + n, 12, make_color(200, 50, 50), 0);
    }
    if (boss.kind == 9 && boss.gauge > 0 && boss.gauge_max > 0) {
        draw_columns(hp_barrier_graph, 3, 10, BOSS_COLUMNS * boss.gauge / boss.gauge_max * k, BOSS_COLUMN_LIMIT);
    }
}

void draw_charge_display() {
    // Frames left before the limit, shown as whole seconds for the last ten: 599 shows 9 and 59
    // shows 0. The sound is requested at 540, 480 and so on down to 60.
    const int r = boss_hp_charge_limit() - gl.play_time;
    if (boss.charges > 0 && r >= 1 && r <= 599) {
        draw_num(r / 60, 308, 15, 24);
        if (r % 60 == 0) se_request[49] = 1;
    }
    if (boss.charging <= 0) return;
    double s = 1;
    double o = 1;
    // For the first 59 counts the picture shrinks and rises into place: at 30 it is drawn at
    // double size and 15 pixels low, at 60 at its normal size and position.
    if (boss.charging < 60) {
        const int t = 60 - boss.charging;
        s = 2.0 * t / 60 + 1;
        o = t / 2.0;
    }
    draw_rota_graph_shake(321, 23 + o, s, 0, effect_graph[29][(boss.charging % 25) / 5], 0);
    const int big = digit_sheet_for_width(25);
    // Set after the picture is drawn, so only the digits fade, from 243 at count 81 to 15 at 100.
    if (boss.charging > 80) set_blend_mode(1, 1215 - 12 * boss.charging);
    const int c = std::max(boss.charges, 0);
    if (c < 10) {
        draw_rota_graph_shake(320, 30 + o, s, 0, digit_graph[big][c], 0);
    } else {
        // Only two places are shown; a hundredth charge keeps its last two digits.
        draw_rota_graph_shake(317 - 10 * s, 30 + o, s, 0, digit_graph[big][(c / 10) % 10], 0);
        draw_rota_graph_shake(317 + 10 * s, 30 + o, s, 0, digit_graph[big][c % 10], 0);
    }
    set_blend_mode(0, 0);
    // Drawing is what advances this animation, so it must run once per frame. After count 100 it
    // returns to 0 and the display stops.
    boss.charging += 1;
    if (boss.charging > 100) boss.charging = 0;
}

void draw_play_time() {
    // Time is counted in frames, 60 to the second: 45000 gives 12 minutes 30. Past 99 minutes the
    // digits stay at 9, 9, 6, 0, as there are only two places for minutes.
    const int m = gl.play_time / 3600;
    const int s = (gl.play_time % 3600) / 60;
    if (m > 99) {
        draw_num(9, 71, 419, 8);
        draw_num(9, 81, 419, 8);
        draw_num(6, 97, 419, 8);
        draw_num(0, 107, 419, 8);
        return;
    }
    draw_num(m / 10, 71, 418, 8);
    draw_num(m % 10, 81, 418, 8);
    draw_num(s / 10, 97, 418, 8);
    draw_num(s % 10, 107, 418, 8);
}

void draw_messages() {
    static const int ys[PLAYER_MSG_LINES] = {416, 432};
    for (int line = 0; line < PLAYER_MSG_LINES; ++line) {
        if (player.msg_time[line] <= 0) continue;
        // The text goes through "%s" so that a percent sign in a message is not taken as a format.
        draw_text_format_font(140, ys[line], color_table[6], font_handle[0], "%s", player.msg[line]);
        player.msg_time[line] -= 1;
    }
}

}  // namespace

void graph_hud() {
    // The strip and the board come first because everything after is laid over them.
    graph_back_strip();
    draw_graphic(20, 370, board_graph, 1);
    draw_player_bars();
    draw_boss_gauges();
    draw_charge_display();
    draw_play_time();
    // Icons past the right edge would show nothing.
    for (int k = 0; k < player.bombs && 35 + 30 * k < SCREEN_W; ++k) draw_graphic(35 + 30 * k, 400, st_bom_graph, 1);
    draw_three(player.tension, 75, 89, 103, 439, 12);
    draw_messages();
    draw_three(player.shot_power, 566, 580, 594, 383, 12);
    const bool spent = player.blade_power <= 0 && player.blade_base > 0;
    // Brightness stays in force for later drawing, so it is put back right after the number.
    if (spent) set_draw_brightness(255, 0, 0);
    draw_three(player.blade_power, 566, 580, 594, 411, 12);
    if (spent) set_draw_brightness(255, 255, 255);
    draw_three(trunc_to_int(100 * player.defense), 566, 580, 594, 439, 12);
    // The character number indexes the equipment table, so it is checked first.
    if (player.chara >= 0 && player.chara < EQUIP_ROWS) graph_equip(1, progress.equip[player.chara], 463, 406);
    if (stage_moving == 1 && gl.count % 30 < 20) draw_rota_graph(530, 150, 1, 0, shift_graph);
}

// Items are packed before they are placed: empty slots leave no gap, and the layout depends only
// on how many are worn. The caller must pass EQUIP_SLOTS ids. With none worn, nothing is drawn.
void graph_equip(int mode, const int* ids, int x, int y) {
    set_draw_filter_mode(mode == 1 ? 0 : 1);
    int icons[EQUIP_SLOTS];
    int shown[EQUIP_SLOTS];
    int n = 0;
    for (int slot = 0; slot < EQUIP_SLOTS; ++slot) {
        if (ids[slot] == 0) continue;
        shown[n] = ids[slot];
        // An id without an icon gets -1 but still takes a place in the layout.
        icons[n] = (ids[slot] > 0 && ids[slot] < 60) ? equip_icon[ids[slot]] : -1;
        ++n;
    }
    // Centre and scale of an icon within a 48-pixel square whose top left corner is (x, y).
    struct Place {
        double x, y, scale;
    };
    Place at[EQUIP_SLOTS];
    const double X = x, Y = y;
    switch (n) {
    case 1:
        at[0] = {X + 24, Y + 24, 1};
        break;
    case 2:
        at[0] = {X + 12, Y + 24, 0.5};
        at[1] = {X + 36, Y + 24, 0.5};
        break;
    case 3:
        at[0] = {X + 12, Y + 12, 0.5};
        at[1] = {X + 36, Y + 12, 0.5};
        at[2] = {X + 24, Y + 36, 0.5};
        break;
    case 4:
        at[0] = {X + 12, Y + 12, 0.5};
        at[1] = {X + 36, Y + 12, 0.5};
        at[2] = {X + 12, Y + 36, 0.5};
        at[3] = {X + 36, Y + 36, 0.5};
        break;
    case 5:
        at[0] = {X + 12, Y + 12, 0.5};
        at[1] = {X + 36, Y + 12, 0.5};
        at[2] = {X + 8, Y + 36, 0.34};
        at[3] = {X + 24, Y + 36, 0.34};
        at[4] = {X + 40, Y + 36, 0.34};
        break;
    default:
        break;
    }
    // Frames first: one item has none; the lower row of five is the frame warped onto three boxes.
    if (n >= 2) {
        const int framed = n == 5 ? 2 : n;
        for (int j = 0; j < framed; ++j) draw_rota_graph(at[j].x, at[j].y, 0.5, 0, waku_graph);
        if (n == 5) {
            for (int j = 0; j < 3; ++j) {
                const double bx = X + 16 * j, by = Y + 24;
                draw_quad_graph(bx, by, bx + 16, by, bx + 16, by + 23, bx, by + 23, waku_graph);
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        const bool dim = shown[j] == 20 && heal_kit_used == 1 && gl.func_state == 100;
        if (dim) set_draw_brightness(100, 100, 100);
        draw_rota_graph(at[j].x, at[j].y, at[j].scale, 0, icons[j]);
        if (dim) set_draw_brightness(255, 255, 255);
    }
    set_draw_filter_mode(0);
}

void graph_enemy_hp() {
    for (const Enemy& e : enemy) {
        // The floor of 7000 on maximum HP also keeps the division below away from zero.
        if (e.active != 1 || e.grade == 0 || e.hp_max < 7000 || e.fade != 0) continue;
        const int x = trunc_to_int(e.x);
        const int y = trunc_to_int(e.y);
        draw_box(x + 8 + shake.dx, y - 32 + shake.dy, x + 40 + shake.dx, y - 25 + shake.dy, make_color(0, 0, 0), 1);
        const int right = x + 8 + static_cast<int>(int64_t{31} * e.hp / e.hp_max);
        draw_quad_graph_shake(x + 9, y - 31, right, y - 31, right, y - 26, x + 9, y - 26, hp_boss_graph);
    }
}

namespace {
// Marks are held 8 pixels inside the 640 by 352 field and turned toward the target, with 0 as up:
// a target at (700, 100) is marked at (632, 100) with a quarter turn. A target exactly on the
// border gets no mark.
void offscreen_mark(double x, double y) {
    const bool above = y < 0, below = y > 352;
    if (x >= 0 && x <= 640 && !above && !below) return;
    double mx = x, my = y, a = 0;
    if (x < 0) {
        mx = 8;
        if (above) {
            my = 8;
            a = -PI / 4;
        } else if (below) {
            my = 344;
            a = -3 * PI / 4;
        } else {
            a = -PI / 2;
        }
    } else if (x > 640) {
        mx = 632;
        if (above) {
            my = 8;
            a = PI / 4;
        } else if (below) {
            my = 344;
            a = 3 * PI / 4;
        } else {
            a = PI / 2;
        }
    } else if (above) {
        my = 8;
        a = 0;
    } else {
        my = 344;
        a = PI;
    }
    draw_rota_graph_shake(mx, my, 1, a, enemy_mark_graph, 0);
}
}  // namespace

void graph_offscreen_mark() {
    for (const Enemy& e : enemy) {
        if (e.active == 1) offscreen_mark(e.x, e.y);
    }
    if (boss.active == 1 && boss.state == 2 && boss.cloak == 0) offscreen_mark(boss.x, boss.y);
}

void graph_stage_caption() {
    if (gl.wait_flag <= 0) return;
    gl.wait_flag += 1;
    const int c = gl.wait_flag;
    if (c >= 220) {
        gl.wait_flag = 0;   // releases the wave clock
        return;
    }
    if (c < 51) return;
    // Images change every 3 counts: 0 to 7 for counts 51 to 73, image 8 held at normal scale until
    // 109, then 8 to 13 until 127. After that nothing is drawn, but the counter runs on to 220.
    const int t = (c - 50) / 3;
    int image = -1;
    double scale = 1;
    if (t <= 7) {
        image = t;
        scale = 2.5;
    } else if (t <= 19) {
        image = 8;
    } else if (t <= 25) {
        image = t - 12;
        scale = 2.5;
    }
    if (image < 0) return;
    set_draw_filter_mode(1);
    draw_rota_graph_shake(320, 200, scale, 0, caption_graph[image], 0);
    set_draw_filter_mode(0);
}

void graph_flash() {
    if (flash.strength == 0) return;
    // Strength is both opacity and frames left: a flash of 300 stays at 255 for its first 46
    // frames, then fades by one a frame.
    set_blend_mode(2, std::min<int>(flash.strength, 255));
    draw_box(0, 0, SCREEN_W, SCREEN_H, colour_of(flash.colour), 1);
    set_blend_mode(0, 0);
    flash.strength -= 1;
}
