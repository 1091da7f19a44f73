// Temporary declarations of what the action scene calls before the stage-data
// work lands; the bodies are stand-ins.
#pragma once

// ---- Geometry (PENDING: issue 9) ----
double rad_normalize(double a);

// ---- Drawing primitives (PENDING: issue 9) ----
void draw_graph_shake(double x, double y, int graph, int transparent);
void draw_rota_graph_shake(double x, double y, double scale, double angle, int graph, int flip);
void draw_rota_graph(double x, double y, double scale, double angle, int graph);
void draw_quad_graph(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     int graph);
void draw_quad_graph_shake(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           int graph);
void draw_part_graph_shake(double x, double y, int y0, int w, int h, int graph);

// ---- Emitters and shake (PENDING: issue 9) ----
void shake_main();
void emitter_main();

// ---- HUD and captions (PENDING: issue 9) ----
void graph_hud();
void graph_enemy_hp();
void graph_offscreen_mark();
void graph_stage_caption();
void graph_flash();

// ---- Backgrounds (PENDING: issue 9) ----
void graph_back();
void graph_back_eff();
