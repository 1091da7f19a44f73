// Player build and stats: the double-then-truncate formulas, the equipment
// queries, the build snapshot and its restore, the fixed event build and
// companion unit 0's values.
#include "online/records.h"
#include "tests/player_fixture.h"

#include <gtest/gtest.h>

namespace {

using PlayerBuild = PlayerWorld;

// Equipment row c: slots 0..3 and the extra slot.
void equip(int c, int s0, int s1, int s2, int s3, int extra) {
    const int ids[5] = {s0, s1, s2, s3, extra};
    for (int k = 0; k < 5; ++k) progress.equip[c][k] = ids[k];
}

}  // namespace

// The product is formed left to right in double and truncated once:
// 170 x 0.7 = 118.99999999999999 and 175 x 0.7 x 1.2 comes to 146, not 147.
TEST_F(PlayerBuild, StatsTruncateTheDoubleProductOnce) {
    equip(0, 0, 0, 0, 0, 13);          // sub-weapon 13 in the extra slot: x 0.7
    progress.status[0] = 70;           // shot: 170
    progress.status[1] = 70;           // blade: 170
    player_stats(0);
    EXPECT_EQ(player.shot_base, 118);
    EXPECT_EQ(player.blade_base, 118);

    equip(0, 4, 0, 0, 0, 13);          // and sub-weapon 4 owned at level 2: shots x 1.2
    progress.item_flag[4] = 2;
    progress.status[0] = 75;
    player_stats(0);
    EXPECT_EQ(player.shot_base, 146);
    EXPECT_EQ(player.blade_base, 118);   // level 2 leaves blades unreduced
}

TEST_F(PlayerBuild, StatsEdgeCases) {
    struct Case {
        const char* name;
        void (*setup)();
        int chara;
        int shot, blade, bomb, bombs;
        double hp_max, defense, graze_range;
        int weapon_time;
    };
    const Case cases[] = {
        {"plain", [] {}, 0, 100, 100, 100, 2, 500, 1, 18, 0},
        {"special loadout drops every bonus",
         [] {
             equip(0, 14, 5, 13, 4, 22);
             progress.item_flag[5] = 2;
             progress.status[0] = 100;
             progress.status[2] = 300;
             progress.status[4] = 100;
             progress.temp_item[5] = 1;
         },
         0, 100, 100, 100, 2, 500, 1, 18, 0},
        {"item 5 in the extra slot: +20 but no weapon time",
         [] {
             equip(0, 0, 0, 0, 0, 5);
             progress.item_flag[5] = 2;
         },
         0, 120, 120, 100, 2, 500, 1, 18, 0},
        {"item 5 owned at level 2 in a slot: +30 and the weapon",
         [] {
             equip(0, 5, 0, 0, 0, 0);
             progress.item_flag[5] = 2;
         },
         0, 130, 130, 100, 2, 500, 1, 18, 1800},
        {"item 4 at level 1: shots x 1.2, blades x 0.9",
         [] {
             equip(0, 4, 0, 0, 0, 0);
             progress.item_flag[4] = 1;
         },
         0, 120, 90, 100, 2, 500, 1, 18, 0},
        {"assist in story mode",
         [] { progress.option[5] = 1; },
         0, 300, 300, 200, 2, 500, 2.5, 18, 0},
        {"assist is off in training",
         [] {
             progress.option[5] = 1;
             gl.mode = 1;
         },
         0, 100, 100, 100, 2, 500, 1, 18, 0},
        {"graze level 1",
         [] {
             equip(0, 9, 0, 0, 0, 0);
             progress.item_flag[9] = 1;
         },
         0, 100, 100, 100, 2, 500, 1, 23, 0},
        {"graze level 2",
         [] {
             equip(0, 9, 0, 0, 0, 0);
             progress.item_flag[9] = 2;
         },
         0, 100, 100, 100, 2, 500, 1, 24, 0},
        {"temp items", [] { for (int i = 1; i <= 5; ++i) progress.temp_item[i] = 1; }, 0, 120, 120, 100, 3, 550, 1, 18,
         0},
        {"slot 1 has no blade", [] {}, 1, 100, 0, 100, 2, 500, 1, 18, 0},
        {"slot 3 has no shot", [] {}, 3, 0, 100, 100, 2, 500, 1, 18, 0},
        {"slot 8 is fixed",
         [] {
             progress.status[2] = 300;
             equip(8, 1, 2, 3, 4, 5);
         },
         8, 100, 100, 100, 2, 999, 1, 18, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_player_world();
        k.setup();
        player_stats(k.chara);
        EXPECT_EQ(player.shot_base, k.shot);
        EXPECT_EQ(player.blade_base, k.blade);
        EXPECT_EQ(player.bomb_base, k.bomb);
        EXPECT_EQ(player.bombs, k.bombs);
        EXPECT_EQ(player.hp_max, k.hp_max);
        EXPECT_DOUBLE_EQ(player.defense_base, k.defense);
        EXPECT_EQ(player.graze_range, k.graze_range);
        EXPECT_EQ(player.weapon_time, k.weapon_time);
    }
    // Slot 8's row is rewritten to the special loadout.
    EXPECT_EQ(progress.equip[8][0], 14);
    EXPECT_EQ(progress.equip[8][4], 0);
}

TEST_F(PlayerBuild, ClampLowersOnlyLevelsAboveTheirCap) {
    const int32_t before[15] = {200, 10, 400, 50, 166, 41, 10, 0, -3, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 15; ++i) progress.status[i] = before[i];
    clamp_status();
    const int32_t after[15] = {165, 10, 365, 50, 165, 40, 0, 0, -3, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(progress.status[i], after[i]) << i;
}

TEST_F(PlayerBuild, SubweaponLevelTestsTheExtraSlotBeforeTheLoadout) {
    equip(0, 14, 7, 0, 0, 9);
    progress.item_flag[7] = 2;
    EXPECT_EQ(subweapon_level(0, 9), 1);   // extra slot, even under the loadout, owned or not
    EXPECT_EQ(subweapon_level(0, 7), 0);   // every other id is off under the loadout
    equip(0, 3, 7, 0, 0, 9);
    progress.item_flag[3] = 0;
    EXPECT_EQ(subweapon_level(0, 7), 2);   // owned level
    EXPECT_EQ(subweapon_level(0, 3), 0);   // equipped but not owned
    EXPECT_EQ(subweapon_level(0, 11), 0);  // not equipped
    EXPECT_EQ(subweapon_level(-1, 9), 0);
    EXPECT_EQ(subweapon_level(10, 9), 0);

    player.chara = 0;
    progress.item_level[6] = -4;
    progress.item_level[8] = 2;
    EXPECT_EQ(item_level(6), 0);   // negative reads as 0
    EXPECT_EQ(item_level(8), 2);
    progress.equip[0][0] = 14;
    EXPECT_EQ(item_level(8), 0);
    EXPECT_EQ(item_level(30), 0);
}

// A playback takes the replay's build for the replay's character; when it ends
// the player's own build comes back whole, equipment row included, even when a
// stage changed the character in between.
TEST_F(PlayerBuild, RestoreGivesTheOwnBuildBackWhole) {
    for (int i = 0; i < 15; ++i) progress.status[i] = 10 + i;
    for (int i = 0; i < 10; ++i) progress.story_flag[i] = i % 2;
    for (int i = 0; i < 60; ++i) progress.item_flag[i] = i % 3;
    for (int i = 0; i < 30; ++i) progress.item_level[i] = i % 4;
    for (int i = 0; i < 30; ++i) progress.temp_item[i] = i % 2;
    for (int i = 0; i < 10; ++i) progress.option[i] = (i + 1) % 2;
    for (int c = 0; c < 10; ++c) equip(c, c, c + 1, c + 2, c + 3, c + 4);
    progress.vuzuriv_slot = 7;
    progress.vuzuriv_slot2 = 9;
    static Progress own;
    own = progress;

    player.chara = 2;   // the character chosen before the playback
    save_build();
    EXPECT_EQ(saved_build_row, 2);

    Build rep{};
    for (int i = 0; i < 15; ++i) rep.status[i] = 99;
    rep.story_flag[0] = -1;
    for (int k = 0; k < 5; ++k) rep.equip[k] = 20 + k;
    rep.vuzuriv_slot = 3;
    player.chara = 3;   // the replay's character
    restore_build(rep, player.chara);
    EXPECT_EQ(progress.status[4], 99);
    EXPECT_EQ(progress.story_flag[0], 65535);   // widened without sign
    EXPECT_EQ(progress.equip[3][0], 20);
    EXPECT_EQ(progress.equip[2][0], 2);         // other rows untouched
    EXPECT_EQ(progress.vuzuriv_slot, 3);

    player.chara = 0;   // a mid-stage character change
    restore_saved_build();
    EXPECT_EQ(0, std::memcmp(progress.status, own.status, sizeof own.status));
    EXPECT_EQ(0, std::memcmp(progress.story_flag, own.story_flag, sizeof own.story_flag));
    EXPECT_EQ(0, std::memcmp(progress.item_flag, own.item_flag, sizeof own.item_flag));
    EXPECT_EQ(0, std::memcmp(progress.item_level, own.item_level, sizeof own.item_level));
    EXPECT_EQ(0, std::memcmp(progress.temp_item, own.temp_item, sizeof own.temp_item));
    EXPECT_EQ(0, std::memcmp(progress.option, own.option, sizeof own.option));
    EXPECT_EQ(progress.equip[3][0], 20);   // the replay's row stays as the playback left it ...
    for (int c : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {   // ... every other row is the player's own
        for (int k = 0; k < 5; ++k) EXPECT_EQ(progress.equip[c][k], own.equip[c][k]) << c << "," << k;
    }
    EXPECT_EQ(progress.vuzuriv_slot, 7);
    EXPECT_EQ(progress.vuzuriv_slot2, 9);
}

TEST_F(PlayerBuild, SnapshotKeepsTheLowBitsOfEachField) {
    progress.story_flag[0] = 0x12345;
    progress.item_flag[1] = 0x1FF;
    progress.option[2] = -1;
    player.chara = 1;
    equip(1, 11, 12, 13, 14, 15);
    save_build();
    EXPECT_EQ(saved_build.story_flag[0], 0x2345);
    EXPECT_EQ(saved_build.item_flag[1], 0xFF);
    EXPECT_EQ(saved_build.option[2], 0xFFFF);
    EXPECT_EQ(saved_build.equip[4], 15);
    restore_saved_build();
    EXPECT_EQ(progress.option[2], 65535);
}

TEST_F(PlayerBuild, FixedBuildWalksTheEventEquipment) {
    struct Case {
        int before[4];
        int event[4];
        int after[4];
    };
    const Case cases[] = {
        {{3, 0, 7, 0}, {0, 0, 0, 0}, {3, 0, 7, 0}},      // zero ids keep slots 0 and 2
        {{3, 0, 7, 0}, {9, 0, 8, 0}, {9, 3, 8, 7}},      // old ids move into slots 1 and 3
        {{3, 0, 7, 0}, {3, 0, 7, 0}, {3, 0, 7, 0}},      // not when they equal the new slot
        {{3, 5, 7, 6}, {14, 1, 2, 4}, {14, 0, 0, 0}},    // the loadout empties the rest and stops
        {{3, 5, 7, 6}, {5, 14, 6, 0}, {5, 0, 0, 0}},     // and so it does from a later slot
        {{3, 5, 7, 6}, {0, 0, 14, 9}, {3, 0, 0, 0}},     // slots 1 to 3 empty, 14's own slot too
    };
    for (const Case& k : cases) {
        reset_player_world();
        progress.sortie_chara = 4;
        for (int s = 0; s < 4; ++s) {
            progress.equip[4][s] = k.before[s];
            event_info.equip[s] = k.event[s];
        }
        fixed_build();
        for (int s = 0; s < 4; ++s) EXPECT_EQ(progress.equip[4][s], k.after[s]) << s;
    }
    EXPECT_EQ(progress.status[2], 365);
    EXPECT_EQ(progress.item_flag[14], 1);
    EXPECT_EQ(progress.item_flag[23], 2);
    EXPECT_EQ(progress.item_flag[0], 0);
    EXPECT_EQ(progress.item_level[3], 2);
    EXPECT_EQ(progress.item_level[22], 9);
    EXPECT_EQ(progress.item_level[26], 0);
    EXPECT_EQ(progress.temp_item[5], 1);
    EXPECT_EQ(progress.story_flag[3], 1);
    for (int& e : event_info.equip) e = 0;
}

TEST_F(PlayerBuild, CompanionValuesTruncateAfterEachFactor) {
    VuzurivRecord& r = companion[0].record;
    r.level = 0;
    r.range_pt = 38;   // range 7.6
    r.special = 10009;
    r.attack_pt = 5;
    r.vitality_pt = 3;
    r.ability = 3;     // attack x 1.2: 10 -> 12
    r.type = 7;
    progress.vuzuriv_slot = 0;
    vuzuriv_setup();
    EXPECT_EQ(companion[0].present, 0);   // no active slot: no companion

    progress.vuzuriv_slot = 1;
    vuzuriv_setup();
    EXPECT_EQ(companion[0].present, 1);
    EXPECT_EQ(companion[0].range, 9.0);
    EXPECT_EQ(companion[0].attack, 12);
    EXPECT_EQ(companion[0].vitality_max, 300);
    EXPECT_EQ(companion[0].aura, 1);
    EXPECT_EQ(companion[1].present, 0);

    companion[0].x = 50;
    companion[0].cnt = 9;
    vuzuriv_reset();
    EXPECT_EQ(companion[0].x, 0.0);
    EXPECT_EQ(companion[0].y, 176.0);
    EXPECT_EQ(companion[0].cnt, 0);
    EXPECT_EQ(companion[0].vitality, 300);   // vitality carries over between parts
}
