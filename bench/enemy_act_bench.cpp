// The worst case of the enemy frame: 25 walking enemies tested against 100
// solid blocks, and 40 groups of 250 live bullets, through enemy_main and
// bullet_group_main together. Nothing may allocate while it runs.
#include "enemy/enemy_table.h"
#include "enemy/bullet_groups.h"
#include "enemy/records.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

namespace {

void set_up_worst_case() {
    for (Enemy& e : enemy) clear_enemy(e);
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    for (Block& b : block) clear_block(b);
    clear_player();
    clear_scroll();
    player.x = 100;
    player.y = 176;
    // Blocks in a column far right of the walkers: every one is tested, none stops.
    gl.block_num = BLOCK_COUNT;
    for (int k = 0; k < BLOCK_COUNT; ++k) {
        Block& b = block[k];
        b.state = 1;
        b.collidable = 1;
        b.stops_movers = 1;
        b.box = BlockBox{2000.0 + k * 40, 2030.0 + k * 40, 0, 352};
    }
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        Enemy& e = enemy[i];
        e.active = 1;
        e.pattern = 2;   // mogami walks and stops at blocks
        e.radius = 16;
        e.hp = e.hp_max = 1000;
        e.x = 300 + i * 10;
        e.y = 20 + i * 12;
        e.act = 1;
        e.cnt = 3;
    }
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        BulletGroup& grp = bullet_group[g];
        grp.state = 1;
        grp.pattern = 1;
        grp.owner = g % ENEMY_COUNT;
        grp.cnt = 300;   // past its end frame: only the bullets move
        for (int k = 0; k < GROUP_BULLETS; ++k) {
            Bullet& b = grp.bullet[k];
            b.active = 1;
            b.x = 320;
            b.y = 176;
            b.spd = 0;   // they stay on the field for the whole run
            b.ang = k * 0.025;
            b.scale = 1;
            b.range = 4;
            b.life = 50;
        }
    }
}

void EnemyAndGroupFrame(benchmark::State& state) {
    set_up_worst_case();
    for (auto _ : state) {
        enemy_main();
        bullet_group_main();
        // Keep the walkers walking: they never finish their act.
        for (Enemy& e : enemy) {
            if (e.cnt > 500) e.cnt = 3;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EnemyAndGroupFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
