// The companions' heaviest frame.
//   VuzurivMainHeaviest  one vuzuriv_main for two units firing together ability
//                        20's fifteen-shot interception and normal entry 31's
//                        thirteen-shot fan, with 25 enemies and a fighting boss
//                        to search (goal: 20 us; it runs up to nine times a frame
//                        in fast-forward)
#include "bench/bench_support.h"
#include "bench/companion_fixture.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Both units one frame before a frame that fires both volleys (n = 143).
void set_up_pair() {
    std::memset(&gl, 0, sizeof gl);
    std::memset(&progress, 0, sizeof progress);
    clear_player();
    clear_boss();
    clear_scroll();
    player.x = 160;
    player.y = 176;
    player.angle = 1.570796326794894;
    player.hp = player.hp_max = 1000;
    player.chara = 8;   // fires without input
    gl.count = 100;
    gl.play_time = 1;
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        clear_enemy(enemy[e]);
        enemy[e].active = 1;
        enemy[e].x = 300 + 12 * e;
        enemy[e].y = 40 + 11 * e;
    }
    boss.active = 1;
    boss.state = 2;
    boss.hp = 100000;
    boss.x = 560;
    boss.y = 176;
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        bench_companion_firing(companion[u], 200, 120 + 100 * u);
        companion[u].record.special = 10003;
    }
}

void VuzurivMainHeaviest(benchmark::State& state) {
    set_up_pair();
    const Companion start[2] = {companion[0], companion[1]};
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Shot& s : shot) clear_shot(s);
        companion[0] = start[0];
        companion[1] = start[1];
        state.ResumeTiming();
        vuzuriv_main();
        benchmark::ClobberMemory();
    }
    for (const Shot& s : shot) placed += s.active != 0 ? 1 : 0;
    state.counters["shots"] = placed;
}

}  // namespace

BENCHMARK(VuzurivMainHeaviest)->Unit(benchmark::kMicrosecond);
