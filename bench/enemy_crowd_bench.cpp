// A crowded road frame: 25 enemies of the large kinds and all 40 groups on
// their heaviest patterns (fan walls, the long barrage, repeated rings,
// pulsing rings, flowers), about 9,000 group bullets live.
//   EnemyCrowdUpdate          enemy_main, bullet_group_main and the hit passes (goal: 1 ms)
//   EnemyCrowdDraw            graph_enemy and graph_bullet, no pixels (goal: 1 ms)
//   EnemyCrowdFrame/<renderer> the same frame whole (graph_action over stage 1's
//                             set-up with these kinds' sheets), cleared, drawn and
//                             presented: "none" no pixels, "opengl" on llvmpipe
//                             (goal: 16.7 ms), "software" on SDL's own rasterizer
// Nothing allocates while it runs: every table is fixed.
#include "action/action_layers.h"
#include "action/hit_passes.h"
#include "bench/bench_support.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_table.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "stage/stage_setup.h"
#include "stage/story_csv.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int KINDS[] = {26, 31, 37, 44, 52, 60, 61, 62, 42, 40};
// Pattern and the counter of one of its firing calls.
constexpr int PATTERNS[][2] = {{22, 0}, {23, 40}, {52, 5}, {58, 0}, {47, 8}, {13, 5}, {39, 20}, {48, 10}};
constexpr int PREFILLED = 225;   // bullets already out in each group

struct CrowdFrame {
    std::unique_ptr<Enemy[]> enemies{new Enemy[ENEMY_COUNT]};
    std::unique_ptr<BulletGroup[]> groups{new BulletGroup[BULLET_GROUP_COUNT]};
    CrowdFrame() {
        for (int k = 0; k < COMMON_BULLET_KINDS; ++k) {
            const BulletKindRow& r = common_bullet_kind[k];
            bullet_kind[k] = {r.w, r.h, r.frames, r.flag, r.range};
        }
        clear_scroll();
        player.x = 100;
        player.y = 176;
        player.hp = player.hp_max = 1000;
        player.defense = 1;
        seed_random(4357);
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            Enemy& e = enemy[i];
            clear_enemy(e);
            e.active = 1;
            e.pattern = KINDS[i % 10];
            e.variant = i % 4;
            e.radius = enemy_radius_table[e.pattern];
            e.hp = e.hp_max = 300000;
            e.power = 6;
            e.x = 200 + (i % 5) * 90;
            e.y = 40 + (i / 5) * 65;
            e.act = 1;
            e.cnt = 3;
        }
        for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
            BulletGroup& grp = bullet_group[g];
            clear_bullet_group(grp);
            grp.state = 1;
            grp.pattern = PATTERNS[g % 8][0];
            grp.cnt = PATTERNS[g % 8][1];
            grp.owner = g % ENEMY_COUNT;
            grp.variant = g % 4;
            enemy[grp.owner].shot_kind = 1 + g % 8;
            for (int k = 0; k < PREFILLED; ++k) {
                Bullet& b = grp.bullet[k];
                b.active = 1;
                b.kind = 1 + g % 8;   // one kind and colour a group, as its pattern fires them
                b.col = g % 4;
                b.x = 120 + (k * 7) % 500;
                b.y = 20 + (k * 13) % 320;
                b.spd = 0;
                b.ang = k * 0.025;
                b.scale = 1;
                b.range = 3;
                b.life = 50;
                b.power = 6;
            }
        }
        std::memcpy(enemies.get(), enemy, sizeof enemy);
        std::memcpy(groups.get(), bullet_group, sizeof bullet_group);
    }
    void restore() const {
        std::memcpy(enemy, enemies.get(), sizeof enemy);
        std::memcpy(bullet_group, groups.get(), sizeof bullet_group);
    }
    int count_live() const {
        int n = 0;
        for (const BulletGroup& g : bullet_group) {
            for (const Bullet& b : g.bullet) n += b.active > 0;
        }
        return n;
    }
};

void EnemyCrowdUpdate(benchmark::State& state) {
    const CrowdFrame frame;
    int live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame.restore();
        state.ResumeTiming();
        enemy_main();
        bullet_group_main();
        hit_shot();
        hit_blade();
        hit_bullet();
        hit_wall();
        benchmark::ClobberMemory();
        state.PauseTiming();
        live = frame.count_live();
        state.ResumeTiming();
    }
    state.counters["bullets"] = live;
}

void EnemyCrowdDraw(benchmark::State& state) {
    if (!bench_start_headless(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    const CrowdFrame frame;
    frame.restore();
    bullet_group_main();   // the volleys of this frame out too
    for (auto _ : state) {
        for (int layer = -1; layer <= 1; ++layer) graph_enemy(layer);
        graph_bullet();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = frame.count_live();
    platform_end();
}

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_crowd_root";

void EnemyCrowdFrame(benchmark::State& state, const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot) ||
        (renderer && !bench_renderer_is(renderer))) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    bench_stage1_setup();
    // The sheets of the crowd's kinds, as their wave rows would load them.
    for (Wave& w : wave) clear_wave(w);
    for (int k = 0; k < 10; ++k) {
        for (int v = 0; v < 4; ++v) {
            wave[k * 4 + v].state = 1;
            wave[k * 4 + v].pattern = KINDS[k];
            wave[k * 4 + v].variant = v;
        }
    }
    load_enemy_sheets(40);
    for (Wave& w : wave) clear_wave(w);
    const CrowdFrame frame;
    frame.restore();
    bullet_group_main();
    gl.mode = 0;
    bench_in_action_scene();
    for (auto _ : state) {
        clear_draw_target();
        graph_action();
        present_frame();   // a headless present waits until the frame is rendered
    }
    state.counters["bullets"] = frame.count_live();
    platform_end();
}

}  // namespace

BENCHMARK(EnemyCrowdUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(EnemyCrowdDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EnemyCrowdFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EnemyCrowdFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EnemyCrowdFrame, software, "software")->Unit(benchmark::kMillisecond);
