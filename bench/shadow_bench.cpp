// The shadow layer over a full scene, and the heaviest section start of the
// special chapters.
//   ShadowLayerFullScene   graph_shadow's draw calls, no pixels, for 100 blocks, 10 pickups,
//                          the player and the boss with 10 afterimages each, 2 companions
//                          and 25 enemies (goal: 0.1 ms)
//   ChapterSectionStart/stage20_form3  stage 20's start of the third form on route 3: the
//                          boss rows and block graphics deleted, the route's eight
//                          second-form sheets and the background loaded from the generated
//                          data, the heavy haze, then the part's first action frame
#include "action/action_scene.h"
#include "action/records.h"
#include "action/shadows.h"
#include "bench/bench_support.h"
#include "bench/chapter_fixture.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Dashing and moving: both rings stay full from frame to frame, and no dust
// (dash_cnt is past 3), so every pass draws the same calls.
void full_scene() {
    std::memset(&gl, 0, sizeof gl);
    shadow_graph = create_graphic(64, 32);
    for (int& h : water_shadow_graph) h = create_graphic(64, 32);
    gl.block_num = 100;
    for (int i = 0; i < BLOCK_COUNT; ++i) {
        Block& b = block[i];
        b = Block{};
        if (i >= 100) continue;
        b.state = 1;
        b.collidable = 1;
        b.x = 20 + (i * 37) % 600;
        b.y = 40 + (i * 53) % 300;
        b.shadow_dy = 20;
        b.shadow_scale = 1.5;
    }
    for (int i = 0; i < PICKUP_COUNT; ++i) {
        pickup[i] = Pickup{};
        pickup[i].active = i < 10 ? 1 : 0;
        pickup[i].x = 60 + 50 * i;
        pickup[i].y = 200;
    }
    player = Player{};
    player.x = 160;
    player.y = 176;
    player.dash_cnt = 8;
    for (int i = 0; i < COMPANION_COUNT; ++i) {
        companion[i] = Companion{};
        companion[i].present = 1;
        companion[i].x = 120;
        companion[i].y = 100 + 150 * i;
    }
    clear_boss();
    boss.active = 1;
    boss.state = 2;
    boss.kind = 1;
    boss.x = 480;
    boss.y = 176;
    boss.spd = 2;
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        Enemy& e = enemy[i];
        clear_enemy(e);
        e.active = i < 25 ? 1 : 0;
        e.pattern = (i * 7) % 40;
        e.variant = i % 4;
        e.x = 300 + (i * 11) % 300;
        e.y = 30 + (i * 29) % 300;
    }
    for (int n = 0; n < 12; ++n) graph_shadow();   // fills both rings
}

void ShadowLayerFullScene(benchmark::State& state) {
    if (!bench_start_headless(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    full_scene();
    draw_log_start();
    graph_shadow();
    draw_log_stop();
    state.counters["draws"] = static_cast<double>(draw_log().size());
    draw_log_clear();
    for (auto _ : state) {
        graph_shadow();
        benchmark::ClobberMemory();
    }
    platform_end();
}

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_chapter_root";

void ChapterSectionStart(benchmark::State& state) {
    if (!bench_make_root(kRoot) || !bench_start_headless(nullptr, kRoot)) {
        platform_end();
        state.SkipWithError("platform_init failed");
        return;
    }
    replay_alloc_buffer();
    gl = GameState{};
    clear_boss();
    for (auto _ : state) {
        state.PauseTiming();
        bench_before_part(20, 3, 2);
        state.ResumeTiming();
        action_main_sp(20, 3);
        benchmark::ClobberMemory();
    }
    if (boss.form != 3) state.SkipWithError("the third form did not start");
    platform_end();
}

}  // namespace

BENCHMARK(ShadowLayerFullScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChapterSectionStart)->Name("ChapterSectionStart/stage20_form3")->Unit(benchmark::kMillisecond);
