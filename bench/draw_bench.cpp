// Sprite throughput of the platform layer: N rotated 16x16 sprites a frame, half
// alpha-blended then half additive, as the bullet layers draw them.
//   DrawCalls/N   the CPU cost of the draw calls alone (no pixels: batches built, never sent)
//   Frame<r>/N    draw and present (which waits for the renderer), on renderer r
// Counters: per_sprite (seconds, SI prefix), submissions per frame.
#include "bench/bench_support.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int SPRITE = 16;

// Starts the platform headless; renderer is "opengl", "software" or nullptr for no pixels.
bool start(const char* renderer) {
    return bench_start_headless(renderer);
}

// A soft round bullet: white core fading out to a transparent rim.
int make_sprite() {
    std::vector<uint8_t> rgba(SPRITE * SPRITE * 4);
    for (int y = 0; y < SPRITE; ++y) {
        for (int x = 0; x < SPRITE; ++x) {
            const double dx = x + 0.5 - SPRITE / 2.0, dy = y + 0.5 - SPRITE / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy) / (SPRITE / 2.0);
            uint8_t* p = rgba.data() + (y * SPRITE + x) * 4;
            p[0] = 255;
            p[1] = static_cast<uint8_t>(128 + 127 * (1.0 - std::min(d, 1.0)));
            p[2] = 64;
            p[3] = static_cast<uint8_t>(255 * std::max(0.0, 1.0 - d));
        }
    }
    return gfx_create_from_rgba(rgba.data(), SPRITE, SPRITE);
}

void draw_sprites(int sprite, int n, int frame) {
    const int half = n / 2;
    set_blend_mode(1, 200);
    for (int i = 0; i < n; ++i) {
        if (i == half) set_blend_mode(2, 200);
        const float x = static_cast<float>((i * 37 + frame) % 640);
        const float y = static_cast<float>((i * 91) % 480);
        draw_graphic_rotated_f(x, y, 1.0, i * 0.01 + frame * 0.02, sprite, 1, 0);
    }
    set_blend_mode(0, 255);
}

void report(benchmark::State& state, int n, int submissions) {
    const double frames = static_cast<double>(state.iterations());
    // Seconds per sprite, printed with an SI prefix (n = ns, u = us).
    state.counters["per_sprite"] =
        benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["submissions"] = frames > 0 ? submissions / frames : 0.0;
}

void DrawCalls(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    if (!start(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    const int sprite = make_sprite();
    int frame = 0;
    const int before = gfx_draw_calls_submitted();
    for (auto _ : state) {
        draw_sprites(sprite, n, frame++);
        gfx_flush();
    }
    report(state, n, gfx_draw_calls_submitted() - before);
    platform_end();
}

void Frame(benchmark::State& state, const char* renderer) {
    const int n = static_cast<int>(state.range(0));
    if (!start(renderer)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    SDL_RendererInfo info{};
    if (!video_renderer() || SDL_GetRendererInfo(video_renderer(), &info) != 0 || SDL_strcmp(info.name, renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    const int sprite = make_sprite();
    int frame = 0;
    const int before = gfx_draw_calls_submitted();
    for (auto _ : state) {
        clear_draw_target();
        draw_sprites(sprite, n, frame++);
        present_frame();   // a headless present waits until the frame is rendered
    }
    report(state, n, gfx_draw_calls_submitted() - before);
    platform_end();
}

void FrameOpenGL(benchmark::State& state) { Frame(state, "opengl"); }
void FrameSoftware(benchmark::State& state) { Frame(state, "software"); }

}  // namespace

BENCHMARK(DrawCalls)->Arg(1000)->Arg(5000)->Arg(15000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOpenGL)->Arg(1000)->Arg(5000)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameSoftware)->Arg(1000)->Arg(5000)->Arg(15000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
