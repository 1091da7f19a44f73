// Kotori's choice by the partner in slot 0, her orders and summons, the guards
// of training, the item-50 fight, the hand-over of each pattern and her sprite
// rule's call pose.
#include "boss/boss_tables.h"
#include "boss/pattern_kit.h"
#include "boss/second/kotori.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "tests/boss_fixture.h"
#include "tests/boss_hand_over.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

// An enemy of the pattern and variant in slot k, waiting in act 1.
void place(int k, int pattern, int variant) {
    Enemy& e = enemy[k];
    e.active = 1;
    e.pattern = pattern;
    e.variant = variant;
    e.act = 1;
    // Any count other than 1 would do: an accepted order restarts it at 1, so a remaining 40 shows
    // that the order was not taken.
    e.cnt = 40;
}

int enemies_of(int pattern) {
    int n = 0;
    for (const Enemy& e : enemy) n += e.active == 1 && e.pattern == pattern ? 1 : 0;
    return n;
}

}  // namespace

using KotoriFight = BossWorld;

// In story the partner must be variant 0: with roll 5 at count 2 it brings act 61, while an empty
// slot or an ally of variant 1 leaves the rolled act 1. Hard training's 61 at count 6 is checked
// with variant 2. Act 21 resets the count, at 8 in story and hard training and at 13 in training.
// Forced acts also beat a recovery, as -3 at count 6 shows; otherwise the recovery stands.
TEST_F(KotoriFight, ChoiceForcedByCountAndThePartnerInSlotZero) {
    // partner: the variant of a pattern-45 enemy in slot 0, -1 none.
    struct Case { int mode, count, r, recovery, partner, act, count_after; };
    const Case cases[] = {
        {0, 1, 30, 0, 0, 11, 1},   {0, 2, 5, 0, 0, 61, 2},    {0, 2, 5, 0, -1, 1, 2},  {0, 2, 5, 0, 1, 1, 2},
        {0, 4, 50, 0, 0, 61, 4},   {0, 6, 50, -3, 0, 61, 6},  {0, 8, 70, 0, 0, 21, 0}, {0, 8, 90, 0, -1, 21, 0},
        {2, 4, 50, 0, 2, 31, 4},   {2, 6, 50, 0, 2, 61, 6},   {2, 2, 50, 0, 0, 31, 2}, {2, 8, 90, -1, 2, 21, 0},
        {1, 3, 90, 0, -1, 61, 3},  {1, 12, 90, 0, -1, 61, 12}, {1, 13, 70, 0, -1, 21, 0}, {1, 5, 95, 0, -1, 51, 5},
        {1, 7, 50, -1, -1, -1, 7},
    };
    for (const Case& k : cases) {
        reset_boss_world();
        gl.mode = k.mode;
        // Variant 0 is a real partner, so only -1 can stand for an empty slot.
        if (k.partner >= 0) place(0, 45, k.partner);
        boss.act_count = k.count;
        EXPECT_EQ(kotori_choice_act(k.mode, k.r, k.recovery), k.act) << k.mode << " " << k.count << " " << k.partner;
        EXPECT_EQ(boss.act_count, k.count_after);
    }
}

// The first row meets every condition and the other four each break one: busy in act 3, another
// pattern, an ally's variant, or the wrong slot. An accepted order sets the act and restarts its
// count.
TEST_F(KotoriFight, OrdersReachOnlyAWaitingPartnerInSlotZero) {
    struct Case { int slot, pattern, variant, act; bool takes; };
    for (const Case& k : {Case{0, 45, 0, 1, true}, Case{0, 45, 0, 3, false}, Case{0, 44, 0, 1, false},
                          Case{0, 45, 1, 1, false}, Case{1, 45, 0, 1, false}}) {
        reset_boss_world();
        place(k.slot, k.pattern, k.variant);
        enemy[k.slot].act = k.act;
        kotori_partner_order(5);
        EXPECT_EQ(enemy[k.slot].act, k.takes ? 5 : k.act) << k.slot << " " << k.pattern << " " << k.variant;
        EXPECT_EQ(enemy[k.slot].cnt, k.takes ? 1 : 40);
    }
    // The ring waves draw their order also with nobody to take it.
    reset_boss_world();
    // The draw must not depend on the partner being there, otherwise its absence would shift every
    // later roll.
    EXPECT_EQ(draws_made([] { pattern_at([] { kotori_ring_waves(0, 999); }, 0); }), 1);
    place(0, 45, 0);
    pattern_at([] { kotori_ring_waves(0, 999); }, 0);
    EXPECT_GE(enemy[0].act, 1);
    EXPECT_LE(enemy[0].act, 6);
    // The count is the real proof: a drawn order of 1 would leave the act looking unchanged, but
    // not the 40 that place() put there.
    EXPECT_EQ(enemy[0].cnt, 1);
}

// The partner is tried once on the first fighting frame, also when no slot is free.
TEST_F(KotoriFight, PartnerIsSummonedOnceInStoryAndHardTraining) {
    struct Case { void (*driver)(); int mode; bool full; int partners; };
    for (const Case& k : {Case{bossact_kotori, 0, false, 1}, Case{bossact_kotori_h, 2, false, 1},
                          Case{bossact_kotori_t, 1, false, 0}, Case{bossact_kotori, 0, true, 0}}) {
        reset_boss_world();
        gl.mode = k.mode;
        if (k.full) {
            // Filling every slot with some other enemy makes the summon fail for lack of room.
            for (size_t s = 0; s < std::size(enemy); ++s) place(static_cast<int>(s), 3, 0);
        }
        boss.act = 1;
        boss.cnt = 10;
        k.driver();
        // The flag is set even when nothing could be summoned; that is what prevents a second try.
        EXPECT_EQ(boss.summon, k.mode == 1 ? 0 : 1) << k.mode;
        if (k.full) {
            // With the slots free again a repeated attempt would succeed, so still finding no
            // partner proves there was none.
            for (Enemy& e : enemy) e.active = 0;
            k.driver();
        }
        EXPECT_EQ(enemies_of(45), k.partners) << k.mode << " " << k.full;
    }
}

// The choice count picks the guards: 3 gives pattern 4, 6 gives 34, 9 gives 32 and 12 gives 11. At
// 15 the pattern kept in boss.summon is called again. In training this field therefore holds a
// pattern number, while in the other modes it is the flag for the partner's single summon.
TEST_F(KotoriFight, TrainingGuardsByTheChoiceCount) {
    struct Case { int count, kept, pattern, variant; };
    for (const Case& k : {Case{3, 0, 4, 3}, Case{6, 0, 34, 3}, Case{9, 0, 32, 3}, Case{12, 0, 11, 2}, Case{15, 34, 34, 3}}) {
        reset_boss_world();
        gl.mode = 1;
        boss.act_count = k.count;
        boss.summon = k.kept;
        pattern_at([] { kotori_call_guards_t(0, 999); }, 0);
        EXPECT_EQ(boss.summon, k.pattern) << k.count;
        ASSERT_EQ(enemies_of(k.pattern), 1) << k.count;
        for (const Enemy& e : enemy) {
            if (e.active == 1) {
                EXPECT_EQ(e.variant, k.variant) << k.count;
            }
        }
    }
    // Later calls come every 20 frames from 60 up to a limit the pattern and phase set.
    struct Late { int pattern, phase2, c; bool calls; };
    // Pattern 4 is still called at 100 but not at 120, and pattern 11 stops before 80. The second
    // phase extends both: 4 to at least 140 and 11 to at least 100.
    for (const Late& k : {Late{4, 0, 60, true}, Late{4, 0, 100, true}, Late{4, 0, 120, false}, Late{11, 0, 60, true},
                          Late{11, 0, 80, false}, Late{11, 1, 100, true}, Late{4, 1, 140, true}, Late{4, 1, 50, false}}) {
        reset_boss_world();
        gl.mode = 1;
        // Later calls take the pattern from this field, where the call at c 0 left it, so it can
        // be set here without running that call first.
        boss.summon = k.pattern;
        boss.phase2 = k.phase2;
        pattern_at([] { kotori_call_guards_t(0, 999); }, k.c);
        EXPECT_EQ(enemies_of(k.pattern), k.calls ? 1 : 0) << k.pattern << " " << k.phase2 << " " << k.c;
    }
}

// The variant follows the mode, 1 in story and 3 in hard training, which keeps allies apart from
// the partners of variants 0 and 2 that take orders.
TEST_F(KotoriFight, AlliesAppearOnTheFarSideInTheCallPose) {
    struct Case { int mode, variant; };
    for (const Case& k : {Case{0, 1}, Case{2, 3}}) {
        reset_boss_world();
        gl.mode = k.mode;
        player.x = 100;
        player.y = 176;
        boss.frame = 7;
        pattern_at([] { kotori_call_allies(0, 194); }, 20);
        EXPECT_EQ(boss.pose, 4);
        EXPECT_EQ(boss.frame, 8);
        ASSERT_EQ(enemies_of(45), 1);
        for (const Enemy& e : enemy) {
            if (e.active != 1) continue;
            EXPECT_EQ(e.variant, k.variant);
            EXPECT_GT(e.x, boss.x) << "away from the player";
        }
    }
    reset_boss_world();
    boss.frame = 7;
    pattern_at([] { kotori_call_allies(0, 194); }, 60);
    EXPECT_EQ(enemies_of(45), 0) << "the first phase calls up to c 40";
    EXPECT_EQ(boss.frame, 8);
    // Here the end count equals c. The frame was already raised from 7 to 8 by the call before,
    // and it must stay there.
    pattern_at([] { kotori_call_allies(0, 60); }, 60);
    EXPECT_EQ(boss.frame, 8) << "no frame step at the end frame";
}

// An _ex pattern may last longer than its plain one, as the arc wall does with 374 against 274, or
// just as long, like the curl ring at 364 for both. The two counts have to be kept up separately.
TEST_F(KotoriFight, PatternsHandOverOnTheirCounterKeepingTheSpeed) {
    const HandOver endings[] = {
        {kotori_arc_wall, 274, true},
        {kotori_arc_wall_ex, 374, true},
        {kotori_curl_ring, 364, true},
        {kotori_curl_ring_ex, 364, true},
        {kotori_mine_dash, 364, false},
        {kotori_mine_dash_ex, 364, false},
        {kotori_ring_waves, 364, true},
        {kotori_cross_spiral, 364, true},
        {kotori_cross_spiral_ex, 564, true},
        {kotori_swing_lance, 214, true},
        {kotori_swing_lance_ex, 314, true},
        {kotori_call_allies, 194, true},
        {kotori_call_allies_ex, 374, true},
        {kotori_call_guards_t, 374, true},
    };
    for (const HandOver& e : endings) expect_hand_over(e);
}

TEST_F(KotoriFight, MinesTurnOnTheTargetAndAllLaunchAtTwoHundred) {
    for (int mode : {0, 1}) {
        reset_boss_world();
        gl.mode = mode;
        player.x = 100;
        player.y = 300;
        pattern_at([] { kotori_mine_dash(0, 999); }, 0);
        ASSERT_EQ(live_bullets(0), 4);
        const double ba = current_barrage().ang;
        for (int k = 0; k < 4; ++k) {
            const Bullet& b = slot(k);
            // In story only the mines in even slots face the player, and the odd ones keep the
            // barrage's heading; in training all four turn.
            const bool turned = k % 2 == 0 || mode != 0;
            EXPECT_DOUBLE_EQ(b.ang, turned ? std::atan2(300 - b.y, 100 - b.x) : ba) << mode << " " << k;
        }
    }
    // Continues in the world left by the last pass of the loop, with the same four mines from c 0
    // still lying there. At 200 all of them get speed 3, whichever way they face.
    pattern_at([] { kotori_mine_dash(0, 999); }, 200);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(slot(k).spd, 3);
    EXPECT_EQ(boss.spd, 0);
}

TEST_F(KotoriFight, ItemFiftyPicksTheStrongerFightEveryFrame) {
    for (int level : {0, 1}) {
        reset_boss_world();
        gl.mode = 1;
        // Written for both levels, so the weaker fight does not depend on what the equipment held
        // before.
        progress.equip[player.chara][4] = level == 1 ? 50 : 0;
        boss.act = 6;
        boss.cnt = 1;
        // The real driver runs act 6 from its first frame, so the act itself chooses and starts
        // the pattern.
        for (int f = 0; f < 47; ++f) bossact_kotori_t();
        // Without a live bullet the kind read from slot 0 would say nothing about the fight
        // chosen.
        ASSERT_GT(live_bullets(boss.barrage), 0);
        EXPECT_EQ(slot(0).kind, level == 1 ? 1 : 4) << level;
    }
}

// Pose 4 of the calls is left alone; the defeat still takes over. The left half
// is [pi, 2 pi) as in kei_frame.
TEST_F(KotoriFight, SpriteRuleKeepsTheCallPose) {
    boss.pose = 4;
    boss.frame = 9;
    // 64 is a count at which the standing pose makes its idle draw. Pose 4 must suppress both the
    // draw and the frame change; the same count with pose 0 below draws once.
    boss.cnt = 64;
    EXPECT_EQ(draws_made(kotori_frame), 0);
    EXPECT_EQ(boss.frame, 9);
    boss.pose = 0;
    kotori_idle_variant = 6;
    boss.ang = HALF_PI;
    EXPECT_EQ(draws_made(kotori_frame), 1);
    boss.cnt = 65;
    // The draw just made may have changed the variant, so it is set to 6 again before checking
    // that count 65 shows frame 5.
    kotori_idle_variant = 6;
    kotori_frame();
    EXPECT_EQ(boss.frame, 5);
    boss.active = 0;
    boss.state = 3;
    boss.pose = 4;
    boss.cnt = 1;
    // Adding HALF_PI gives exactly -2 PI, which the normalisation turns into 2 PI and not 0. That
    // is just outside the left half, so she gets the right half's first frame 3; if the upper
    // bound were included it would be 0. The assertion below makes sure the case really sits on
    // that edge.
    boss.ang = -TWO_PI - HALF_PI;
    ASSERT_EQ(rad_normalize(boss.ang + HALF_PI), TWO_PI);
    kotori_frame();
    EXPECT_EQ(boss.pose, 5);
    EXPECT_EQ(boss.frame, 3);
}
