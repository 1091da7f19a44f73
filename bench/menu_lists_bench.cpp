// One frame of the replay list and of the downloaded companion list, each over
// a folder of 40 entries with the cursor in the middle: every slot's existence
// tests, the records near the cursor read, the panel's pictures loaded and freed.
//   ReplayListFrame/<renderer>     own replays, 198 existence tests, 24 header reads
//   CompanionListFrame/<renderer>  downloaded companions, 99 tests, 24 record reads
// "none" is without pixels; "opengl" rasterizes on llvmpipe (goal: 2 ms of CPU,
// 16.7 ms rasterized).
#include "bench/bench_support.h"
#include "menu/menu_images.h"
#include "menu/records.h"
#include "menu/replay_menu.h"
#include "menu/vuzuriv_menu.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_menu_lists_root";
constexpr int ENTRIES = 40;

bool start(benchmark::State& state, const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) ||
        (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return false;
    }
    std::memset(&config, 0, sizeof config);
    config.volume = 2;
    load_common();
    std::memset(&progress, 0, sizeof progress);
    for (auto& stage : progress.mission_clear) stage[0] = 1;
    gl = GameState{};
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    std::memset(pad, 0, sizeof pad);
    return true;
}

void ReplayListFrame(benchmark::State& state, const char* renderer) {
    if (!start(state, renderer)) return;
    replay_free_buffer();
    replay = Replay{};
    replay_alloc_buffer();
    for (int slot = 1; slot <= ENTRIES; ++slot) {
        char path[64];
        std::snprintf(path, sizeof path, "dat/rep/replay%d.dat", slot);
        if (path_exists(path)) continue;
        gl.mode = 0;
        gl.stage = 1 + slot % 11;
        replay.state = 0;
        replay.frames = 3000;
        replay_write(1);
    }
    gl.func_state = 89;
    load_menu_images(89);
    replay_folder = 0;
    replay_imported = 1;
    menu_alpha = 255;
    for (auto _ : state) {
        replay_cursor = ENTRIES / 2;
        clear_draw_target();
        replay_menu();
        present_frame();
        ++gl.frame;
    }
    replay_free_buffer();
    platform_end();
}

void CompanionListFrame(benchmark::State& state, const char* renderer) {
    if (!start(state, renderer)) return;
    for (int slot = 1; slot <= ENTRIES; ++slot) {
        VuzurivRecord r{};
        r.number = slot;
        r.type = slot % 58;
        r.level = 3;
        r.special = 10000 + slot % 30;
        r.movement = slot % 23;
        char path[64];
        vuzuriv_slot_path(path, sizeof path, 1, slot);
        vuzuriv_write((kRoot + "/" + path).c_str(), r, true);
    }
    gl.func_state = 87;
    load_menu_images(87);
    vuzuriv_folder = 1;
    vuzuriv_imported = 1;
    menu_alpha = 255;
    for (auto _ : state) {
        vuzuriv_cursor = ENTRIES / 2;
        clear_draw_target();
        vuzuriv_menu();
        present_frame();
        ++gl.frame;
    }
    platform_end();
}

}  // namespace

BENCHMARK_CAPTURE(ReplayListFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplayListFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompanionListFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompanionListFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
