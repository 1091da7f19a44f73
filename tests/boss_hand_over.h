// The hand-over of a scheduled pattern: on the frame its counter (boss.cnt or
// barrage.cnt) equals the end frame it takes the next act, the barrage ends,
// and the speed stops or stays as the pattern says; a frame earlier nothing.
#pragma once

#include "boss/barrages.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

struct HandOver {
    barrage_fn fn;
    int end;
    bool on_boss_cnt;
    bool stops = false;
};

inline void expect_hand_over(const HandOver& e) {
    for (bool at_end : {false, true}) {
        reset_boss_world();
        boss.act = 9;
        boss.spd = 2;
        // The other counter stands at the end frame when the pattern must not end.
        boss.cnt = e.on_boss_cnt == at_end ? e.end : e.end - 1;
        current_barrage().cnt = e.on_boss_cnt != at_end ? e.end : e.end - 1;
        e.fn(7, e.end);
        EXPECT_EQ(boss.act, at_end ? 7 : 9) << e.end << " " << e.on_boss_cnt;
        EXPECT_EQ(current_barrage().end, at_end ? 1 : 0) << e.end;
        if (at_end) {
            EXPECT_EQ(boss.cnt, 1) << e.end;
            EXPECT_EQ(boss.spd, e.stops ? 0 : 2) << e.end;
        }
    }
}
