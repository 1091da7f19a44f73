// The timing of one attack act run through its driver: the boss.cnt at which
// its barrage opened and the one on which the act handed over (or was cut).
#pragma once

#include "boss/barrages.h"
#include "boss/records.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

struct ActTiming {
    const char* name;
    void (*driver)();
    int mode, act;
    int open_at;   // boss.cnt of the frame the barrage opened
    int end_at;    // boss.cnt of the frame the act changed (600 = the cut)
    int next;      // the act after it; -1 = either 0 or 61 (a coin)
};

struct ActTimingSeen {
    int open_at = -1, end_at = -1, next = -99;
};

inline ActTimingSeen run_act(const ActTiming& c) {
    reset_boss_world();
    player.x = 100;
    player.y = 176;
    gl.mode = c.mode;
    boss.act = c.act;
    boss.cnt = 1;
    ActTimingSeen s;
    for (int f = 0; f < 700; ++f) {
        const int cnt = boss.cnt;
        const int open = boss.barrage;
        c.driver();
        if (boss.barrage != open && s.open_at < 0) s.open_at = cnt;
        if (boss.act != c.act) {
            s.end_at = cnt;
            s.next = boss.act;
            break;
        }
    }
    return s;
}

template <size_t N>
void expect_act_timings(const ActTiming (&rows)[N]) {
    for (const ActTiming& c : rows) {
        SCOPED_TRACE(c.name);
        const ActTimingSeen s = run_act(c);
        EXPECT_EQ(s.open_at, c.open_at);
        EXPECT_EQ(s.end_at, c.end_at);
        if (c.next == -1) {
            EXPECT_TRUE(s.next == 0 || s.next == 61) << s.next;
        } else {
            EXPECT_EQ(s.next, c.next);
        }
    }
}

// The live bullets a pattern's call at barrage count t adds to a cleared
// barrage 0, and the draws it makes.
struct FireCase {
    const char* name;
    barrage_fn fn;
    int mode, t;
    int bullets, draws;
};

inline void fire_once(barrage_fn fn, int t, int* draws) {
    clear_barrage(barrage[0]);
    barrage[0].flag = 1;
    barrage[0].cnt = t;
    boss.barrage = 0;
    boss.cnt = 5;
    *draws = draws_made([fn] { fn(0, 9999); });
}

template <size_t N>
void expect_fire_rows(const FireCase (&rows)[N], void (*place)()) {
    for (const FireCase& c : rows) {
        SCOPED_TRACE(std::string(c.name) + " t " + std::to_string(c.t) + " mode " + std::to_string(c.mode));
        reset_boss_world();
        place();
        gl.mode = c.mode;
        int draws = 0;
        fire_once(c.fn, c.t, &draws);
        EXPECT_EQ(live_bullets(0), c.bullets);
        EXPECT_EQ(draws, c.draws);
    }
}
