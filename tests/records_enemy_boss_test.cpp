// Enemy and boss records: the span the exact-copy test compares, whole-slot
// zeroing and the constant per-kind tables.
#include "boss/records.h"
#include "enemy/records.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

// The exact-copy test covers the fields before draw_ang and nothing else:
// not the padding, not draw_ang and the fields after it.
TEST(RecordsEnemyBoss, ComparedSpanEndsBeforeDrawAngle) {
    Bullet a, b;
    std::memset(&a, 0x11, sizeof a);
    std::memset(&b, 0x11, sizeof b);
    auto* pb = reinterpret_cast<unsigned char*>(&b);
    pb[108] = 0x99;   // padding before draw_ang
    b.draw_ang = 2.0;
    b.hit_state = 2;
    b.ang = 1.0;
    b.ang2 = 3.0;
    EXPECT_EQ(std::memcmp(&a, &b, BULLET_COMPARED_BYTES), 0);
    b.fade = 200;   // the last compared field
    EXPECT_NE(std::memcmp(&a, &b, BULLET_COMPARED_BYTES), 0);
}

// Code scans free slots too, so every clear wipes the slot, padding included.
TEST(RecordsEnemyBoss, ClearZeroesWholeSlot) {
    Bullet& b = bullet_group[3].bullet[249];
    EXPECT_TRUE(clears_whole(b, [&] { clear_bullet(b); }));

    EXPECT_TRUE(clears_whole(enemy[24], [&] { clear_enemy(enemy[24]); }));

    EXPECT_TRUE(clears_whole(bullet_group[39], [&] { clear_bullet_group(bullet_group[39]); }));

    EXPECT_TRUE(clears_whole(barrage[2], [&] { clear_barrage(barrage[2]); }));

    EXPECT_TRUE(clears_whole(boss, [&] { clear_boss(); }));
}

// Rows without an enemy kind are zero in every table; the kinds' rows are
// filled, including the values at the edges of their types.
TEST(RecordsEnemyBoss, EnemyKindTables) {
    for (int p = 0; p < ENEMY_PATTERNS; ++p) {
        const bool empty = p == 38 || p == 39 || (p >= 47 && p <= 49) || (p >= 53 && p <= 59) || p >= 63;
        for (int v = 0; v < ENEMY_VARIANTS; ++v) {
            if (empty) {
                EXPECT_EQ(enemy_hp_table[p][v], 0) << p;
                EXPECT_EQ(enemy_power_table[p][v], 0) << p;
                EXPECT_EQ(enemy_grade_table[p][v], 0) << p;
            } else {
                EXPECT_GT(enemy_hp_table[p][v], 0) << p << "/" << v;
                EXPECT_NE(enemy_power_table[p][v], 0) << p << "/" << v;
            }
        }
        if (empty) {
            EXPECT_EQ(enemy_radius_table[p], 0) << p;
            EXPECT_EQ(enemy_attribute_table[p], 0) << p;
            EXPECT_EQ(enemy_drop_kind_table[p], 0) << p;
            EXPECT_EQ(enemy_drop_chance_table[p], 0) << p;
        } else {
            EXPECT_GT(enemy_radius_table[p], 0) << p;
        }
    }
    EXPECT_EQ(enemy_power_table[11][3], -6);        // nukogami 3 hits with a negative power
    EXPECT_EQ(enemy_hp_table[46][2], 2000000);
    EXPECT_EQ(enemy_radius_table[31], 98);
    EXPECT_EQ(enemy_grade_table[45][0], 9);
    EXPECT_EQ(enemy_attribute_table[41], 6);
    EXPECT_EQ(enemy_drop_kind_table[62], 5);
    EXPECT_EQ(enemy_drop_chance_table[61], 4);
}

TEST(RecordsEnemyBoss, BossSizeTable) {
    struct Row { int kind; uint8_t w, h, range, through, no_cast_pose, frame_count; };
    const Row rows[] = {
        {0, 96, 96, 7, 1, 0, 0},    {3, 200, 172, 70, 1, 0, 1}, {6, 80, 80, 35, 0, 1, 3},
        {11, 96, 112, 45, 0, 1, 5}, {23, 70, 70, 30, 0, 1, 3},  {29, 112, 96, 35, 0, 1, 6},
        {30, 192, 128, 40, 0, 1, 7},
    };
    for (const Row& r : rows) {
        const BossSize& s = boss_size[r.kind];
        EXPECT_EQ(s.w, r.w) << r.kind;
        EXPECT_EQ(s.h, r.h) << r.kind;
        EXPECT_EQ(s.range, r.range) << r.kind;
        EXPECT_EQ(s.through, r.through) << r.kind;
        EXPECT_EQ(s.no_cast_pose, r.no_cast_pose) << r.kind;
        EXPECT_EQ(s.frame_count, r.frame_count) << r.kind;
    }
    for (int k : {12, 13, 14, 18, 19, 20, 21, 22, 31, 35, 39})
        EXPECT_TRUE(all_zero(&boss_size[k], sizeof boss_size[k])) << k;
}

TEST(RecordsEnemyBoss, BossKindTables) {
    // Weno's chapters: story rows 13, 16 and 19 of the second-year routes.
    for (int row : {13, 16, 19})
        for (int col = 3; col <= 5; ++col) EXPECT_EQ(boss_kind_story[row][col], 29) << row << "," << col;
    // The filler cells of the first-year routes fight Gagami's driver with kind 0.
    for (int row = 12; row <= 21; ++row)
        for (int col = 0; col <= 2; ++col) EXPECT_EQ(boss_kind_story[row][col], 0) << row;
    // Nothing beyond row 21 or column 5.
    for (int row = 0; row < BOSS_STORY_ROWS; ++row)
        for (int col = 0; col < BOSS_STORY_COLUMNS; ++col)
            if (row > 21 || col > 5) {
                EXPECT_EQ(boss_kind_story[row][col], 0) << row << "," << col;
            }
    EXPECT_EQ(boss_kind_story[20][3], 30);
    EXPECT_EQ(boss_kind_story[8][3], 23);
    // Two category-2 cells without a driver still hold a kind.
    EXPECT_EQ(boss_kind_training[3][1], 6);
    EXPECT_EQ(boss_kind_training[6][1], 18);
    EXPECT_EQ(boss_kind_training[17][1], 29);
    EXPECT_EQ(std::memcmp(boss_kind_training, boss_kind_hard, sizeof boss_kind_hard), 0);
}
