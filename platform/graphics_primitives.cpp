// Untextured primitives: boxes, lines, circles, quads and pixels, in the colour
// given times the brightness, under the current blend mode and area. They join
// the sprite batch like any other draw.
#include "platform/constants.h"
#include "platform/graphics_state.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace gfx;

namespace {

// Colour of a primitive: its own colour times the brightness, alpha from the blend.
void prim_style(unsigned color, SDL_BlendMode* mode, SDL_Color* out) {
    // Integer product cut downwards: a channel of 200 at brightness 128 gives 25600 / 255, which
    // is 100. Bits above the lowest 24 of the colour are ignored.
    const int r = static_cast<int>((color >> 16) & 0xFF) * g_state.r / 255;
    const int g = static_cast<int>((color >> 8) & 0xFF) * g_state.g / 255;
    const int b = static_cast<int>(color & 0xFF) * g_state.b / 255;
    // In mode 0 the primitive overwrites what is beneath it, whatever param holds.
    Uint8 a = 255;
    *mode = SDL_BLENDMODE_NONE;
    if (g_state.blend == 1) {
        *mode = SDL_BLENDMODE_BLEND;
        a = static_cast<Uint8>(g_state.param);
    } else if (g_state.blend == 2) {
        *mode = SDL_BLENDMODE_ADD;
        a = static_cast<Uint8>(g_state.param);
    }
    *out = SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), a};
}

// Untextured triangles under the current state; indices relative to the first vertex.
void push_untextured(unsigned color, const float* xs, const float* ys, int nv, const int* idx, int ni) {
    // Rejects the whole shape before anything is reserved, so no vertices are left in the batch
    // without their indices.
    if (area_empty() || !coords_ok(xs, ys, nv)) return;
    SDL_BlendMode mode;
    SDL_Color c;
    prim_style(color, &mode, &c);
    // The filter is fixed to nearest, as there is no texture to sample; a change of filter mode
    // therefore does not split runs of primitives.
    const BatchKey key{nullptr, KEY_UNTEXTURED, mode, SDL_ScaleModeNearest, pack(c), g_state.clip_serial};
    int base = 0;
    SDL_Vertex* v = batch_reserve(key, static_cast<size_t>(nv), &base);
    for (int i = 0; i < nv; ++i) v[i] = SDL_Vertex{{xs[i], ys[i]}, c, {0.0f, 0.0f}};
    int* out = index_reserve(static_cast<size_t>(ni));
    // Shifts the indices to where the vertices landed in the batch: with base 8, a local index 2
    // becomes 10.
    for (int i = 0; i < ni; ++i) out[i] = base + idx[i];
}

void push_rect(unsigned color, float x1, float y1, float x2, float y2) {
    // Empty and reversed rectangles vanish here, so a caller that accepts corners in either order
    // has to sort them first. The right and bottom edges are exclusive: 10 to 12 covers pixels 10
    // and 11.
    if (x2 <= x1 || y2 <= y1) return;
    const float xs[4] = {x1, x2, x2, x1};
    const float ys[4] = {y1, y1, y2, y2};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    push_untextured(color, xs, ys, 4, idx, 6);
}

// A line as a quad of the given thickness between pixel centres, so that a
// horizontal or vertical one covers exactly the pixels from start to end, end excluded.
void push_line(unsigned color, double x1, double y1, double x2, double y2, double thickness) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero for a line without length, which draws nothing. The negated test
    // also stops NaN.
    if (!(len > 0.0)) return;
    // The line's direction turned by a quarter and scaled to half the thickness. From (10, 5) to
    // (20, 5) with thickness 1 it is 0.5 in y, so the quad spans y 5 to 6 and x 10.5 to 20.5.
    const double nx = -dy / len * thickness / 2.0, ny = dx / len * thickness / 2.0;
    const double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const float xs[4] = {static_cast<float>(ax - nx), static_cast<float>(bx - nx), static_cast<float>(bx + nx),
                         static_cast<float>(ax + nx)};
    const float ys[4] = {static_cast<float>(ay - ny), static_cast<float>(by - ny), static_cast<float>(by + ny),
                         static_cast<float>(ay + ny)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    push_untextured(color, xs, ys, 4, idx, 6);
}

// One segment per pixel of radius, which makes each about 6 pixels long, held between 16 and 512:
// radius 5 gets 16, 100 gets 100 and 1000 gets 512.
int circle_segments(int r) { return r < 16 ? 16 : (r > 512 ? 512 : r); }

}  // namespace

// ---------------------------------------------------------------- primitives

unsigned make_color(int r, int g, int b) {
    // Clamped before shifting, so an excess cannot spill into the next channel: (300, 128, -5)
    // gives 0xFF8000.
    return (static_cast<unsigned>(std::clamp(r, 0, 255)) << 16) | (static_cast<unsigned>(std::clamp(g, 0, 255)) << 8) |
           static_cast<unsigned>(std::clamp(b, 0, 255));
}

int draw_box(int x1, int y1, int x2, int y2, unsigned color, int fill) {
    if (draw_log_on()) draw_log_rect(DrawKind::Box, 0, x1, y1, x2, y2, color, fill);
    if (!ready()) return -1;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const float l = static_cast<float>(x1), t = static_cast<float>(y1);
    const float r = static_cast<float>(x2), b = static_cast<float>(y2);
    // At a width or height of 2 or less the outline has no interior, so it is the same as a filled
    // box. A box of zero size also comes this way and is dropped by push_rect.
    if (fill || x2 - x1 <= 2 || y2 - y1 <= 2) {
        push_rect(color, l, t, r, b);
        return 0;
    }
    // Four strips that never overlap, so a blended outline is even all round.
    push_rect(color, l, t, r, t + 1);
    push_rect(color, l, b - 1, r, b);
    // The sides leave out the top and bottom rows. A 10 by 8 box gets 10 + 10 + 6 + 6 = 32 pixels,
    // each covered once.
    push_rect(color, l, t + 1, l + 1, b - 1);
    push_rect(color, r - 1, t + 1, r, b - 1);
    return 0;
}

int draw_line(int x1, int y1, int x2, int y2, unsigned color, int thickness) {
    if (draw_log_on()) draw_log_rect(DrawKind::Line, 0, x1, y1, x2, y2, color, thickness);
    if (!ready()) return -1;
    push_line(color, x1, y1, x2, y2, thickness < 1 ? 1 : thickness);
    return 0;
}

int draw_circle(int x, int y, int r, unsigned color, int fill) {
    if (draw_log_on()) draw_log_rect(DrawKind::Circle, 0, x, y, r, 0, color, fill);
    if (!ready()) return -1;
    if (r <= 0) return 0;
    const int n = circle_segments(r);
    // Half a pixel is added to centre the circle on the middle of pixel (x, y), not on its corner.
    const double cx = x + 0.5, cy = y + 0.5;
    static std::vector<float> xs, ys;   // reused from call to call
    static std::vector<int> idx;
    // The indices are appended below, so the last circle's must go. The coordinates are resized to
    // the exact count instead, because their size is passed on as the vertex count. Reuse is
    // possible since push_untextured copies everything before it returns.
    idx.clear();
    if (fill) {
        xs.resize(static_cast<size_t>(n) + 1);
        ys.resize(static_cast<size_t>(n) + 1);
        xs[0] = static_cast<float>(cx);
        ys[0] = static_cast<float>(cy);
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * PI * i / n;
            xs[static_cast<size_t>(i) + 1] = static_cast<float>(cx + r * std::cos(a));
            ys[static_cast<size_t>(i) + 1] = static_cast<float>(cy + r * std::sin(a));
            // A fan around vertex 0, with the rim at 1 to n. The modulo closes it: with 16
            // segments the last triangle is 0, 16, 1.
            const int tri[3] = {0, 1 + i, 1 + (i + 1) % n};
            idx.insert(idx.end(), tri, tri + 3);
        }
    } else {
        // A ring one pixel wide centred on the radius.
        xs.resize(static_cast<size_t>(n) * 2);
        ys.resize(static_cast<size_t>(n) * 2);
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * PI * i / n;
            const double c = std::cos(a), s = std::sin(a);
            // Inner points take the even places and outer points the odd ones, which the indices
            // below rely on.
            xs[static_cast<size_t>(i) * 2] = static_cast<float>(cx + (r - 0.5) * c);
            ys[static_cast<size_t>(i) * 2] = static_cast<float>(cy + (r - 0.5) * s);
            xs[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(cx + (r + 0.5) * c);
            ys[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(cy + (r + 0.5) * s);
            const int j = (i + 1) % n;
            // Two triangles between spoke i and the next one. With 16 segments the last spoke
            // joins the first: 30, 31, 0 and 31, 1, 0.
            const int quad[6] = {2 * i, 2 * i + 1, 2 * j, 2 * i + 1, 2 * j + 1, 2 * j};
            idx.insert(idx.end(), quad, quad + 6);
        }
    }
    // The circle goes in as one shape, so a single point beyond the coordinate limit drops all of
    // it.
    push_untextured(color, xs.data(), ys.data(), static_cast<int>(xs.size()), idx.data(), static_cast<int>(idx.size()));
    return 0;
}

// Corners must follow the outline round, since the fill splits along the diagonal from corner 1 to
// corner 3 and the outline joins each corner to the next.
int draw_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, unsigned color, int fill) {
    if (draw_log_on()) draw_log_corners(DrawKind::QuadFill, 0, std::array<float, 4>{static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x3), static_cast<float>(x4)}.data(), std::array<float, 4>{static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y3), static_cast<float>(y4)}.data(), color, fill);
    if (!ready()) return -1;
    if (fill) {
        const float xs[4] = {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x3),
                             static_cast<float>(x4)};
        const float ys[4] = {static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y3),
                             static_cast<float>(y4)};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        push_untextured(color, xs, ys, 4, idx, 6);
    } else {
        // Four separate lines, the last leading back to the first corner. Where two neighbouring
        // corners coincide, push_line skips that side, so a triangle can be given as a quad.
        push_line(color, x1, y1, x2, y2, 1);
        push_line(color, x2, y2, x3, y3, 1);
        push_line(color, x3, y3, x4, y4, 1);
        push_line(color, x4, y4, x1, y1, 1);
    }
    return 0;
}

int draw_pixel(int x, int y, unsigned color) {
    if (draw_log_on()) draw_log_rect(DrawKind::Pixel, 0, x, y, x + 1, y + 1, color, 1);
    if (!ready()) return -1;
    // Drawn as a 1 by 1 rectangle, so pixels of the same colour in a row share a batch with each
    // other and with other untextured shapes.
    push_rect(color, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + 1, static_cast<float>(y) + 1);
    return 0;
}
