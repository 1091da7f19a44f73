// Every's patterns and acts: the anchors that spray until cleared, the swirl
// that loses its anchor, the summoning acts and hard training's timer.
#include "boss/every.h"
#include "boss/boss_tables.h"
#include "enemy/records.h"
#include "shell/gl.h"
#include "stage/records.h"
#include "stage/stage_csv.h"
#include "tests/support/test_support.h"
#include "tests/boss_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Slots whose active is zero or negative are left out, so the count rises only with enemies in
// play.
int live_enemies() {
    int n = 0;
    for (const Enemy& e : enemy) n += e.active > 0 ? 1 : 0;
    return n;
}

}  // namespace

using EveryPatterns = BossWorld;

TEST_F(EveryPatterns, ClearedAnchorStopsSprayingAndDrawsNothing) {
    gl.mode = 0;
    pattern_at(every_tri_anchor, 0);
    ASSERT_EQ(live_bullets(0), 3);
    // 42 and 45 are multiples of 3, the frames on which story mode sheds: each anchor still in its
    // slot makes one draw and adds one bullet, so 3 become 6 here.
    EXPECT_EQ(draws_made([] { pattern_at(every_tri_anchor, 42); }), 3);
    EXPECT_EQ(live_bullets(0), 6);
    clear_bullet(barrage[0].bullet[1]);
    EXPECT_EQ(draws_made([] { pattern_at(every_tri_anchor, 45); }), 2);
    // Off-frames in story mode fire nothing.
    EXPECT_EQ(draws_made([] { pattern_at(every_tri_anchor, 46); }), 0);
    // Six bullets, less the cleared anchor, plus the two shed at 45, make 7; 46 adds none.
    EXPECT_EQ(live_bullets(0), 6 - 1 + 2);
    pattern_at(every_tri_anchor, 320);
    EXPECT_EQ(barrage[0].bullet[0].active, 0);
    EXPECT_EQ(barrage[0].bullet[2].active, 0);
}

TEST_F(EveryPatterns, SwirlTurnsOnThePlayerOnceItsAnchorIsGone) {
    player.x = 100;
    player.y = 300;
    pattern_at(every_carried_swirl, 0);
    ASSERT_EQ(live_bullets(0), 40);
    pattern_at(every_carried_swirl, 16);
    EXPECT_EQ(barrage[0].bullet[0].spd, 5);
    // Carried: each circling bullet heads across the line to the anchor.
    const Bullet& b = barrage[0].bullet[5];
    // A quarter turn off the line to the anchor makes the heading a tangent, which is what keeps
    // the bullet circling.
    const double across = std::atan2(barrage[0].bullet[0].y - b.y, barrage[0].bullet[0].x - b.x) + HALF_PI;
    EXPECT_DOUBLE_EQ(b.ang, across);
    clear_bullet(barrage[0].bullet[0]);
    pattern_at(every_carried_swirl, 17);
    // The aim is taken from the boss and not from each bullet, so slots 1 to 39 share one angle.
    // Slot 0 held the anchor and is skipped.
    const double aim = std::atan2(player.y - boss.y, player.x - boss.x);
    for (int j = 1; j < 40; ++j) EXPECT_DOUBLE_EQ(barrage[0].bullet[j].ang, aim) << j;
    pattern_at(every_carried_swirl, 200);
    EXPECT_EQ(boss.act, 0);
    EXPECT_EQ(barrage[0].end, 1);
}

TEST_F(EveryPatterns, BandsDifferOnlyAboveEighty) {
    struct Case { int r, story, training; };
    // Both edges of the upper bands are tried: story gives 61 for 81 to 100, while training splits
    // them at 90 into 51 and 71.
    for (const Case& k : {Case{1, 1, 1}, Case{20, 1, 1}, Case{21, 11, 11}, Case{60, 21, 21}, Case{70, 31, 31},
                          Case{80, 41, 41}, Case{81, 61, 51}, Case{90, 61, 51}, Case{91, 61, 71}, Case{100, 61, 71}}) {
        EXPECT_EQ(every_band_act(0, k.r), k.story) << k.r;
        EXPECT_EQ(every_band_act(1, k.r), k.training) << k.r;
    }
}

TEST_F(EveryPatterns, SummoningActStartsNextFrameAndEndsAtCount160) {
    gl.mode = 0;
    boss.kind = 8;
    boss.act = 61;
    boss.cnt = 1;
    bossact_every();
    ASSERT_GE(boss.act, 66);
    ASSERT_LE(boss.act, 69);
    EXPECT_EQ(boss.cnt, 2);
    const int summoning = boss.act;
    int last = 0;
    // last takes the count before each call, so after the loop it holds the count on which the act
    // ended. The bound of 160 fails the test instead of letting it spin when the act never ends.
    while (boss.act == summoning) {
        last = boss.cnt;
        ASSERT_LE(last, 160);
        gl.boss_time += 1;
        bossact_every();
    }
    EXPECT_EQ(last, 160);
    EXPECT_EQ(boss.act, 0);
    EXPECT_GT(live_enemies(), 0);
}

TEST_F(EveryPatterns, HardTrainingSummonsOnItsTimerAlsoInMoveActs) {
    gl.mode = 2;
    boss.kind = 8;
    boss.act = 11;   // moving to the centre
    boss.cnt = 1;
    gl.boss_time = 2001;
    bossact_every_h();
    EXPECT_EQ(live_enemies(), 0);
    // At 2001 nothing came; at 4000 one enemy does, although no summoning act was set.
    gl.boss_time = 4000;
    bossact_every_h();
    EXPECT_EQ(live_enemies(), 1);
    for (const Enemy& e : enemy) {
        if (e.active > 0) {
            EXPECT_EQ(e.pattern, 12);
        }
    }
}

// Hard training's stage 8 with every block destroyed: Every, who stops at
// blocks, still walks her move act to the centre.
TEST_F(EveryPatterns, WalksThroughAStageWhoseBlocksAreGone) {
    TempRoot root;
    HeadlessPlatform platform{root.path, false};
    gl.mode = 2;
    gl.category = 0;
    load_stage(8);
    ASSERT_GT(gl.block_num, 3);
    bool solid_on_path = false;
    for (int i = 0; i < gl.block_num; ++i) {
        // Noted before the blocks are switched off: without a mover-stopping block between x 300
        // and 620, the walk from x 600 would succeed even if destroyed blocks still stopped her.
        solid_on_path = solid_on_path || (block[i].stops_movers == 1 && block[i].x > 300 && block[i].x < 620);
        block[i].collidable = 0;
    }
    ASSERT_TRUE(solid_on_path);
    boss.kind = 8;
    boss.through = 0;
    boss.range = 40;
    boss.x = 600;
    boss.y = 60;
    boss.act = 11;
    boss.cnt = 1;
    int frames = 0;
    // The cap of 300 frames turns a boss stuck in act 11 into a failed check below rather than an
    // endless loop.
    while (boss.act == 11 && frames < 300) {
        bossact_every_h();
        ++frames;
    }
    EXPECT_EQ(boss.act, 16) << "arrived at the centre";
    EXPECT_LE(boss.stuck, 1);
}
