// Peak memory of a headless run with pixels: the game binary in a child process,
// --headless --frames N, its RSS high-water mark read from wait4. A run of 20,000
// frames must peak within a few MB of one of 1,000: every presented frame is
// rendered before the next begins, so the GL driver queues nothing.
//   HeadlessPixelRun/<frames>/<threads>   threads: llvmpipe's LP_NUM_THREADS (0: the driver's own choice)
// Counters: peak_rss_MB, rendered_fps (frames over the wall time of the run).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_root";

// A game folder whose etc/ is the repository's generated data.
bool make_root() {
    mkdir(kRoot.c_str(), 0755);
    const std::string etc = kRoot + "/etc";
    struct stat st{};
    if (lstat(etc.c_str(), &st) != 0 && symlink(QV_SOURCE_DIR "/etc", etc.c_str()) != 0) return false;
    return true;
}

// Runs the game for `frames` frames; returns its peak RSS in KB, or -1 if it failed.
long run_game(int frames, int threads) {
    const std::string binary = std::string(QV_BINARY_DIR) + "/quorveth";
    const std::string count = std::to_string(frames);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        // The game's log lines are not the figures.
        if (freopen("/dev/null", "w", stderr) == nullptr || freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
        execl(binary.c_str(), binary.c_str(), "--root", kRoot.c_str(), "--headless", "--frames", count.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void HeadlessPixelRun(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    if (!make_root()) {
        state.SkipWithError("cannot make the game folder");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const long kb = run_game(frames, threads);
        if (kb < 0) {
            state.SkipWithError("the game run failed (is it built and etc/data generated?)");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["rendered_fps"] =
        benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(HeadlessPixelRun)
    ->ArgsProduct({{1000, 20000}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
