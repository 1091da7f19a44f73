// The sprite rules of Every's, Kei's (Boy's), Jey's and Ai's sheets: defeat,
// flinch, the poses a routine set this frame, walking and standing, and when
// they draw their kept idle variant.
#include "boss/ai.h"
#include "boss/jey.h"
#include "boss/second/kei.h"
#include "boss/second/kumita.h"
#include "boss/second/records.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Rule {
    const char* name;
    void (*frame)();
    int flinch;        // act -2's frame on the left
    int32_t* idle;     // nullptr: no draw
};

const Rule rules[] = {
    {"every", every_frame, 0, nullptr},
    {"kei", kei_frame, 0, &kei_idle_variant},
    {"jey", jey_frame, 0, &jey_idle_variant},
    {"ai", ai_frame, 1, &ai_idle_variant},
};

}  // namespace

using SheetFrames = BossWorld;

TEST_F(SheetFrames, DefeatFlinchAndKeptPoses) {
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.name);
        // Facing left (ang pi), then right (ang 0).
        struct Case { int cnt; double ang; int frame; };
        for (const Case& k : {Case{5, PI, 0}, Case{6, PI, 1}, Case{11, PI, 1}, Case{12, PI, 2}, Case{5, 0, 3},
                              Case{12, 0, 5}}) {
            boss.active = 0;
            boss.state = 3;
            boss.cnt = k.cnt;
            boss.ang = k.ang;
            EXPECT_EQ(draws_made(r.frame), 0);
            EXPECT_EQ(boss.pose, 5);
            EXPECT_EQ(boss.frame, k.frame) << k.cnt << " " << k.ang;
        }
        boss.active = 1;
        boss.state = 2;
        boss.act = -2;
        boss.ang = PI;
        r.frame();
        EXPECT_EQ(boss.frame, r.flinch);
        boss.ang = 0;
        r.frame();
        EXPECT_EQ(boss.frame, r.flinch + 3);
        boss.act = 6;
        for (int pose : {1, 3, 5}) {
            boss.pose = pose;
            boss.frame = 13;
            EXPECT_EQ(draws_made(r.frame), 0);
            EXPECT_EQ(boss.pose, pose);
            EXPECT_EQ(boss.frame, 13);
        }
    }
}

TEST_F(SheetFrames, WalkingAndStandingCycles) {
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.name);
        boss.act = 6;
        boss.pose = 0;
        boss.spd = 2;
        boss.ang = 0;   // facing 1: right through down, block 6
        boss.cnt = 5;
        r.frame();
        EXPECT_EQ(boss.pose, 1);
        EXPECT_EQ(boss.frame, 6 + 2 + 1);
        boss.spd = 0;
        boss.pose = 0;
        if (r.idle == nullptr) {
            boss.cnt = 32;
            EXPECT_EQ(draws_made(r.frame), 0);
            EXPECT_EQ(boss.frame, 6 + (32 % 36) / 6);
            continue;
        }
        // The idle variant is drawn on multiples of 32 only and kept.
        boss.cnt = 33;
        EXPECT_EQ(draws_made(r.frame), 0);
        boss.cnt = 64;
        EXPECT_EQ(draws_made(r.frame), 1);
        struct Case { int k, variant, frame; };
        for (const Case& c : {Case{0, 6, 5}, Case{17, 6, 5}, Case{16, 2, 0}, Case{3, 6, 1}, Case{8, 0, 2}, Case{13, 0, 1},
                              Case{20, 0, 3}, Case{25, 0, 4}, Case{30, 0, 3}}) {
            boss.cnt = 96 + c.k;
            *r.idle = c.variant;
            if (c.k == 0) {
                r.frame();   // a fresh draw: only the cell of the cycle is sure
                EXPECT_EQ(boss.frame - 6, *r.idle == 6 ? 5 : 0);
                continue;
            }
            r.frame();
            EXPECT_EQ(boss.frame, 6 + c.frame) << c.k;
        }
    }
}
