// Window, renderer and the frame. The game draws into a 640x480 target texture
// (the back buffer); present_frame puts the on-screen log over it and shows it
// letterboxed 4:3 in the window. Headless runs use SDL's offscreen driver and the
// same renderer path; with no pixels there is no renderer at all.
#include "platform/constants.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set before platform_init (and mostly only then).
struct VideoSettings {
    int color_bits = 32;
    std::string title = "Quorveth";   // UTF-8
    bool windowed = false;            // the library starts full screen unless told otherwise
    bool resizable = false;
    bool integer_scaling = false;
    bool run_when_inactive = false;
    bool icon = false;
};
VideoSettings g_settings;

struct VideoState {
    bool up = false;
    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    bool quit = false;
    bool inactive = false;   // focus went to another window
};
VideoState g_video;
FrameHooks g_hooks;   // set by the headless harness; outlives platform_init/platform_end

// Where the game screen sits in the renderer output (or the window without one).
struct Letterbox {
    SDL_Rect rect{0, 0, SCREEN_W, SCREEN_H};
    int out_w = SCREEN_W, out_h = SCREEN_H;   // renderer output pixels
    int win_w = SCREEN_W, win_h = SCREEN_H;   // window coordinates (differs on high-DPI)
};
Letterbox g_box;

void update_letterbox() {
    int win_w = SCREEN_W, win_h = SCREEN_H;
    if (g_video.window) SDL_GetWindowSize(g_video.window, &win_w, &win_h);
    int out_w = win_w, out_h = win_h;
    if (g_video.renderer) {
        // With a target set SDL reports the target's size, not the window's.
        if (SDL_GetRenderTarget(g_video.renderer)) {
            gfx_flush();
            SDL_SetRenderTarget(g_video.renderer, nullptr);
            SDL_GetRendererOutputSize(g_video.renderer, &out_w, &out_h);
            gfx_restore_render_target();
        } else {
            SDL_GetRendererOutputSize(g_video.renderer, &out_w, &out_h);
        }
    }
    if (win_w <= 0 || win_h <= 0 || out_w <= 0 || out_h <= 0) return;
    g_box.win_w = win_w;
    g_box.win_h = win_h;
    g_box.out_w = out_w;
    g_box.out_h = out_h;
    int w, h;
    const int k = std::min(out_w / SCREEN_W, out_h / SCREEN_H);
    if (g_settings.integer_scaling && k >= 1) {
        w = SCREEN_W * k;
        h = SCREEN_H * k;
    } else if (static_cast<int64_t>(out_w) * SCREEN_H > static_cast<int64_t>(out_h) * SCREEN_W) {
        h = out_h;
        w = static_cast<int>(static_cast<int64_t>(out_h) * SCREEN_W / SCREEN_H);
    } else {
        w = out_w;
        h = static_cast<int>(static_cast<int64_t>(out_w) * SCREEN_H / SCREEN_W);
    }
    g_box.rect = SDL_Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

// A 32x32 emblem drawn in code: the game ships no icon file, so asking for the
// window icon by resource number gets this one.
void apply_icon() {
    if (!g_video.window || !g_settings.icon) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_LockSurface(icon);
    for (int y = 0; y < 32; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < 32; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            const int d2 = dx * dx + dy * dy;   // in half pixels, squared
            uint32_t p = 0;
            if (d2 <= 30 * 30) p = 0xFF1A2A6Cu;                  // dark disc
            if (d2 <= 30 * 30 && d2 >= 22 * 22) p = 0xFF7FB2FFu; // light ring
            if (dx > 8 && dy > 8 && dx - dy < 6 && dy - dx < 6 && d2 <= 31 * 31) p = 0xFF7FB2FFu;   // the tail
            row[x] = p;
        }
    }
    SDL_UnlockSurface(icon);
    SDL_SetWindowIcon(g_video.window, icon);
    SDL_FreeSurface(icon);
}

SDL_Renderer* create_renderer(SDL_Window* window, bool headless) {
    const char* forced = getenv("QUORVETH_RENDERER");
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    // The game paces itself: no vsync, so present never blocks.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (forced && *forced) {
        // SDL ignores a name it does not know: say so rather than quietly use the default.
        bool known = false;
        std::string names;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || info.name == nullptr) continue;
            if (SDL_strcasecmp(info.name, forced) == 0) known = true;
            names += names.empty() ? info.name : std::string(", ") + info.name;
        }
        if (!known) fprintf(stderr, "QUORVETH_RENDERER=%s is not a renderer here (%s): the default is used\n", forced, names.c_str());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, forced);
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
        if (r) return r;
        fprintf(stderr, "renderer %s unavailable: %s\n", forced, SDL_GetError());
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    if (headless) {
        // Mesa's llvmpipe through EGL when it is there, else SDL's own rasterizer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        if (r) return r;
    } else {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
        if (r) return r;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return r;
}

void tear_down() {
    if (g_video.screen) SDL_DestroyTexture(g_video.screen);
    if (g_video.renderer) SDL_DestroyRenderer(g_video.renderer);
    if (g_video.window) SDL_DestroyWindow(g_video.window);
    g_video.screen = nullptr;
    g_video.renderer = nullptr;
    g_video.window = nullptr;
    SDL_Quit();
}

void handle_event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) g_video.quit = true;
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            update_letterbox();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g_video.inactive = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_video.inactive = false;
            break;
        default:
            break;
        }
    }
    input_handle_event(e);
}

}  // namespace

// ---------------------------------------------------------------- settings

int set_screen_mode(int width, int height, int color_bits, int refresh_hz) {
    (void)refresh_hz;   // the pace is the game's own
    if (width != SCREEN_W || height != SCREEN_H) return -1;
    if (color_bits != 16 && color_bits != 24 && color_bits != 32) return -1;
    // 16-bit is kept as asked but drawn in 32-bit.
    g_settings.color_bits = color_bits;
    return 0;
}

int get_screen_color_bits() { return g_settings.color_bits; }

// The library's log file: there is none here, the on-screen log goes to stderr.
void set_log_file_enabled(int on) { (void)on; }

void set_window_title(const char* text) {
    g_settings.title = cp932_to_utf8(text ? text : "");
    if (g_video.window) SDL_SetWindowTitle(g_video.window, g_settings.title.c_str());
}

void set_windowed(int windowed) {
    g_settings.windowed = windowed != 0;
    if (g_video.window && !g_video.headless) {
        SDL_SetWindowFullscreen(g_video.window, g_settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        update_letterbox();
    }
}

void set_fullscreen(int on) { set_windowed(on ? 0 : 1); }

// The letterbox always keeps 4:3, so keep_aspect asks for nothing more.
void set_window_resizable(int resizable, int keep_aspect) {
    (void)keep_aspect;
    g_settings.resizable = resizable != 0;
    if (g_video.window && !g_video.headless) {
        SDL_SetWindowResizable(g_video.window, g_settings.resizable ? SDL_TRUE : SDL_FALSE);
    }
}

void set_window_icon(int resource_id) {
    (void)resource_id;
    g_settings.icon = true;
    apply_icon();
}

// Off (the default): the frame loop waits inside process_messages while the
// window has lost the focus, as the library does.
void set_run_when_inactive(int on) { g_settings.run_when_inactive = on != 0; }

void set_graphic_create_option(int option) { (void)option; }

// Linux has no system keys (Windows key, Alt+Tab) that a game could block.
void disable_system_keys() {}

// Text is CP932 bytes stepped through by lead-byte tests, never through the C
// locale, so nothing is switched here; number formatting stays "C".
void set_japanese_locale() {}

void set_integer_scaling(int on) {
    g_settings.integer_scaling = on != 0;
    update_letterbox();
}


// ---------------------------------------------------------------- lifecycle

int platform_init() {
    if (g_video.up) return 0;
    const PlatformOptions& options = platform_options();
    g_video = VideoState{};
    g_video.headless = options.headless;
    // Whole-number scaling of the picture is a setting of the player's desktop, not of the game.
    if (const char* scale = getenv("QUORVETH_SCALE"); scale && strcmp(scale, "integer") == 0) {
        g_settings.integer_scaling = true;
    }
    if (options.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // graphics.cpp groups the sprites itself; SDL's own queue would apply a
    // texture's filter change to draws already queued before it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return -1;
    }
    // Without a display SDL falls back to a driver that shows nothing: a windowed
    // start would run unseen, so it stops here and says how to run without one.
    if (!options.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0) {
            fprintf(stderr,
                    "quorveth: no display found (DISPLAY and WAYLAND_DISPLAY are not set, or SDL_VIDEODRIVER "
                    "names one that shows nothing); --headless runs without a display\n");
            tear_down();
            return -1;
        }
    }
    // A machine without joypad support still plays with the keyboard.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "no joypad support: %s\n", SDL_GetError());
    }

    Uint32 flags = 0;
    if (options.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (g_settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (!g_settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    g_video.window = SDL_CreateWindow(g_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      SCREEN_W, SCREEN_H, flags);
    if (!g_video.window) {
        fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        tear_down();
        return -1;
    }
    apply_icon();

    if (!options.no_pixels) {
        g_video.renderer = create_renderer(g_video.window, options.headless);
        if (!g_video.renderer) {
            fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
            tear_down();
            return -1;
        }
        g_video.screen = SDL_CreateTexture(g_video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           SCREEN_W, SCREEN_H);
        if (!g_video.screen) {
            fprintf(stderr, "back buffer: %s\n", SDL_GetError());
            tear_down();
            return -1;
        }
        SDL_SetTextureBlendMode(g_video.screen, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(g_video.renderer, g_video.screen);
        SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_video.renderer);
    }
    update_letterbox();
    g_video.up = true;
    gfx_init();
    input_init();
    sound_init(!options.headless);
    text_init();
    return 0;
}

void platform_end() {
    if (!g_video.up) return;
    text_end();
    sound_end();
    input_end();
    gfx_end();
    g_video.up = false;
    tear_down();
    g_video = VideoState{};
    g_box = Letterbox{};
}

int process_messages() {
    if (!g_video.up) return -1;
    if (g_video.headless) system_advance_virtual_clock();
    sound_advance_frame();   // mixes a frame only when no audio device runs
    if (g_hooks.frame_begin) g_hooks.frame_begin();
    input_frame_begin();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    // Not running in the background: wait here until the focus comes back.
    while (!g_video.headless && !g_settings.run_when_inactive && g_video.inactive && !g_video.quit) {
        if (SDL_WaitEventTimeout(&e, 100)) handle_event(e);
    }
    return g_video.quit ? -1 : 0;
}

int clear_draw_target() {
    if (!g_video.up) return -1;
    return gfx_clear_target();
}

void present_frame() {
    if (!g_video.up) return;
    gfx_draw_overlay();
    if (g_video.renderer && g_video.headless) {
        // SDL never presents a hidden window, so the headless frame ends in the back
        // buffer, where screenshots read it; copying it on would only cost time.
        // One pixel read back from it waits until the frame is rendered, as a real
        // present waits on the display: a driver never made to wait queues frames
        // (and their memory) for as long as the run lasts.
        SDL_Renderer* r = g_video.renderer;
        SDL_SetRenderTarget(r, g_video.screen);
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        gfx_restore_render_target();
    } else if (g_video.renderer) {
        SDL_Renderer* r = g_video.renderer;
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        update_letterbox();
        // Whole multiples (and 1:1) stay sharp; any other size is filtered smooth.
        const bool exact = g_box.rect.w % SCREEN_W == 0 && g_box.rect.h % SCREEN_H == 0;
        SDL_SetTextureScaleMode(g_video.screen, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(r, g_video.screen, nullptr, &g_box.rect);
        SDL_RenderPresent(r);
        gfx_restore_render_target();
    }
    if (g_hooks.frame_presented) g_hooks.frame_presented();
}

// ---------------------------------------------------------------- hooks

void video_set_frame_hooks(const FrameHooks& hooks) { g_hooks = hooks; }

SDL_Renderer* video_renderer() { return g_video.renderer; }
SDL_Window* video_window() { return g_video.headless ? nullptr : g_video.window; }
bool video_pixels() { return g_video.renderer != nullptr; }
SDL_Texture* video_screen_texture() { return g_video.screen; }

bool video_window_to_game(int wx, int wy, int* gx, int* gy) {
    // Window coordinates to output pixels, then through the letterbox (rounding down).
    const int64_t px = static_cast<int64_t>(wx) * g_box.out_w / g_box.win_w;
    const int64_t py = static_cast<int64_t>(wy) * g_box.out_h / g_box.win_h;
    const SDL_Rect& b = g_box.rect;
    int64_t x = (px - b.x) * SCREEN_W;
    int64_t y = (py - b.y) * SCREEN_H;
    x = (x >= 0 ? x : x - (b.w - 1)) / b.w;
    y = (y >= 0 ? y : y - (b.h - 1)) / b.h;
    if (gx) *gx = static_cast<int>(x);
    if (gy) *gy = static_cast<int>(y);
    return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H;
}

void video_game_to_window(int gx, int gy, int* wx, int* wy) {
    const SDL_Rect& b = g_box.rect;
    // The centre of the game pixel, so that mapping back gives the same pixel.
    const int64_t px = b.x + (static_cast<int64_t>(gx) * b.w + b.w / 2) / SCREEN_W;
    const int64_t py = b.y + (static_cast<int64_t>(gy) * b.h + b.h / 2) / SCREEN_H;
    if (wx) *wx = static_cast<int>(px * g_box.win_w / g_box.out_w);
    if (wy) *wy = static_cast<int>(py * g_box.win_h / g_box.out_h);
}

bool video_read_last_frame(uint8_t* rgba640x480) {
    if (!g_video.up || !g_video.renderer || !rgba640x480) return false;
    gfx_flush();
    SDL_SetRenderTarget(g_video.renderer, g_video.screen);
    const bool ok = SDL_RenderReadPixels(g_video.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba640x480,
                                         SCREEN_W * 4) == 0;
    gfx_restore_render_target();
    if (!ok) return false;
    // The back buffer has no alpha of its own.
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) rgba640x480[i * 4 + 3] = 0xFF;
    return true;
}
