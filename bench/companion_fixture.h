// A companion unit one firing frame before its heaviest volley: ability 20's
// fifteen-shot interception (n = 143) with normal entry 31's thirteen-shot fan.
#pragma once

#include "player/records.h"

inline void bench_companion_firing(Companion& c, double x, double y) {
    clear_companion(c);
    c.present = 1;
    c.attack = 200;
    c.vitality = c.vitality_max = 10000;
    c.barrier = 1;
    c.x = x;
    c.y = y;
    c.atk_cnt = 142;
    c.cnt = 10;
    c.record.type = 5;
    c.record.level = 10;
    c.record.range_pt = 150;
    c.record.ability = 20;
    c.record.barrage = 31;
    c.record.add_barrage = 22;
    c.record.add_level = 3;
    c.record.movement = 8;
}
