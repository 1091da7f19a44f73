// Kumita's choice, her rods and their leaders, the turning scatter, the square
// bursts, the retreat, the charge's sound, the hand-over of each pattern, and
// the sprite rule her sheets share with Every's.
#include "action/geometry.h"
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/kei.h"
#include "boss/second/kumita.h"
#include "shell/gl.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using KumitaFight = BossWorld;

// The r bands are probed on both edges: 20 still gives act 1 and 21 already gives 11. A forced act
// needs its mode and its count together. Training at count 1 gives 11 and hard training at count 3
// gives 1, even with a recovery passed in, while training at count 2 lets the recovery -1 through.
TEST_F(KumitaFight, ChoiceBandsAndTheForcedActsOverrideEvenARecovery) {
    struct Case { int mode, count, r, recovery, act; };
    const Case cases[] = {
        {0, 5, 20, 0, 1},   {0, 5, 21, 0, 11},  {0, 5, 30, 0, 11}, {0, 5, 31, 0, 21},  {0, 5, 50, 0, 21},
        {0, 5, 51, 0, 31},  {0, 5, 70, 0, 31},  {0, 5, 71, 0, 41}, {0, 5, 80, 0, 41},  {0, 5, 81, 0, 51},
        {0, 5, 100, 0, 51}, {0, 1, 95, 0, 51},  {0, 3, 5, -3, -3}, {1, 1, 95, 0, 11},  {1, 1, 5, -3, 11},
        {1, 2, 5, -1, -1},  {2, 3, 95, 0, 1},   {2, 3, 45, -1, 1}, {2, 1, 45, 0, 21},  {2, 4, 25, 0, 11},
    };
    for (const Case& k : cases) {
        boss.act_count = k.count;
        EXPECT_EQ(kumita_choice_act(k.mode, k.r, k.recovery), k.act) << k.mode << " " << k.count << " " << k.r;
        // The choice only reads the count; its restart shows up through the drivers, in the next
        // test.
        EXPECT_EQ(boss.act_count, k.count);
    }
}

// The first second-phase choice sets the count to 1 in training (act 11
// follows) and to 0 in hard training.
TEST_F(KumitaFight, SecondPhaseRestartsTheCountByMode) {
    struct Case { void (*driver)(); int count_after; };
    for (const Case& k : {Case{bossact_kumita, 8}, Case{bossact_kumita_t, 1}, Case{bossact_kumita_h, 0}}) {
        // The restart belongs to the first choice below the HP threshold, so phase2 goes back to 0
        // by hand each round, and act 0 makes the driver choose at once. Story has no restart: its
        // count just goes from 7 to 8.
        boss.phase2 = 0;
        boss.hp = 3000;
        boss.act = 0;
        boss.act_count = 7;
        k.driver();
        EXPECT_EQ(boss.phase2, 1);
        EXPECT_EQ(boss.act_count, k.count_after);
        // Only training leaves a count that forces an act, so only here is the act known whatever
        // the random draw was.
        if (k.count_after == 1) {
            EXPECT_EQ(boss.act, 11);
        }
    }
}

TEST_F(KumitaFight, RodsSpawnWithTheirLeaderTwiceAsManyInTraining) {
    for (int mode : {0, 1, 2}) {
        reset_boss_world();
        gl.mode = mode;
        // The second argument is the end frame. 999 keeps it out of reach, so a single call shows
        // the pattern without its hand-over.
        pattern_at([] { kumita_spin_rods(0, 999); }, 0);
        EXPECT_EQ(live_bullets(0), mode == 1 ? 17 : 9) << mode;
        EXPECT_EQ(slot(0).behaviour, -1);
        EXPECT_EQ(slot(0).spin, 1);
        EXPECT_EQ(slot(0).kind, 20);
        // A rod keeps its leader's slot number in behaviour, and -1 marks the leader itself. In an
        // empty barrage the leader takes slot 0, so the 8 rods, or 16 in training, all hold 0.
        for (int j = 1; j < live_bullets(0); ++j) EXPECT_EQ(slot(j).behaviour, 0) << j;
    }
}

TEST_F(KumitaFight, FollowersCircleALiveLeaderAndFlyOnWithoutIt) {
    struct Case { int leader_active, follower_behaviour; bool follows; };
    // Only active 1 counts as a live leader: with 0 or 2 the rod keeps its own course. So does a
    // bullet whose behaviour is -1, which names no slot.
    for (const Case& k : {Case{1, 5, true}, Case{0, 5, false}, Case{2, 5, false}, Case{1, -1, false}}) {
        reset_boss_world();
        Bullet& lead = slot(5);
        lead.active = k.leader_active;
        lead.behaviour = -1;
        lead.x = 100;
        lead.y = 100;
        lead.ang = 0;
        lead.spd = 5;
        Bullet& f = slot(6);
        f.active = 1;
        f.behaviour = k.follower_behaviour;
        f.col = 2;
        f.x = 100;
        f.y = 125;
        f.ang = 1;
        f.spd = 5;
        pattern_at([] { kumita_spin_rods(0, 999); }, 1);
        if (k.follows) {
            // The rod first takes the leader's step, 5 along angle 0, so x goes from 100 to 105.
            // The heading is then worked out from the new place, a quarter turn off the line to
            // the leader: about -0.197. From the old x it would be 0, so the order of the two
            // steps matters.
            EXPECT_DOUBLE_EQ(f.x, 105);
            EXPECT_DOUBLE_EQ(f.y, 125);
            EXPECT_DOUBLE_EQ(f.ang, std::atan2(100.0 - 125, 100.0 - 105) + HALF_PI);
            EXPECT_DOUBLE_EQ(f.spd, 6);
        } else {
            EXPECT_DOUBLE_EQ(f.x, 100) << k.leader_active << " " << k.follower_behaviour;
            EXPECT_DOUBLE_EQ(f.ang, 1);
            EXPECT_DOUBLE_EQ(f.spd, 5);
        }
    }
}

// A full barrage makes no leader and no rod; a free slot names slot 0 and
// follows a live leader there (the spawner rewrites it all).
TEST_F(KumitaFight, FullBarrageSpawnsNoRodAndFreeSlotsFollowSlotZero) {
    for (Bullet& b : barrage[0].bullet) {
        b.active = 1;
        b.behaviour = -1;
    }
    pattern_at([] { kumita_spin_rods(0, 999); }, 0);
    // A rod written over one of these bullets would hold a slot number of 0 or more, so -1 in
    // every slot shows that none was made.
    for (const Bullet& b : barrage[0].bullet) EXPECT_EQ(b.behaviour, -1);
    reset_boss_world();
    slot(0).active = 1;
    slot(0).behaviour = -1;
    slot(0).spd = 5;
    slot(0).ang = HALF_PI;
    pattern_at([] { kumita_spin_rods(0, 999); }, 1);
    // Slot 700 was never spawned, yet its behaviour 0 names slot 0, so it is carried along by the
    // leader's step of 5 while active stays 0.
    EXPECT_NEAR(slot(700).y, 5, 1e-12);
    EXPECT_EQ(slot(700).active, 0);
}

TEST_F(KumitaFight, ScatterDrawsAndTurnsOntoTheStoredAimAtThirty) {
    struct Case { int mode, c, draws; };
    // The draws are counted because each one moves the shared random sequence on, and an extra one
    // would shift whatever is drawn later. The modes part ways after c 100: at 101 story draws
    // twice and training five times, at 102 training draws twice and hard training five times.
    for (const Case& k : {Case{0, 0, 3}, Case{0, 1, 0}, Case{0, 100, 0}, Case{0, 101, 2}, Case{1, 101, 5},
                          Case{1, 102, 2}, Case{2, 102, 5}, Case{2, 180, 0}}) {
        reset_boss_world();
        gl.mode = k.mode;
        EXPECT_EQ(draws_made([&] { pattern_at([] { kumita_scatter_turn(0, 999); }, k.c); }), k.draws) << k.mode << " " << k.c;
    }
    reset_boss_world();
    pattern_at([] { kumita_scatter_turn(0, 999); }, 0);
    Bullet& b = slot(0);
    EXPECT_DOUBLE_EQ(b.ang2, std::atan2(player.y - boss.y, player.x - boss.x));
    EXPECT_DOUBLE_EQ(b.scale, 0.75);
    const double ang2 = b.ang2;
    // Both calls run at c 1 and only the bullet's own cnt differs, so the turn goes by the age of
    // the bullet and not by the pattern's counter.
    b.cnt = 29;
    pattern_at([] { kumita_scatter_turn(0, 999); }, 1);
    EXPECT_NE(b.ang, ang2);
    b.cnt = 30;
    pattern_at([] { kumita_scatter_turn(0, 999); }, 1);
    EXPECT_DOUBLE_EQ(b.ang, ang2);
}

TEST_F(KumitaFight, SquareBurstKeepsASquareAndTurnsInHardTraining) {
    for (int mode : {0, 1, 2}) {
        reset_boss_world();
        gl.mode = mode;
        pattern_at([] { kumita_square_burst(0, 999); }, 0);
        ASSERT_EQ(live_bullets(0), mode == 0 ? 41 : 82) << mode;
        const double base = (mode == 2 ? 0.01 : 0) + boss.ang;
        // In both training modes every heading fills two slots, so the square checked here lies on
        // the even ones.
        const int step = mode == 0 ? 1 : 2;
        for (int i = 0; i <= 40; ++i) {
            const Bullet& b = slot(i * step);
            const double m = i * PI / 20;
            // Speed is 3 divided by the larger of |cos| and |sin|, which puts the bullets on a
            // square's edge: 3 at i 0, about 4.243 at the corner, i 5.
            EXPECT_NEAR(std::max(std::fabs(std::cos(m)), std::fabs(std::sin(m))) * b.spd, 3, 1e-9) << i;
            EXPECT_NEAR(b.ang, base + m, 1e-12) << i;
        }
        EXPECT_NEAR(slot(40 * step).ang - slot(0).ang, TWO_PI, 1e-12) << "the last on the first's heading";
    }
}

TEST_F(KumitaFight, RetreatBacksAwayBehindLancesOfEachMode) {
    struct Case { int mode, c, bullets, draws; };
    // Training fires at c 2 as well as at c 4 and draws nothing, while story skips c 2 and draws
    // three times at c 4.
    for (const Case& k : {Case{0, 4, 1, 3}, Case{1, 4, 1, 0}, Case{2, 4, 2, 3}, Case{0, 2, 0, 0}, Case{1, 2, 1, 0},
                          Case{2, 200, 0, 0}}) {
        reset_boss_world();
        gl.mode = k.mode;
        boss.spd = 2;
        EXPECT_EQ(draws_made([&] { pattern_at([] { kumita_retreat_lances(0, 999); }, k.c); }), k.draws) << k.mode;
        EXPECT_EQ(live_bullets(0), k.bullets) << k.mode << " " << k.c;
        if (k.c < 200) {
            EXPECT_DOUBLE_EQ(boss.spd, 0.6);
            EXPECT_NEAR(rad_normalize(boss.move_ang - boss.ang), PI, 1e-12);
        } else {
            EXPECT_EQ(boss.spd, 0);
        }
    }
}

TEST_F(KumitaFight, PatternsHandOverWithoutChangingTheSpeed) {
    const HandOver endings[] = {
        {kumita_spin_rods, 344, true},
        {kumita_scatter_turn, 344, true},
        {kumita_fan_sweep, 364, true},
        {kumita_square_burst, 364, true},
        {kumita_retreat_lances, 234, false},
    };
    for (const HandOver& e : endings) expect_hand_over(e);
}

TEST_F(KumitaFight, ChargeOpensItsBarrageAndSoundsAtForty) {
    boss.act = 21;
    boss.cnt = 1;
    // boss.cnt is set once, before the loop; the driver adds 1 a frame and the loop's cnt keeps
    // pace with it.
    for (int cnt = 1; cnt <= 45; ++cnt) {
        // Cleared before each frame, so that a 1 afterwards can only come from this one.
        se_request[90] = 0;
        const int before = boss.barrage;
        bossact_kumita();
        EXPECT_EQ(se_request[90], cnt == 40 ? 1 : 0) << cnt;
        EXPECT_EQ(boss.barrage != before, cnt == 2) << cnt;
    }
}

// every_frame counts q = 2 pi as the left half, kei_frame does not.
TEST_F(KumitaFight, SpriteRuleDrawsNothingAndClosesTheLeftHalf) {
    struct Case { int active, state, act; double spd, ang; int cnt, pose, frame; };
    const Case cases[] = {
        {0, 3, 0, 0, PI, 3, 5, 0},     {0, 3, 0, 0, 0, 13, 5, 5},     {1, 2, -2, 0, 0, 1, 5, 3},
        {1, 2, 1, 2, HALF_PI, 4, 1, 3}, {1, 2, 0, 0, HALF_PI, 13, 0, 2}, {1, 2, 0, 0, HALF_PI, 32, 0, 5},
    };
    for (const Case& k : cases) {
        boss.active = k.active;
        boss.state = k.state;
        boss.act = k.act;
        boss.pose = 0;
        boss.spd = k.spd;
        boss.ang = k.ang;
        boss.cnt = k.cnt;
        EXPECT_EQ(draws_made(every_frame), 0);
        EXPECT_EQ(boss.pose, k.pose) << k.cnt;
        EXPECT_EQ(boss.frame, k.frame) << k.cnt;
    }
    boss.active = 0;
    boss.state = 3;
    boss.cnt = 1;
    // Minus 2.5 pi plus a quarter turn is exactly -2 pi, which rad_normalize brings to 2 pi and
    // not to 0. That lands on the edge where the two rules part: frame 0 starts the left-facing
    // set and frame 3 the right-facing one.
    boss.ang = -TWO_PI - HALF_PI;
    ASSERT_EQ(rad_normalize(boss.ang + HALF_PI), TWO_PI);
    every_frame();
    EXPECT_EQ(boss.frame, 0);
    kei_frame();
    EXPECT_EQ(boss.frame, 3);
}
