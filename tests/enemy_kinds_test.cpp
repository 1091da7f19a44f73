// Enemy kinds 0 to 9: the first act by entry value, the groups each act
// starts on its frame with its mode and flag, the frame rules, and the cells
// that wait for the later kinds.
#include "action/geometry.h"
#include "enemy/enemy_table.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <vector>

namespace {

using EnemyKinds = EnemyWorld;

// Entry counts whose cycle value is 0, 25, 50, 75, 100 (row 0).
constexpr int COUNT_FOR_ENTRY[5] = {7, 0, 2, 1, 6};

// One row covers the variants of a kind that share the same first acts, so a kind whose variants
// differ has several rows.
struct EntryCase {
    int pattern;
    int variants[4];   // -1 ends the list
    // Indexed like COUNT_FOR_ENTRY. Kind 0 variant 3 has {1, 1, 2, 2, 3}, so k = 2, entry value
    // 50, must give act 2.
    int act[5];        // by entry value 0, 25, 50, 75, 100
};

// Calls the act function once on a newly placed enemy, which makes it draw its entry value and
// choose its act from that value in the same call.
TEST_F(EnemyKinds, FirstActByEntryValue) {
    const EntryCase cases[] = {
        {0, {0, 1, 2, -1}, {1, 1, 1, 2, 2}},
        {0, {3, -1}, {1, 1, 2, 2, 3}},
        {1, {0, 1, 2, -1}, {1, 1, 1, 2, 2}},
        {1, {3, -1}, {1, 1, 2, 2, 2}},
        {2, {0, 1, 2, 3}, {1, 1, 1, 1, 1}},
        {3, {0, 1, 2, 3}, {1, 1, 1, 1, 2}},
        {4, {0, 1, -1}, {1, 1, 1, 2, 2}},
        {4, {2, -1}, {1, 1, 1, 2, 3}},
        {4, {3, -1}, {1, 1, 2, 2, 3}},
        {5, {0, 1, 2, -1}, {1, 1, 1, 2, 3}},
        {5, {3, -1}, {1, 1, 2, 2, 3}},
        {6, {0, 1, -1}, {1, 1, 2, 2, 4}},
        {6, {2, 3, -1}, {2, 2, 4, 1, 4}},
        {7, {0, 1, 2, 3}, {1, 1, 1, 2, 2}},
        {8, {0, 1, -1}, {1, 1, 2, 3, 4}},
        {8, {2, 3, -1}, {2, 2, 3, 4, 4}},   // variants 2 and 3 never take act 1
        {9, {0, 1, 2, 3}, {1, 1, 2, 3, 3}},
    };
    for (const EntryCase& c : cases) {
        for (const int v : c.variants) {
            // Rows that name all four variants have no -1; there the array's own length ends the
            // loop.
            if (v < 0) break;
            for (int k = 0; k < 5; ++k) {
                EnemyWorld::reset();
                Enemy& e = place(0, c.pattern, v, 320, 176);
                // Must be set before the call, because the entry value follows from this count: k
                // = 4 sets 6 and expects 100.
                e.entry_count = COUNT_FOR_ENTRY[k];
                enemyact_table[c.pattern][v](0);
                // Checked apart from the act, so a changed cycle of entry values can be told from
                // a changed choice of act.
                EXPECT_EQ(e.entry, k * 25);
                EXPECT_EQ(e.act, c.act[k]) << c.pattern << "/" << v << " entry " << k * 25;
                EXPECT_EQ(e.cnt, 1);
            }
        }
    }
}

// The first four fields set up the call, with at being the cnt before it; the other four are what
// the enemy and its group must hold afterwards.
struct GroupCase {
    int pattern, variant, act, at;
    int group, kind, mode, flag;
};

// Tries each row one frame early, on time and one frame late, so a group that starts on a wrong or
// an extra frame fails. Kind 4 variant 3 act 2 starts two groups and has its own test below.
TEST_F(EnemyKinds, ActsStartTheirGroupsOnTheirFrame) {
    const GroupCase cases[] = {
        {0, 0, 1, 100, 2, 8, 0, 0},   {0, 0, 2, 2, 0, 0, 0, 0},     {0, 1, 1, 100, 1, 5, 0, 0},
        {0, 1, 2, 2, 0, 0, 1, 0},     {0, 2, 1, 100, 3, 5, 0, 0},   {0, 2, 2, 2, 0, 0, 1, 0},
        {0, 3, 1, 100, 3, 0, 0, 0},   {0, 3, 2, 100, 5, 5, 0, 0},   {0, 3, 3, 2, 0, 0, 1, 0},
        {1, 0, 1, 100, 5, 1, 0, 0},   {1, 0, 2, 2, 0, 0, 1, 0},     {1, 1, 1, 100, 6, 1, 0, 0},
        {1, 2, 1, 100, 5, 1, 0, 1},   {1, 3, 1, 150, 5, 1, 0, 0},   {1, 3, 2, 2, 0, 0, 1, 0},
        {2, 0, 3, 2, 10, 5, 0, 0},    {2, 2, 3, 2, 10, 5, 0, 0},    {2, 1, 3, 2, 10, 2, 0, 0},
        {2, 3, 3, 2, 10, 2, 0, 1},    {3, 1, 1, 2, 0, 0, 3, 0},     {3, 2, 2, 2, 0, 0, 3, 1},
        {4, 0, 1, 20, 1, 1, 0, 2},    {4, 0, 2, 100, 5, 8, 0, 1},   {4, 1, 1, 20, 1, 1, 0, 0},
        {4, 1, 2, 100, 8, 4, 0, 0},   {4, 2, 1, 20, 1, 1, 0, 0},    {4, 2, 2, 100, 8, 4, 0, 1},
        {4, 2, 3, 100, 3, 2, 0, 0},   {4, 3, 1, 20, 1, 1, 0, 0},    {4, 3, 3, 100, 3, 2, 0, 0},
        {5, 0, 1, 20, 1, 1, 0, 0},    {5, 0, 2, 20, 1, 4, 0, 0},    {5, 0, 3, 20, 1, 5, 0, 0},
        {5, 2, 2, 20, 1, 4, 0, 0},    {5, 1, 1, 20, 1, 5, 0, 0},    {5, 1, 2, 20, 5, 1, 0, 0},
        {5, 1, 3, 20, 1, 4, 0, 0},    {5, 3, 1, 20, 4, 4, 0, 0},    {5, 3, 2, 20, 5, 1, 0, 0},
        {5, 3, 3, 20, 1, 5, 0, 0},    {6, 0, 1, 100, 10, 5, 0, 0},  {6, 1, 3, 2, 10, 4, 0, 0},
        {6, 0, 4, 100, 1, 5, 0, 0},   {6, 2, 1, 50, 10, 5, 0, 0},   {6, 3, 3, 2, 10, 4, 0, 0},
        {6, 2, 4, 100, 9, 1, 0, 0},   {7, 0, 2, 2, 0, 0, 7, 0},     {7, 0, 3, 2, 10, 5, 0, 4},
        {7, 2, 3, 2, 10, 5, 0, 4},    {7, 1, 2, 2, 0, 0, 7, 0},     {7, 1, 3, 2, 53, 1, 0, 0},
        {7, 3, 3, 2, 53, 1, 0, 0},    {8, 0, 1, 100, 12, 4, 0, 0},  {8, 1, 2, 50, 10, 5, 0, 2},
        {8, 0, 3, 100, 4, 4, 0, 0},   {8, 1, 4, 2, 0, 0, 10, 0},    {8, 2, 2, 50, 10, 5, 0, 3},
        {8, 3, 3, 100, 4, 7, 0, 1},   {8, 2, 4, 100, 12, 4, 0, 0},  {9, 0, 1, 50, 10, 0, 0, 0},
        {9, 1, 2, 100, 8, 5, 0, 2},   {9, 3, 3, 100, 39, 4, 0, 0},
    };
    for (const GroupCase& c : cases) {
        // For at = 100 this gives 99, 100 and 101, and only 100 may start the group.
        for (const int b : {c.at - 1, c.at, c.at + 1}) {
            // Enemies and groups are globals. Without the reset, the group started at c.at would
            // still fill slot 0 when c.at + 1 expects it empty.
            EnemyWorld::reset();
            player.x = 100;
            player.y = 300;
            Enemy& e = place(0, c.pattern, c.variant, 320, 176);
            e.act = c.act;
            // Jumps straight to the frame under test; the frames before it are not run, so a row
            // can't depend on what they would have done.
            e.cnt = b;
            // A nonzero mark, so that the check for 0 below shows that starting a group clears it.
            e.resume_act = 5;
            enemyact_table[c.pattern][c.variant](0);
            const bool due = b == c.at;
            EXPECT_EQ(bullet_group[0].state, due ? 1 : 0)
                << c.pattern << "/" << c.variant << " act " << c.act << " b " << b;
            EXPECT_EQ(bullet_group[1].state, 0);
            // The remaining fields are only settled by a started group, so the frames on either
            // side stop here.
            if (!due) continue;
            EXPECT_EQ(bullet_group[0].pattern, c.group) << c.pattern << "/" << c.variant << " act " << c.act;
            EXPECT_EQ(bullet_group[0].owner, 0);
            EXPECT_EQ(e.shot_kind, c.kind) << c.pattern << "/" << c.variant << " act " << c.act;
            EXPECT_EQ(e.resume_act, 0);
            // Kind 6 is left out of this check, so the mode column of its rows carries no
            // expectation.
            if (c.pattern != 6) { EXPECT_EQ(e.shot_mode, c.mode) << c.pattern << "/" << c.variant << " act " << c.act; }
            EXPECT_EQ(e.shot_flag, c.flag) << c.pattern << "/" << c.variant << " act " << c.act;
            EXPECT_EQ(debug_overlay_line_count(), 0);
        }
    }
}

// Both groups share the enemy's single set of shot fields. Kind 2 is what the table lists for
// group 3 in act 3, while flag 1 is what it lists for group 5 in variant 0.
TEST_F(EnemyKinds, HatogamiThirdVariantStartsTwoGroupsInOneFrame) {
    player.x = 100;
    player.y = 300;
    Enemy& e = place(0, 4, 3, 320, 176);
    e.act = 2;
    e.cnt = 100;
    enemyact_table[4][3](0);
    EXPECT_EQ(bullet_group[0].state, 1);
    EXPECT_EQ(bullet_group[0].pattern, 5);
    EXPECT_EQ(bullet_group[1].state, 1);
    EXPECT_EQ(bullet_group[1].pattern, 3);
    EXPECT_EQ(e.shot_kind, 2);
    EXPECT_EQ(e.shot_flag, 1);
    EXPECT_EQ(e.act, 2);

    // The doubled zigzag leaves the same step as one (act 3 of variant 2).
    Enemy& once = place(1, 4, 2, 320, 176);
    // The comparison enemy stands in slot 1 at the same starting point, so equal speed, angles and
    // position mean that both took the same step.
    once.act = 3;
    once.cnt = 100;
    enemyact_table[4][2](1);
    EXPECT_EQ(e.speed, once.speed);
    EXPECT_EQ(e.move_angle, once.move_angle);
    EXPECT_EQ(e.angle, once.angle);
    EXPECT_EQ(e.x, once.x);
    EXPECT_EQ(e.y, once.y);
}

// Act 1 at cnt 50 must hand over to act 3 and restart the count at 1, with the player level with
// the enemy and 300 to its left.
TEST_F(EnemyKinds, MogamiWalksToItsShotActThenStands) {
    player.x = 100;
    player.y = 176;
    Enemy& e = place(0, 2, 1, 400, 176);
    e.act = 1;
    e.cnt = 50;
    enemyact_table[2][1](0);
    EXPECT_EQ(e.act, 3);
    EXPECT_EQ(e.cnt, 1);
    // Moves on to cnt 2, the frame on which the table above has act 3 of this kind start group 10.
    enemy[0].cnt = 2;
    enemy[0].speed = 0;
    enemyact_table[2][1](0);
    EXPECT_EQ(bullet_group[0].pattern, 10);
    EXPECT_EQ(e.speed, 0);
    // Mogami has no act 2.
    e.act = 2;
    // An act the kind lacks is reported in the log with its number, which is why the text searched
    // for ends in 2.
    enemyact_table[2][1](0);
    EXPECT_TRUE(log_has("enemyact不正2"));
}

// The enemy's state before one call, and the picture index expected after it. Speed and tackle
// matter to some kinds: kind 3 facing right with tackle 1 at cnt 5 shows 14.
struct FrameCase {
    int pattern, variant, cnt;
    double speed;
    int tackle;
    bool left;
    int frame;
};

TEST_F(EnemyKinds, FrameRules) {
    const double LEFT = PI, RIGHT = 0;
    const FrameCase cases[] = {
        {0, 0, 13, 0, 0, true, 2},     {0, 0, 13, 0, 0, false, 8},
        {1, 0, 23, 0, 0, false, 9},    {1, 0, 5, 0, 0, true, 0},
        {2, 0, 9, 1, 0, false, 12},    {2, 0, 19, 1, 0, true, 9},    {2, 0, 7, 0, 0, true, 1},
        {2, 0, 11, 0, 0, false, 3},
        {3, 0, 5, 0, 1, false, 14},    {3, 0, 5, 0, 0, true, 2},     {3, 0, 7, 0, 1, true, 7},
        {4, 0, 7, 0, 0, true, 6},      {4, 0, 31, 0, 0, false, 15},
        {5, 0, 30, 0, 0, false, 15},   {5, 0, 16, 0, 0, true, 7},
        {6, 0, 14, 0, 0, false, 9},    {6, 0, 3, 0, 0, true, 1},
        {7, 0, 5, 0, 1, true, 12},     {7, 0, 5, 0, 1, false, 20},   {7, 0, 20, 0, 0, true, 1},
        {7, 0, 35, 0, 0, false, 9},    {7, 0, 44, 0, 0, true, 3},
        {8, 0, 13, -1, 0, true, 11},   {8, 0, 13, 1, 0, false, 16},  {8, 0, 13, 0, 0, false, 6},
        {8, 0, 30, -1, 0, false, 14},
        {9, 0, 35, 0, 0, true, 5},
    };
    for (const FrameCase& c : cases) {
        EnemyWorld::reset();
        Enemy& e = place(0, c.pattern, c.variant, 320, 176);
        e.act = 9;   // an act no kind has: nothing steers, the frame rule still runs
        e.cnt = c.cnt;
        e.speed = c.speed;
        e.tackle = c.tackle;
        e.angle = c.left ? LEFT : RIGHT;
        // The same in every row and neither left nor right. Rows that differ only in left, such as
        // kind 0 at cnt 13 with 2 and 8, therefore get their side from angle.
        e.move_angle = HALF_PI;
        enemyact_table[c.pattern][c.variant](0);
        EXPECT_EQ(e.frame, c.frame) << c.pattern << " cnt " << c.cnt << " speed " << c.speed;
    }
}

// Runs 700 frames, past the start-over, so the final act 1 belongs to a later round than the one
// checked on the first frame.
TEST_F(EnemyKinds, LaterKindsEnterStandAndStartOver) {
    for (const int p : {10, 12, 28, 46, 62}) {
        EnemyWorld::reset();
        Enemy& e = place(0, p, 1, 320, 176);
        for (int f = 0; f < 700; ++f) {
            // Goes through the per-frame entry point, where the tests above call the table
            // directly.
            enemy_main();
            if (f == 0) { EXPECT_EQ(e.act, 1); }
        }
        EXPECT_EQ(e.act, 1);
        EXPECT_GE(e.entry_count, 2);   // started over at frame 600
        EXPECT_EQ(bullet_group[0].state, 0);
        EXPECT_EQ(debug_overlay_line_count(), 0);
    }
}

}  // namespace
