// The draw-call log: what the game asked to draw, kept for tests that check
// positions and draw state without reading pixels.
#include "platform/internal.h"
#include "platform/platform.h"

#include <vector>

namespace {

// A run that forgets to stop the log must not grow without bound.
constexpr size_t DRAW_LOG_MAX = 1u << 20;

// Gates recording only: stopping leaves the entries in place to be read, while starting always
// begins with an empty log.
bool g_on = false;
std::vector<DrawCall> g_log;

// Copies blend, brightness, filter and draw area as they stand at this call, so later state
// changes do not alter the entry. Null means the log is off or full, and the caller then drops its
// call. The pointer holds only until the next entry, which may move the vector.
DrawCall* next_entry(DrawKind kind, int handle) {
    if (!g_on || g_log.size() >= DRAW_LOG_MAX) return nullptr;
    DrawCall& c = g_log.emplace_back();
    c.kind = kind;
    c.handle = handle;
    get_draw_blend_mode(&c.blend, &c.blend_param);
    get_draw_brightness(&c.r, &c.g, &c.b);
    c.filter = get_draw_filter_mode();
    get_draw_area(&c.area[0], &c.area[1], &c.area[2], &c.area[3]);
    return &c;
}

}  // namespace

void draw_log_start() {
    g_log.clear();
    g_on = true;
}

void draw_log_stop() { g_on = false; }

void draw_log_clear() { g_log.clear(); }

// This is the live log, not a copy: further draws add to it, and a start or clear empties it.
const std::vector<DrawCall>& draw_log() { return g_log; }

bool draw_log_on() { return g_on; }

void draw_log_sprite(DrawKind kind, int handle, float x, float y, double scale, double angle, int transparent,
                     int flip) {
    DrawCall* c = next_entry(kind, handle);
    if (!c) return;
    c->x = x;
    c->y = y;
    c->scale = scale;
    c->angle = angle;
    c->transparent = transparent;
    c->flip = flip;
}

void draw_log_rect(DrawKind kind, int handle, int x1, int y1, int x2, int y2, unsigned color, int fill_or_transparent) {
    DrawCall* c = next_entry(kind, handle);
    if (!c) return;
    c->x = static_cast<float>(x1);
    c->y = static_cast<float>(y1);
    c->x2 = static_cast<float>(x2);
    c->y2 = static_cast<float>(y2);
    c->color = color;
    // The last argument serves two fields, chosen by kind: transparency for a stretched image,
    // fill for the other shapes.
    if (kind == DrawKind::Stretched) {
        c->transparent = fill_or_transparent;
    } else {
        c->fill = fill_or_transparent;
    }
    // A circle's `x2` is also kept as a whole number, beside the float above.
    if (kind == DrawKind::Circle) c->w = x2;
}

void draw_log_corners(DrawKind kind, int handle, const float* xs, const float* ys, unsigned color,
                      int fill_or_transparent) {
    DrawCall* c = next_entry(kind, handle);
    if (!c) return;
    for (int i = 0; i < 4; ++i) {
        c->qx[i] = xs[i];
        c->qy[i] = ys[i];
    }
    // The first corner doubles as the entry's position, so a test can read x and y here as for
    // other kinds.
    c->x = xs[0];
    c->y = ys[0];
    c->color = color;
    if (kind == DrawKind::Quad) {
        c->transparent = fill_or_transparent;
    } else {
        c->fill = fill_or_transparent;
    }
}

void draw_log_part(float x, float y, int sx, int sy, int w, int h, int handle, int transparent) {
    DrawCall* c = next_entry(DrawKind::Part, handle);
    if (!c) return;
    c->x = x;
    c->y = y;
    c->sx = sx;
    c->sy = sy;
    c->w = w;
    c->h = h;
    c->transparent = transparent;
}

void draw_log_text(int x, int y, unsigned color, int font, const std::string& text) {
    // Text has no image, so the font goes into the handle field.
    DrawCall* c = next_entry(DrawKind::Text, font);
    if (!c) return;
    c->x = static_cast<float>(x);
    c->y = static_cast<float>(y);
    c->color = color;
    c->text = text;
}
