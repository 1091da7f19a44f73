// Small steps Weno's callbacks share.
#pragma once

#include "boss/barrages.h"
#include "boss/records.h"

// c: the count of the current barrage (0 on the callback's first call).
int weno_c();
// The boss-to-player angle at this moment (boss.ang unchanged).
double weno_aim();
// random_int(10000) * 2 pi / 10000 - pi: one draw.
double weno_random_angle();
// The bullet k of the current barrage made uncancellable; nothing for -1.
void weno_uncancellable(int k);
// The end of the act on the given counter; `stop` also sets boss.spd 0.
bool weno_end_on(int counter, int next, int end, bool stop);
// The follow-ups after an act's end: act 111 on a draw of 1 while the wind
// flag is set (with `wind`), then act 121 on a non-zero random_int(p) while the
// vortex flag is set (p < 0: none).
void weno_follow_up(bool wind, int p);

// Every live bullet of every other open barrage whose behaviour is not 21.
template <typename F>
void weno_each_other_open(F f) {
    for (int k = 0; k < BARRAGE_COUNT; ++k) {
        if (k == boss.barrage || barrage[k].flag != 1) continue;
        for (Bullet& b : barrage[k].bullet) {
            if (b.active == 1 && b.behaviour != 21) f(b);
        }
    }
}
