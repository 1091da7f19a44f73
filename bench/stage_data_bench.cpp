// Scene 0 over the generated data, headless: the whole common load, the load
// without its sound effects (config.volume 2), and the font alone.
// CostliestBootLoads loads every image and sound of the boot folders once on its
// own and prints the costliest.
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

namespace fs = std::filesystem;

namespace {

// The game folder is the source tree, where scripts/gen_data writes etc/data/.
std::string game_root() { return fs::path(__FILE__).parent_path().parent_path().string(); }

// The monotonic clock isn't moved by changes of the system time, so differences stay valid. 2 s
// and 500000 ns give 2000.5 ms.
double now_ms_precise() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The environment must be set before platform_init. The last argument of setenv differs on
// purpose: 0 keeps a video driver already chosen outside, 1 forces the dummy audio driver over any
// other. True means the platform is up and the caller owes a platform_end.
bool start(bool pixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatformOptions options;
    options.headless = true;
    options.no_pixels = !pixels;
    options.root = game_root();
    platform_set_options(options);
    return platform_init() == 0;
}

// Each iteration starts and ends its own platform, so load_common begins from a fresh start and
// not from what the last iteration loaded. Only load_common is timed; start, check and shutdown
// run with the timer paused.
void run_common(benchmark::State& state, int volume, bool pixels) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!start(pixels)) {
            state.SkipWithError("platform_init failed");
            return;
        }
        // Has to come before load_common, which is the call this setting is meant to change.
        config.volume = volume;
        state.ResumeTiming();
        load_common();
        state.PauseTiming();
        // Handles of 0 or less mean that nothing was loaded, and the time of such a load would
        // look far too good.
        if (font_handle[0] <= 0 || board_graph <= 0) state.SkipWithError("no generated data (run scripts/gen_data)");
        platform_end();
        state.ResumeTiming();
    }
}

void BM_LoadCommon(benchmark::State& state) { run_common(state, 0, true); }
// Same volume as BM_LoadCommon, so the gap between the two is what options.no_pixels saves.
void BM_LoadCommonNoPixels(benchmark::State& state) { run_common(state, 0, false); }
void BM_LoadCommonWithoutSounds(benchmark::State& state) { run_common(state, 2, true); }

void BM_CommonFont(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!start(true)) {
            state.SkipWithError("platform_init failed");
            return;
        }
        state.ResumeTiming();
        // Keeps the result in use, so that the compiler can't treat the call as having no purpose.
        benchmark::DoNotOptimize(load_common_font(COMMON_FONT_FILE));
        state.PauseTiming();
        platform_end();
        state.ResumeTiming();
    }
}

// The count is fixed because the untimed platform start can take longer than the load; left to
// itself the library would repeat until enough timed work had added up.
BENCHMARK(BM_LoadCommon)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadCommonNoPixels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadCommonWithoutSounds)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommonFont)->Unit(benchmark::kMillisecond)->Iterations(5);

// One timed load of every file under the folders of the boot set.
void print_costliest_loads() {
    if (!start(true)) return;
    const fs::path data = fs::path(game_root()) / "etc/data";
    // Per-stage files that share the boot folders, and keyboard pictures of other layouts.
    const char* skip[] = {"img/enemy/", "img/char/ac/", "img/back/block/", "img/back/eff/", "img/back/action_map",
                          "img/back/bill_top", "img/back/shelter_wall", "img/bullet/b_win0", "img/bullet/bb",
                          "img/bullet/bka", "img/bullet/b_kcyan", "img/bullet/b_weno", "img/bullet/b_invi",
                          "img/bullet/b_calm0", "img/bullet/bko2f1", "img/effect/eff_kiich", "img/char/bl_sonic",
                          "img/keyboard/key1", "img/keyboard/key2", "img/keyboard/key3", "img/keyboard/key4",
                          "img/keyboard/key5", "se/1.ogg", "se/4.wav", "se/5.wav", "se/6.wav", "se/7.wav",
                          "se/don08", "se/temp_"};
    // The cost comes first in the pair so that the plain pair ordering sorts by time.
    std::vector<std::pair<double, std::string>> costs;
    for (const char* top : {"img", "se", "font"}) {
        // A missing folder is passed over, as the directory iterator would throw on it.
        if (!fs::exists(data / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(data / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string rel = fs::relative(entry.path(), data).generic_string();
            // rfind from position 0 is a starts-with test, so each entry covers a whole group:
            // "img/enemy/" drops the folder, "img/keyboard/key1" also a key10. This relies on rel
            // having forward slashes, which generic_string gives.
            if (std::any_of(std::begin(skip), std::end(skip), [&](const char* s) { return rel.rfind(s, 0) == 0; }))
                continue;
            // rel is relative to the data folder and serves for matching and printing; the loaders
            // get the path from the game root set in start.
            const std::string path = "etc/data/" + rel;
            const double t0 = now_ms_precise();
            int h = -1;
            if (rel.rfind("se/", 0) == 0) {
                h = load_sound(path.c_str(), 3);
            } else if (rel.rfind("font/", 0) == 0) {
                // A font gives no handle here: 1 only marks success, and the deletion below leaves
                // fonts out.
                h = load_common_font(path.c_str()) ? 1 : -1;
            } else {
                h = load_graphic(path.c_str());
            }
            // Taken before the deletion, so only the load is counted. A load that fails is listed
            // with its time too.
            const double ms = now_ms_precise() - t0;
            if (h > 0 && rel.rfind("font/", 0) != 0) delete_graphic(h);
            costs.emplace_back(ms, rel);
        }
    }
    platform_end();
    // Sorting through reverse iterators leaves the largest cost first.
    std::sort(costs.rbegin(), costs.rend());
    double total = 0;
    for (const auto& c : costs) total += c.first;
    printf("boot-folder files: %zu, one load each: %.1f ms in all; costliest:\n", costs.size(), total);
    for (size_t i = 0; i < costs.size() && i < 10; ++i) printf("  %8.2f ms  %s\n", costs[i].first, costs[i].second.c_str());
}

void BM_CostliestBootLoads(benchmark::State& state) {
    for (auto _ : state) print_costliest_loads();
}
// One iteration, because each one prints the whole report. The benchmark's own time also covers
// the platform start and the folder walk; the useful figures are the printed ones.
BENCHMARK(BM_CostliestBootLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
