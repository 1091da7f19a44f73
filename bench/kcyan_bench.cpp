// Kcyan's heaviest frame per route and form: a blank stage-20 fight of the
// form runs her own act-0 choice for 2,400 frames (the barrages moved and the
// hit passes run, the player kept alive), and the frame with the most live
// barrage bullets and beams is kept; the label names its act and frame. The
// world is restored before each iteration.
//   KcyanUpdate/<route>/form<f>   her driver, the barrage and beam movers and the hit passes
//                                 (goal: 1 ms)
//   KcyanDraw/<route>/form<f>     the same frame's bullet, blade and boss draw calls, no pixels
//                                 (goal: 1 ms)
//   KcyanFrame/<route>/form<f>/<renderer>  the same frame whole through graph_action on the
//                                 stage-20 set-up of the route with the generated data (forms 3
//                                 and 4 after the third form's section start: the second-form
//                                 sheets, background and haze), cleared, drawn and presented:
//                                 "none" no pixels (goal: 1 ms), "opengl" on llvmpipe (goal:
//                                 16.7 ms), "software" SDL's own rasterizer
#include "action/action_layers.h"
#include "action/hit_passes.h"
#include "action/records.h"
#include "bench/bench_support.h"
#include "bench/chapter_fixture.h"
#include "boss/barrages.h"
#include "boss/boss_tables.h"
#include "boss/records.h"
#include "boss/second/kcyan/kcyan.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

struct Route {
    const char* name;
    int route;
    void (*driver)();
};
const Route kRoutes[] = {{"air", 3, bossact_kcyan_air}, {"bir", 4, bossact_kcyan_bir}, {"rir", 5, bossact_kcyan_rir}};
constexpr int kSearchFrames = 2400;

void blank_fight(const Route& r, int form) {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    for (Shot& s : shot) clear_shot(s);
    for (Enemy& e : enemy) clear_enemy(e);
    for (Effect& e : effect) clear_effect(e);
    for (Emitter& e : emitter) clear_emitter(e);
    std::memset(&gl, 0, sizeof gl);
    // What other benchmarks' set-ups leave behind would change the frame found.
    player = Player{};
    for (int k = 0; k < BULLET_KINDS; ++k) bullet_kind[k].range = k + 1;
    kcyan_idle_pick = 0;
    gl.stage = 20;
    gl.route = r.route;
    gl.play_time = 1000;
    player.x = 160;
    player.y = 176;
    player.hp = player.hp_max = 1000000;
    player.defense = 1;
    boss.active = 1;
    boss.state = 2;
    boss.kind = 30;
    boss_size_set(30);
    boss.form = form;
    boss.x = 480;
    boss.y = 176;
    boss.hp = boss.hp_max = 2e7;   // full: no form ends
    boss.atk_rate = 1;
    boss.act_count = 1;
    seed_random(4357);
}

int live_bullets() {
    int n = 0;
    for (const Barrage& g : barrage) {
        for (const Bullet& b : g.bullet) n += b.active > 0 ? 1 : 0;
    }
    return n;
}

int live_beams() {
    int n = 0;
    for (const Blade& b : blade) n += b.active > 0 ? 1 : 0;
    return n;
}

struct Heaviest {
    Boss boss_at;
    std::unique_ptr<Barrage[]> barrages{new Barrage[BARRAGE_COUNT]};
    Blade blades[BLADE_COUNT];
    std::unique_ptr<Enemy[]> enemies{new Enemy[ENEMY_COUNT]};
    Player player_at;
    int bullets = -1, beams = 0, act = 0, frame = 0;

    void keep(int n) {
        boss_at = boss;
        std::memcpy(barrages.get(), barrage, sizeof barrage);
        std::memcpy(blades, blade, sizeof blade);
        std::memcpy(enemies.get(), enemy, sizeof enemy);
        player_at = player;
        act = boss.act;
        frame = n;
    }
    void restore() const {
        boss = boss_at;
        std::memcpy(barrage, barrages.get(), sizeof barrage);
        std::memcpy(blade, blades, sizeof blade);
        std::memcpy(enemy, enemies.get(), sizeof enemy);
        player = player_at;
    }
    std::string label() const {
        return "act " + std::to_string(act) + ", frame " + std::to_string(frame);
    }
};

void step(const Route& r) {
    r.driver();
    barrage_move();
    blade_update(0);
    hit_shot();
    hit_blade();
    hit_bullet();
    hit_wall();
}

// Found once per route and form, shared by its benchmarks.
const Heaviest& heaviest(const Route& r, int form) {
    static std::map<int, std::unique_ptr<Heaviest>> found;
    std::unique_ptr<Heaviest>& h = found[r.route * 10 + form];
    if (h) return *h;
    h = std::make_unique<Heaviest>();
    blank_fight(r, form);
    for (int n = 1; n <= kSearchFrames; ++n) {
        step(r);
        player.hp = player.hp_max;
        const int bullets = live_bullets(), beams = live_beams();
        if (bullets + beams > h->bullets + h->beams) {
            h->bullets = bullets;
            h->beams = beams;
            h->keep(n);
        }
    }
    return *h;
}

void counters(benchmark::State& state, const Heaviest& h) {
    state.counters["bullets"] = h.bullets;
    state.counters["beams"] = h.beams;
    state.SetLabel(h.label());
}

void update(benchmark::State& state, const Route& r, int form) {
    const Heaviest& h = heaviest(r, form);
    for (auto _ : state) {
        state.PauseTiming();
        h.restore();
        state.ResumeTiming();
        step(r);
        benchmark::ClobberMemory();
    }
    counters(state, h);
}

void draw(benchmark::State& state, const Route& r, int form) {
    if (!bench_start_headless(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    for (int k = 0; k < BULLET_KINDS; ++k) {
        for (int c = 0; c < BULLET_COLOURS; ++c) bullet_graph[k][c] = create_graphic(16, 16);
    }
    for (auto& row : boss_graph) {
        for (int& c : row) c = create_graphic(192, 128);
    }
    const Heaviest& h = heaviest(r, form);
    h.restore();
    for (auto _ : state) {
        graph_bullet();
        graph_blade(0);
        graph_boss();
        graph_boss_upper();
        benchmark::ClobberMemory();
    }
    counters(state, h);
    platform_end();
}

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_kcyan_root";

void frame(benchmark::State& state, const Route& r, int form, const char* renderer) {
    const Heaviest& h = heaviest(r, form);
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) ||
        (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    // The start-up's images, the stage set-up of the route, and for the second
    // form the third form's section start.
    bench_stage_setup(20, r.route, 1);
    if (form >= 3) {
        bench_before_part(20, r.route, 2);
        action_main_sp(20, r.route);
    }
    gl.func_state = 100;
    gl.action_on = 1;
    gl.frame = 200;
    gl.count = 200;
    gl.play_time = 1000;
    text_mode = 0;
    for (auto _ : state) {
        h.restore();
        clear_draw_target();
        graph_action();
        present_frame();   // a headless present waits until the frame is rendered
    }
    counters(state, h);
    platform_end();
}

const bool kRegistered = [] {
    for (const Route& r : kRoutes) {
        for (int form = 1; form <= 4; ++form) {
            const std::string tail = std::string("/") + r.name + "/form" + std::to_string(form);
            benchmark::RegisterBenchmark(("KcyanUpdate" + tail).c_str(),
                                         [&r, form](benchmark::State& s) { update(s, r, form); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("KcyanDraw" + tail).c_str(),
                                         [&r, form](benchmark::State& s) { draw(s, r, form); })
                ->Unit(benchmark::kMicrosecond);
            for (const char* renderer : {static_cast<const char*>(nullptr), "opengl", "software"}) {
                benchmark::RegisterBenchmark(("KcyanFrame" + tail + "/" + (renderer ? renderer : "none")).c_str(),
                                             [&r, form, renderer](benchmark::State& s) { frame(s, r, form, renderer); })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

}  // namespace
