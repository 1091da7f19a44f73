// The still viewer's first frame, which loads all 44 full-screen stills, and the
// game's peak memory with the viewer open.
//   StillViewerFirstFrame/<renderer>  one cg_viewer frame from not loaded: "none" without
//                         pixels, "opengl" on llvmpipe (the stills become textures)
//   StillViewerOpenMemory  the game binary from a save: LOAD, the gallery, the still viewer
//                         held open for 300 frames; peak_rss_MB (goal: < 256)
#include "bench/bench_support.h"
#include "menu/gallery_list.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_gallery_root";

void free_stills() {
    for (int& h : still_graph) {
        delete_graphic(h);
        h = -1;
    }
    still_loaded = 0;
}

void StillViewerFirstFrame(benchmark::State& state, const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) ||
        (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    std::memset(&config, 0, sizeof config);
    config.volume = 2;
    load_common();
    std::memset(&progress, 0, sizeof progress);
    for (int n = 1; n <= STILLS; ++n) progress.cg_open[n] = 1;
    gl = GameState{};
    gl.func_state = 90;
    for (auto _ : state) {
        state.PauseTiming();
        free_stills();
        gallery_screen = 0;
        still_cursor = 1;
        clear_draw_target();
        state.ResumeTiming();
        cg_viewer();
        present_frame();
    }
    free_stills();
    platform_end();
}

// The game's own VmHWM in KB while it runs, as the headless memory benchmark reads it.
long vm_hwm(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void StillViewerOpenMemory(benchmark::State& state) {
    if (!bench_make_root(kRoot)) {
        state.SkipWithError("cannot make the game folder");
        return;
    }
    // A save with every still open.
    PlatformOptions options;
    options.root = kRoot;
    platform_set_options(options);
    load_config();
    for (int n = 1; n <= STILLS; ++n) progress.cg_open[n] = 1;
    progress.mission_clear[1][0] = 1;
    progress.saved = 1;
    save_data();
    // LOAD, five steps down to the gallery (hard training and vuva hidden), the still viewer.
    const std::string keys = kRoot + "/gallery_keys.txt";
    std::string script = "275 tap Z\n";
    for (int i = 0; i < 5; ++i) script += std::to_string(360 + 4 * i) + " tap Down\n";
    script += "390 tap Z\n420 tap Z\n";
    std::ofstream(keys) << script;
    const std::string binary = std::string(QV_BINARY_DIR) + "/quorveth";
    long peak = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (freopen("/dev/null", "w", stderr) == nullptr || freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
            execl(binary.c_str(), binary.c_str(), "--root", kRoot.c_str(), "--headless", "--frames", "720", "--input",
                  keys.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        for (;;) {
            const long kb = vm_hwm(pid);
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            peak = std::max(peak, kb);
            usleep(10000);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game run failed (is it built and etc/data generated?)");
            return;
        }
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

}  // namespace

BENCHMARK_CAPTURE(StillViewerFirstFrame, none, nullptr)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StillViewerFirstFrame, opengl, "opengl")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StillViewerOpenMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
