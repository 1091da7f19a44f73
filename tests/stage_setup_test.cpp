// Stage set-up: its order traps, the playback request with the player's own
// build kept aside, the per-stage tables' mends, and the records it empties.
#include "player/player.h"
#include "action/world_hash.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/stage_setup.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class StageSetup : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = new HeadlessPlatform(root_.path, false);
        replay_alloc_buffer();
        std::memset(&progress, 0, sizeof progress);
        progress.player_id = 7;
        gl = GameState{};
        replay.state = 0;
        text_mode = 0;
    }
    void TearDown() override { delete platform_; }

    int make_graphic() {
        std::vector<uint8_t> rgba(8 * 8 * 4, 255);
        return gfx_create_from_rgba(rgba.data(), 8, 8);
    }

    TempRoot root_;
    HeadlessPlatform* platform_ = nullptr;
};

TEST_F(StageSetup, ForcedCharactersFollowTheArgumentsInEveryMode) {
    struct Case {
        int mode, stage, route, chosen, fights;
    };
    const Case cases[] = {
        {1, 17, 5, 0, 3},   // training row 17 with a stale story route 5
        {0, 19, 3, 0, 5}, {0, 19, 4, 1, 5}, {2, 19, 5, 2, 5},
        {0, 19, 2, 4, 4},   // route 2 keeps the chosen one
        {0, 17, 4, 2, 2},
    };
    for (const Case& c : cases) {
        gl.mode = c.mode;
        progress.sortie_chara = c.chosen;
        stage_setup(c.stage, c.route);
        EXPECT_EQ(player.chara, c.fights) << c.mode << " " << c.stage << " " << c.route;
        EXPECT_EQ(progress.sortie_chara, c.fights);
    }
}

TEST_F(StageSetup, StartsFromEmptyRecordsAndTheFixedStartValues) {
    // Leftovers of an earlier run in every record the set-up empties.
    std::memset(&player, 0x5A, sizeof player);
    std::memset(&special, 0x5A, sizeof special);
    std::memset(&blade_combo, 0x5A, sizeof blade_combo);
    heal_kit_used = 3;
    std::memset(&shake, 0x5A, sizeof shake);
    std::memset(&boss, 0x5A, sizeof boss);
    std::memset(&battle, 0x5A, sizeof battle);
    std::memset(shot, 0x5A, sizeof shot);
    std::memset(&pickup[9], 0x5A, sizeof pickup[9]);
    std::memset(&barrage[2], 0x5A, sizeof barrage[2]);
    scroll_pos = 999;
    front_offset = 5;
    flash.strength = 9;
    gl.kill_count = 4;
    gl.exit_request = 2;
    text_mode = 0;
    progress.temp_item[2] = 1;
    progress.status[6] = 10;   // above its cap of 0
    stage_setup(1, 0);

    EXPECT_TRUE(all_zero(&special, sizeof special));
    EXPECT_TRUE(all_zero(&blade_combo, sizeof blade_combo));
    EXPECT_EQ(heal_kit_used, 0);
    EXPECT_TRUE(all_zero(&shake, sizeof shake));
    EXPECT_TRUE(all_zero(&boss, sizeof boss));
    EXPECT_TRUE(all_zero(&battle, sizeof battle));
    EXPECT_TRUE(all_zero(shot, sizeof shot));
    EXPECT_TRUE(all_zero(&pickup[9], sizeof pickup[9]));
    EXPECT_TRUE(all_zero(&barrage[2], sizeof barrage[2]));
    EXPECT_EQ(scroll_pos, 0);
    EXPECT_EQ(flash.strength, 0);
    EXPECT_EQ(progress.status[6], 0);

    EXPECT_EQ(player.x, 160.0);
    EXPECT_EQ(player.y, 176.0);
    EXPECT_EQ(player.angle, 1.570796326794894);   // the program's pi / 2, compared for equality later
    EXPECT_EQ(player.frame, 4);
    EXPECT_EQ(player.hp, player.hp_max);
    EXPECT_EQ(player.shot_power, player.shot_base);
    EXPECT_EQ(player.healer_at_start, 1);
    EXPECT_EQ(player.stop_cycle, 0);
    EXPECT_EQ(gl.kill_count, 0);
    EXPECT_EQ(gl.exit_request, 0);
    EXPECT_EQ(gl.count, 1);
    EXPECT_EQ(gl.road_time, 1);
    EXPECT_EQ(gl.frame, 0);
    EXPECT_EQ(gl.action_on, 0);
    EXPECT_EQ(text_mode, 1);
    EXPECT_EQ(back_bright, 255);
    EXPECT_EQ(fade_bright, 0);
}

// The values bosses keep outside their record are hashed, so a replay played
// after a fight meets the same world only if each stage starts them afresh.
TEST_F(StageSetup, KeptBossValuesOfAnEarlierFightAreGone) {
    stage_setup(2, 0);
    const uint64_t clean = world_hash();
    yagami_wings_step = 3;
    rush_curve_start = 1.25;
    rush_turn_sign = -1;
    tial_idle_variant = 6;
    jey_idle_variant = 2;
    ai_idle_variant = 4;
    kei_idle_variant = 5;
    stage_setup(2, 0);
    EXPECT_EQ(world_hash(), clean);
}

TEST_F(StageSetup, FinalChapterFlagsOnlyInStoryAndASaveWithoutIdIsWritten) {
    gl.mode = 1;
    stage_setup(17, 5);
    EXPECT_EQ(progress.story_flag[0], 0);
    gl.mode = 0;
    progress.story_flag[3] = 2;   // only written while 0
    stage_setup(17, 5);
    EXPECT_EQ(progress.story_flag[0], 1);
    EXPECT_EQ(progress.story_flag[1], 0);
    EXPECT_EQ(progress.story_flag[3], 2);
    stage_setup(17, 4);
    EXPECT_EQ(progress.story_flag[1], 1);

    progress.player_id = 0;
    stage_setup(1, 0);
    EXPECT_NE(progress.player_id, 0);
    EXPECT_TRUE(path_exists("dat/s2.dat"));
}

// A replay of another character, mode and stage: every step after the read
// uses the replay's values, and the player's own build comes back whole.
TEST_F(StageSetup, PlaybackTakesTheReplaysRunAndKeepsThePlayersBuild) {
    // The recorder's run: slot 3, training, stage 2, its own build.
    player.chara = 3;
    gl.mode = 1;
    gl.category = 0;
    gl.stage = 2;
    for (int i = 0; i < 6; ++i) progress.status[i] = 10 + i;
    progress.story_flag[2] = 1;
    progress.item_flag[7] = 2;
    progress.item_level[4] = 3;
    progress.temp_item[5] = 1;
    progress.option[3] = 1;
    const int32_t recorded_equip[5] = {7, 9, 0, 0, 22};
    std::memcpy(progress.equip[3], recorded_equip, sizeof recorded_equip);
    progress.vuzuriv_slot = 4;
    replay.state = 0;
    replay_reset_input();
    const int slot = replay_choose_slot();
    replay_write(0);

    // The viewer's own progress: another build, character 0 in story mode.
    std::memset(&progress, 0, sizeof progress);
    progress.player_id = 7;
    for (int i = 0; i < 6; ++i) progress.status[i] = 20 + i;
    progress.story_flag[1] = 1;
    progress.item_flag[3] = 1;
    progress.item_level[0] = 2;
    progress.temp_item[2] = 1;
    progress.option[1] = 1;
    const int32_t own_equip0[5] = {1, 2, 3, 4, 5};
    const int32_t own_equip3[5] = {11, 12, 13, 0, 6};
    std::memcpy(progress.equip[0], own_equip0, sizeof own_equip0);
    std::memcpy(progress.equip[3], own_equip3, sizeof own_equip3);
    progress.active_point = 1234;
    progress.material_point = 55;
    progress.sortie_chara = 0;
    const Progress own = progress;

    gl = GameState{};
    gl.mode = 0;
    replay.state = 2;
    replay.play_folder = 0;
    replay.play_slot = slot;
    stage_setup(9, 0);

    EXPECT_EQ(replay.state, 1);
    EXPECT_EQ(player.chara, 3);
    EXPECT_EQ(progress.sortie_chara, 3);
    EXPECT_EQ(gl.mode, 1);
    EXPECT_EQ(gl.stage, 2);
    EXPECT_EQ(text_mode, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(progress.status[i], 10 + i);
    EXPECT_EQ(progress.story_flag[1], 0);
    EXPECT_EQ(progress.item_flag[7], 2);
    EXPECT_EQ(progress.option[1], 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(progress.equip[3][i], recorded_equip[i]);
    EXPECT_EQ(replay_keep[0], 1234);
    EXPECT_EQ(replay_keep[1], 55);
    EXPECT_EQ(replay_keep[3], 1);

    // The playback ends: the kept build goes back into the row it came from.
    restore_build(saved_build, saved_build_row);
    replay.state = 0;
    EXPECT_EQ(0, std::memcmp(progress.status, own.status, sizeof own.status));
    EXPECT_EQ(0, std::memcmp(progress.story_flag, own.story_flag, 10 * sizeof(int32_t)));
    EXPECT_EQ(0, std::memcmp(progress.item_flag, own.item_flag, sizeof own.item_flag));
    EXPECT_EQ(0, std::memcmp(progress.item_level, own.item_level, sizeof own.item_level));
    EXPECT_EQ(0, std::memcmp(progress.temp_item, own.temp_item, sizeof own.temp_item));
    EXPECT_EQ(0, std::memcmp(progress.option, own.option, sizeof own.option));
    EXPECT_EQ(0, std::memcmp(progress.equip[0], own.equip[0], sizeof own.equip[0]));
    // The replay's ids went into row 3 for the playback; the row is the player's own again.
    EXPECT_EQ(0, std::memcmp(progress.equip[3], own.equip[3], sizeof own.equip[3]));
    EXPECT_EQ(progress.vuzuriv_slot, own.vuzuriv_slot);
}

// Orbs picked up in the fight raise the item levels the replay's build is taken
// from; the replay must carry the ones the stage started with, or its playback
// meets the bullets with another resistance.
TEST_F(StageSetup, ReplayBuildCarriesTheOrbsTheStageStartedWith) {
    gl.mode = 0;
    gl.stage = 1;
    progress.sortie_chara = 0;
    progress.orbs[0] = 2;
    progress.orbs[4] = 9;
    stage_setup(1, 0);
    progress.orbs[0] = 3;   // the fight's pick-ups
    progress.orbs[1] = 1;
    const int slot = replay_choose_slot();
    replay_write(1);
    ReplayInfo info{};
    ASSERT_EQ(replay_read_info(&info, 0, slot), 0);
    EXPECT_EQ(info.build.item_level[20], 2);
    EXPECT_EQ(info.build.item_level[21], 0);
    EXPECT_EQ(info.build.item_level[24], 9);

    // A player who holds more orbs by now plays it back with the recorded ones.
    progress.orbs[0] = 7;
    progress.orbs[1] = 7;
    gl = GameState{};
    replay.state = 2;
    replay.play_folder = 0;
    replay.play_slot = slot;
    stage_setup(9, 0);
    EXPECT_EQ(progress.orbs[0], 2);
    EXPECT_EQ(progress.orbs[1], 0);
    EXPECT_EQ(player.orbs_at_start[0], 2);
    restore_build(saved_build, saved_build_row);
    replay.state = 0;
    EXPECT_EQ(progress.orbs[0], 7) << "the player's own orbs come back";
}

// Step 17 replaces an enemy set the story reader loaded in several grids.
TEST_F(StageSetup, EnemySetReplacementLeavesNoHandleOfTheOldSetsBehind) {
    int old_handles[16];
    for (int i = 0; i < 16; ++i) {
        old_handles[i] = make_graphic();
        enemy_graph[5][0][i] = old_handles[i];   // a stop grid and a walk grid
    }
    const int other = make_graphic();
    enemy_graph[5][1][0] = other;
    gl.mode = 0;
    load_stage_assets(4, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(handle_kind(old_handles[i]), HandleKind::None) << i;
    EXPECT_EQ(handle_kind(other), HandleKind::Graphic);   // another variant is left alone
    // Hard training's stage 4 replaces nothing.
    const int kept = make_graphic();
    enemy_graph[5][0][0] = kept;
    gl.mode = 2;
    gl.category = 0;
    load_stage_assets(4, 0);
    EXPECT_EQ(handle_kind(kept), HandleKind::Graphic);
}

// A stage fights with the hit radius of the rows it loads, never with one left by the stage before.
TEST_F(StageSetup, BulletKindRowsOfAnEarlierStageAreGone) {
    gl.mode = 0;
    stage_setup(10, 0);
    EXPECT_EQ(bullet_kind[29].range, 60);
    EXPECT_EQ(bullet_kind[20].range, 32);
    EXPECT_EQ(bullet_kind[28].frames, 5);
    stage_setup(9, 0);
    EXPECT_EQ(bullet_kind[29].range, 80);
    stage_setup(1, 0);
    for (int k = 20; k < BULLET_KINDS; ++k) {
        EXPECT_EQ(bullet_kind[k].range, 0) << k;
        EXPECT_EQ(bullet_kind[k].w, 0) << k;
        EXPECT_EQ(bullet_kind[k].frames, 0) << k;
    }
}

TEST_F(StageSetup, TablesChooseByModeRouteAndCategory) {
    struct Case {
        int mode, category, stage, route;
        bool unknown;
        int front_offset;
    };
    const Case cases[] = {
        {0, 0, 2, 1, false, 800},   // table A
        {1, 0, 6, 0, false, 700},
        {0, 0, 12, 0, true, 0},     // table A has no stage 12
        {0, 0, 6, 3, true, 0},      // table B starts at 7
        {0, 0, 21, 4, false, 0},    // table B sets no strip
        {1, 1, 3, 0, true, 0},      // table C rows 3, 6, 13
        {2, 1, 13, 0, true, 0},
        {1, 1, 15, 0, false, 0},
        {2, 1, 16, 0, false, 300},
        {1, 2, 5, 0, false, 0},     // no table: nothing, and nothing logged
    };
    for (const Case& c : cases) {
        gl.mode = c.mode;
        gl.category = c.category;
        front_offset = 0;
        clear_debug_overlay();
        load_stage_assets(c.stage, c.route);
        bool logged = false;
        for (int i = 0; i < debug_overlay_line_count(); ++i) {
            if (std::strstr(debug_overlay_line(i), "不明なinit") != nullptr) logged = true;
        }
        EXPECT_EQ(logged, c.unknown) << c.mode << " " << c.category << " " << c.stage << " " << c.route;
        EXPECT_EQ(front_offset, c.front_offset) << c.stage;
    }
    // Table C row 2: the kind-20 row is the same in both, whatever sheet each loads.
    for (int mode : {1, 2}) {
        gl.mode = mode;
        gl.category = 1;
        load_stage_assets(2, 0);
        EXPECT_EQ(bullet_kind[20].w, 32);
        EXPECT_EQ(bullet_kind[20].frames, 8);
        EXPECT_EQ(bullet_kind[20].flag, 1);
        EXPECT_EQ(bullet_kind[20].range, 4);
        EXPECT_EQ(bullet_kind[25].range, mode == 2 ? 32 : 0);
    }
    // Stage 9 of the story: a mission cleared before meets the special condition at once.
    battle.special = 0;
    gl.mode = 0;
    progress.mission_clear[9][1] = 1;
    load_stage_assets(9, 1);
    EXPECT_EQ(battle.special, 1);
    EXPECT_EQ(shelter_flag, 0);
    load_stage_assets(8, 0);
    EXPECT_EQ(shelter_flag, 1);
}

// The opening text is loaded after the scenario record was cleared, and only in story mode.
TEST_F(StageSetup, OpeningTextSurvivesTheScenarioClear) {
    gl.mode = 0;
    stage_setup(1, 0);
    EXPECT_NE(scenario.lines[0][0], 0);
    gl.mode = 1;
    stage_setup(1, 0);
    EXPECT_EQ(scenario.lines[0][0], 0);
}

}  // namespace
