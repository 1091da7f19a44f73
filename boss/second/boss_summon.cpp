// The ally check that several second-part and final bosses run at their choice.
#include "boss/second/boss_summon.h"

#include "boss/records.h"
#include "enemy/records.h"

namespace {
constexpr int ALLY_PATTERN = 46;
}

void boss_summon_check() {
    if (boss.summon != 1) return;
    for (const Enemy& e : enemy) {
        if (e.active == 1 && e.pattern == ALLY_PATTERN) return;
    }
    boss.summon = 2;
}
