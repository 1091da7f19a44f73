// The hot path of the action frame: one frame of the four hit passes with
// three full boss barrages (4,500 bullets), 25 enemies, a full table of 300
// shots of which a third break bullets, both companions with their barriers
// up, two player blades and a fighting boss. The world is put back before
// every frame (outside the timing), so each iteration is the same frame.
#include "action/geometry.h"
#include "action/hit_passes.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "stage/records.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A small fixed sequence for the layout, so every run measures the same frame.
struct Layout {
    uint32_t s = 12345;
    double next(double lo, double hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((s >> 8) / 16777216.0);
    }
};

struct Snapshot {
    std::vector<uint8_t> bytes;
    template <class T> void keep(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    template <class T> size_t put(T& v, size_t at) const {
        std::memcpy(static_cast<void*>(&v), bytes.data() + at, sizeof v);
        return at + sizeof v;
    }
};

void build_heaviest_frame() {
    Layout r;
    clear_player();
    clear_blade_combo();
    clear_special();
    clear_scroll();
    battle = Battle{};
    gl = GameState{};
    gl.count = 2;   // player blades hit on even frames
    player.x = 320;
    player.y = 300;
    player.angle = HALF_PI;
    player.hp = player.hp_max = 1e9;
    player.defense = 1;
    player.hit_range = 3;
    player.graze_range = 20;
    clear_boss();
    boss.active = 1;
    boss.state = 2;
    boss.x = 500;
    boss.y = 120;
    boss.range = 40;
    boss.hp = boss.hp_max = 1e12;
    boss.atk_rate = 1;
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        Barrage& br = barrage[k];
        clear_barrage(br);
        br.flag = 1;
        for (int i = 0; i < BARRAGE_BULLETS; ++i) {
            Bullet& b = br.bullet[i];
            b.active = 1;
            b.x = r.next(0, 640);
            b.y = r.next(0, 352);
            b.spd = r.next(1, 4);
            b.ang = r.next(-PI, PI);
            b.range = 5;
            b.scale = 1;
            b.power = 10;
            b.cnt = 40;
            b.life = 600;
        }
    }
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    for (int e = 0; e < ENEMY_COUNT; ++e) {
        Enemy& en = enemy[e];
        clear_enemy(en);
        en.active = 1;
        en.x = r.next(40, 600);
        en.y = r.next(40, 200);
        en.radius = 20;
        en.hp = en.hp_max = 1000000;
        en.attribute = 6;
    }
    for (int s = 0; s < SHOT_COUNT; ++s) {
        Shot& sh = shot[s];
        clear_shot(sh);
        sh.active = 1;
        sh.x = r.next(0, 640);
        sh.y = r.next(0, 352);
        sh.speed = 12;
        sh.radius = 6;
        sh.cnt = 5;
        sh.power = 10;
        sh.element = -1;
        if (s % 3 == 0) {
            sh.cancel = 1;
            sh.pierce = s % 2;
        }
    }
    for (Blade& b : blade) clear_blade(b);
    for (int n = 0; n < 2; ++n) {
        Blade& b = blade[n];
        b.active = 1;
        b.follow = 1 + n;
        b.length = 1;
        b.damage = 5;
        const double x0 = 100 + 200 * n;
        const BladePoint q[4] = {{x0, 250}, {x0 + 120, 250}, {x0 + 120, 262}, {x0, 262}};
        for (int k = 0; k < 4; ++k) b.quad[k] = q[k];
    }
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        Companion& c = companion[u];
        clear_companion(c);
        c.present = 1;
        c.barrier = 1;
        c.x = 280 + 80 * u;
        c.y = 320;
        c.range = 12;
        c.vitality = c.vitality_max = 1 << 30;
    }
    for (Block& b : block) clear_block(b);
    std::memset(static_cast<void*>(&progress), 0, sizeof progress);
}

Snapshot keep_world() {
    Snapshot s;
    s.keep(player);
    s.keep(blade_combo);
    s.keep(battle);
    s.keep(boss);
    s.keep(barrage);
    s.keep(enemy);
    s.keep(shot);
    s.keep(blade);
    s.keep(companion);
    s.keep(bullet_group);
    return s;
}

void restore_world(const Snapshot& s) {
    size_t at = 0;
    at = s.put(player, at);
    at = s.put(blade_combo, at);
    at = s.put(battle, at);
    at = s.put(boss, at);
    at = s.put(barrage, at);
    at = s.put(enemy, at);
    at = s.put(shot, at);
    at = s.put(blade, at);
    at = s.put(companion, at);
    at = s.put(bullet_group, at);
}

void BM_HitPassesHeaviestFrame(benchmark::State& state) {
    build_heaviest_frame();
    const Snapshot world = keep_world();
    for (auto _ : state) {
        state.PauseTiming();
        restore_world(world);
        state.ResumeTiming();
        hit_shot();
        hit_blade();
        hit_bullet();
        hit_wall();
        benchmark::ClobberMemory();
    }
    state.counters["goal_ms"] = 1.0;
}
BENCHMARK(BM_HitPassesHeaviestFrame)->Unit(benchmark::kMillisecond);

// The same frame without the bullet-breaking shots: the player and companion
// tests of 4,500 bullets and the plain shots.
void BM_HitPassesNoCancelShots(benchmark::State& state) {
    build_heaviest_frame();
    for (Shot& s : shot) s.cancel = 0;
    const Snapshot world = keep_world();
    for (auto _ : state) {
        state.PauseTiming();
        restore_world(world);
        state.ResumeTiming();
        hit_shot();
        hit_blade();
        hit_bullet();
        hit_wall();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HitPassesNoCancelShots)->Unit(benchmark::kMillisecond);

}  // namespace
