// Backgrounds, the menu backdrop, the notice line and the cursor. The haze,
// the fade-in, the hyper darkening, the notice timer and the cursor clock move
// here, once per drawn frame.
#include "action/backdrop.h"

#include "action/geometry.h"
#include "action/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/cp932.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

#include <algorithm>
#include <cstring>

namespace {

// Draws what lies behind the play and the menus, then the notice and cursor above them, moving its
// own clocks as it draws. graph_back chooses between the scrolling action background and a still
// picture by gl.action_on, then steps the fade-in. A second call in the same frame would therefore
// run fades, haze and timers at double speed. graph_menu_back sets the notice.mode that
// draw_notice reads, so it has to come first. draw_cursor clears cursor_hover, so a hover must be
// set again before each draw.
constexpr int NOTICE_CUT = 62;
constexpr char ELLIPSIS[] = "…";

// Truncating remainder, as the copies' placement is written.
int trunc_rem(int a, int w) { return a % w; }

void graph_back_action() {
    if (gl.count == 2) hyper_dim = 0;
    if (player.hyper != 0 || special.active == 1) {
        // One step per call up and down, so full darkening takes 110 calls and clears just as
        // slowly.
        if (hyper_dim < 110) hyper_dim += 1;
    } else if (hyper_dim > 0) {
        hyper_dim -= 1;
    }
    // Never below black: a fade reset during hyper mode must not wrap to bright.
    const int bright = std::max(0, fade_bright - hyper_dim);
    set_draw_brightness(bright, bright, bright);
    const int w = back_size[0];
    if (w > 0) {
        // Two copies side by side hide the seam: with w 800 and scroll_pos 1000, x0 is -200 and
        // the second copy starts at 600. The width test above also keeps the remainder from
        // dividing by zero.
        const int x0 = trunc_rem(-scroll_pos, w);
        draw_graphic(x0 + shake.dx, shake.dy, back_graph[0], 0);
        draw_graphic(x0 + w + shake.dx, shake.dy, back_graph[0], 0);
    }
    // Drawn before the brightness is restored, so the strip darkens with the background.
    if (gl.count < 10) graph_back_strip();
    set_draw_brightness(255, 255, 255);

    int bw = 0, bh = 0;
    if (gl.boss_time < 2 || get_graphic_size(back_graph[1], &bw, &bh) != 0 || bw <= 0 || bh <= 0) return;
    if (gl.count <= 200) {
        // The boss picture wipes in from the right behind a soft edge of 256 columns, column i
        // blended at strength i. At count 100, m is 296: columns 41 to 296 fade and all beyond is
        // solid. From count 150 on, m is below 0 and the picture is fully in.
        const int m = 896 - 6 * gl.count;
        for (int i = 0; i < 256; ++i) {
            const int col = m - 255 + i;
            set_draw_area(col, 0, col + 1, 370);
            set_blend_mode(1, i);
            draw_graphic(shake.dx, shake.dy, back_graph[1], 0);
        }
        set_blend_mode(0, 0);
        if (6 * gl.count > 256) {
            set_draw_area(m, 0, SCREEN_W, SCREEN_H);
            draw_graphic(shake.dx, shake.dy, back_graph[1], 0);
        }
        // Without this, later layers would stay clipped to the last column or to the solid part.
        set_draw_area(0, 0, SCREEN_W, SCREEN_H);
    } else {
        // The ten extra pixels at the sides and top keep the scrolling background hidden when a
        // shake shifts the picture.
        draw_box(-10 + shake.dx, -10 + shake.dy, 650 + shake.dx, 400 + shake.dy, make_color(0, 0, 0), 1);
        draw_graphic(shake.dx, shake.dy, back_graph[1], 0);
    }
}

void graph_back_scene() {
    const int s = gl.func_state;
    const int n = gl.back_num;
    if (s == 27 || s == 82 || s == 84) {
        set_draw_brightness(fade_bright, fade_bright, fade_bright);
        // -1..-5 are the lobby rooms, kept in picture entries 1..5.
        const int index = (n <= -1 && n >= -5) ? -n : n;
        // A number of -6 or below stays negative here and draws nothing.
        if (index >= 0 && index < SCENARIO_PICTURES) {
            draw_graphic(shake.dx, shake.dy, picture_graph[index], 0);
        }
    } else {
        const int b = scenario.end == 1 ? 255 : fade_bright;
        set_draw_brightness(b, b, b);
        // In scene 100 the picture is held back until text_frames passes 1.
        const bool hidden = s == 100 && scenario.text_frames <= 1;
        if (!hidden && n >= 0 && n < SCENARIO_PICTURES) draw_graphic(0, 0, picture_graph[n], 0);
    }
}

}  // namespace

void graph_back() {
    if (gl.action_on == 1) {
        graph_back_action();
    } else {
        graph_back_scene();
    }
    set_draw_brightness(255, 255, 255);
    // Stepped after drawing, so a fade reset to 0 shows one black frame first.
    if (fade_bright < 255) fade_bright += 1;
}

void graph_back_eff() {
    if (player.freeze == 0) haze_pos += haze_dir == 0 ? 1 : -1;
    // Haze drifts by itself unless player.freeze is set, but follows the stage scroll either way.
    // The single wrap below is enough while one step stays under 640.
    haze_pos -= scroll_speed;
    if (haze_pos > 640) haze_pos -= 640;
    if (haze_pos < 0) haze_pos += 640;
    if (gl.backG_eff != 0) {
        print_debug_overlay("gl.backG_effの値が不正です。");
        return;
    }
    draw_graphic(haze_pos + shake.dx, shake.dy, haze_graph[0], 1);
    draw_graphic(haze_pos - 640 + shake.dx, shake.dy, haze_graph[0], 1);
}

void graph_back_strip() {
    const int w = back_size[2];
    if (w <= 0) return;
    // The stage offset is scaled before wrapping: scroll_pos 100 moves the strip 130 pixels.
    const int x1 = trunc_rem(-front_offset - trunc_to_int(1.3 * scroll_pos), w);
    draw_graphic(x1 + shake.dx, 322 + shake.dy, front_graph, 1);
    draw_graphic(x1 + w + shake.dx, 322 + shake.dy, front_graph, 1);
}

namespace {
void draw_main_menu_picture() {
    int w = 0, h = 0;
    if (get_graphic_size(menu_back_graph, &w, &h) == 0 && w > 0 && h > 0) {
        // Under menu_back -1, a picture of another size is scaled to fit 532 by 399 around its
        // centre. One of 1064 by 600 gets scale 0.5 and becomes 532 by 300. The frame pieces drawn
        // afterwards cover what reaches under them.
        if (progress.menu_back == -1 && !(w == 532 && h == 399)) {
            const double scale = std::min(399.0 / h, 532.0 / w);
            draw_graphic_rotated(374, 199, scale, 0, menu_back_graph, 0, 0);
        } else {
            draw_graphic(108, 0, menu_back_graph, 0);
        }
    }
    draw_graphic(0, 0, left_00_graph, 0);
    draw_graphic(0, 400, under_00_graph, 0);
}
}  // namespace

void graph_menu_back() {
    // States that set no mode below leave 0, which makes draw_notice drop a running notice.
    notice.mode = 0;
    switch (gl.func_state) {
    case 15: case 60: case 70: case 75: case 76: case 77: case 78: case 79: case 80:
    case 85: case 87: case 89: case 90: case 95:
        draw_main_menu_picture();
        notice.mode = 1;
        break;
    case 25:
        draw_graphic(0, 0, result_graph, 0);
        notice.mode = 2;
        break;
    case 30:
        draw_graphic(0, 0, result_graph, 0);
        break;
    case 40: case 50:
        draw_graphic(0, 0, title_back5_graph, 0);
        break;
    case 41: case 42: case 43: case 44:
        draw_graphic(0, 0, config_back_graph, 0);
        break;
    default:
        break;
    }
}

void set_notice(const char* text, int colour) {
    const size_t n = std::strlen(text);
    if (n > NOTICE_CUT) {
        // Cut at a whole character: a lead byte before "…" would show a wrong one.
        const char* p = text;
        // Stops at the last character boundary within 62 bytes: one single-byte character followed
        // by two-byte ones is cut at 61.
        while (*p != '\0') {
            const char* q = cp932_next(p);
            if (q - text > NOTICE_CUT) break;
            p = q;
        }
        const size_t cut = static_cast<size_t>(p - text);
        std::memcpy(notice.text, text, cut);
        // sizeof counts the terminating zero, so this copy also ends the string.
        std::memcpy(notice.text + cut, ELLIPSIS, sizeof ELLIPSIS);
    } else {
        std::memcpy(notice.text, text, n + 1);
    }
    notice.timer = 200;
    notice.colour = colour;
}

void draw_notice() {
    if (notice.mode == 0) {
        notice.timer = 0;
        return;
    }
    if ((notice.mode != 1 && notice.mode != 2) || notice.timer < 1) return;
    const int t = notice.timer;
    int c = 0;
    // The line slides in from the right and out to the left: timer 200 gives x 220, 191 gives 40,
    // the middle stays at 20, and timer 1 gives -160.
    if (t >= 191) {
        c = 20 * t - 3800;
    } else if (t <= 9) {
        c = 20 * t - 200;
    }
    if (notice.mode == 1) draw_graphic(0, 400, under_00_graph, 0);
    const unsigned colour = (notice.colour >= 0 && notice.colour < COLOR_COUNT) ? color_table[notice.colour] : color_table[0];
    draw_text_format_font(20 + c, notice.mode == 1 ? 420 : 455, colour, font_handle[0], "%s", notice.text);
    notice.timer -= 1;
}

void draw_cursor() {
    if (config.mouse_mode != 0) {
        cursor_hover = 0;
        return;
    }
    if (gl.func_state == 100) {
        if (text_mode == 1) draw_graphic_rotated(mouse.x, mouse.y + 10, 1, 0, finger_graph, 1, 0);
    } else if (cursor_hover == 0) {
        // Each of the two pictures shows for ten draws in turn.
        draw_graphic_rotated(mouse.x, mouse.y, 1, 0, jouge_graph[(cursor_clock % 20) / 10], 1, 0);
    } else if (cursor_hover == 1) {
        draw_graphic_rotated(mouse.x, mouse.y + 10, 1, 0, finger_graph, 1, 0);
    }
    cursor_clock += 1;
    if (cursor_clock > FRAME_WRAP) cursor_clock = 1;
    cursor_hover = 0;
}
