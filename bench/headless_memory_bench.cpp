// Peak memory of a headless run with pixels: the game binary in a child process,
// --headless --frames N, its RSS high-water mark (VmHWM) read while it runs. A run of 20,000
// frames must peak within a few MB of one of 1,000: every presented frame is
// rendered before the next begins, so the GL driver queues nothing.
//   HeadlessPixelRun/<frames>/<threads>   threads: llvmpipe's LP_NUM_THREADS (0: the driver's own choice)
// Counters: peak_rss_MB, rendered_fps (frames over the wall time of the run).
//   MissionRun/<pixels>   from the first start through NEWGAME into mission 1 by scripted
//                         keys, 11,000 frames: the road part and Gagami's fight (from about
//                         frame 7,700 with the virtual clock's seeds); peak_rss_MB (goal: < 256)
//   StartToLogo/<renderer>  process start to the first logo frame presented (its screenshot
//                         file opened; goal: 1 s), and to the end of a run of that one frame
#include "tests/support/mission_keys.h"
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec / 1e6;
}

// Starts the game binary with `args` (after --root) and the environment `env`.
pid_t spawn_game(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string binary = std::string(QV_BINARY_DIR) + "/quorveth";
    std::vector<std::string> all = {binary, "--root", kRoot};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // The game's log lines are not the figures.
    if (freopen("/dev/null", "w", stderr) == nullptr || freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// The game's own high-water mark (VmHWM, KB) as /proc shows it now; -1 when
// gone or not yet the game (before the exec the child is a copy of this process).
long vm_hwm(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    char exe[4096];
    const ssize_t n = readlink((proc + "/exe").c_str(), exe, sizeof exe - 1);
    if (n <= 0) return -1;
    exe[n] = '\0';
    if (std::string(exe) != std::string(QV_BINARY_DIR) + "/quorveth") return -1;
    std::ifstream in(proc + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Waits for the game; its peak RSS in KB, or -1 if it failed. wait4's
// ru_maxrss would count the pages of this process that the fork copied before
// the exec, so the game's own mark is read from /proc every 10 ms instead.
long wait_game(pid_t pid) {
    if (pid < 0) return -1;
    long peak = 0;
    int status = 0;
    for (;;) {
        const long kb = vm_hwm(pid);
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        peak = std::max(peak, kb);
        usleep(10000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return peak;
}

// Runs the game for `frames` frames; returns its peak RSS in KB, or -1 if it failed.
long run_game(int frames, int threads) {
    std::vector<std::pair<std::string, std::string>> env;
    if (threads > 0) env.emplace_back("LP_NUM_THREADS", std::to_string(threads));
    return wait_game(spawn_game({"--headless", "--frames", std::to_string(frames)}, env));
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


void MissionRun(benchmark::State& state) {
    const bool pixels = state.range(0) != 0;
    constexpr int FRAMES = 11000;
    if (!make_root()) {
        state.SkipWithError("cannot make the game folder");
        return;
    }
    const std::string keys = kRoot + "/mission_keys.txt";
    std::ofstream(keys) << mission_keys(FRAMES);
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run starts as a first start: no config, no save.
        for (const char* f : {"/dat/c2.dat", "/dat/s2.dat"}) unlink((kRoot + f).c_str());
        state.ResumeTiming();
        std::vector<std::string> args = {"--headless", "--frames", std::to_string(FRAMES), "--input", keys};
        if (!pixels) args.push_back("--no-pixels");
        const long kb = wait_game(spawn_game(args, {}));
        if (kb < 0) {
            state.SkipWithError("the game run failed (is it built and etc/data generated?)");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(FRAMES) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

void StartToLogo(benchmark::State& state, const char* renderer) {
    if (!make_root()) {
        state.SkipWithError("cannot make the game folder");
        return;
    }
    const std::string shot = kRoot + "/first_logo.png";
    double to_logo = 0, to_end = 0;
    for (auto _ : state) {
        unlink(shot.c_str());
        const double t0 = now_ms();
        // Frame 1 runs scene 0 (the loading); the logo's first frame is presented as frame 2.
        const pid_t pid = spawn_game({"--headless", "--frames", "2", "--shot-at", "2", shot},
                                     {{"QUORVETH_RENDERER", renderer}});
        double seen = -1;
        for (;;) {
            struct stat st{};
            if (seen < 0 && stat(shot.c_str(), &st) == 0) seen = now_ms() - t0;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || seen < 0) {
                    state.SkipWithError("the game run failed");
                    return;
                }
                break;
            }
            usleep(200);
        }
        to_logo += seen;
        to_end += now_ms() - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["to_logo_ms"] = to_logo / n;
    state.counters["to_exit_ms"] = to_end / n;
}

}  // namespace

BENCHMARK(MissionRun)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(StartToLogo, opengl, "opengl")->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToLogo, software, "software")->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessPixelRun)
    ->ArgsProduct({{1000, 20000}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
