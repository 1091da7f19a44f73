// Gagami's heaviest frame and the barrage mover at full load.
//   BarrageMoveFull         barrage_move over 4,500 live bullets with a special each (goal: 1 ms)
//   GagamiHardFlowerUpdate  one hard-training flower frame at its fullest (t = 122:
//                           every ring and burst out), the driver and the hit passes (goal: 1 ms)
//   GagamiHardFlowerDraw    the same frame's bullet, blade and boss draw calls, no pixels (goal: 1 ms)
//   GagamiHardFlowerFrame/<renderer>  the same frame whole as the action scene draws it
//                           (graph_action, stage 1's real images and HUD), cleared, drawn
//                           and presented: "none" the draw calls alone, no pixels (goal:
//                           1 ms), "opengl" on llvmpipe (goal: 16.7 ms), "software" on
//                           SDL's own rasterizer
//   GagamiHardFlowerRingsFrame/<renderer>  the same whole frame with the player dashing and
//                           the boss moving: both afterimage rings full, their shadows drawn
//                           by the shadow layer (goals as above)
//   GagamiFlowerWithCompanionUpdate, GagamiFlowerWithCompanionFrame/<renderer>
//                           the same frame with companion unit 0 beside the player firing
//                           its heaviest volley into an almost full shot table (goals as above)
#include "action/action_layers.h"
#include "action/hit_passes.h"
#include "action/records.h"
#include "action/shadows.h"
#include "boss/barrages.h"
#include "boss/gagami.h"
#include "boss/records.h"
#include "platform/internal.h"
#include "bench/bench_support.h"
#include "bench/companion_fixture.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/stage_setup.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool start_no_pixels() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("QUORVETH_RENDERER");
    PlatformOptions options;
    options.headless = true;
    options.no_pixels = true;
    platform_set_options(options);
    return platform_init() == 0;
}

void blank_fight() {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    for (Shot& s : shot) clear_shot(s);
    std::memset(&gl, 0, sizeof gl);
    player.x = 160;
    player.y = 176;
    player.hp = player.hp_max = 1000;
    player.defense = 1;
    boss.active = 1;
    boss.state = 2;
    boss.kind = 1;
    boss.x = 320;
    boss.y = 176;
    boss.hp = boss.hp_max = 100000;
    boss.atk_rate = 1;
    boss.range = 40;
    boss.w = boss.h = 96;
    seed_random(4357);
}

void BarrageMoveFull(benchmark::State& state) {
    blank_fight();
    boss.kind = 17;   // behaviour 4: the steering that turns, then fans out
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        barrage[k].flag = 1;
        for (int j = 0; j < BARRAGE_BULLETS; ++j) {
            Bullet& b = barrage[k].bullet[j];
            b.active = 1;
            b.behaviour = 4;
            b.col = j % 8;
            b.spd = 0.001 * (j % 7);
            b.x = 320;
            b.y = 176;
            b.ang = j * 0.01;
        }
    }
    for (auto _ : state) {
        barrage_move();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = BARRAGE_COUNT * BARRAGE_BULLETS;
}

// Runs the hard flower up to its fullest frame and keeps the state to start each iteration from.
struct FlowerFrame {
    Boss boss_at;
    std::unique_ptr<Barrage[]> barrages{new Barrage[BARRAGE_COUNT]};
    Blade blades[BLADE_COUNT];
    int live = 0;

    FlowerFrame() {
        blank_fight();
        gl.mode = 2;
        boss.act = 121;
        boss.cnt = 1;
        while (!(boss.act == 121 && barrage[boss.barrage].cnt == 122)) bossact_gagami_h();
        boss_at = boss;
        std::memcpy(barrages.get(), barrage, sizeof barrage);
        std::memcpy(blades, blade, sizeof blade);
        for (const Bullet& b : barrage[boss.barrage].bullet) live += b.active > 0 ? 1 : 0;
    }
    void restore() const {
        boss = boss_at;
        std::memcpy(barrage, barrages.get(), sizeof barrage);
        std::memcpy(blade, blades, sizeof blade);
    }
};

// Unit 0 one frame before its interception burst and thirteen-shot fan, with
// the shot table filled by the player's shots but for 15 slots.
void companion_beside() {
    bench_companion_firing(companion[0], 200, 150);
    player.chara = 8;
    for (int i = 0; i < SHOT_COUNT - 15; ++i) {
        clear_shot(shot[i]);
        shot[i].active = 1;
        shot[i].x = 40 + (i * 7) % 560;
        shot[i].y = 20 + (i * 13) % 320;
        shot[i].angle = 1.570796326794894;
        shot[i].speed = 12;
        shot[i].radius = 8;
        shot[i].power = 10;
    }
}

// With a companion, unit 0 beside the player fires into the shot table too.
void flower_update(benchmark::State& state, bool with_companion) {
    const FlowerFrame frame;
    for (auto _ : state) {
        state.PauseTiming();
        frame.restore();
        if (with_companion) companion_beside();
        state.ResumeTiming();
        bossact_gagami_h();
        if (with_companion) vuzuriv_main();
        hit_shot();
        hit_blade();
        hit_bullet();
        hit_wall();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = frame.live;
}

void GagamiHardFlowerUpdate(benchmark::State& state) { flower_update(state, false); }

void GagamiHardFlowerDraw(benchmark::State& state) {
    if (!start_no_pixels()) {
        state.SkipWithError("platform_init failed");
        return;
    }
    for (int c = 0; c < BULLET_COLOURS; ++c) bullet_graph[7][c] = create_graphic(16, 16);
    for (int c = 0; c < 12; ++c) boss_graph[0][c] = create_graphic(96, 96);
    const FlowerFrame frame;
    frame.restore();
    for (auto _ : state) {
        graph_bullet();
        graph_blade(0);
        graph_boss();
        graph_boss_upper();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = frame.live;
    platform_end();
}

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_boss_root";

// Starts on `renderer` (nullptr: no pixels), the game folder holding the generated data.
bool start_frame_platform(const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot)) return false;
    return !renderer || bench_renderer_is(renderer);
}

// The flower's frame with the player dashing and the boss moving: both
// afterimage rings full, and each shadow under them drawn.
void fill_rings(FlowerFrame& frame) {
    frame.restore();
    player.dash_cnt = 8;
    boss.spd = 2;
    for (int n = 0; n < 12; ++n) graph_shadow();
    frame.boss_at = boss;
}

void flower_frame(benchmark::State& state, const char* renderer, bool with_companion, bool rings = false) {
    if (!start_frame_platform(renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    // The start-up's images (the HUD's), then stage 1's set-up with Gagami's and the bullets'.
    bench_stage1_setup();
    FlowerFrame frame;
    if (rings) fill_rings(frame);
    gl.stage = 1;
    gl.mode = 2;
    bench_in_action_scene();
    if (with_companion) {
        load_vuzuriv_graph(5, 0, vuzuriv_graph[0]);
        frame.restore();
        companion_beside();
        vuzuriv_main();
    }
    if (rings) {
        frame.restore();
        draw_log_start();
        graph_action();
        draw_log_stop();
        state.counters["draws"] = static_cast<double>(draw_log().size());
        draw_log_clear();
    }
    for (auto _ : state) {
        frame.restore();
        clear_draw_target();
        graph_action();
        present_frame();   // a headless present waits until the frame is rendered
    }
    state.counters["bullets"] = frame.live;
    platform_end();
}

void GagamiHardFlowerFrame(benchmark::State& state, const char* renderer) { flower_frame(state, renderer, false); }

void GagamiHardFlowerRingsFrame(benchmark::State& state, const char* renderer) {
    flower_frame(state, renderer, false, true);
}

void GagamiFlowerWithCompanionUpdate(benchmark::State& state) { flower_update(state, true); }

void GagamiFlowerWithCompanionFrame(benchmark::State& state, const char* renderer) {
    flower_frame(state, renderer, true);
}

}  // namespace

BENCHMARK(BarrageMoveFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(GagamiHardFlowerUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(GagamiHardFlowerDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GagamiHardFlowerFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiHardFlowerFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiHardFlowerFrame, software, "software")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiHardFlowerRingsFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiHardFlowerRingsFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiHardFlowerRingsFrame, software, "software")->Unit(benchmark::kMillisecond);
BENCHMARK(GagamiFlowerWithCompanionUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GagamiFlowerWithCompanionFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiFlowerWithCompanionFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GagamiFlowerWithCompanionFrame, software, "software")->Unit(benchmark::kMillisecond);
