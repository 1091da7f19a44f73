// Screen shake and emitters: their random draws in number and order.
#include "action/emitters.h"
#include "action/records.h"
#include "boss/records.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DrawEmitters : public ::testing::Test {
protected:
    void SetUp() override {
        clear_shake();
        for (Emitter& e : emitter) clear_emitter(e);
        clear_boss();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(DrawEmitters, ShakeDrawsTwiceEveryActiveCallAndEndsAfterItsDuration) {
    shake.active = 1;
    shake.count = 0;
    shake.duration = 2;
    shake.amplitude = 3;
    seed_random(77);
    const int r[6] = {random_int(10000), random_int(10000), random_int(10000),
                      random_int(10000), random_int(10000), random_int(10000)};
    const int after = random_int(10000);
    seed_random(77);
    for (int frame = 0; frame < 2; ++frame) {
        shake_main();
        EXPECT_EQ(shake.dx, static_cast<int>(std::trunc(r[2 * frame] * 6.0 / 10000 - 3)));
        EXPECT_EQ(shake.dy, static_cast<int>(std::trunc(r[2 * frame + 1] * 6.0 / 10000 - 3)));
        EXPECT_EQ(shake.active, 1);
    }
    shake_main();   // the ending call still draws twice, then clears
    EXPECT_EQ(shake.active, 0);
    EXPECT_EQ(shake.dx, 0);
    EXPECT_EQ(shake.dy, 0);
    shake_main();   // idle: no draw
    EXPECT_EQ(random_int(10000), after);
}

TEST_F(DrawEmitters, ShakeOfAmplitudeZeroStillDrawsAndOffsetsComputeInDouble) {
    shake.active = 1;
    shake.duration = 5;
    seed_random(3);
    random_int(10000);
    random_int(10000);
    const int third = random_int(10000);
    seed_random(3);
    shake_main();
    EXPECT_EQ(shake.dx, 0);
    EXPECT_EQ(shake.dy, 0);
    EXPECT_EQ(random_int(10000), third);
    // r = 1, A = 3: double gives -2 where integer arithmetic would give -3.
    EXPECT_EQ(static_cast<int>(std::trunc(1 * (2.0 * 3) / 10000 - 3)), -2);
}

TEST_F(DrawEmitters, WithoutAnEffectSlotEmittersRunTheirFramesAndDrawNothing) {
    // All 100 effects busy, none of kind 30 or 28: no slot can be freed.
    for (Effect& e : effect) {
        clear_effect(e);
        e.active = 1;
        e.kind = 14;
    }
    seed_random(11);
    const int first = random_int(10000);
    seed_random(11);
    boss.x = 200;
    boss.y = 100;
    emitter_boss();
    emitter_enemy(0);
    // An enemy burst makes its particles on counts 0..8 and is freed on the call after.
    for (int frame = 0; frame < 9; ++frame) emitter_main();
    EXPECT_EQ(emitter[1].kind, 1);
    emitter_main();
    EXPECT_EQ(emitter[1].kind, 0);
    EXPECT_EQ(emitter[0].kind, 2);   // boss burst: counts 0..16
    for (int frame = 0; frame < 7; ++frame) emitter_main();
    EXPECT_EQ(emitter[0].kind, 2);
    emitter_main();
    EXPECT_EQ(emitter[0].kind, 0);
    EXPECT_EQ(random_int(10000), first);   // no slot, no draw
    for (const Effect& e : effect) EXPECT_EQ(e.kind, 14);
    for (Effect& e : effect) clear_effect(e);
}

TEST_F(DrawEmitters, BossRandomDrawsXThenYAndFullTableIgnoresNewEmitters) {
    boss.x = 300;
    boss.y = 150;
    seed_random(5);
    const int rx = random_int(10000);
    const int ry = random_int(10000);
    seed_random(5);
    emitter_boss_random(20);
    EXPECT_EQ(emitter[0].kind, 2);
    EXPECT_EQ(emitter[0].variant, 1);
    EXPECT_EQ(emitter[0].x, 300 + rx * 100.0 / 10000 - 50);
    EXPECT_EQ(emitter[0].y, 150 + ry * 100.0 / 10000 - 50 + 20);
    for (int i = 1; i < EMITTER_COUNT; ++i) emitter_boss();
    seed_random(9);
    const int next = random_int(10000);
    seed_random(9);
    emitter_boss_random(0);   // full: nothing, no draw
    emitter_enemy(0);
    EXPECT_EQ(random_int(10000), next);
    for (const Emitter& e : emitter) EXPECT_EQ(e.kind, 2);
}

}  // namespace
