// The enemy bullet groups at their worst: 40 groups of 250 live bullets, served
// once a frame (pattern call, behaviours, movement, counters). No allocation
// happens inside the loop: everything lives in the fixed tables.
//   BulletGroupMain   one frame of bullet_group_main
// Counters: per_bullet (seconds, SI prefix).
#include "enemy/bullet_groups.h"
#include "platform/platform.h"
#include "player/records.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

namespace {

void fill_tables() {
    for (int k = 0; k < COMMON_BULLET_KINDS; ++k) {
        const BulletKindRow& r = common_bullet_kind[k];
        bullet_kind[k] = {r.w, r.h, r.frames, r.flag, r.range};
    }
    player.x = 320;
    player.y = 300;
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        Enemy& e = enemy[i];
        clear_enemy(e);
        e.active = 1;
        e.x = 40 + 22 * i;
        e.y = 60 + 8 * i;
        e.power = 6;
        e.variant = i % 4;
        e.shot_flag = i % 3;
        e.act = 5;
    }
    // Patterns 1..11 past their firing frames (only their per-call upkeep runs),
    // every bullet live with one of the steering behaviours.
    const int behaviours[] = {0, 22, 41, 48, 61};
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        BulletGroup& grp = bullet_group[g];
        clear_bullet_group(grp);
        grp.state = 1;
        grp.pattern = 1 + g % 11;
        grp.owner = g % ENEMY_COUNT;
        grp.variant = g % 4;
        grp.cnt = 300;
        for (int i = 0; i < GROUP_BULLETS; ++i) {
            Bullet& b = grp.bullet[i];
            b.active = 1;
            b.kind = 1;
            b.x = 320;
            b.y = 176;
            b.ang = i * 0.025;
            b.spd = 1 + (i % 5) * 0.5;
            b.behaviour = behaviours[i % 5];
            b.col = i % 6;
            b.cnt = i % 40;
        }
    }
}

void BulletGroupMain(benchmark::State& state) {
    seed_random(4357);
    fill_tables();
    for (auto _ : state) {
        bullet_group_main();
        benchmark::DoNotOptimize(bullet_group[39].bullet[249].x);
    }
    state.counters["per_bullet"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BULLET_GROUP_COUNT * GROUP_BULLETS,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BulletGroupMain)->Unit(benchmark::kMicrosecond);

}  // namespace
