// A blank fight for the boss tests: the player's world emptied, a boss in
// state 2 at (400, 176) facing left, barrage 0 open and current.
#pragma once

#include "action/geometry.h"
#include "action/records.h"
#include "boss/barrages.h"
#include "boss/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "tests/player_fixture.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <functional>
#include <vector>

inline void reset_boss_world() {
    reset_player_world();
    for (Effect& e : effect) clear_effect(e);
    clear_debug_overlay();
    boss.active = 1;
    boss.state = 2;
    boss.x = 400;
    boss.y = 176;
    boss.ang = PI;
    boss.hp = boss.hp_max = 10000;
    boss.atk_rate = 1;
    boss.barrage = 0;
    barrage[0].flag = 1;
    player.hp = player.hp_max = 1000;
    gl.stage = 1;
    for (int k = 0; k < BULLET_KINDS; ++k) bullet_kind[k].range = k + 1;
}

// How many draws fn made: the generator's next output after it, found in the
// sequence the same seed gives.
inline int draws_made(const std::function<void()>& fn) {
    seed_random(4357);
    std::vector<uint32_t> seq;
    for (int i = 0; i < 64; ++i) seq.push_back(random_raw());
    seed_random(4357);
    fn();
    const uint32_t next = random_raw();
    for (int i = 0; i < 64; ++i) {
        if (seq[i] == next) return i;
    }
    return -1;
}

// The pattern run as if its barrage had counted to c.
inline void pattern_at(void (*pattern)(), int c) {
    current_barrage().cnt = c;
    pattern();
}

// The pattern run for n frames on from the barrage's count, with the barrage
// and the boss lasers moved after each as the action frame does.
inline void step_pattern(void (*pattern)(), int n) {
    for (int f = 0; f < n; ++f) {
        pattern();
        barrage_move();
        blade_update(0);
    }
}

inline int live_bullets(int k) {
    int n = 0;
    for (const Bullet& b : barrage[k].bullet) n += b.active > 0 ? 1 : 0;
    return n;
}

// A pattern run as a direct-style act runs it, from its barrage opening.
struct PatternRun {
    int end_t = -1;         // barrage count on the call that ended the act
    int end_cnt = -1;       // boss.cnt of that call
    int bullets = 0;        // live bullets of the barrage at the end
    int first_draws = -1;   // draws of the first call
};

// The barrage opens at boss.cnt `open_at`, the pattern runs from the next frame.
inline PatternRun run_from(int open_at, const std::function<void()>& pattern, int limit = 800) {
    PatternRun r;
    boss.act = 99;
    boss.cnt = open_at;
    boss.barrage = 2;
    barrage_open();
    barrage_move();
    boss.cnt = open_at + 1;
    while (boss.cnt < limit) {
        const int t = current_barrage().cnt;
        const int c = boss.cnt;
        if (r.first_draws < 0) {
            r.first_draws = draws_made(pattern);
        } else {
            pattern();
        }
        for (Blade& b : blade) {
            if (b.active != 0) b.cnt += 1;   // the blade update's count
        }
        if (boss.act != 99) {
            r.end_t = t;
            r.end_cnt = c;
            break;
        }
        barrage_move();
        boss.cnt += 1;
    }
    r.bullets = live_bullets(boss.barrage);
    return r;
}

// The direct style: the barrage opens at boss.cnt 2, the pattern runs from 3.
inline PatternRun run_pattern(const std::function<void()>& pattern, int limit = 700) {
    return run_from(2, pattern, limit);
}

// One pattern run checked: from its opening in the mode and phase, the live
// bullets at its end, the barrage count of its last call, the next act and
// the draws of its first call.
struct PatternCase {
    const char* name;
    int mode, phase, open_at;
    void (*pattern)();
    int bullets, end_t, first_draws;
    int next = 0;
};

template <size_t N>
void expect_pattern_rows(const PatternCase (&rows)[N]) {
    for (const PatternCase& c : rows) {
        SCOPED_TRACE(c.name);
        reset_boss_world();
        gl.mode = c.mode;
        boss.phase2 = c.phase;
        const PatternRun r = run_from(c.open_at, c.pattern);
        EXPECT_EQ(r.bullets, c.bullets);
        EXPECT_EQ(r.end_t, c.end_t);
        EXPECT_EQ(boss.act, c.next);
        EXPECT_EQ(boss.cnt, 1);
        EXPECT_EQ(r.first_draws, c.first_draws);
    }
}

// Keeps the bullet kinds the fixture overwrote for the next suite.
struct BossWorld : ::testing::Test {
    void SetUp() override {
        std::memcpy(saved_kinds_, bullet_kind, sizeof saved_kinds_);
        reset_boss_world();
    }
    void TearDown() override { std::memcpy(bullet_kind, saved_kinds_, sizeof saved_kinds_); }
    BulletKind saved_kinds_[BULLET_KINDS];
};
