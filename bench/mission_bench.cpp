// Mission 1 of the story, whole: recorded once from the stage set-up to the
// result screen (opening text, road part, mid text, Gagami, closing text) by a
// pilot that reads the world, then played back from its replay file through
// the main loop's full per-frame pass (draw code and present included).
//   MissionReplay/none       --no-pixels: every draw call made, nothing rasterized
//                            (goal: 200x real time, 0.083 ms a frame)
//   MissionReplay/opengl     pixels on llvmpipe (Mesa's software OpenGL)
//   MissionReplay/software   pixels on SDL's own rasterizer
// Counters: ms_per_frame (mean), x_real_time, boss_frames, boss_max_ms and
// boss_p99_ms (the slowest Gagami frames: the heaviest fight frame, rasterized too).
// The recording keeps the player alive by refilling the HP; the same write runs
// in the playback, so the replay stays in step (in_step tells).
#include "action/action_check.h"
#include "action/backdrop.h"
#include "action/world_hash.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/internal.h"
#include "bench/bench_support.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_mission_root";
constexpr int MAX_FRAMES = 60000;

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec / 1e6;
}

// The story's first mission from its set-up, as NEWGAME starts it.
const ScriptedRun kMission{};

bool fighting() { return boss.active == 1 && boss.state == 2; }

// Stands level with the nearest foe (Gagami once it is there), 170 px off,
// facing it; walks right, not firing, while the screen is clear, so that the
// road scrolls.
// The shot is let go for two frames in twelve so that the facing can turn.
std::vector<int> pilot_keys(int f) {
    double tx = 0, ty = 0, best = 1e18;
    if (boss.active == 1) {
        tx = boss.x;
        ty = boss.y;
        best = 0;
    } else {
        for (const Enemy& e : enemy) {
            if (e.active != 1 || e.x < 0 || e.x > 640 || e.y < 0 || e.y > 352) continue;
            const double d = (e.x - player.x) * (e.x - player.x) + (e.y - player.y) * (e.y - player.y);
            if (d < best) {
                best = d;
                tx = e.x;
                ty = e.y;
            }
        }
    }
    // Blocks stand in the road here and there: the walk sweeps up and down past them.
    double gx = 620, gy = 176 + 140 * std::sin(f / 80.0);
    bool face_right = true;
    if (best < 1e18) {
        face_right = tx >= 200;
        gx = std::clamp(face_right ? tx - 170 : tx + 170, 20.0, 620.0);
        gy = std::clamp(ty, 20.0, 330.0);
    }
    std::vector<int> k;
    if (f % 12 < 2) {
        k.push_back(face_right ? KEY_RIGHT : KEY_LEFT);
        return k;
    }
    if (player.x < gx - 4) k.push_back(KEY_RIGHT);
    if (player.x > gx + 4) k.push_back(KEY_LEFT);
    if (player.y < gy - 4) k.push_back(KEY_DOWN);
    if (player.y > gy + 4) k.push_back(KEY_UP);
    if (best < 1e18) k.push_back(KEY_Z);   // firing slows the walk below the scroll's whole pixels
    if (fighting() && f % 300 == 150) k.push_back(KEY_A);   // a bomb now and then
    return k;
}

struct Run {
    int frames = 0;         // main-loop frames
    int world_frames = 0;   // frames the world ran (no text)
    int boss_frames = 0;
    std::vector<double> boss_ms;   // wall time of each Gagami frame
    double total_ms = 0;
    uint64_t last_hash = 0;
    int final_state = 0;
};

// The main loop's per-frame pass, as game_main runs it (no pacing: headless).
void frame_pass() {
    process_messages();
    clear_draw_target();
    update_key();
    update_pad();
    if (gl.func_state > 2) {
        for (int32_t& r : se_request) r = 0;
        graph_menu_back();
    }
    const int before = gl.func_state;
    run_frame_scene();
    if (notice_line_due(before)) draw_notice();
    bgm_update();
    play_se_requests();
    check_action_state();
    draw_cursor();
    present_frame();
    advance_frame_counter();
}

Run run_mission(bool recording) {
    Run run;
    std::vector<int> held;
    const double t0 = now_ms();
    for (int f = 0; f < MAX_FRAMES; ++f) {
        const int state = gl.func_state;
        if (state != 99 && state != 100 && state != 12) break;   // the result screen ends it
        // Texts read live keys in a playback too: they end at once, both times.
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
        for (int code : held) input_set_key(code, false);
        held = recording ? pilot_keys(f) : std::vector<int>{};
        for (int code : held) input_set_key(code, true);
        const bool boss_frame = fighting();
        const double a = now_ms();
        frame_pass();
        if (boss_frame) run.boss_ms.push_back(now_ms() - a);
        if (text_mode == 0 && gl.frame > 0 && state == 100) {
            run.world_frames += 1;
            if (player.hp < 100) player.hp = player.hp_max;
        }
        run.frames = f + 1;
    }
    run.total_ms = now_ms() - t0;
    release_all_keys();
    run.boss_frames = static_cast<int>(run.boss_ms.size());
    run.last_hash = world_hash();
    run.final_state = gl.func_state;
    return run;
}

struct Recording {
    bool ok = false;
    int slot = -1;
    Progress from;
    Run run;
};

// Recorded once per process, with no pixels.
const Recording& recording() {
    static Recording rec = [] {
        Recording r;
        if (!bench_make_root(kRoot) || !bench_start_headless(nullptr, kRoot)) return r;
        // A save never played (the zeroed record), whatever earlier benchmarks left.
        std::memset(&progress, 0, sizeof progress);
        r.from = progress;
        prepare_run(kMission);
        config.volume = 2;
        replay.state = 0;
        r.run = run_mission(true);
        r.slot = replay_choose_slot();
        replay_write(0);
        platform_end();
        r.ok = r.run.final_state == 25 && r.slot > 0 && r.run.boss_frames > 0;
        return r;
    }();
    return rec;
}

Run play(const Recording& rec) {
    progress = rec.from;
    prepare_playback(kMission, rec.slot);
    config.volume = 2;
    Run run = run_mission(false);
    replay.state = 0;
    return run;
}

void MissionReplay(benchmark::State& state, const char* renderer) {
    const Recording& rec = recording();
    if (!rec.ok) {
        state.SkipWithError("the recording did not reach the result screen");
        return;
    }
    if (!bench_start_headless(renderer, kRoot)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    if (renderer && !bench_renderer_is(renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    double frames = 0, ms = 0, boss_max = 0, boss_p99 = 0;
    int boss_frames = 0;
    bool in_step = true;
    bool reached_end = true;
    for (auto _ : state) {
        const Run run = play(rec);
        reached_end = reached_end && run.final_state == 25;
        in_step = in_step && run.last_hash == rec.run.last_hash;
        frames += run.frames;
        ms += run.total_ms;
        std::vector<double> b = run.boss_ms;
        std::sort(b.begin(), b.end());
        if (!b.empty()) {
            boss_max = std::max(boss_max, b.back());
            boss_p99 = std::max(boss_p99, b[b.size() * 99 / 100]);
        }
        boss_frames = run.boss_frames;
    }
    platform_end();
    if (!reached_end) state.SkipWithError("the playback did not reach the result screen");
    // 0 when the playback ended in another world state than the recording; the
    // figures still time a whole mission.
    state.counters["in_step"] = in_step ? 1 : 0;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ms / frames;
    state.counters["x_real_time"] = (1000.0 / 60.0) / (ms / frames);
    state.counters["boss_frames"] = boss_frames;
    state.counters["boss_max_ms"] = boss_max;
    state.counters["boss_p99_ms"] = boss_p99;
}

}  // namespace

BENCHMARK_CAPTURE(MissionReplay, none, nullptr)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissionReplay, opengl, "opengl")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissionReplay, software, "software")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
