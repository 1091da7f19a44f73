// Graphic handles, draw state and the sprite batch. The game makes one call per
// sprite, so consecutive draws that share texture, blend mode, colour, filter and
// clip are collected into one vertex array and submitted with one
// SDL_RenderGeometry. Without pixels the batch is still built, just never sent.
#include "platform/image_load.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr long MAX_IMAGE_FILE_BYTES = 64L << 20;
constexpr size_t BATCH_MAX_VERTICES = 1u << 18;
// Draws with a coordinate beyond this (or NaN) are dropped: no sprite of the game
// gets there, and the software rasterizer must never see such values.
constexpr float COORD_LIMIT = 1.0e6f;
constexpr double GAUSS_MAX_RADIUS = 256.0;
constexpr double PI = 3.141592653589788;

struct TextureRec {
    SDL_Texture* sdl = nullptr;   // nullptr without pixels
    int w = 0;
    int h = 0;
    int refs = 0;                 // graphics that show this texture
    bool target = false;          // a draw screen
    bool alpha = false;           // a draw screen with its own alpha: clears to transparent
    bool used = false;
};

struct GraphicRec {
    int texture = -1;   // slot in g_textures
    SDL_Rect src{};     // the part of the texture this graphic shows
    int set = -1;       // grid it was cut from, -1 for none
    bool used = false;
};

std::vector<TextureRec> g_textures;
std::vector<int> g_free_textures;
std::vector<GraphicRec> g_graphics;
std::vector<int> g_free_graphics;
std::vector<int> g_slot_of;                // handle number -> graphic slot, -1 for none
std::vector<std::vector<int>> g_sets;      // grid members (handles) by set id; empty when free
std::vector<int> g_free_sets;

bool g_up = false;
SDL_Renderer* g_renderer = nullptr;

struct DrawState {
    int blend = 0;
    int param = 255;
    int r = 255, g = 255, b = 255;
    int filter = 0;
    SDL_Rect area{0, 0, SCREEN_W, SCREEN_H};
    int target = -1;   // texture slot of the draw screen, -1 for the back buffer
    int target_w = SCREEN_W;
    int target_h = SCREEN_H;
    unsigned clip_serial = 1;   // new value whenever area or target changes
};
DrawState g_state;
unsigned g_clip_counter = 1;
unsigned g_applied_clip = 0;   // clip serial last given to the renderer, 0 unknown

// Texture slot values in a batch key that are not graphics.
constexpr int KEY_UNTEXTURED = -1;
constexpr int KEY_FOREIGN = -2;   // a texture of another module (text glyphs)

struct BatchKey {
    SDL_Texture* sdl;
    int texture;
    SDL_BlendMode mode;
    SDL_ScaleMode scale;
    uint32_t color;
    unsigned clip;
    bool operator==(const BatchKey& o) const {
        return sdl == o.sdl && texture == o.texture && mode == o.mode && scale == o.scale && color == o.color &&
               clip == o.clip;
    }
};
BatchKey g_key{};
bool g_open = false;
SDL_Rect g_batch_clip{};
bool g_batch_clip_full = true;
// The batch: storage only grows, the counts say how much of it is in use.
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;
size_t g_vertex_count = 0;
size_t g_index_count = 0;
int g_submissions = 0;
std::vector<uint32_t> g_pixels;   // read-back scratch, reused

// ---------------------------------------------------------------- records

TextureRec* texture_at(int slot) {
    return (slot >= 0 && static_cast<size_t>(slot) < g_textures.size() && g_textures[slot].used) ? &g_textures[slot]
                                                                                                  : nullptr;
}

GraphicRec* find(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) >= g_slot_of.size()) return nullptr;
    const int slot = g_slot_of[static_cast<size_t>(handle)];
    return slot < 0 ? nullptr : &g_graphics[static_cast<size_t>(slot)];
}

SDL_Texture* target_sdl() {
    if (g_state.target < 0) return video_screen_texture();
    const TextureRec* t = texture_at(g_state.target);
    return t ? t->sdl : video_screen_texture();
}

void set_full_area() {
    g_state.area = SDL_Rect{0, 0, g_state.target_w, g_state.target_h};
    g_state.clip_serial = ++g_clip_counter;
}

void switch_target(int slot) {
    g_state.target = slot;
    const TextureRec* t = texture_at(slot);
    g_state.target_w = t ? t->w : SCREEN_W;
    g_state.target_h = t ? t->h : SCREEN_H;
    if (g_renderer) SDL_SetRenderTarget(g_renderer, target_sdl());
    g_applied_clip = 0;
    // The library resets the draw area whenever the target changes.
    set_full_area();
}

// Clears a draw screen (or the back buffer) to black, transparent when it has alpha.
void clear_sdl_target(SDL_Texture* texture, bool alpha) {
    if (!g_renderer || !texture) return;
    gfx_flush();
    SDL_SetRenderTarget(g_renderer, texture);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, alpha ? 0 : 255);
    SDL_RenderClear(g_renderer);
    SDL_SetRenderTarget(g_renderer, target_sdl());
    g_applied_clip = 0;
}

// argb: w*h pixels or nullptr for a transparent texture. -1 on failure.
int new_texture(int w, int h, bool target, bool alpha, const uint32_t* argb) {
    SDL_Texture* sdl = nullptr;
    if (g_renderer) {
        sdl = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888,
                                target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, w, h);
        if (!sdl) return -1;
        if (target) {
            clear_sdl_target(sdl, alpha);
        } else if (argb) {
            SDL_UpdateTexture(sdl, nullptr, argb, w * 4);
        } else {
            g_pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
            SDL_UpdateTexture(sdl, nullptr, g_pixels.data(), w * 4);
        }
    }
    int slot;
    if (!g_free_textures.empty()) {
        slot = g_free_textures.back();
        g_free_textures.pop_back();
    } else {
        slot = static_cast<int>(g_textures.size());
        g_textures.emplace_back();
    }
    TextureRec& t = g_textures[static_cast<size_t>(slot)];
    t = TextureRec{};
    t.sdl = sdl;
    t.w = w;
    t.h = h;
    t.target = target;
    t.alpha = alpha;
    t.used = true;
    return slot;
}

void texture_unref(int slot) {
    TextureRec* t = texture_at(slot);
    if (!t || --t->refs > 0) return;
    gfx_flush();
    if (g_state.target == slot) switch_target(-1);
    if (t->sdl) SDL_DestroyTexture(t->sdl);
    *t = TextureRec{};
    g_free_textures.push_back(slot);
}

int new_graphic(int texture, const SDL_Rect& src, int set) {
    const int handle = handle_new(HandleKind::Graphic);
    int slot;
    if (!g_free_graphics.empty()) {
        slot = g_free_graphics.back();
        g_free_graphics.pop_back();
    } else {
        slot = static_cast<int>(g_graphics.size());
        g_graphics.emplace_back();
    }
    GraphicRec& g = g_graphics[static_cast<size_t>(slot)];
    g.texture = texture;
    g.src = src;
    g.set = set;
    g.used = true;
    ++g_textures[static_cast<size_t>(texture)].refs;
    if (g_slot_of.size() <= static_cast<size_t>(handle)) g_slot_of.resize(static_cast<size_t>(handle) + 1, -1);
    g_slot_of[static_cast<size_t>(handle)] = slot;
    return handle;
}

void free_graphic(int handle) {
    const int slot = g_slot_of[static_cast<size_t>(handle)];
    GraphicRec g = g_graphics[static_cast<size_t>(slot)];
    g_graphics[static_cast<size_t>(slot)] = GraphicRec{};
    g_free_graphics.push_back(slot);
    g_slot_of[static_cast<size_t>(handle)] = -1;
    handle_release(handle);
    if (g.set >= 0) {
        std::vector<int>& members = g_sets[static_cast<size_t>(g.set)];
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i] == handle) {
                members.erase(members.begin() + static_cast<long>(i));
                break;
            }
        }
        if (members.empty()) g_free_sets.push_back(g.set);
    }
    texture_unref(g.texture);
}

int new_set() {
    if (!g_free_sets.empty()) {
        const int id = g_free_sets.back();
        g_free_sets.pop_back();
        return id;
    }
    g_sets.emplace_back();
    return static_cast<int>(g_sets.size() - 1);
}

void rgba_to_argb(const uint8_t* rgba, size_t count, std::vector<uint32_t>* out) {
    out->resize(count);
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        (*out)[i] = (static_cast<uint32_t>(rgba[3]) << 24) | (static_cast<uint32_t>(rgba[0]) << 16) |
                    (static_cast<uint32_t>(rgba[1]) << 8) | rgba[2];
    }
}

bool size_ok(int w, int h) { return w >= 1 && h >= 1 && w <= IMAGE_MAX_SIDE && h <= IMAGE_MAX_SIDE; }

// Whole file through the archive-aware layer, then decoded.
bool read_image(const char* path, std::vector<uint8_t>* rgba, int* w, int* h) {
    if (path == nullptr) return false;
    const long size = file_size(path);
    if (size <= 0 || size > MAX_IMAGE_FILE_BYTES) return false;
    const int file = file_open(path);
    if (file == 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const int got = file_read(bytes.data(), static_cast<int>(size), file);
    file_close(file);
    if (got != size) return false;
    return image_decode(bytes.data(), bytes.size(), rgba, w, h);
}

// ---------------------------------------------------------------- the batch

void apply_clip() {
    if (g_batch_clip_full) {
        SDL_RenderSetClipRect(g_renderer, nullptr);
    } else {
        SDL_RenderSetClipRect(g_renderer, &g_batch_clip);
    }
    g_applied_clip = g_key.clip;
}

void submit() {
    if (g_applied_clip != g_key.clip) apply_clip();
    if (g_key.sdl) {
        SDL_SetTextureBlendMode(g_key.sdl, g_key.mode);
        SDL_ScaleMode current = SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(g_key.sdl, &current) != 0 || current != g_key.scale) {
            SDL_SetTextureScaleMode(g_key.sdl, g_key.scale);
        }
    } else {
        SDL_SetRenderDrawBlendMode(g_renderer, g_key.mode);
    }
    SDL_RenderGeometry(g_renderer, g_key.sdl, g_vertices.data(), static_cast<int>(g_vertex_count), g_indices.data(),
                       static_cast<int>(g_index_count));
}

bool area_empty() { return g_state.area.w <= 0 || g_state.area.h <= 0; }

SDL_ScaleMode scale_mode() { return g_state.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest; }

uint32_t pack(const SDL_Color& c) {
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
           (static_cast<uint32_t>(c.b) << 8) | c.a;
}

// Opens (or continues) the batch for `key` and returns room for `nv` vertices,
// whose index in the batch starts at *base.
SDL_Vertex* batch_reserve(const BatchKey& key, size_t nv, int* base) {
    if (!g_open || !(key == g_key) || g_vertex_count + nv > BATCH_MAX_VERTICES) {
        gfx_flush();
        g_key = key;
        g_open = true;
        g_batch_clip = g_state.area;
        g_batch_clip_full = g_state.area.x == 0 && g_state.area.y == 0 && g_state.area.w == g_state.target_w &&
                            g_state.area.h == g_state.target_h;
    }
    if (g_vertex_count + nv > g_vertices.size()) {
        g_vertices.resize(std::max(g_vertices.size() * 2, g_vertex_count + nv));
    }
    *base = static_cast<int>(g_vertex_count);
    g_vertex_count += nv;
    return g_vertices.data() + *base;
}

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
        if (!(std::fabs(xs[i]) < COORD_LIMIT) || !(std::fabs(ys[i]) < COORD_LIMIT)) return false;
    }
    return true;
}

// Blend mode and vertex colour of a graphic draw under the current state.
void sprite_style(int transparent, SDL_BlendMode* mode, SDL_Color* color) {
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

// Colour of a primitive: its own colour times the brightness, alpha from the blend.
void prim_style(unsigned color, SDL_BlendMode* mode, SDL_Color* out) {
    const int r = static_cast<int>((color >> 16) & 0xFF) * g_state.r / 255;
    const int g = static_cast<int>((color >> 8) & 0xFF) * g_state.g / 255;
    const int b = static_cast<int>(color & 0xFF) * g_state.b / 255;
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

// A graphic mapped onto four corners TL, TR, BR, BL. flip mirrors the image.
int draw_mapped(const GraphicRec& g, int transparent, const float xs[4], const float ys[4], bool flip) {
    if (area_empty() || !coords_ok(xs, ys, 4)) return 0;
    const TextureRec& t = g_textures[static_cast<size_t>(g.texture)];
    SDL_BlendMode mode;
    SDL_Color color;
    sprite_style(transparent, &mode, &color);
    const BatchKey key{t.sdl, g.texture, mode, scale_mode(), pack(color), g_state.clip_serial};
    int base = 0;
    SDL_Vertex* v = batch_reserve(key, 4, &base);
    float u0 = static_cast<float>(g.src.x) / static_cast<float>(t.w);
    float u1 = static_cast<float>(g.src.x + g.src.w) / static_cast<float>(t.w);
    const float v0 = static_cast<float>(g.src.y) / static_cast<float>(t.h);
    const float v1 = static_cast<float>(g.src.y + g.src.h) / static_cast<float>(t.h);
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

int draw_rotated(double cx, double cy, double scale, double angle, int handle, int transparent, int flip) {
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    if (scale == 0.0) return 0;
    // The centre is (w/2, h/2) in integers, so odd sizes sit half a pixel off.
    const int hx = g->src.w / 2, hy = g->src.h / 2;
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

// Untextured triangles under the current state; indices relative to the first vertex.
void push_untextured(unsigned color, const float* xs, const float* ys, int nv, const int* idx, int ni) {
    if (area_empty() || !coords_ok(xs, ys, nv)) return;
    SDL_BlendMode mode;
    SDL_Color c;
    prim_style(color, &mode, &c);
    const BatchKey key{nullptr, KEY_UNTEXTURED, mode, SDL_ScaleModeNearest, pack(c), g_state.clip_serial};
    int base = 0;
    SDL_Vertex* v = batch_reserve(key, static_cast<size_t>(nv), &base);
    for (int i = 0; i < nv; ++i) v[i] = SDL_Vertex{{xs[i], ys[i]}, c, {0.0f, 0.0f}};
    int* out = index_reserve(static_cast<size_t>(ni));
    for (int i = 0; i < ni; ++i) out[i] = base + idx[i];
}

void push_rect(unsigned color, float x1, float y1, float x2, float y2) {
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
    if (!(len > 0.0)) return;
    const double nx = -dy / len * thickness / 2.0, ny = dx / len * thickness / 2.0;
    const double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const float xs[4] = {static_cast<float>(ax - nx), static_cast<float>(bx - nx), static_cast<float>(bx + nx),
                         static_cast<float>(ax + nx)};
    const float ys[4] = {static_cast<float>(ay - ny), static_cast<float>(by - ny), static_cast<float>(by + ny),
                         static_cast<float>(ay + ny)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    push_untextured(color, xs, ys, 4, idx, 6);
}

int circle_segments(int r) { return r < 16 ? 16 : (r > 512 ? 512 : r); }

bool ready() { return g_up; }

}  // namespace

// ---------------------------------------------------------------- module hooks

void gfx_init() {
    g_renderer = video_renderer();
    g_up = true;
    g_state = DrawState{};
    g_state.clip_serial = ++g_clip_counter;
    g_applied_clip = 0;
    g_open = false;
    g_vertex_count = 0;
    g_index_count = 0;
    g_vertices.resize(4096);
    g_indices.resize(6144);
    if (g_renderer) SDL_SetRenderTarget(g_renderer, video_screen_texture());
}

void gfx_end() {
    if (!g_up) return;
    gfx_flush();
    for (size_t h = 1; h < g_slot_of.size(); ++h) {
        if (g_slot_of[h] >= 0) handle_release(static_cast<int>(h));
    }
    for (TextureRec& t : g_textures) {
        if (t.used && t.sdl) SDL_DestroyTexture(t.sdl);
    }
    g_textures.clear();
    g_free_textures.clear();
    g_graphics.clear();
    g_free_graphics.clear();
    g_slot_of.clear();
    g_sets.clear();
    g_free_sets.clear();
    g_pixels.clear();
    g_pixels.shrink_to_fit();
    g_renderer = nullptr;
    g_up = false;
}

void gfx_flush() {
    if (!g_open) return;
    g_open = false;
    if (g_vertex_count == 0) return;
    ++g_submissions;
    if (g_renderer) submit();
    g_vertex_count = 0;
    g_index_count = 0;
}

int gfx_draw_calls_submitted() { return g_submissions; }

int gfx_clear_target() {
    if (!ready()) return -1;
    gfx_flush();
    if (!g_renderer) return 0;
    const TextureRec* t = texture_at(g_state.target);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, (t && t->alpha) ? 0 : 255);
    return SDL_RenderClear(g_renderer) == 0 ? 0 : -1;
}

void gfx_draw_overlay() {
    if (!ready()) return;
    gfx_flush();
    const DrawState saved = g_state;
    if (g_state.target != -1) switch_target(-1);
    g_state.blend = 0;
    g_state.param = 255;
    g_state.r = g_state.g = g_state.b = 255;
    g_state.filter = 0;
    set_full_area();
    debug_overlay_draw();
    gfx_flush();
    // Whatever the log drew, the game finds its own state and target again.
    const bool retarget = g_state.target != saved.target;
    g_state = saved;
    if (retarget && g_renderer) SDL_SetRenderTarget(g_renderer, target_sdl());
    g_applied_clip = 0;
}

void gfx_restore_render_target() {
    if (g_renderer) SDL_SetRenderTarget(g_renderer, target_sdl());
    g_applied_clip = 0;
}

bool video_read_target(uint8_t* rgba) {
    if (!ready() || !g_renderer || !rgba) return false;
    gfx_flush();
    return SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, g_state.target_w * 4) == 0;
}

bool gfx_texture_of(int handle, SDL_Texture** texture, SDL_Rect* src) {
    const GraphicRec* g = find(handle);
    if (!g) return false;
    if (texture) *texture = g_textures[static_cast<size_t>(g->texture)].sdl;
    if (src) *src = g->src;
    return true;
}

void gfx_draw_texture_tinted(SDL_Texture* texture, const SDL_Rect& src, float x, float y, float w, float h,
                             uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!ready() || area_empty() || (g_renderer && !texture)) return;
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    if (!coords_ok(xs, ys, 4)) return;
    int tw = 1, th = 1;
    if (texture && (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)) return;
    // Glyph coverage lives in the alpha channel, so even blend mode 0 blends.
    const SDL_BlendMode mode = g_state.blend == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const int alpha = g_state.blend == 0 ? a : a * g_state.param / 255;
    const SDL_Color color{static_cast<Uint8>(r * g_state.r / 255), static_cast<Uint8>(g * g_state.g / 255),
                          static_cast<Uint8>(b * g_state.b / 255), static_cast<Uint8>(alpha)};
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

int gfx_create_from_rgba(const uint8_t* rgba, int w, int h) {
    if (!ready() || !rgba || !size_ok(w, h)) return -1;
    std::vector<uint32_t> argb;
    rgba_to_argb(rgba, static_cast<size_t>(w) * static_cast<size_t>(h), &argb);
    const int texture = new_texture(w, h, false, false, argb.data());
    if (texture < 0) return -1;
    return new_graphic(texture, SDL_Rect{0, 0, w, h}, -1);
}

// ---------------------------------------------------------------- handles

int load_graphic(const char* path) {
    if (!ready()) return -1;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!read_image(path, &rgba, &w, &h)) return -1;
    return gfx_create_from_rgba(rgba.data(), w, h);
}

int load_graphic_grid(const char* path, int total, int across, int down, int w, int h, int* handles) {
    if (handles == nullptr || total <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0) return -1;
    if (static_cast<int64_t>(across) * down < total || static_cast<int64_t>(across) * w > IMAGE_MAX_SIDE ||
        static_cast<int64_t>(down) * h > IMAGE_MAX_SIDE) {
        return -1;
    }
    // On failure no cell keeps an old value that could still be drawn.
    for (int i = 0; i < total; ++i) handles[i] = -1;
    if (!ready()) return -1;
    std::vector<uint8_t> rgba;
    int iw = 0, ih = 0;
    if (!read_image(path, &rgba, &iw, &ih)) return -1;
    if (across * w > iw || down * h > ih) return -1;
    std::vector<uint32_t> argb;
    rgba_to_argb(rgba.data(), static_cast<size_t>(iw) * static_cast<size_t>(ih), &argb);
    const int texture = new_texture(iw, ih, false, false, argb.data());
    if (texture < 0) return -1;
    const int set = new_set();
    for (int i = 0; i < total; ++i) {
        const SDL_Rect cell{(i % across) * w, (i / across) * h, w, h};
        handles[i] = new_graphic(texture, cell, set);
        g_sets[static_cast<size_t>(set)].push_back(handles[i]);
    }
    return 0;
}

int derive_graphic(int src, int x, int y, int w, int h) {
    const GraphicRec* g = find(src);
    if (!g || x < 0 || y < 0 || w <= 0 || h <= 0 || static_cast<int64_t>(x) + w > g->src.w ||
        static_cast<int64_t>(y) + h > g->src.h) {
        return -1;
    }
    const SDL_Rect rect{g->src.x + x, g->src.y + y, w, h};
    return new_graphic(g->texture, rect, -1);
}

int delete_graphic(int handle) {
    switch (handle_kind(handle)) {
    case HandleKind::Sound:
        return delete_sound(handle);
    case HandleKind::Font:
        return delete_font(handle);
    case HandleKind::Graphic:
        if (!find(handle)) return -1;
        free_graphic(handle);
        return 0;
    default:
        return -1;
    }
}

int delete_graphic_set(int first) {
    const GraphicRec* g = find(first);
    if (!g) return -1;
    if (g->set < 0) {
        free_graphic(first);
        return 0;
    }
    const std::vector<int> members = g_sets[static_cast<size_t>(g->set)];
    for (int handle : members) free_graphic(handle);
    return 0;
}

int get_graphic_size(int handle, int* w, int* h) {
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    if (w) *w = g->src.w;
    if (h) *h = g->src.h;
    return 0;
}

int create_graphic(int w, int h) {
    if (!ready() || !size_ok(w, h)) return -1;
    const int texture = new_texture(w, h, false, false, nullptr);
    if (texture < 0) return -1;
    return new_graphic(texture, SDL_Rect{0, 0, w, h}, -1);
}

int create_draw_screen(int w, int h, int alpha) {
    if (!ready() || !size_ok(w, h)) return -1;
    const int texture = new_texture(w, h, true, alpha != 0, nullptr);
    if (texture < 0) return -1;
    return new_graphic(texture, SDL_Rect{0, 0, w, h}, -1);
}

int set_draw_target(int handle) {
    if (!ready()) return -1;
    int slot = -1;
    if (handle != DRAW_BACK_BUFFER) {
        const GraphicRec* g = find(handle);
        if (!g || !g_textures[static_cast<size_t>(g->texture)].target) return -1;
        slot = g->texture;
    }
    gfx_flush();
    switch_target(slot);
    return 0;
}

int capture_screen_to_graphic(int x1, int y1, int x2, int y2, int dest) {
    const GraphicRec* g = find(dest);
    if (!g) return -1;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // The part of the rectangle inside the target, placed where it falls in dest.
    const int cx1 = x1 < 0 ? 0 : x1, cy1 = y1 < 0 ? 0 : y1;
    const int cx2 = x2 > g_state.target_w ? g_state.target_w : x2;
    const int cy2 = y2 > g_state.target_h ? g_state.target_h : y2;
    const int64_t ox = static_cast<int64_t>(cx1) - x1, oy = static_cast<int64_t>(cy1) - y1;
    const int64_t w = std::min<int64_t>(static_cast<int64_t>(cx2) - cx1, g->src.w - ox);
    const int64_t h = std::min<int64_t>(static_cast<int64_t>(cy2) - cy1, g->src.h - oy);
    if (w <= 0 || h <= 0) return 0;
    gfx_flush();
    if (!g_renderer) return 0;
    const SDL_Rect from{cx1, cy1, static_cast<int>(w), static_cast<int>(h)};
    g_pixels.resize(static_cast<size_t>(w * h));
    if (SDL_RenderReadPixels(g_renderer, &from, SDL_PIXELFORMAT_ARGB8888, g_pixels.data(), from.w * 4) != 0) {
        return -1;
    }
    // The back buffer has no alpha of its own: a capture of it is opaque.
    if (g_state.target < 0) {
        for (uint32_t& p : g_pixels) p |= 0xFF000000u;
    }
    const SDL_Rect to{g->src.x + static_cast<int>(ox), g->src.y + static_cast<int>(oy), from.w, from.h};
    SDL_Texture* texture = g_textures[static_cast<size_t>(g->texture)].sdl;
    return SDL_UpdateTexture(texture, &to, g_pixels.data(), from.w * 4) == 0 ? 0 : -1;
}

// Gaussian blur on the CPU, each of R, G, B and A on its own, edges repeated.
// sigma = pixel_width * strength / 200, so strength 100 with 8 pixels is sigma 4;
// the kernel reaches 3 sigma. Without pixels nothing is blurred.
int filter_graphic_gauss(int handle, int pixel_width, int strength) {
    const GraphicRec* g = find(handle);
    if (!g || pixel_width <= 0 || strength < 0) return -1;
    const double sigma = pixel_width * static_cast<double>(strength) / 200.0;
    const int radius = static_cast<int>(std::ceil(std::min(3.0 * sigma, GAUSS_MAX_RADIUS)));
    if (radius < 1 || !g_renderer) return 0;
    gfx_flush();
    const TextureRec& t = g_textures[static_cast<size_t>(g->texture)];
    const int w = g->src.w, h = g->src.h;
    g_pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    bool read_ok = false;
    if (t.target) {
        SDL_SetRenderTarget(g_renderer, t.sdl);
        read_ok = SDL_RenderReadPixels(g_renderer, &g->src, SDL_PIXELFORMAT_ARGB8888, g_pixels.data(), w * 4) == 0;
    } else {
        // A plain texture cannot be read: copy it into a scratch draw screen first.
        SDL_Texture* scratch =
            SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (scratch) {
            SDL_SetRenderTarget(g_renderer, scratch);
            SDL_BlendMode old_mode = SDL_BLENDMODE_NONE;
            SDL_GetTextureBlendMode(t.sdl, &old_mode);
            SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_NONE);
            SDL_ScaleMode old_scale = SDL_ScaleModeNearest;
            SDL_GetTextureScaleMode(t.sdl, &old_scale);
            SDL_SetTextureScaleMode(t.sdl, SDL_ScaleModeNearest);
            SDL_RenderCopy(g_renderer, t.sdl, &g->src, nullptr);
            read_ok = SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, g_pixels.data(), w * 4) == 0;
            SDL_SetTextureBlendMode(t.sdl, old_mode);
            SDL_SetTextureScaleMode(t.sdl, old_scale);
            SDL_DestroyTexture(scratch);
        }
    }
    gfx_restore_render_target();
    if (!read_ok) return -1;

    std::vector<float> kernel(static_cast<size_t>(radius) + 1);
    double sum = 0.0;
    for (int k = 0; k <= radius; ++k) {
        kernel[static_cast<size_t>(k)] = static_cast<float>(std::exp(-(k * k) / (2.0 * sigma * sigma)));
        sum += (k == 0 ? 1.0 : 2.0) * kernel[static_cast<size_t>(k)];
    }
    for (float& k : kernel) k = static_cast<float>(k / sum);

    // Horizontal pass into planes of floats, then vertical back into pixels.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<float> planes(n * 4);
    std::vector<float> line(static_cast<size_t>(std::max(w, h)) * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = g_pixels.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) line[static_cast<size_t>(x) * 4 + c] = static_cast<float>((row[x] >> (8 * c)) & 0xFF);
        }
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const int sx = std::clamp(x + k, 0, w - 1);
                const float kw = kernel[static_cast<size_t>(k < 0 ? -k : k)];
                for (int c = 0; c < 4; ++c) acc[c] += kw * line[static_cast<size_t>(sx) * 4 + c];
            }
            for (int c = 0; c < 4; ++c) planes[(static_cast<size_t>(y) * w + x) * 4 + c] = acc[c];
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 4; ++c) line[static_cast<size_t>(y) * 4 + c] = planes[(static_cast<size_t>(y) * w + x) * 4 + c];
        }
        for (int y = 0; y < h; ++y) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const int sy = std::clamp(y + k, 0, h - 1);
                const float kw = kernel[static_cast<size_t>(k < 0 ? -k : k)];
                for (int c = 0; c < 4; ++c) acc[c] += kw * line[static_cast<size_t>(sy) * 4 + c];
            }
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                const int v = static_cast<int>(acc[c] + 0.5f);
                p |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * c);
            }
            g_pixels[static_cast<size_t>(y) * w + x] = p;
        }
    }
    return SDL_UpdateTexture(t.sdl, &g->src, g_pixels.data(), w * 4) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------- draw state

int set_blend_mode(int mode, int param) {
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
    const SDL_Rect area{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    if (area.x != g_state.area.x || area.y != g_state.area.y || area.w != g_state.area.w ||
        area.h != g_state.area.h) {
        g_state.area = area;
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
    if (x2) *x2 = g_state.area.x + g_state.area.w;
    if (y2) *y2 = g_state.area.y + g_state.area.h;
}

// ---------------------------------------------------------------- graphic draws

int draw_graphic(int x, int y, int handle, int transparent) {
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
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    return draw_mapped(*g, transparent, xs, ys, false);
}

int draw_graphic_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent) {
    return draw_graphic_quad_f(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                               static_cast<float>(y2), static_cast<float>(x3), static_cast<float>(y3),
                               static_cast<float>(x4), static_cast<float>(y4), handle, transparent);
}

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
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(sx) + w, g->src.w);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(sy) + h, g->src.h);
    if (x1 <= x0 || y1 <= y0) return 0;
    GraphicRec part = *g;
    part.src = SDL_Rect{g->src.x + static_cast<int>(x0), g->src.y + static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    const float left = x + static_cast<float>(x0 - sx), top = y + static_cast<float>(y0 - sy);
    const float pw = static_cast<float>(part.src.w), ph = static_cast<float>(part.src.h);
    const float xs[4] = {left, left + pw, left + pw, left};
    const float ys[4] = {top, top, top + ph, top + ph};
    return draw_mapped(part, transparent, xs, ys, false);
}

// ---------------------------------------------------------------- primitives

unsigned make_color(int r, int g, int b) {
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
    if (fill || x2 - x1 <= 2 || y2 - y1 <= 2) {
        push_rect(color, l, t, r, b);
        return 0;
    }
    // Four strips that never overlap, so a blended outline is even all round.
    push_rect(color, l, t, r, t + 1);
    push_rect(color, l, b - 1, r, b);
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
    const double cx = x + 0.5, cy = y + 0.5;
    static std::vector<float> xs, ys;   // reused from call to call
    static std::vector<int> idx;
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
            xs[static_cast<size_t>(i) * 2] = static_cast<float>(cx + (r - 0.5) * c);
            ys[static_cast<size_t>(i) * 2] = static_cast<float>(cy + (r - 0.5) * s);
            xs[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(cx + (r + 0.5) * c);
            ys[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(cy + (r + 0.5) * s);
            const int j = (i + 1) % n;
            const int quad[6] = {2 * i, 2 * i + 1, 2 * j, 2 * i + 1, 2 * j + 1, 2 * j};
            idx.insert(idx.end(), quad, quad + 6);
        }
    }
    push_untextured(color, xs.data(), ys.data(), static_cast<int>(xs.size()), idx.data(), static_cast<int>(idx.size()));
    return 0;
}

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
    push_rect(color, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + 1, static_cast<float>(y) + 1);
    return 0;
}
