// Hooks between the platform's own modules. Not for game code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

// --- handles (handles.cpp): one number space for graphics, sounds and fonts,
// so that delete_graphic can free a sound and no number is ever issued twice.
enum class HandleKind : uint8_t { None, Graphic, Sound, Font, File };
int handle_new(HandleKind kind);          // > 0, never reused
HandleKind handle_kind(int handle);       // None for 0, -1, freed or unknown
void handle_release(int handle);          // the number stays retired

// --- video (video.cpp / graphics.cpp)
// Called by the frame itself. The headless harness sits above the platform and
// sets them; the platform knows nothing of it. nullptr: nothing to call.
struct FrameHooks {
    void (*frame_begin)() = nullptr;       // top of process_messages, before the events
    void (*frame_presented)() = nullptr;   // end of present_frame, the frame shown
};
void video_set_frame_hooks(const FrameHooks& hooks);
SDL_Renderer* video_renderer();           // nullptr before init or with --no-pixels
SDL_Window* video_window();               // nullptr when headless
bool video_pixels();                      // false with --no-pixels
// Letterbox mapping from window pixels to game-screen pixels.
bool video_window_to_game(int wx, int wy, int* gx, int* gy);
void video_game_to_window(int gx, int gy, int* wx, int* wy);
// The last presented frame as RGBA 640x480 (for screenshots and tests).
bool video_read_last_frame(uint8_t* rgba640x480);
// Texture of a graphic handle and its source rectangle, for the text module.
bool gfx_texture_of(int handle, SDL_Texture** texture, SDL_Rect* src);
// Flushes the pending sprite batch (before any draw that bypasses it).
void gfx_flush();
// Draws a source rectangle of a texture tinted by an RGBA colour, batched, under the
// current blend mode, brightness and clip (text glyphs).
void gfx_draw_texture_tinted(SDL_Texture* texture, const SDL_Rect& src, float x, float y, float w, float h,
                             uint8_t r, uint8_t g, uint8_t b, uint8_t a);
int gfx_draw_calls_submitted();           // batches so far, counted even without pixels (bench, tests)
// Between video.cpp and graphics.cpp.
SDL_Texture* video_screen_texture();      // the 640x480 back buffer; nullptr without pixels
void gfx_init();                          // once the renderer and back buffer exist
void gfx_end();                           // frees every graphic before the renderer goes
int gfx_clear_target();                   // clears the current draw target
void gfx_draw_overlay();                  // the on-screen log over the back buffer, draw state kept
void gfx_restore_render_target();         // after video.cpp switched the renderer's target
// The current draw target as RGBA (width x height of the target; 640x480 for the
// back buffer), without presenting. False with no pixels. For tests.
bool video_read_target(uint8_t* rgba);
// A graphic made from RGBA bytes, as load_graphic makes it from a decoded file.
int gfx_create_from_rgba(const uint8_t* rgba, int w, int h);

// --- draw-call log (draw_log.cpp): one call at the top of each draw entry point.
bool draw_log_on();
void draw_log_sprite(DrawKind kind, int handle, float x, float y, double scale, double angle, int transparent,
                     int flip);
void draw_log_rect(DrawKind kind, int handle, int x1, int y1, int x2, int y2, unsigned color, int fill_or_transparent);
void draw_log_corners(DrawKind kind, int handle, const float* xs, const float* ys, unsigned color, int fill_or_transparent);
void draw_log_part(float x, float y, int sx, int sy, int w, int h, int handle, int transparent);
void draw_log_text(int x, int y, unsigned color, int font, const std::string& text);

// --- input (input.cpp)
void input_handle_event(const SDL_Event& event);
void input_frame_begin();                 // once per frame, before events
void input_set_key(int code, bool down);  // scripted input from the harness
void input_set_pad(int bits, int hat);    // scripted joypad from the harness
void input_set_mouse(int x, int y, int buttons, int wheel);
void input_init();
void input_end();
// Typed text for the modal entry: begin/end bracket it; next gives the next typed
// ASCII character, 13 Enter, 27 Esc, 8 Backspace, or -1 when none is left this frame.
void input_text_begin();
void input_text_end();
int input_text_next();

// --- sound (sound.cpp)
int sound_init(bool with_device);
void sound_end();
void sound_advance_frame();               // headless: mix one frame (1/60 s) of samples
// Without a device: mixes `frames` stereo frames into `stereo` (nullptr: a scratch
// buffer), advancing every voice. sound_advance_frame and the tests use it.
void sound_mix(float* stereo, int frames);
constexpr int SOUND_RATE = 44100;

// --- text (text.cpp)
void text_init();
void text_end();

// --- system (system.cpp)
void system_advance_virtual_clock();      // headless: one frame passes
void debug_overlay_draw();                // present_frame draws the log with it

// --- files (files.cpp)
std::string platform_path(const char* path);   // CP932 relative path -> UTF-8 path on disk

// --- UTF-8 (system.cpp): the code point at *at, which moves past it. False for a
// broken, overlong or surrogate sequence, or one past U+10FFFF; *at then stays.
bool utf8_decode(const std::string& s, size_t* at, uint32_t* cp);
