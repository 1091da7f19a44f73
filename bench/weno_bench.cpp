// Weno's heaviest frame drawn whole, as the action scene draws it: stage 13's
// set-up with her sheets, overlays and bullets, then her ring burst at its
// fullest (the current barrage near its 1500 bullets), restored before each
// iteration.
//   WenoRingBurstFrame/<renderer>  graph_action, cleared, drawn and presented (goal: 16.7 ms on opengl)
#include "action/action_layers.h"
#include "bench/bench_support.h"
#include "boss/barrages.h"
#include "boss/boss_tables.h"
#include "boss/records.h"
#include "player/player.h"
#include "player/records.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_weno_root";

void weno_frame_bench(benchmark::State& state, const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) ||
        (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    bench_stage_setup(13, 3);
    boss.active = 1;
    boss.state = 2;
    boss.kind = 29;
    boss_size_set(29);
    boss.x = 480;
    boss.y = 176;
    boss.hp = boss.hp_max = 1.5e6;
    boss.atk_rate = 3;
    boss.summon = 1;
    boss.act = 6;
    boss.cnt = 1;
    player.hp = player.hp_max = 1e6;
    for (int n = 0; n < 47 + 290; ++n) {
        bossact_weno13();
        blade_update(0);
        player.hp = player.hp_max;
    }
    const Boss boss_at = boss;
    const std::unique_ptr<Barrage[]> saved(new Barrage[BARRAGE_COUNT]);
    std::memcpy(saved.get(), barrage, sizeof barrage);
    int live = 0;
    for (const Barrage& g : barrage) {
        for (const Bullet& b : g.bullet) live += b.active > 0 ? 1 : 0;
    }
    gl.func_state = 100;
    gl.action_on = 1;
    gl.frame = 400;
    gl.count = 400;
    for (auto _ : state) {
        boss = boss_at;
        std::memcpy(barrage, saved.get(), sizeof barrage);
        clear_draw_target();
        graph_action();
        present_frame();   // a headless present waits until the frame is rendered
    }
    state.counters["bullets"] = live;
    platform_end();
}

}  // namespace

BENCHMARK_CAPTURE(weno_frame_bench, none, nullptr)->Name("WenoRingBurstFrame/none")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(weno_frame_bench, opengl, "opengl")->Name("WenoRingBurstFrame/opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(weno_frame_bench, software, "software")
    ->Name("WenoRingBurstFrame/software")
    ->Unit(benchmark::kMillisecond);
