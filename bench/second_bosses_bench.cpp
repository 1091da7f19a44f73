// The heaviest frame of each act function of Kei, Kumita, Kiichi, Kotori, Luna,
// Sumire and Win, reached from a blank fight by running the named attack act,
// with the world restored before each iteration.
//   SecondBossUpdate/<driver>  the driver and the hit passes (goal: 1 ms)
//   SecondBossDraw/<driver>    the same frame's bullet, blade and boss draw calls, no pixels (goal: 1 ms)
//   SecondBossFrame/<driver>/<renderer>  the same frame whole as the action scene draws it
//                              (graph_action over the fight's own stage set-up: its backdrop,
//                              sheets, bullets and the HUD), cleared, drawn and presented:
//                              "none" the draw calls alone, "opengl" on llvmpipe (goal:
//                              16.7 ms), "software" on SDL's own rasterizer
// The heaviest attacks: Kei's twin stream (story, training) and mine lines
// (hard), Kumita's square burst, Kiichi's ring wave (14, training) and cross
// sweep (17), Kotori's cross spiral (story, hard) and ring waves (training),
// Anglay's wheels (hard: the cross wheel with its markers), Calm's flower,
// Flor's chevron ring (hard: the chevron spin), and Weno's ring burst (13),
// rails (13, route 5), blasts with their satellites (16, 19) and the vortex
// ring and spiral rushing into the centre (16 and 19, route 5), Luna's spiral
// rings (the item-50 fight: the triple spiral), Sumire's twin spiral (9, 10) and
// splitters (15, 17), Win's half rings.
#include "action/action_layers.h"
#include "bench/bench_support.h"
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
    int route;   // the story cell's route (the stage set-up of the whole frame)
};

const Heaviest kFights[] = {
    {"kei", bossact_kei, 0, 7, 10, 46, 86 + 120, 3},
    {"kei_t", bossact_kei_t, 1, 14, 10, 46, 86 + 120, 0},
    {"kei_h", bossact_kei_h, 2, 14, 10, 56, 66 + 200, 0},
    {"kumita", bossact_kumita, 0, 8, 23, 46, 86 + 170, 3},
    {"kumita_t", bossact_kumita_t, 1, 5, 23, 46, 86 + 170, 0},
    {"kumita_h", bossact_kumita_h, 2, 5, 23, 46, 86 + 170, 0},
    {"kiichi14", bossact_kiichi14, 0, 14, 24, 16, 66 + 245, 3},
    {"kiichi17", bossact_kiichi17, 0, 17, 24, 26, 116 + 200, 3},
    {"kiichi_t", bossact_kiichi_t, 1, 12, 24, 16, 66 + 245, 0},
    {"kotori", bossact_kotori, 0, 12, 26, 46, 86 + 200, 5},
    {"kotori_t", bossact_kotori_t, 1, 8, 26, 36, 16 + 290, 0},
    {"kotori_h", bossact_kotori_h, 2, 8, 26, 46, 86 + 200, 0},
    // Ai's arc lasers (full barrage and eleven lasers), Every's scatter (14),
    // turret (17's later forms, a full barrage) and spin pairs (training),
    // Jey's mark rain (9, training) and mark cross (18).
    {"ai2", bossact_ai2, 0, 15, 9, 106, 403, 5},
    {"ai2_t", bossact_ai2_t, 1, 16, 9, 106, 403, 0},
    {"every2", bossact_every2, 0, 14, 8, 56, 227, 5},
    {"every17", bossact_every17, 0, 17, 8, 76, 352, 5},
    {"every2_t", bossact_every2_t, 1, 11, 8, 6, 295, 0},
    {"jey2", bossact_jey2, 0, 9, 11, 86, 419, 4},
    {"jey18", bossact_jey18, 0, 18, 11, 66, 186, 3},
    {"jey2_t", bossact_jey2_t, 1, 15, 11, 86, 419, 0},
    {"anglay", bossact_anglay, 0, 8, 15, 46, 86 + 250, 4},
    {"anglay_ice", bossact_anglay_ice, 0, 14, 15, 46, 86 + 250, 4},
    {"anglay_t", bossact_anglay_t, 1, 2, 15, 46, 116 + 250, 0},
    {"anglay_h", bossact_anglay_h, 2, 2, 15, 56, 116 + 300, 0},
    {"calm", bossact_calm, 0, 15, 17, 86, 16 + 205, 4},
    {"calm_t", bossact_calm_t, 1, 4, 17, 86, 16 + 205, 0},
    {"calm_h", bossact_calm_h, 2, 4, 17, 86, 16 + 205, 0},
    {"flor", bossact_flor, 0, 11, 25, 46, 86 + 150, 3},
    {"flor_t", bossact_flor_t, 1, 7, 25, 46, 86 + 150, 0},
    {"flor_h", bossact_flor_h, 2, 7, 25, 76, 86 + 200, 0},
    {"weno13", bossact_weno13, 0, 13, 29, 6, 47 + 290, 3},
    {"weno13_rir", bossact_weno13_rir, 0, 13, 29, 36, 17 + 420, 5},
    {"weno16", bossact_weno16, 0, 16, 29, 16, 17 + 480, 3},
    {"weno16_rir", bossact_weno16_rir, 0, 16, 29, 36, 67 + 199, 5},
    {"weno19", bossact_weno19, 0, 19, 29, 16, 17 + 300, 3},
    {"weno19_rir", bossact_weno19_rir, 0, 19, 29, 36, 67 + 228, 5},
    {"luna", bossact_luna, 0, 8, 28, 36, 16 + 295, 5},
    {"luna_t_std", bossact_luna_t_std, 1, 10, 28, 36, 16 + 295, 0},
    {"luna_t_ex", bossact_luna_t_ex, 1, 10, 28, 76, 16 + 440, 0},
    {"luna_h", bossact_luna_h, 2, 10, 28, 36, 16 + 295, 0},
    {"sumire", bossact_sumire, 0, 9, 16, 11, 66 + 179, 5},
    {"sumire15", bossact_sumire15, 0, 15, 16, 66, 86 + 245, 3},
    {"sumire17", bossact_sumire17, 0, 17, 16, 66, 86 + 245, 4},
    {"win", bossact_win, 0, 11, 27, 46, 86 + 210, 5},
    {"win12", bossact_win12, 0, 12, 27, 46, 86 + 210, 3},
    {"win_t", bossact_win_t, 1, 9, 27, 46, 16 + 210, 0},
    {"win_h", bossact_win_h, 2, 9, 27, 46, 16 + 210, 0},
};

void set_cell(const Heaviest& f) {
    gl.mode = f.mode;
    gl.stage = f.stage;
    gl.route = f.mode == 0 ? f.route : 0;
    gl.category = f.mode == 0 ? 0 : 1;
}

void blank_fight(const Heaviest& f) {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    for (Shot& s : shot) clear_shot(s);
    for (Enemy& e : enemy) clear_enemy(e);
    std::memset(&gl, 0, sizeof gl);
    set_cell(f);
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

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_second_bosses_root";

void whole_frame(benchmark::State& state, const Heaviest& f, const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) ||
        (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    // The fight's own stage set-up, as the mission select or the training menu leaves it.
    bench_stage_setup(f.stage, f.mode == 0 ? f.route : 0, 0, f.mode, f.mode == 0 ? 0 : 1);
    const Frame frame(f);
    set_cell(f);
    bench_in_action_scene();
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
        for (const char* renderer : {"none", "opengl", "software"}) {
            const char* used = std::strcmp(renderer, "none") == 0 ? nullptr : renderer;
            benchmark::RegisterBenchmark((std::string("SecondBossFrame/") + f.name + "/" + renderer).c_str(),
                                         [&f, used](benchmark::State& s) { whole_frame(s, f, used); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
