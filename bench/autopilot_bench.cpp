// The computer-driven player.
//   AutopilotFullTables  one autopilot step with every bullet group in use
//                        (40 x 250 slots) and three boss barrages (3 x 1500)
//                        to scan (goal: 50 us)
//   AutoTraining/x1, /x9 a training run of character 8 from the stage set-up,
//                        --no-pixels, through the replay helper, recorded live
//                        (goal: 50x real time); x9 holds the fast-forward key
// Counters: world_frames, ms_per_world_frame, x_real_time.
#include "bench/bench_support.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <string>

namespace {

// Milliseconds from the monotonic clock, so a wall-clock change during a run cannot skew a
// measurement. The start point is arbitrary: only the difference between two calls means anything.
double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec / 1e6;
}

// Clears each table before writing the few fields the scene needs, so nothing from an earlier
// benchmark in the same process carries over.
void fill_tables() {
    std::memset(&gl, 0, sizeof gl);
    clear_player();
    clear_boss();
    clear_scroll();
    player.x = 160;
    player.y = 176;
    player.angle = 1.570796326794894;
    player.chara = 8;
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        clear_bullet_group(bullet_group[g]);
        bullet_group[g].state = 1;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            Bullet& b = bullet_group[g].bullet[i];
            b.active = 1;
            // The remainders spread the bullets without random numbers, so each run scans the same
            // layout: x stays in 300..619 and y in 20..339. Group 2, bullet 100 lands at x = 300 +
            // 314 = 614, y = 20 + 522 % 320 = 222.
            b.x = 300 + (g * 7 + i * 3) % 320;
            b.y = 20 + (g * 11 + i * 5) % 320;
        }
    }
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        clear_barrage(barrage[k]);
        barrage[k].flag = 1;
        for (int i = 0; i < BARRAGE_BULLETS; ++i) {
            Bullet& b = barrage[k].bullet[i];
            b.active = 1;
            b.x = 250 + (k * 13 + i * 7) % 380;
            b.y = 10 + (k * 17 + i * 3) % 330;
        }
    }
    for (Enemy& e : enemy) clear_enemy(e);
    boss.active = 1;
    boss.state = 2;
    boss.hp = 100000;
    boss.x = 560;
    boss.y = 176;
}

// The tables are filled once, outside the timed loop, so their set-up costs nothing in the result.
void AutopilotFullTables(benchmark::State& state) {
    fill_tables();
    int32_t flags[8];
    for (auto _ : state) {
        autopilot(flags);
        benchmark::DoNotOptimize(flags);
    }
}

void AutoTraining(benchmark::State& state, int speed) {
    const std::string root = std::string(QV_BINARY_DIR) + "/bench_auto_root";
    if (!bench_make_root(root) || !bench_start_headless(nullptr, root)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    ScriptedRun run;
    run.mode = 1;
    run.stage = 1;
    run.chara = 8;
    run.max_frames = 3000;
    double ms = 0, frames = 0;
    for (auto _ : state) {
        // Progress and volume are reset before each recording, so the second iteration does not
        // inherit what the first left. Both come before t0 and stay out of the counters' time.
        std::memset(&progress, 0, sizeof progress);
        config.volume = 2;
        const double t0 = now_ms();
        const RunResult r = record_run(run, speed);
        ms += now_ms() - t0;
        // Frames are counted by the hashes recorded, not by passes of this loop.
        frames += static_cast<double>(r.hashes.size());
    }
    platform_end();
    state.counters["world_frames"] = frames / static_cast<double>(state.iterations());
    state.counters["ms_per_world_frame"] = ms / frames;
    // A 60 Hz frame lasts 16.67 ms, so 0.25 ms per world frame gives about 67x; the 50x goal
    // allows 0.33 ms.
    state.counters["x_real_time"] = (1000.0 / 60.0) / (ms / frames);
}

}  // namespace

BENCHMARK(AutopilotFullTables)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AutoTraining, x1, 1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoTraining, x9, 9)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
