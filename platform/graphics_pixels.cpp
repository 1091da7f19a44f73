// Pixel work on the CPU: capture of the draw target into a graphic, the Gaussian
// blur of a graphic, and reading the target back. Each reads the renderer's
// pixels, so each first flushes the sprite batch.
#include "platform/graphics_state.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gfx;

namespace {
constexpr double GAUSS_MAX_RADIUS = 256.0;
}  // namespace

bool video_read_target(uint8_t* rgba) {
    if (!ready() || !g_renderer || !rgba) return false;
    gfx_flush();
    return SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, g_state.target_w * 4) == 0;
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

    // Only the box around the visible pixels can change: outside it every tap reads 0.
    int bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = g_pixels.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            if (row[x] == 0) continue;
            bx0 = std::min(bx0, x);
            bx1 = std::max(bx1, x);
            by0 = std::min(by0, y);
            by1 = std::max(by1, y);
        }
    }
    if (bx1 < 0) return 0;
    const int x0 = std::max(0, bx0 - radius), x1 = std::min(w - 1, bx1 + radius);
    const int y0 = std::max(0, by0 - radius), y1 = std::min(h - 1, by1 + radius);

    // Horizontal pass into planes of floats, then vertical back into pixels. Each
    // line is copied with its edge pixels repeated `radius` times on both sides.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<float> planes(n * 4);
    std::vector<float> line((static_cast<size_t>(std::max(w, h)) + 2 * static_cast<size_t>(radius)) * 4);
    auto blur_line = [&](int len, int from, int to, auto&& out) {
        for (int i = from; i <= to; ++i) {
            float acc[4] = {0, 0, 0, 0};
            const float* src = line.data() + static_cast<size_t>(i) * 4;   // tap -radius of i
            for (int k = -radius; k <= radius; ++k, src += 4) {
                const float kw = kernel[static_cast<size_t>(k < 0 ? -k : k)];
                for (int c = 0; c < 4; ++c) acc[c] += kw * src[c];
            }
            out(i, acc);
        }
        (void)len;
    };
    auto pad_line = [&](int len) {
        float* base = line.data() + static_cast<size_t>(radius) * 4;
        for (int k = 1; k <= radius; ++k) {
            for (int c = 0; c < 4; ++c) {
                base[-k * 4 + c] = base[c];
                base[(len - 1 + k) * 4 + c] = base[(len - 1) * 4 + c];
            }
        }
    };
    for (int y = by0; y <= by1; ++y) {
        const uint32_t* row = g_pixels.data() + static_cast<size_t>(y) * w;
        float* base = line.data() + static_cast<size_t>(radius) * 4;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) base[static_cast<size_t>(x) * 4 + c] = static_cast<float>((row[x] >> (8 * c)) & 0xFF);
        }
        pad_line(w);
        blur_line(w, x0, x1, [&](int x, const float* acc) {
            for (int c = 0; c < 4; ++c) planes[(static_cast<size_t>(y) * w + x) * 4 + c] = acc[c];
        });
    }
    for (int x = x0; x <= x1; ++x) {
        float* base = line.data() + static_cast<size_t>(radius) * 4;
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 4; ++c) base[static_cast<size_t>(y) * 4 + c] = planes[(static_cast<size_t>(y) * w + x) * 4 + c];
        }
        pad_line(h);
        blur_line(h, y0, y1, [&](int y, const float* acc) {
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                const int v = static_cast<int>(acc[c] + 0.5f);
                p |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * c);
            }
            g_pixels[static_cast<size_t>(y) * w + x] = p;
        });
    }
    return SDL_UpdateTexture(t.sdl, &g->src, g_pixels.data(), w * 4) == 0 ? 0 : -1;
}
