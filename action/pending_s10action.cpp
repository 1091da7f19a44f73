// Stand-in bodies of what the stage-data work builds.
#include "action/pending_s10action.h"

#include "action/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/records.h"

#include <cmath>

// PENDING: issue 9
double rad_normalize(double a) {
    if (!std::isfinite(a)) return a;
    while (a < 0) a += 2 * PI;
    while (a >= 2 * PI) a -= 2 * PI;
    return a;
}

// PENDING: issue 9
void draw_graph_shake(double x, double y, int graph, int transparent) {
    draw_graphic_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, graph, transparent);
}

// PENDING: issue 9
void draw_rota_graph_shake(double x, double y, double scale, double angle, int graph, int flip) {
    draw_graphic_rotated_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, scale, angle, graph, 1,
                           flip);
}

// PENDING: issue 9
void draw_rota_graph(double x, double y, double scale, double angle, int graph) {
    draw_graphic_rotated_f(static_cast<float>(x), static_cast<float>(y), scale, angle, graph, 1, 0);
}

// PENDING: issue 9
void draw_quad_graph(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     int graph) {
    draw_graphic_quad_f(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                        static_cast<float>(x3), static_cast<float>(y3), static_cast<float>(x4), static_cast<float>(y4),
                        graph, 1);
}

// PENDING: issue 9
void draw_quad_graph_shake(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           int graph) {
    draw_quad_graph(x1 + shake.dx, y1 + shake.dy, x2 + shake.dx, y2 + shake.dy, x3 + shake.dx, y3 + shake.dy,
                    x4 + shake.dx, y4 + shake.dy, graph);
}

// PENDING: issue 9
void draw_part_graph_shake(double x, double y, int y0, int w, int h, int graph) {
    draw_graphic_part_f(static_cast<float>(x) + shake.dx, static_cast<float>(y) + shake.dy, 0, y0, w, h, graph, 1);
}

// PENDING: issue 9
void shake_main() {}
// PENDING: issue 9
void emitter_main() {}

// PENDING: issue 9
void graph_hud() {}
// PENDING: issue 9
void graph_enemy_hp() {}
// PENDING: issue 9
void graph_offscreen_mark() {}
// PENDING: issue 9
void graph_stage_caption() {}
// PENDING: issue 9
void graph_flash() {}

// PENDING: issue 9: the stage background only, so that a headless frame shows where the field is.
void graph_back() {
    if (gl.action_on == 1) draw_graph_shake(-(scroll_pos % 640), 0, back_graph[0], 0);
    if (fade_bright < 255) fade_bright += 1;
}
// PENDING: issue 9
void graph_back_eff() {}
