// Enemy bullet groups: slot choice, bullet creation, the serve loop and the
// group lifecycle, bullet motion and the steering behaviours.
#include "enemy/bullet_groups.h"

#include "tests/support/bullet_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using BulletGroups = BulletFixture;

int live_bullets(int g) {
    int n = 0;
    for (const Bullet& b : bullet_group[g].bullet) n += b.active > 0 ? 1 : 0;
    return n;
}

// A rush group as the rush pattern leaves it: bullet 0 a body bullet.
void make_rush_group(int g, int owner) {
    bullet_group[g].state = 1;
    bullet_group[g].owner = owner;
    Bullet& b = bullet_group[g].bullet[0];
    b.active = 1;
    b.hit_state = 1;
    b.follow = 1;
    b.col = -1;
}

TEST_F(BulletGroups, StartTakesLowestFreeGroupAndClearsIt) {
    Enemy& o = make_owner(7, 2);
    o.resume_act = 4;
    bullet_group[0].state = 1;
    bullet_group[2].state = 2;
    // Leftovers in a free slot must not reach the new group: pattern 4 reads
    // the stored aim before it first sets it.
    bullet_group[1].ang = 2.5;
    bullet_group[1].cnt = 77;
    bullet_group[1].bullet[13].active = 1;
    bullet_group_start(7, 4, 6);
    const BulletGroup& g = bullet_group[1];
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.pattern, 4);
    EXPECT_EQ(g.cnt, 0);
    EXPECT_EQ(g.owner, 7);
    EXPECT_EQ(g.variant, 2);
    EXPECT_EQ(g.ending, 0);
    EXPECT_EQ(g.ang, 0.0);
    EXPECT_EQ(live_bullets(1), 0);
    EXPECT_EQ(o.resume_act, 0);
    EXPECT_EQ(o.shot_kind, 6);
    // One enemy may own several groups: the next start takes group 3.
    bullet_group_start(7, 1, 2);
    EXPECT_EQ(bullet_group[3].state, 1);
    EXPECT_EQ(bullet_group[3].pattern, 1);
}

TEST_F(BulletGroups, StartWithAllFortyBusyChangesNothing) {
    Enemy& o = make_owner(4);
    o.resume_act = 3;
    o.shot_kind = 5;
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        bullet_group[g].state = 1 + g % 2;
        bullet_group[g].owner = 9;
        bullet_group[g].pattern = 11;
    }
    bullet_group_start(4, 2, 7);
    for (int g = 0; g < BULLET_GROUP_COUNT; ++g) {
        EXPECT_EQ(bullet_group[g].owner, 9) << g;
        EXPECT_EQ(bullet_group[g].pattern, 11) << g;
    }
    EXPECT_EQ(o.resume_act, 3);
    EXPECT_EQ(o.shot_kind, 5);
}

TEST_F(BulletGroups, CancelFreesOnlyTheOwnersRushGroups) {
    make_owner(2);
    make_owner(3);
    make_rush_group(0, 2);
    bullet_group[1].state = 1;   // an ordinary group of 2
    bullet_group[1].owner = 2;
    bullet_group[1].bullet[0].active = 1;
    make_rush_group(2, 3);       // another owner's rush
    make_rush_group(3, 2);
    bullet_group[3].state = 2;   // ending, still a rush group
    bullet_group_cancel(2);
    EXPECT_TRUE(all_zero(&bullet_group[0], sizeof(BulletGroup)));
    EXPECT_TRUE(all_zero(&bullet_group[3], sizeof(BulletGroup)));
    EXPECT_EQ(bullet_group[1].state, 1);
    EXPECT_EQ(bullet_group[2].state, 1);
}

TEST_F(BulletGroups, AllocTakesFirstFreeBulletCleared) {
    BulletGroup& g = bullet_group[5];
    g.state = 1;
    g.bullet[0].active = 1;
    g.bullet[1].active = 2;   // above 1 still occupies its slot
    g.bullet[2].spd = 9;      // a removed bullet's leftovers
    g.bullet[2].hit_state = 2;
    EXPECT_EQ(bullet_alloc(5), 2);
    EXPECT_TRUE(all_zero(&g.bullet[2], sizeof(Bullet)));
    for (Bullet& b : g.bullet) b.active = 1;
    EXPECT_EQ(bullet_alloc(5), -1);
}

TEST_F(BulletGroups, AddFillsTheBulletAndClampsItsColour) {
    make_owner(0);
    bullet_group[0].state = 1;
    struct Case {
        int col, kind, expected;
    };
    // Kind 6 has 4 colours, kind 1 six.
    const Case cases[] = {{3, 6, 3}, {4, 6, 0}, {9, 6, 0}, {-1, 6, -1}, {5, 1, 5}, {6, 1, 0}};
    for (const Case& c : cases) {
        se_request[0] = 0;
        const int i = bullet_add(0, 10, 20, 0.5, 2.5, 6.0, 22, c.col, c.kind);
        ASSERT_GE(i, 0);
        const Bullet& b = bullet_group[0].bullet[i];
        EXPECT_EQ(b.col, c.expected) << c.col << "/" << c.kind;
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_EQ(b.range, bullet_kind[c.kind].range);
        EXPECT_EQ(b.scale, 1.0);
        EXPECT_EQ(b.life, 50);
        EXPECT_EQ(b.cnt, 0);
        EXPECT_EQ(b.behaviour, 22);
        EXPECT_EQ(b.x, 10.0);
        EXPECT_EQ(b.y, 20.0);
        EXPECT_EQ(b.ang, 0.5);
        EXPECT_EQ(b.spd, 2.5);
        EXPECT_EQ(b.power, 6.0);
        EXPECT_EQ(b.follow + b.pierce + b.additive + b.hit_state + b.turned + b.fade, 0);
        EXPECT_EQ(se_request[0], 1);
    }
}

TEST_F(BulletGroups, AddRefusesEndingFullOrUnknownKindWithoutSound) {
    bullet_group[0].state = 2;
    EXPECT_EQ(bullet_add(0, 0, 0, 0, 1, 1, 0, 0, 1), -1);
    bullet_group[1].state = 1;
    for (Bullet& b : bullet_group[1].bullet) b.active = 1;
    EXPECT_EQ(bullet_add(1, 0, 0, 0, 1, 1, 0, 0, 1), -1);
    bullet_group[2].state = 1;
    EXPECT_EQ(bullet_add(2, 0, 0, 0, 1, 1, 0, 0, 30), -1);
    EXPECT_EQ(bullet_add(2, 0, 0, 0, 1, 1, 0, 0, -1), -1);
    EXPECT_EQ(live_bullets(2), 0);
    EXPECT_EQ(se_request[0], 0);
}

// Pattern 1 fires on its first call: a group started during the enemy acts is
// served in the same frame with cnt 0, and its counter then advances.
TEST_F(BulletGroups, MainServesNewGroupAtCountZeroThenAdvances) {
    make_owner(6);
    bullet_group_start(6, 1, 1);
    bullet_group_main();
    EXPECT_EQ(live_bullets(0), 1);
    EXPECT_EQ(bullet_group[0].bullet[0].cnt, 1);   // moved once in its first frame
    EXPECT_EQ(bullet_group[0].cnt, 1);
}

TEST_F(BulletGroups, OwnerGoneOrHaltedEndsGroupAndOnlyBulletsMove) {
    for (int how = 0; how < 2; ++how) {
        SetUp();
        Enemy& o = make_owner(1);
        o.shot_flag = 1;   // pattern 1 fires every 20 frames to 199
        player.x = 600;    // straight right
        player.y = 176;
        bullet_group_start(1, 1, 1);
        bullet_group_main();
        ASSERT_EQ(live_bullets(0), 1);
        if (how == 0) o.active = 0;
        else o.act = -2;
        const double x0 = bullet_group[0].bullet[0].x;
        for (int f = 0; f < 30; ++f) bullet_group_main();
        EXPECT_EQ(bullet_group[0].state, 2) << how;
        EXPECT_EQ(bullet_group[0].ending, 1) << how;
        EXPECT_EQ(live_bullets(0), 1) << how;   // no shot at c = 20
        EXPECT_GT(bullet_group[0].bullet[0].x, x0) << how;
        EXPECT_EQ(bullet_group[0].cnt, 31) << how;
        // The end step never runs: the owner keeps its act.
        EXPECT_EQ(o.act, how == 0 ? 5 : -2) << how;
    }
}

// Out-of-range patterns and the empty slots 69..99 are never called, moved or counted.
TEST_F(BulletGroups, GroupsOfEmptyOrOutOfRangePatternsAreSkipped) {
    make_owner(0);
    const int patterns[] = {69, 80, 99, 100, -1};
    for (int k = 0; k < 5; ++k) {
        bullet_group[k].state = 1;
        bullet_group[k].pattern = patterns[k];
        Bullet& b = bullet_group[k].bullet[0];
        b.active = 1;
        b.spd = 2;
    }
    bullet_group_main();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(bullet_group[k].cnt, 0) << patterns[k];
        EXPECT_EQ(bullet_group[k].bullet[0].x, 0.0) << patterns[k];
        EXPECT_EQ(bullet_group[k].bullet[0].cnt, 0) << patterns[k];
    }
    for (int p = 0; p < BULLET_PATTERN_SLOTS; ++p) {
        EXPECT_EQ(bullet_pattern_table[p] != nullptr, p <= 68) << p;
    }
}

// The rush frees its own group at its end; the frame's move and count must not
// bring the freed slot back (as a state-2 group of enemy 0, say).
TEST_F(BulletGroups, RushFreedByItsEndStaysFree) {
    make_owner(3);
    bullet_group_start(3, 0, 0);
    bullet_group_main();
    ASSERT_EQ(bullet_group[0].bullet[0].hit_state, 1);
    enemy[3].cnt = 200;
    bullet_group_main();
    EXPECT_TRUE(all_zero(&bullet_group[0], sizeof(BulletGroup)));
    EXPECT_EQ(enemy[3].tackle, 0);
}

TEST_F(BulletGroups, MoveStepsFollowsAndShiftsWithTheScroll) {
    Enemy& o = make_owner(2);
    o.angle = 0.3;
    BulletGroup& g = bullet_group[0];
    g.state = 1;
    g.owner = 2;
    Bullet& plain = g.bullet[0];
    plain.active = 1;
    plain.x = 100;
    plain.y = 50;
    plain.ang = 0.7;
    plain.spd = 3;
    Bullet& rider = g.bullet[1];
    rider.active = 1;
    rider.follow = 1;
    rider.x = -5;
    Bullet& faded = g.bullet[2];   // above 1: moved like a live one
    faded.active = 2;
    faded.spd = 1;
    Bullet& removed = g.bullet[3];
    removed.active = 0;
    removed.spd = 4;
    removed.cnt = 9;
    scroll_speed = 2;
    bullet_group_move(0);
    EXPECT_EQ(plain.x, 100 + std::cos(0.7) * 3 - 2);
    EXPECT_EQ(plain.y, 50 + std::sin(0.7) * 3);
    EXPECT_EQ(plain.cnt, 1);
    EXPECT_EQ(rider.x, 320.0 - 2);   // placed on the owner, then shifted
    EXPECT_EQ(rider.y, 176.0);
    EXPECT_EQ(rider.ang, 0.3 + 1.570796326794894);
    EXPECT_EQ(faded.x, 1.0 - 2);
    EXPECT_EQ(faded.cnt, 1);
    EXPECT_EQ(removed.x, 0.0);
    EXPECT_EQ(removed.cnt, 9);
    EXPECT_EQ(g.state, 1);
    // Scrolling back never shifts.
    scroll_speed = -3;
    bullet_group_move(0);
    EXPECT_EQ(rider.x, 320.0);
}

TEST_F(BulletGroups, BehavioursTurnByVariantAndCounters) {
    struct Case {
        int behaviour, v, col, gc, bc;
        double turn;   // change of the angle from 1.0
    };
    const Case cases[] = {
        {22, 3, 0, 179, 0, 0.015},  {22, 3, 0, 180, 0, 0},     {23, 2, 2, 199, 0, 0.01},
        {23, 2, 1, 199, 0, -0.01},  {22, 2, 2, 200, 0, 0},     {22, 1, 0, 10, 0, 0},
        {41, 3, 0, 24, 0, 0.04},    {43, 3, 0, 25, 0, -0.04},  {41, 3, 0, 70, 900, 0.04},
        {41, 2, 0, 0, 149, 0.01},   {41, 2, 0, 0, 150, 0},     {43, 0, 0, 0, 149, -0.01},
        {43, 1, 0, 0, 150, 0},      {48, 0, 2, 0, 199, 0.01},  {48, 0, 2, 0, 200, 0},
        {48, 1, 0, 0, 60, 0.7},     {48, 1, 0, 0, 61, 0},      {48, 1, 3, 0, 5, -0.01},
        {48, 2, 0, 0, 29, 0},       {48, 0, 1, 0, 31, 0},      {7, 3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        bullet_group[0].variant = c.v;
        bullet_group[0].cnt = c.gc;
        Bullet& b = bullet_group[0].bullet[0];
        b.behaviour = c.behaviour;
        b.col = c.col;
        b.cnt = c.bc;
        b.ang = 1.0;
        EXPECT_EQ(bullet_special(0, 0), 0);
        EXPECT_EQ(b.ang, 1.0 + c.turn) << c.behaviour << " v" << c.v << " col" << c.col << " gc" << c.gc
                                       << " bc" << c.bc;
    }
}

TEST_F(BulletGroups, Behaviour61CyclesTheColour) {
    Bullet& b = bullet_group[0].bullet[0];
    b.behaviour = 61;
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0};
    for (int bc = 0; bc <= 12; ++bc) {
        b.cnt = bc;
        b.ang = 2.0;
        bullet_special(0, 0);
        EXPECT_EQ(b.col, expected[bc]) << bc;
        EXPECT_EQ(b.ang, 2.0);
    }
}

// Behaviour 48 draws inside the move, bullet by bullet in index order, on the
// frame each reaches bc = 30; odd colours of variant 0 turn the other way.
TEST_F(BulletGroups, Behaviour48DrawsInsideTheMoveInIndexOrder) {
    make_owner(0);
    BulletGroup& g = bullet_group[0];
    g.state = 1;
    g.variant = 0;
    const int cols[] = {1, 2, 3, 5};
    const int counts[] = {30, 30, 29, 30};
    for (int i = 0; i < 4; ++i) {
        Bullet& b = g.bullet[i];
        b.active = 1;
        b.behaviour = 48;
        b.col = cols[i];
        b.cnt = counts[i];
        b.ang = 1.0;
    }
    const std::vector<uint32_t> raw = raw_sequence(99, 4);
    seed_random(99);
    bullet_group_move(0);
    EXPECT_EQ(draws_since(99), 2);
    EXPECT_EQ(g.bullet[0].ang, 1.0 - (draw_of(raw[0], 7) + 1) * 0.1);
    EXPECT_EQ(g.bullet[1].ang, 1.0 + 0.01);   // even colour of variant 0
    EXPECT_EQ(g.bullet[2].ang, 1.0);          // not yet at 30
    EXPECT_EQ(g.bullet[3].ang, 1.0 - (draw_of(raw[1], 7) + 1) * 0.1);
    // The next frame the third reaches 30 and draws alone.
    seed_random(99);
    bullet_group_move(0);
    EXPECT_EQ(draws_since(99), 1);
    EXPECT_EQ(g.bullet[2].ang, 1.0 - (draw_of(raw[0], 7) + 1) * 0.1);
}

TEST_F(BulletGroups, PatternHelpersFollowTheConventions) {
    Enemy& o = make_owner(5, 1);
    o.shot_kind = 6;
    o.power = 9;
    o.angle = 0.4;
    bullet_group_start(5, 1, 6);
    BulletGroup& g = bullet_group[0];
    g.ang = 1.2;
    player.x = 400;
    player.y = 236;
    EXPECT_EQ(group_aim(0), std::atan2(236.0 - 176, 400.0 - 320));

    const int i = bullet_plain(0, 0.25, 3.5);
    const Bullet& b = g.bullet[i];
    EXPECT_EQ(b.x, 320.0);
    EXPECT_EQ(b.y, 176.0);
    EXPECT_EQ(b.power, 9.0);
    EXPECT_EQ(b.col, 1);
    EXPECT_EQ(b.kind, 6);
    EXPECT_EQ(b.behaviour, 0);

    // Side points mix the stored aim (x) and the current facing (y).
    double x, y;
    group_side_point(0, 10, 1, &x, &y);
    EXPECT_EQ(x, 320 + 10 * std::cos(1.2 + 1.570796326794894));
    EXPECT_EQ(y, 176 + 10 * std::sin(0.4 + 1.570796326794894));
    group_side_point(0, 10, -1, &x, &y);
    EXPECT_EQ(x, 320 - 10 * std::cos(1.2 + 1.570796326794894));
    EXPECT_EQ(y, 176 - 10 * std::sin(0.4 + 1.570796326794894));

    // Facing left: pi <= rad_normalize(angle + pi/2) <= 2 pi, both ends in.
    struct Facing {
        double angle;
        bool left;
    };
    const Facing facings[] = {{PI - HALF_PI, true}, {PI, true}, {4.0, true}, {-2.0, true}, {0.0, false}, {-HALF_PI, false}, {1.0, false}};
    for (const Facing& f : facings) {
        o.angle = f.angle;
        EXPECT_EQ(group_owner_faces_left(0), f.left) << f.angle;
    }

    // Slowing and speeding touch every slot, live or not.
    g.bullet[7].spd = 2.0;
    g.bullet[8].active = 1;
    g.bullet[8].spd = 1.0;
    group_slow_to(0, 1.5, 0.25);
    EXPECT_EQ(g.bullet[7].spd, 1.75);
    EXPECT_EQ(g.bullet[8].spd, 1.0);
    group_speed_up_to(0, 1.5, 0.25);
    EXPECT_EQ(g.bullet[8].spd, 1.25);
    EXPECT_EQ(g.bullet[7].spd, 1.75);
    EXPECT_EQ(g.bullet[9].spd, 0.25);
}

}  // namespace
