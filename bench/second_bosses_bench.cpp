// The heaviest frame of each act function of Kei, Kumita, Kiichi, Kotori, Luna,
// Sumire and Win, reached from a blank fight by running the named attack act,
// with the world restored before each iteration.
//   SecondBossUpdate/<driver>  the driver and the hit passes (goal: 1 ms)
//   SecondBossDraw/<driver>    the same frame's bullet, blade and boss draw calls, no pixels (goal: 1 ms)
//   LunaTripleSpiralFrame/<renderer>  the heaviest of these frames (Luna's item-50 triple
//                           spiral) whole as the action scene draws it over training row 10's
//                           real images: "none" no pixels, "opengl" on llvmpipe (goal:
//                           16.7 ms), "software" on SDL's own rasterizer
// The heaviest attacks: Kei's twin stream (story, training) and mine lines
// (hard), Kumita's square burst, Kiichi's ring wave (14, training) and cross
// sweep (17), Kotori's cross spiral (story, hard) and ring waves (training),
// Luna's spiral rings (the item-50 fight: the triple spiral), Sumire's twin
// spiral (9, 10) and splitters (15, 17), Win's half rings.
#include "action/action_layers.h"
#include "action/hit_passes.h"
#include "action/records.h"
#include "bench/bench_support.h"
#include "boss/barrages.h"
#include "boss/boss_tables.h"
#include "boss/records.h"
#include "boss/second/luna.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "stage/stage_setup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Heaviest {
    const char* name;
    void (*driver)();
    int mode, stage, kind, act, frames;
};

const Heaviest kFights[] = {
    {"kei", bossact_kei, 0, 7, 10, 46, 86 + 120},
    {"kei_t", bossact_kei_t, 1, 14, 10, 46, 86 + 120},
    {"kei_h", bossact_kei_h, 2, 14, 10, 56, 66 + 200},
    {"kumita", bossact_kumita, 0, 8, 23, 46, 86 + 170},
    {"kumita_t", bossact_kumita_t, 1, 5, 23, 46, 86 + 170},
    {"kumita_h", bossact_kumita_h, 2, 5, 23, 46, 86 + 170},
    {"kiichi14", bossact_kiichi14, 0, 14, 24, 16, 66 + 245},
    {"kiichi17", bossact_kiichi17, 0, 17, 24, 26, 116 + 200},
    {"kiichi_t", bossact_kiichi_t, 1, 12, 24, 16, 66 + 245},
    {"kotori", bossact_kotori, 0, 12, 26, 46, 86 + 200},
    {"kotori_t", bossact_kotori_t, 1, 8, 26, 36, 16 + 290},
    {"kotori_h", bossact_kotori_h, 2, 8, 26, 46, 86 + 200},
    {"luna", bossact_luna, 0, 8, 28, 36, 16 + 295},
    {"luna_t_std", bossact_luna_t_std, 1, 10, 28, 36, 16 + 295},
    {"luna_t_ex", bossact_luna_t_ex, 1, 10, 28, 76, 16 + 440},
    {"luna_h", bossact_luna_h, 2, 10, 28, 36, 16 + 295},
    {"sumire", bossact_sumire, 0, 9, 16, 11, 66 + 179},
    {"sumire15", bossact_sumire15, 0, 15, 16, 66, 86 + 245},
    {"sumire17", bossact_sumire17, 0, 17, 16, 66, 86 + 245},
    {"win", bossact_win, 0, 11, 27, 46, 86 + 210},
    {"win12", bossact_win12, 0, 12, 27, 46, 86 + 210},
    {"win_t", bossact_win_t, 1, 9, 27, 46, 16 + 210},
    {"win_h", bossact_win_h, 2, 9, 27, 46, 16 + 210},
};

void blank_fight(const Heaviest& f) {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    for (Shot& s : shot) clear_shot(s);
    for (Enemy& e : enemy) clear_enemy(e);
    std::memset(&gl, 0, sizeof gl);
    gl.mode = f.mode;
    gl.stage = f.stage;
    gl.category = f.mode == 0 ? 0 : 1;
    player.x = 160;
    player.y = 176;
    player.hp = player.hp_max = 1000000;
    player.defense = 1;
    boss.active = 1;
    boss.state = 2;
    boss.kind = f.kind;
    boss_size_set(f.kind);
    boss.x = 320;
    boss.y = 176;
    boss.hp = boss.hp_max = 1e7;
    boss.atk_rate = 1;
    boss.summon = 1;
    boss.act = f.act;
    boss.cnt = 1;
    seed_random(4357);
}

struct Frame {
    Boss boss_at;
    std::unique_ptr<Barrage[]> barrages{new Barrage[BARRAGE_COUNT]};
    Blade blades[BLADE_COUNT];
    int live = 0;

    explicit Frame(const Heaviest& f) {
        blank_fight(f);
        for (int n = 0; n < f.frames; ++n) {
            f.driver();
            player.hp = player.hp_max;
        }
        boss_at = boss;
        std::memcpy(barrages.get(), barrage, sizeof barrage);
        std::memcpy(blades, blade, sizeof blade);
        for (const Barrage& g : barrage) {
            for (const Bullet& b : g.bullet) live += b.active > 0 ? 1 : 0;
        }
    }
    void restore() const {
        boss = boss_at;
        std::memcpy(barrage, barrages.get(), sizeof barrage);
        std::memcpy(blade, blades, sizeof blade);
    }
};

void update(benchmark::State& state, const Heaviest& f) {
    const Frame frame(f);
    for (auto _ : state) {
        state.PauseTiming();
        frame.restore();
        state.ResumeTiming();
        f.driver();
        hit_shot();
        hit_blade();
        hit_bullet();
        hit_wall();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = frame.live;
}

void draw(benchmark::State& state, const Heaviest& f) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("QUORVETH_RENDERER");
    PlatformOptions options;
    options.headless = true;
    options.no_pixels = true;
    platform_set_options(options);
    if (platform_init() != 0) {
        state.SkipWithError("platform_init failed");
        return;
    }
    for (int k = 0; k < BULLET_KINDS; ++k) {
        for (int c = 0; c < BULLET_COLOURS; ++c) bullet_graph[k][c] = create_graphic(16, 16);
    }
    for (int c = 0; c < 24; ++c) boss_graph[0][c] = create_graphic(96, 96);
    const Frame frame(f);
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

const Heaviest kTripleSpiral = {"luna_t_ex", bossact_luna_t_ex, 1, 10, 28, 76, 16 + 440};
const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_second_root";

void triple_spiral_frame(benchmark::State& state, const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) || (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    // The start-up's images, then the set-up of training row 10 with Luna's sheets and bullets.
    std::memset(&config, 0, sizeof config);
    config.volume = 2;
    replay_alloc_buffer();
    replay.state = 0;
    gl = GameState{};
    gl.stage = 10;
    gl.mode = 1;
    gl.category = 1;
    gl.frame = 1;
    gl.func_state = 99;
    text_mode = 0;
    progress.sortie_chara = 0;
    load_common();
    scene_stage_setup();
    const Frame frame(kTripleSpiral);
    gl.stage = 10;
    gl.mode = 1;
    gl.category = 1;
    gl.func_state = 100;
    gl.action_on = 1;
    gl.frame = 200;
    gl.count = 200;
    for (auto _ : state) {
        frame.restore();
        clear_draw_target();
        graph_action();
        present_frame();   // a headless present waits until the frame is rendered
    }
    state.counters["bullets"] = frame.live;
    platform_end();
}

const bool kRegistered = [] {
    for (const Heaviest& f : kFights) {
        benchmark::RegisterBenchmark((std::string("SecondBossUpdate/") + f.name).c_str(),
                                     [&f](benchmark::State& s) { update(s, f); });
        benchmark::RegisterBenchmark((std::string("SecondBossDraw/") + f.name).c_str(),
                                     [&f](benchmark::State& s) { draw(s, f); });
    }
    for (const char* r : {"none", "opengl", "software"}) {
        const char* renderer = std::strcmp(r, "none") == 0 ? nullptr : r;
        benchmark::RegisterBenchmark((std::string("LunaTripleSpiralFrame/") + r).c_str(),
                                     [renderer](benchmark::State& s) { triple_spiral_frame(s, renderer); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
