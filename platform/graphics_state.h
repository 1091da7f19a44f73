// Shared between the graphics modules (graphics.cpp: handles and loading;
// graphics_batch.cpp: draw state, the sprite batch and graphic draws;
// graphics_pixels.cpp: read-back work on the CPU; graphics_primitives.cpp).
// Not for game code, nor for the platform's other modules (they use internal.h).
#pragma once

#include "platform/constants.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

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

// The records of every texture and graphic (graphics.cpp).
extern std::vector<TextureRec> g_textures;
extern std::vector<GraphicRec> g_graphics;
extern std::vector<std::vector<int>> g_sets;   // grid members (handles) by set id; empty when free
extern bool g_up;
extern SDL_Renderer* g_renderer;
extern std::vector<uint32_t> g_pixels;        // read-back scratch, reused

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
extern DrawState g_state;
extern unsigned g_clip_counter;
extern unsigned g_applied_clip;   // clip serial last given to the renderer, 0 unknown

bool ready();
TextureRec* texture_at(int slot);
GraphicRec* find(int handle);
SDL_Texture* target_sdl();
void set_full_area();
// Makes a texture slot (-1: the back buffer) the draw target, with the whole of it as the area.
void switch_target(int slot);

// --- the batch (graphics_batch.cpp)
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

void batch_reset();   // an empty batch with its storage made ready (gfx_init)
// Opens (or continues) the batch for `key` and returns room for `nv` vertices,
// whose index in the batch starts at *base.
SDL_Vertex* batch_reserve(const BatchKey& key, size_t nv, int* base);
int* index_reserve(size_t ni);
void push_quad_indices(int base);   // the two triangles of corners TL, TR, BR, BL from base
bool area_empty();
// False when a coordinate is beyond the limit or NaN: such a draw is dropped.
bool coords_ok(const float* xs, const float* ys, int n);
uint32_t pack(const SDL_Color& c);

}  // namespace gfx
