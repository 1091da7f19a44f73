// The heaviest frame of each fight of stages 2 to 7: the driver run from its
// set-up with the player circling, the frame with the most live barrage
// bullets kept, and each pass started again from it.
//   <Fight>/Update   the driver and the four hit passes (goal: 1 ms)
//   <Fight>/Draw     the bullet, blade and boss draw calls, no pixels (goal: 1 ms)
//   <Fight>/Frame/<renderer>  the frame whole (graph_action over the stage's
//                    generated images) drawn and presented: "opengl" on llvmpipe
//                    (goal: 16.7 ms), "software" SDL's own rasterizer beside it
#include "action/action_layers.h"
#include "action/hit_passes.h"
#include "action/records.h"
#include "bench/bench_support.h"
#include "boss/barrages.h"
#include "boss/boss_setup.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "stage/stage_setup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Fight {
    const char* name;
    int stage, mode;
};

// One row for each of stages 2 to 7 in modes 0, 1 and 2, 18 in all. The name only labels the
// benchmark; stage and mode steer the run.
const Fight fights[] = {
    {"YagamiStory", 2, 0},   {"YagamiTraining", 2, 1},   {"YagamiHard", 2, 2},     {"HebigamiStory", 3, 0},
    {"HebigamiTraining", 3, 1}, {"HebigamiHard", 3, 2}, {"KagamiStory", 4, 0},    {"KagamiTraining", 4, 1},
    {"KagamiHard", 4, 2},    {"KawakamiStory", 5, 0},    {"KawakamiTraining", 5, 1}, {"TsuchikawaHard", 5, 2},
    {"TialStory", 6, 0},     {"TialTraining", 6, 1},     {"TialHard", 6, 2},       {"OkugamiStory", 7, 0},
    {"OkugamiTraining", 7, 1}, {"OkugamiHard", 7, 2},
};

constexpr int RUN_FRAMES = 3600;

// Counts bullets with active above 0, and only in barrages whose flag is 1, so what is left in
// other barrages adds no weight to a frame.
int live_barrage_bullets() {
    int n = 0;
    for (const Barrage& g : barrage) {
        if (g.flag != 1) continue;
        for (const Bullet& b : g.bullet) n += b.active > 0 ? 1 : 0;
    }
    return n;
}

// Clears the globals the benchmark before left behind, since all of them run in one process. gl is
// replaced whole, so stage and mode have to be set after it.
void blank_world(const Fight& f) {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    for (Shot& s : shot) clear_shot(s);
    for (Enemy& e : enemy) clear_enemy(e);
    for (Effect& e : effect) clear_effect(e);
    gl = GameState{};
    gl.stage = f.stage;
    gl.mode = f.mode;
    gl.block_num = 0;
    player.hp = player.hp_max = 1000000;
    player.defense = 1;
    for (int k = 0; k < BULLET_KINDS; ++k) {
        // A kind that already has a range keeps it; 4 fills in only where the range is still 0.
        if (bullet_kind[k].range == 0) bullet_kind[k].range = 4;
    }
    // The fixed seed starts each run of a fight from the same random sequence, so its benchmarks
    // search for the heaviest frame from the same starting point.
    seed_random(4357);
}

// The fight at its heaviest frame, kept to start every pass from.
struct HeaviestFrame {
    Boss boss_at;
    // Held on the heap because the object itself is a local of the benchmark functions and a full
    // set of barrages is large for the stack.
    std::unique_ptr<Barrage[]> barrages{new Barrage[BARRAGE_COUNT]};
    Blade blades[BLADE_COUNT];
    Player player_at;
    // Starting at -1 makes frame 0 count as a new maximum even with no bullets, so the snapshot is
    // filled in any case.
    int live = -1;
    int frame = -1;

    explicit HeaviestFrame(const Fight& f) {
        blank_world(f);
        boss_init(f.stage, 0);
        // State 2 is the fight itself; starting there skips the entrance. It is set after
        // boss_init so that the set-up can't overwrite it.
        boss.state = 2;
        boss.x = 320;
        boss.y = 176;
        for (int n = 0; n < RUN_FRAMES; ++n) {
            // The player circles the field, off the boss's centre.
            player.x = 320 + 220 * std::cos(n * 0.01);
            // x stays within 100 to 540 and y within 46 to 306. The periods differ, about 628 and
            // 483 frames, so the player meets the patterns from changing sides.
            player.y = 176 + 130 * std::sin(n * 0.013);
            gl.boss_time = n;
            boss_dispatch(f.stage);
            blade_update(0);
            hit_bullet();
            hit_wall();
            // The floor is applied before the drop below, so a drop under 30% lasts into the next
            // boss_dispatch. With no other damage HP goes 75% at frame 699, 50% at 1399, 25% at
            // 2099, then back to 30% one frame later.
            if (boss.hp < boss.hp_max * 0.3) boss.hp = boss.hp_max * 0.3;
            if (n % 700 == 699) boss.hp -= boss.hp_max * 0.25;   // through every phase
            const int l = live_barrage_bullets();
            // Strictly greater, so of several frames with the same count the earliest is kept.
            if (l > live) {
                live = l;
                frame = n;
                boss_at = boss;
                std::memcpy(barrages.get(), barrage, sizeof barrage);
                std::memcpy(blades, blade, sizeof blade);
                player_at = player;
            }
        }
    }
    // Writes back the boss, barrages, blades and player. The other globals, gl among them, carry
    // on from the run or the previous pass.
    void restore() const {
        boss = boss_at;
        std::memcpy(barrage, barrages.get(), sizeof barrage);
        std::memcpy(blade, blades, sizeof blade);
        player = player_at;
    }
};

void Update(benchmark::State& state, Fight f) {
    const HeaviestFrame frame(f);
    for (auto _ : state) {
        // The copy back is kept out of the measured time; the pass then computes the frame that
        // follows the snapshot.
        state.PauseTiming();
        frame.restore();
        state.ResumeTiming();
        boss_dispatch(f.stage);
        hit_shot();
        hit_blade();
        hit_bullet();
        hit_wall();
        // Makes the compiler treat the globals as read here, so that it can't drop the stores of
        // the passes.
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = frame.live;
    state.counters["frame"] = frame.frame;
}

void Draw(benchmark::State& state, Fight f) {
    if (!bench_start_headless(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    for (int k = 0; k < BULLET_KINDS; ++k) {
        for (int c = 0; c < BULLET_COLOURS; ++c) bullet_graph[k][c] = create_graphic(16, 16);
    }
    for (int p = 0; p < 6; ++p) {
        for (int c = 0; c < BOSS_CELLS; ++c) boss_graph[p][c] = create_graphic(96, 96);
    }
    const HeaviestFrame frame(f);
    // One restore before the loop is enough here, as neither the driver nor the hit passes run
    // between the draws.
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

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_stage_bosses_root";

void Frame(benchmark::State& state, Fight f, const char* renderer) {
    // The order matters: the root must exist before the platform starts on it, and only a started
    // platform can tell its renderer. The last test keeps a figure from being reported under
    // another renderer's name.
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) || !bench_renderer_is(renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    load_common();
    gl = GameState{};
    gl.stage = f.stage;
    gl.mode = f.mode;
    load_stage_assets(f.stage, 0);
    const HeaviestFrame frame(f);
    // Set only now because the HeaviestFrame constructor replaces gl through blank_world and would
    // wipe these values.
    gl.func_state = 100;
    gl.action_on = 1;
    gl.frame = 200;
    gl.count = 200;
    back_bright = 255;
    fade_bright = 255;
    for (auto _ : state) {
        // Unlike in Update, the restore is inside the measured time, so the frame figure includes
        // its copies.
        frame.restore();
        clear_draw_target();
        graph_action();
        present_frame();
    }
    state.counters["bullets"] = frame.live;
    platform_end();
}

// The lambda runs during static initialization, which puts the benchmarks on the list before main
// runs them: 18 fights with four each, 72 in all. The Fight is passed by value.
const bool registered = [] {
    for (const Fight& f : fights) {
        const std::string n = f.name;
        benchmark::RegisterBenchmark((n + "/Update").c_str(), Update, f)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/Draw").c_str(), Draw, f)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/Frame/opengl").c_str(), Frame, f, "opengl")
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/Frame/software").c_str(), Frame, f, "software")
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
