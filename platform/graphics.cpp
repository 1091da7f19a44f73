// Graphic handles and their textures: loading, grids, derived graphics, draw
// screens and the draw target. The game's graphic numbers come from the shared
// handle space; each graphic shows a rectangle of a texture, which lives as long
// as some graphic shows it.
#include "platform/constants.h"
#include "platform/graphics_state.h"
#include "platform/image_load.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {
// Turns image files and pixel buffers into SDL textures and gives out handles that show rectangles
// of them. A handle leads through this table to a slot in g_graphics, whose record names a slot in
// g_textures, so grid cells and derived graphics share one texture by reference count. Freed slots
// and sets go on free lists and are used again. gfx_init must run before anything is created, and
// gfx_end drops it all at once. Code that changes the target or destroys a texture calls gfx_flush
// first, so batched drawing still meets the state it was made for.
std::vector<int> g_slot_of;   // handle number -> graphic slot, -1 for none
}  // namespace

namespace gfx {

std::vector<TextureRec> g_textures;
std::vector<GraphicRec> g_graphics;
std::vector<std::vector<int>> g_sets;
bool g_up = false;
SDL_Renderer* g_renderer = nullptr;
std::vector<uint32_t> g_pixels;
DrawState g_state;
// Incremented before use, so the first serial given out is 2. Zero in g_applied_clip therefore
// matches no serial until the counter wraps, and storing zero there means that no clip counts as
// applied.
unsigned g_clip_counter = 1;
unsigned g_applied_clip = 0;

bool ready() { return g_up; }

// Slot -1 (the back buffer) and freed slots both give nullptr. The pointer holds only until
// g_textures grows.
TextureRec* texture_at(int slot) {
    return (slot >= 0 && static_cast<size_t>(slot) < g_textures.size() && g_textures[slot].used) ? &g_textures[slot]
                                                                                                  : nullptr;
}

// Handle numbers are shared with sounds, fonts and files, so a number past the table or marked -1
// is simply not a graphic. The pointer goes stale once new_graphic adds a slot.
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

// Does not flush: callers do that before they come here. A slot of -1 selects the back buffer at
// SCREEN_W by SCREEN_H.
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

}  // namespace gfx

using namespace gfx;

namespace {

constexpr long MAX_IMAGE_FILE_BYTES = 64L << 20;

// Slot numbers are stored in other records, so the tables are never compacted; a freed slot waits
// here for the next creation.
std::vector<int> g_free_textures;
std::vector<int> g_free_graphics;
std::vector<int> g_free_sets;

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
    // Without a renderer the record is still made, with a null SDL texture, so handles and sizes
    // keep working.
    if (g_renderer) {
        sdl = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888,
                                target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, w, h);
        if (!sdl) return -1;
        // SDL leaves a new texture's contents undefined, so each branch fills it. A target is
        // cleared by rendering and ignores argb.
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
    // No reference is counted yet. The caller must follow with new_graphic, which takes the first
    // one; without it nothing frees the texture before gfx_end.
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
    // Moves off the texture while its record is still intact. Otherwise the target would name a
    // dead slot, and later whatever texture reuses it.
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
    // Handles of other kinds leave gaps, filled with -1. With 5 entries and handle 12, the table
    // grows to 13 and entries 5 to 11 read as no graphic.
    if (g_slot_of.size() <= static_cast<size_t>(handle)) g_slot_of.resize(static_cast<size_t>(handle) + 1, -1);
    g_slot_of[static_cast<size_t>(handle)] = slot;
    return handle;
}

// Indexes without checks, so the handle must already have passed find or come from a set's member
// list.
void free_graphic(int handle) {
    const int slot = g_slot_of[static_cast<size_t>(handle)];
    // A copy, because the record is wiped before its set and texture are needed below.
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
        // A set is recycled only once empty, which is why new_set can return an old id without
        // clearing it.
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

// Bytes 10 20 30 FF (hex) become 0xFF102030, the packed order of SDL_PIXELFORMAT_ARGB8888.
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
    // Refuses missing files (-1) and empty ones, and the upper limit keeps the size within the int
    // that file_read takes.
    if (size <= 0 || size > MAX_IMAGE_FILE_BYTES) return false;
    const int file = file_open(path);
    if (file == 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const int got = file_read(bytes.data(), static_cast<int>(size), file);
    file_close(file);
    // A short read means the data no longer matches the size measured above, so it is not decoded.
    if (got != size) return false;
    return image_decode(bytes.data(), bytes.size(), rgba, w, h);
}

}  // namespace

// ---------------------------------------------------------------- module hooks

void gfx_init() {
    g_renderer = video_renderer();
    g_up = true;
    g_state = DrawState{};
    g_state.clip_serial = ++g_clip_counter;
    g_applied_clip = 0;
    batch_reset();
    if (g_renderer) SDL_SetRenderTarget(g_renderer, video_screen_texture());
}

void gfx_end() {
    if (!g_up) return;
    gfx_flush();
    // Only numbers that map to a graphic are released; sounds, fonts and files in the same handle
    // space are left alone.
    for (size_t h = 1; h < g_slot_of.size(); ++h) {
        if (g_slot_of[h] >= 0) handle_release(static_cast<int>(h));
    }
    // Destroys textures directly, whatever their reference counts, since every graphic goes too.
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


int gfx_clear_target() {
    if (!ready()) return -1;
    gfx_flush();
    if (!g_renderer) return 0;
    const TextureRec* t = texture_at(g_state.target);
    // The back buffer has no texture record, so it is cleared to opaque black.
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, (t && t->alpha) ? 0 : 255);
    return SDL_RenderClear(g_renderer) == 0 ? 0 : -1;
}

// For use after code has pointed SDL at another target: g_state still holds the game's choice, and
// the clip has to be applied again.
void gfx_restore_render_target() {
    if (g_renderer) SDL_SetRenderTarget(g_renderer, target_sdl());
    g_applied_clip = 0;
}

// Either output may be null. Without a renderer this still returns true, with a null texture.
bool gfx_texture_of(int handle, SDL_Texture** texture, SDL_Rect* src) {
    const GraphicRec* g = find(handle);
    if (!g) return false;
    if (texture) *texture = g_textures[static_cast<size_t>(g->texture)].sdl;
    if (src) *src = g->src;
    return true;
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
    // Worked out in 64 bits so large arguments cannot overflow. Once these pass, across * w and
    // down * h are within IMAGE_MAX_SIDE and plain int is enough further down.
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
        // Cells run left to right, then down. With 4 across and cells of 32 by 48, cell 5 is
        // column 1, row 1, at (32, 48).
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
    // x and y count from the source's own corner, not the texture's: (8, 4) inside a cell at (64,
    // 32) gives (72, 36). The result holds its own reference and joins no set, so it outlives the
    // source.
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

// Any member will do, not just the first. Cells already deleted singly have left the set, so none
// is freed twice.
int delete_graphic_set(int first) {
    const GraphicRec* g = find(first);
    if (!g) return -1;
    if (g->set < 0) {
        free_graphic(first);
        return 0;
    }
    // A copy, because free_graphic erases from the set's own list during the loop.
    const std::vector<int> members = g_sets[static_cast<size_t>(g->set)];
    for (int handle : members) free_graphic(handle);
    return 0;
}

// Gives the size of the rectangle shown, so a grid cell reports its cell size and not the whole
// image.
int get_graphic_size(int handle, int* w, int* h) {
    const GraphicRec* g = find(handle);
    if (!g) return -1;
    if (w) *w = g->src.w;
    if (h) *h = g->src.h;
    return 0;
}

// Starts fully transparent. Its texture is not a render target, so set_draw_target refuses it.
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
        // Only textures from create_draw_screen qualify. A graphic derived from one is accepted
        // too, and then the whole texture becomes the target, not just its rectangle.
        if (!g || !g_textures[static_cast<size_t>(g->texture)].target) return -1;
        slot = g->texture;
    }
    gfx_flush();
    // Resets the draw area to the full target, even when the same target is chosen again.
    switch_target(slot);
    return 0;
}
