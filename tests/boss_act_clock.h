// When an attack act opens its barrage and hands back, run through its driver
// from a blank fight.
#pragma once

#include "tests/boss_fixture.h"

struct ActClock {
    int opened = -1, ended = -1;   // boss.cnt of those frames
};

inline ActClock clock_act(void (*driver)(), int act) {
    reset_boss_world();
    boss.act = act;
    boss.cnt = 1;
    int last_barrage = boss.barrage;
    ActClock t;
    for (int f = 0; f < 800 && t.ended < 0; ++f) {
        const int c = boss.cnt;
        driver();
        if (boss.barrage != last_barrage && t.opened < 0) t.opened = c;
        last_barrage = boss.barrage;
        if (boss.act != act) t.ended = c;
    }
    return t;
}
