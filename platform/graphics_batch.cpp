// Draw state and the sprite batch. The game makes one call per sprite, so
// consecutive draws that share texture, blend mode, colour, filter and clip are
// collected into one vertex array and submitted with one SDL_RenderGeometry.
// Without pixels the batch is still built, just never sent.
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

// Turns sprite calls into textured quads and holds them back until something forces them out. A
// graphic draw looks up its record, works out four corners and hands them to draw_mapped, which
// builds a key from g_state and asks batch_reserve for vertex space. The setters change g_state
// without flushing; the change shows up as a different key at the next draw, and that closes the
// old batch. Code that reads pixels or changes the render target has to call gfx_flush first, or
// pending quads would arrive too late or in the wrong target.
constexpr size_t BATCH_MAX_VERTICES = 1u << 18;
// Draws with a coordinate beyond this (or NaN) are dropped: no sprite of the game
// gets there, and the software rasterizer must never see such values.
constexpr float COORD_LIMIT = 1.0e6f;

// Key of the open batch. It stays in place after g_open is cleared, because submit reads it while
// the flush is still under way.
BatchKey g_key{};
bool g_open = false;
// Clip rectangle as it was when the batch opened. g_state.area may have moved on by the time the
// batch is sent, so submit must not read the area from there.
SDL_Rect g_batch_clip{};
bool g_batch_clip_full = true;
// The batch: storage only grows, the counts say how much of it is in use.
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;
size_t g_vertex_count = 0;
size_t g_index_count = 0;
// Running total of flushed batches. It also rises without a renderer, so batching can be measured
// when nothing is drawn.
int g_submissions = 0;

void apply_clip() {
    if (g_batch_clip_full) {
        // A null rectangle turns clipping off, which suits an area that covers the whole target.
        SDL_RenderSetClipRect(g_renderer, nullptr);
    } else {
        SDL_RenderSetClipRect(g_renderer, &g_batch_clip);
    }
    g_applied_clip = g_key.clip;
}

// Sends the batch using only what was stored at its opening, never the current g_state, which may
// already belong to the next draw.
void submit() {
    if (g_applied_clip != g_key.clip) apply_clip();
    if (g_key.sdl) {
        SDL_SetTextureBlendMode(g_key.sdl, g_key.mode);
        SDL_ScaleMode current = SDL_ScaleModeNearest;
        // A failed query counts as a mismatch, so the scale mode is then set anyway.
        if (SDL_GetTextureScaleMode(g_key.sdl, &current) != 0 || current != g_key.scale) {
            SDL_SetTextureScaleMode(g_key.sdl, g_key.scale);
        }
    } else {
        // Without a texture SDL_RenderGeometry takes its blend mode from the renderer, not from a
        // texture.
        SDL_SetRenderDrawBlendMode(g_renderer, g_key.mode);
    }
    SDL_RenderGeometry(g_renderer, g_key.sdl, g_vertices.data(), static_cast<int>(g_vertex_count), g_indices.data(),
                       static_cast<int>(g_index_count));
}

SDL_ScaleMode scale_mode() { return g_state.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

// Blend mode and vertex colour of a graphic draw under the current state.
void sprite_style(int transparent, SDL_BlendMode* mode, SDL_Color* color) {
    // Stays opaque outside modes 1 and 2: param is kept in the state but has no effect there. In
    // those two modes it becomes the alpha, and the transparent argument is ignored.
    Uint8 a = 255;
    switch (g_state.blend) {
    case 1:
        *mode = SDL_BLENDMODE_BLEND;
        a = static_cast<Uint8>(g_state.param);
        break;
    case 2:
        *mode = SDL_BLENDMODE_ADD;
        a = static_cast<Uint8>(g_state.param);
        break;
    default:
        // Not transparent: the image is copied as it is, its alpha channel ignored.
        *mode = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        break;
    }
    *color = SDL_Color{static_cast<Uint8>(g_state.r), static_cast<Uint8>(g_state.g), static_cast<Uint8>(g_state.b), a};
}

// A graphic mapped onto four corners TL, TR, BR, BL. flip mirrors the image.
int draw_mapped(const GraphicRec& g, int transparent, const float xs[4], const float ys[4], bool flip) {
    // Tested before anything is reserved, so a dropped draw neither opens nor splits a batch. It
    // still returns 0; the callers report -1 only for a handle that find does not know.
    if (area_empty() || !coords_ok(xs, ys, 4)) return 0;
    const TextureRec& t = g_textures[static_cast<size_t>(g.texture)];
    SDL_BlendMode mode;
    SDL_Color color;
    sprite_style(transparent, &mode, &color);
    const BatchKey key{t.sdl, g.texture, mode, scale_mode(), pack(color), g_state.clip_serial};
    int base = 0;
    SDL_Vertex* v = batch_reserve(key, 4, &base);
    // A graphic is a rectangle inside a larger texture, so its pixel edges are divided by the
    // texture size. With src.x 64, src.w 32 and a texture 256 wide, u runs from 0.25 to 0.375.
    float u0 = static_cast<float>(g.src.x) / static_cast<float>(t.w);
    float u1 = static_cast<float>(g.src.x + g.src.w) / static_cast<float>(t.w);
    const float v0 = static_cast<float>(g.src.y) / static_cast<float>(t.h);
    const float v1 = static_cast<float>(g.src.y + g.src.h) / static_cast<float>(t.h);
    // Only the texture coordinates swap. The corners stay put, so a mirrored sprite covers the
    // same place, and a rotated one is mirrored along its own axis before it turns.
    if (flip) std::swap(u0, u1);
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{xs[i], ys[i]}, color, {us[i], vs[i]}};
    push_quad_indices(base);
    return 0;
}

int draw_top_left(float x, float y, int handle, int transparent) {
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    const float w = static_cast<float>(g->src.w), h = static_cast<float>(g->src.h);
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    return draw_mapped(*g, transparent, xs, ys, false);
}

// The angle is in radians, and since y grows downwards a positive one turns clockwise on screen:
// at a quarter turn the offset (1, 0) becomes (0, 1). A negative scale turns the image by half a
// circle.
int draw_rotated(double cx, double cy, double scale, double angle, int handle, int transparent, int flip) {
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    // Comes after the lookup, so a bad handle still gives -1 even at scale 0.
    if (scale == 0.0) return 0;
    // The centre is (w/2, h/2) in integers, so odd sizes sit half a pixel off.
    const int hx = g->src.w / 2, hy = g->src.h / 2;
    // Offsets of the edges from the centre. A width of 5 gives hx 2, so left is -2 and right is 3:
    // the full width is kept although the halves differ.
    const double left = -hx, right = g->src.w - hx, top = -hy, bottom = g->src.h - hy;
    const double dxs[4] = {left, right, right, left};
    const double dys[4] = {top, top, bottom, bottom};
    const double c = std::cos(angle), s = std::sin(angle);
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = static_cast<float>(cx + scale * (dxs[i] * c - dys[i] * s));
        ys[i] = static_cast<float>(cy + scale * (dxs[i] * s + dys[i] * c));
    }
    return draw_mapped(*g, transparent, xs, ys, flip != 0);
}

}  // namespace

namespace gfx {

// Drops pending geometry without sending it. The sizes match each other: 4096 vertices are 1024
// quads, and those need 6144 indices.
void batch_reset() {
    g_open = false;
    g_vertex_count = 0;
    g_index_count = 0;
    g_vertices.resize(4096);
    g_indices.resize(6144);
}

bool area_empty() { return g_state.area.w <= 0 || g_state.area.h <= 0; }

// Keeps all 32 bits of the colour, so two colours pack alike only if they are equal. {255, 128, 0,
// 255} becomes 0xFF8000FF.
uint32_t pack(const SDL_Color& c) {
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
           (static_cast<uint32_t>(c.b) << 8) | c.a;
}

// Returns room for nv vertices and their first index in *base. The pointer holds only until the
// next call, which may move the storage. Call it before index_reserve: a flush in here resets the
// index count, and indices reserved earlier would go out with the old batch.
SDL_Vertex* batch_reserve(const BatchKey& key, size_t nv, int* base) {
    if (!g_open || !(key == g_key) || g_vertex_count + nv > BATCH_MAX_VERTICES) {
        // Has to run before g_key and the clip are overwritten, since submit still needs the old
        // values.
        gfx_flush();
        g_key = key;
        g_open = true;
        g_batch_clip = g_state.area;
        g_batch_clip_full = g_state.area.x == 0 && g_state.area.y == 0 && g_state.area.w == g_state.target_w &&
                            g_state.area.h == g_state.target_h;
    }
    if (g_vertex_count + nv > g_vertices.size()) {
        // Doubling keeps regrowth rare: the first vertex past 4096 takes the storage to 8192. The
        // larger of the two values is used in case one request exceeds the doubled size.
        g_vertices.resize(std::max(g_vertices.size() * 2, g_vertex_count + nv));
    }
    *base = static_cast<int>(g_vertex_count);
    g_vertex_count += nv;
    return g_vertices.data() + *base;
}

// Appends to the batch that batch_reserve has just prepared. It checks no key itself, and its
// pointer too is void after the next growth.
int* index_reserve(size_t ni) {
    if (g_index_count + ni > g_indices.size()) {
        g_indices.resize(std::max(g_indices.size() * 2, g_index_count + ni));
    }
    int* out = g_indices.data() + g_index_count;
    g_index_count += ni;
    return out;
}

void push_quad_indices(int base) {
    // Corners TL, TR, BR, BL: triangles TL-TR-BR and TL-BR-BL. SDL's software
    // renderer turns such a pair into a plain copy and only reads this order right.
    int* out = index_reserve(6);
    out[0] = base;
    out[1] = base + 1;
    out[2] = base + 2;
    out[3] = base;
    out[4] = base + 2;
    out[5] = base + 3;
}

bool coords_ok(const float* xs, const float* ys, int n) {
    for (int i = 0; i < n; ++i) {
        // Written as a negated "less than" because any comparison with NaN is false; testing for
        // >= would let NaN through. One bad corner drops the whole shape.
        if (!(std::fabs(xs[i]) < COORD_LIMIT) || !(std::fabs(ys[i]) < COORD_LIMIT)) return false;
    }
    return true;
}

}  // namespace gfx

// ---------------------------------------------------------------- module hooks

void gfx_flush() {
    if (!g_open) return;
    // Once closed, the next draw has to go through the opening branch of batch_reserve and capture
    // its key and clip afresh.
    g_open = false;
    if (g_vertex_count == 0) return;
    ++g_submissions;
    if (g_renderer) submit();
    g_vertex_count = 0;
    g_index_count = 0;
}

int gfx_draw_calls_submitted() { return g_submissions; }
void gfx_draw_overlay() {
    if (!ready()) return;
    // The game's pending draws must go out first, while its own target is still set.
    gfx_flush();
    const DrawState saved = g_state;
    if (g_state.target != -1) switch_target(-1);
    // Neutral state, so the overlay does not inherit the fading, tint or filter the game left
    // behind.
    g_state.blend = 0;
    g_state.param = 255;
    g_state.r = g_state.g = g_state.b = 255;
    g_state.filter = 0;
    set_full_area();
    debug_overlay_draw();
    // The overlay's quads must leave before the target is switched back, or they would be drawn
    // into the game's target.
    gfx_flush();
    // Whatever the log drew, the game finds its own state and target again.
    const bool retarget = g_state.target != saved.target;
    g_state = saved;
    if (retarget && g_renderer) SDL_SetRenderTarget(g_renderer, target_sdl());
    // Forgets the recorded clip, since a target switch can change SDL's clip rectangle. The next
    // batch with a nonzero serial sets it again.
    g_applied_clip = 0;
}

void gfx_draw_texture_tinted(SDL_Texture* texture, const SDL_Rect& src, float x, float y, float w, float h,
                             uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // A null texture is accepted only when there is no renderer; the batch is then built with the
    // 1 by 1 size set below, which keeps the divisions valid.
    if (!ready() || area_empty() || (g_renderer && !texture)) return;
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    if (!coords_ok(xs, ys, 4)) return;
    int tw = 1, th = 1;
    if (texture && (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)) return;
    // Glyph coverage lives in the alpha channel, so even blend mode 0 blends.
    const SDL_BlendMode mode = g_state.blend == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // In modes 1 and 2 the two alphas multiply: 200 with param 128 gives 25600 / 255, cut to 100.
    const int alpha = g_state.blend == 0 ? a : a * g_state.param / 255;
    const SDL_Color color{static_cast<Uint8>(r * g_state.r / 255), static_cast<Uint8>(g * g_state.g / 255),
                          static_cast<Uint8>(b * g_state.b / 255), static_cast<Uint8>(alpha)};
    // KEY_FOREIGN fills the slot where draw_mapped puts an index into g_textures, as this texture
    // comes straight from the caller.
    const BatchKey key{texture, KEY_FOREIGN, mode, scale_mode(), pack(color), g_state.clip_serial};
    int base = 0;
    SDL_Vertex* v = batch_reserve(key, 4, &base);
    const float u0 = static_cast<float>(src.x) / static_cast<float>(tw);
    const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(tw);
    const float v0 = static_cast<float>(src.y) / static_cast<float>(th);
    const float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(th);
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{xs[i], ys[i]}, color, {us[i], vs[i]}};
    push_quad_indices(base);
}


// ---------------------------------------------------------------- draw state

int set_blend_mode(int mode, int param) {
    // A refused mode leaves the old mode and param untouched.
    if (mode < 0 || mode > 2) return -1;
    g_state.blend = mode;
    g_state.param = std::clamp(param, 0, 255);
    return 0;
}

int set_draw_brightness(int r, int g, int b) {
    g_state.r = std::clamp(r, 0, 255);
    g_state.g = std::clamp(g, 0, 255);
    g_state.b = std::clamp(b, 0, 255);
    return 0;
}

int set_draw_filter_mode(int mode) {
    if (mode != 0 && mode != 1) return -1;
    g_state.filter = mode;
    return 0;
}

int set_draw_area(int x1, int y1, int x2, int y2) {
    x1 = std::clamp(x1, 0, g_state.target_w);
    x2 = std::clamp(x2, 0, g_state.target_w);
    y1 = std::clamp(y1, 0, g_state.target_h);
    y2 = std::clamp(y2, 0, g_state.target_h);
    // The right and bottom edges are exclusive. Reversed corners are not swapped but give an empty
    // area: x1 100 with x2 50 has width 0, and draws are then skipped.
    const SDL_Rect area{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    if (area.x != g_state.area.x || area.y != g_state.area.y || area.w != g_state.area.w ||
        area.h != g_state.area.h) {
        g_state.area = area;
        // A new serial marks a new clip and so splits the batch. Setting the same area again keeps
        // the serial, but going to another area and back does not bring the old one back.
        g_state.clip_serial = ++g_clip_counter;
    }
    return 0;
}

void get_draw_blend_mode(int* mode, int* param) {
    if (mode) *mode = g_state.blend;
    if (param) *param = g_state.param;
}

void get_draw_brightness(int* r, int* g, int* b) {
    if (r) *r = g_state.r;
    if (g) *g = g_state.g;
    if (b) *b = g_state.b;
}

int get_draw_filter_mode() { return g_state.filter; }

void get_draw_area(int* x1, int* y1, int* x2, int* y2) {
    if (x1) *x1 = g_state.area.x;
    if (y1) *y1 = g_state.area.y;
    // Reports the stored area, not the arguments: after x1 100 and x2 50 both read back as 100.
    if (x2) *x2 = g_state.area.x + g_state.area.w;
    if (y2) *y2 = g_state.area.y + g_state.area.h;
}

// ---------------------------------------------------------------- graphic draws

int draw_graphic(int x, int y, int handle, int transparent) {
    // Logged before the lookup, so calls with an unknown handle appear in the log as well.
    if (draw_log_on()) draw_log_sprite(DrawKind::Graphic, handle, static_cast<float>(x), static_cast<float>(y), 1.0, 0.0, transparent, 0);
    return draw_top_left(static_cast<float>(x), static_cast<float>(y), handle, transparent);
}

int draw_graphic_f(float x, float y, int handle, int transparent) {
    if (draw_log_on()) draw_log_sprite(DrawKind::Graphic, handle, x, y, 1.0, 0.0, transparent, 0);
    return draw_top_left(x, y, handle, transparent);
}

int draw_graphic_rotated(int cx, int cy, double scale, double angle, int handle, int transparent, int flip) {
    if (draw_log_on()) draw_log_sprite(DrawKind::Rotated, handle, static_cast<float>(cx), static_cast<float>(cy), scale, angle, transparent, flip);
    return draw_rotated(cx, cy, scale, angle, handle, transparent, flip);
}

int draw_graphic_rotated_f(float cx, float cy, double scale, double angle, int handle, int transparent, int flip) {
    if (draw_log_on()) draw_log_sprite(DrawKind::Rotated, handle, cx, cy, scale, angle, transparent, flip);
    return draw_rotated(cx, cy, scale, angle, handle, transparent, flip);
}

int draw_graphic_stretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    if (draw_log_on()) draw_log_rect(DrawKind::Stretched, handle, x1, y1, x2, y2, 0, transparent);
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    const float l = static_cast<float>(x1), t = static_cast<float>(y1);
    const float r = static_cast<float>(x2), b = static_cast<float>(y2);
    // The corners are not sorted, so x2 left of x1 draws the image mirrored, and y2 above y1 draws
    // it upside down.
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    return draw_mapped(*g, transparent, xs, ys, false);
}

int draw_graphic_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent) {
    // Does no logging of its own, because the float version logs the call; doing both would record
    // it twice.
    return draw_graphic_quad_f(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                               static_cast<float>(y2), static_cast<float>(x3), static_cast<float>(y3),
                               static_cast<float>(x4), static_cast<float>(y4), handle, transparent);
}

// Corners run TL, TR, BR, BL. The image is mapped onto two flat triangles, so in a shape that is
// not a parallelogram it bends along the diagonal from corner 1 to corner 3.
int draw_graphic_quad_f(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int handle,
                        int transparent) {
    if (draw_log_on()) draw_log_corners(DrawKind::Quad, handle, std::array<float, 4>{x1, x2, x3, x4}.data(), std::array<float, 4>{y1, y2, y3, y4}.data(), 0, transparent);
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    const float xs[4] = {x1, x2, x3, x4};
    const float ys[4] = {y1, y2, y3, y4};
    return draw_mapped(*g, transparent, xs, ys, false);
}

int draw_graphic_part_f(float x, float y, int sx, int sy, int w, int h, int handle, int transparent) {
    if (draw_log_on()) draw_log_part(x, y, sx, sy, w, h, handle, transparent);
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    // Only the part of the rectangle that lies inside the graphic is drawn, where it would fall.
    const int64_t x0 = std::max<int64_t>(sx, 0), y0 = std::max<int64_t>(sy, 0);
    // Summed in 64 bits, so a large sx plus w cannot overflow before it is cut to the graphic's
    // width.
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(sx) + w, g->src.w);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(sy) + h, g->src.h);
    if (x1 <= x0 || y1 <= y0) return 0;
    // A copy with a narrower src; the shared record must stay as it is for later draws.
    GraphicRec part = *g;
    part.src = SDL_Rect{g->src.x + static_cast<int>(x0), g->src.y + static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    // Moves the corner by what was cut off at the left or top. With x 10, sx -4, w 20 and a
    // graphic 16 wide, columns 0 to 15 remain and start at 14.
    const float left = x + static_cast<float>(x0 - sx), top = y + static_cast<float>(y0 - sy);
    const float pw = static_cast<float>(part.src.w), ph = static_cast<float>(part.src.h);
    const float xs[4] = {left, left + pw, left + pw, left};
    const float ys[4] = {top, top, top + ph, top + ph};
    return draw_mapped(part, transparent, xs, ys, false);
}
