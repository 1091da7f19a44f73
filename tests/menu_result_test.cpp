// The result screen from fixture battle records: score and grade, Extra
// Missions, the replay, the awards, the settlement, the rank and the reward
// lines; and the replay end.
#include "action/records.h"
#include "boss/records.h"
#include "menu/records.h"
#include "menu/replay_end.h"
#include "menu/result_awards.h"
#include "menu/result_screen.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

void reset_result_state() {
    result_grow = result_delay = result_step = 0;
    std::fill(std::begin(reward_flags), std::end(reward_flags), 0);
    for (BonusResult& b : bonus_result) b = {0, 0};
    record_flag = tmp_rank = refill_count = 0;
    ap_before = rank_before = rank_count_before = 0;
}

// A won fight with round numbers: full HP, no hits, the boss down.
class MenuResult : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        replay_free_buffer();
        replay = Replay{};
        replay_alloc_buffer();
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        clear_player();
        clear_boss();
        battle = Battle{};
        reset_result_state();
        mode_cursor = 0;
        mission_visited = 1;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        clear_debug_overlay();
        player.hp = player.hp_max = 100;
        boss.hp = 0;
        boss.hp_max = 6000;
        gl.play_time = 600;
    }
    void TearDown() override {
        replay_free_buffer();
        DrawLogTest::TearDown();
    }
    void story(int stage, int route) {
        gl.mode = 0;
        gl.stage = stage;
        gl.route = route;
        first_frame(route, stage);
    }
    void training(int mode, int category, int course) {
        gl.mode = mode;
        gl.category = category;
        gl.stage = course;
        first_frame(0, course);
    }
    void first_frame(int route, int stage) {
        gl.result_stage = stage;
        result_main(route, gl.result_stage);
    }
    // Runs plain frames until the texts show, then one more frame, and gives its texts.
    std::vector<DrawCall> summary_texts() {
        for (int i = 0; i < 90 && result_delay < 80; ++i) result_main(gl.route, gl.result_stage);
        result_step = 500;
        draw_log_clear();
        result_main(gl.route, gl.result_stage);
        return calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    }
    static bool has_text(const std::vector<DrawCall>& texts, const std::string& s, int y = -1) {
        for (const DrawCall& c : texts) {
            if (c.text == s && (y < 0 || static_cast<int>(c.y) == y)) return true;
        }
        return false;
    }
    // No Extra Mission met, and no rank line: the reward lines start on line 1.
    static void quiet() {
        battle.bombs_used = battle.shot_used = battle.blade_used = 1;
        battle.hits = 99;
        player.hp = 10;
        progress.rank = 13;
        progress.rank_count = 100000;
    }
    bool replay_file_exists() const { return path_exists("dat/rep/replay1.dat"); }
    void press_decide() {
        pad[key_config.shot] = 1;
        result_main(gl.route, gl.result_stage);
        pad[key_config.shot] = 0;
    }
};

TEST_F(MenuResult, TrainingScoreFactorsAndGrades) {
    struct Case {
        int hits;
        double hp;
        int charges;
        double boss_hp_max;
        int enemy_hp;
        int play_time;
        double hit, hpf, level;
        int32_t velocity, bonus, score;
        int grade;
    };
    const Case cases[] = {
        // No hits, full HP, no charge: 2.0 x 2.0 x 1.
        {0, 100, 0, 6000, 0, 600, 2.0, 2.0, 1.0, 1000, 0, 4000, 1},
        // Seven charges: level 5.5 and the bonus stops at five.
        {0, 100, 7, 6000, 0, 600, 2.0, 2.0, 5.5, 4500, 1000000, 1099000, 4},
        // Four hits, 55 % HP: 1.7 and 1.5; summoned HP counts as dealt damage.
        {4, 55, 0, 6000, 600, 600, 1.7, 1.5, 1.0, 1100, 0, 2805, 1},
        {51, 9, 1, 1000, 0, 100, 1.0, 1.0, 2.5, 1500, 200000, 203750, 3},
        // A zero play time and a damage rate beyond int: the x86 result, then the floor of 1.
        {0, 100, 0, 6000, 0, 0, 2.0, 2.0, 1.0, INT32_MIN, 0, 1, 1},
        {0, 100, 0, 1e9, 0, 1, 2.0, 2.0, 1.0, INT32_MIN, 0, 1, 1},
        // Above the cap: 9,999,999.
        {0, 100, 5, 1000000, 0, 100, 2.0, 2.0, 4.5, 3500000, 1000000, 9999999, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss_hp_max + c.hits + c.charges);
        gl.mode = 1;
        battle.hits = c.hits;
        player.hp = c.hp;
        boss.charges = c.charges;
        boss.hp_max = c.boss_hp_max;
        battle.enemy_hp_total = c.enemy_hp;
        gl.play_time = c.play_time;
        const ResultScore s = result_score();
        EXPECT_DOUBLE_EQ(s.hit, c.hit);
        EXPECT_DOUBLE_EQ(s.hp, c.hpf);
        EXPECT_DOUBLE_EQ(s.level, c.level);
        EXPECT_EQ(s.velocity, c.velocity);
        EXPECT_EQ(s.bonus, c.bonus);
        EXPECT_EQ(s.score, c.score);
        EXPECT_EQ(grade_of(s.score), c.grade);
    }
    gl.mode = 0;
    EXPECT_EQ(result_score().score, 1);   // a story result always scores 1
    const int32_t edges[][2] = {{10000, 1}, {10001, 2}, {200000, 2}, {200001, 3}, {1000000, 3}, {1000001, 4}};
    for (const auto& [score, grade] : edges) EXPECT_EQ(grade_of(score), grade) << score;
}

TEST_F(MenuResult, TrainingSheetShowsFactorsRecordAndGrade) {
    battle.hits = 1;
    player.hp = 95;
    training(1, 0, 1);   // first clear of course 1: score 1000 x 1.9 x 1.9
    for (int i = 0; i < 80; ++i) result_main(0, gl.result_stage);
    result_step = 460;
    draw_log_clear();
    result_main(0, 0);
    const auto texts = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    EXPECT_TRUE(has_text(texts, "TRAINING RESULT", 130));
    EXPECT_TRUE(has_text(texts, "(体力90％以上)", 210));
    EXPECT_TRUE(has_text(texts, "(被弾数１)", 240));
    EXPECT_TRUE(has_text(texts, "―", 270));   // no charge, no level bonus
    EXPECT_TRUE(has_text(texts, "(NEW RECORD)", 315));
    EXPECT_TRUE(has_text(texts, "GRADE:C", 350));
    EXPECT_EQ(progress.training_record[1][0][9], 3610);
    EXPECT_EQ(progress.training_record[1][0][0], 3610);
    EXPECT_EQ(progress.grade_record[1][0][9], 1);
    EXPECT_EQ(result_step, 461);
    // A press jumps to the end of the sheet; the next press closes it.
    press_decide();
    EXPECT_EQ(result_step, 499);
    result_main(0, 0);
    press_decide();
    EXPECT_EQ(result_step, 500);
}

TEST_F(MenuResult, ExtraMissionsThroughTheAliasWithKind17) {
    // Stage 8 of route 4 judges (9, 3): no bomb, no blade, 70 % hits, and all three.
    battle.shots_fired = 10;
    battle.shot_hits = 7;
    story(8, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(progress.mission_record[9][3][i], 1) << i;
        EXPECT_EQ(bonus_result[i].is_new, 1) << i;
    }
    EXPECT_EQ(bonus_result[3].kind, 17);
    EXPECT_EQ(progress.mission_record[8][4][0], 0);
    EXPECT_TRUE(replay_file_exists());
    EXPECT_EQ(progress.mission_clear[8][4], 1);
    EXPECT_EQ(progress.boss_course[0][2], 1);   // route 4 stage 8 opens course AN
    EXPECT_EQ(reward_flags[22], 1);

    // (9, 3) sees them as already met; with two of three the fourth fails.
    reset_result_state();
    battle = Battle{};
    battle.shots_fired = 10;
    battle.shot_hits = 6;
    story(9, 3);
    EXPECT_NE(bonus_result[0].kind, 0);
    EXPECT_EQ(bonus_result[0].is_new, 0);
    EXPECT_EQ(bonus_result[2].kind, 0);
    EXPECT_EQ(bonus_result[3].kind, 0);
    const auto texts = summary_texts();
    EXPECT_TRUE(has_text(texts, "Extra Mission1 CLEAR!"));
    EXPECT_FALSE(has_text(texts, "Extra Mission4 CLEAR!"));
    for (const DrawCall& c : draw_log()) {
        if (c.text == "Extra Mission1 CLEAR!") {
            EXPECT_EQ(c.blend_param, 150);   // met before
        }
    }
}

TEST_F(MenuResult, StoryReplayAndVoidedRewards) {
    struct Case {
        int stage, route, skip, fudoshin;
        bool replay;
        int reward;   // 349 skip, 348 不屈魂, 0 none
    };
    const Case cases[] = {
        {3, 0, 0, 0, true, 0},   {19, 3, 0, 0, false, 0}, {17, 5, 0, 0, false, 0},
        {17, 4, 0, 0, true, 0},  {3, 0, 1, 0, false, 349}, {3, 0, 0, 1, false, 348},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 100 + c.route * 10 + c.skip + 2 * c.fudoshin);
        delete_file("dat/rep/replay1.dat");
        std::memset(&progress, 0, sizeof progress);
        battle = Battle{};
        reset_result_state();
        progress.active_point = 500;
        gl.skip_count = c.skip;
        progress.option[5] = c.fudoshin;
        story(c.stage, c.route);
        EXPECT_EQ(replay_file_exists(), c.replay);
        EXPECT_EQ(progress.mission_clear[c.stage][c.route], 1);   // the clear still counts
        if (c.reward != 0) {
            EXPECT_EQ(reward_flags[c.reward], 1);
            EXPECT_EQ(progress.active_point, 500);
            EXPECT_EQ(bonus_result[0].kind, 0);
        } else {
            EXPECT_GT(progress.active_point, 500);
        }
    }
}

TEST_F(MenuResult, SettlementEventRunRefillAndUseUp) {
    // A lost category-1 fight on course 1: 14 % of 50 gives 7, settled to 10.
    progress.active_point = 100;
    boss.hp_max = 100;
    boss.hp = 86;
    training(1, 0, 1);
    EXPECT_EQ(progress.active_point, 110);
    EXPECT_EQ(progress.training_record[1][0][9], 0);   // no record for a lost fight

    // An event run won on course 1: 60 AP, x1.5, then 5 E - 4 A0; character 4 once;
    // the player's own build is put back before the awards and only once.
    std::memset(&progress, 0, sizeof progress);
    reset_result_state();
    boss.hp = 0;
    boss.hp_max = 6000;
    mode_cursor = 3;
    progress.active_point = 100;
    progress.status[3] = 7;
    save_build();
    progress.status[3] = 50;   // the event's build
    training(1, 0, 1);
    EXPECT_EQ(progress.active_point, 5 * 190 - 4 * 100);
    EXPECT_EQ(progress.chara_open[4], 1);
    EXPECT_EQ(reward_flags[344], 1);
    EXPECT_EQ(progress.status[3], 12);   // own level 7, plus the first-clear 5
    const auto texts = summary_texts();
    press_decide();
    EXPECT_EQ(gl.func_state, 30);
    EXPECT_EQ(progress.status[3], 12);   // leaving does not restore a second time
    mode_cursor = 0;

    // Use-up of armed weapons and the refill at 20 AP each.
    struct Case {
        int skip;
        int stock1_after, stock3_after, stock4_after, refills;
    };
    const Case cases[] = {{0, 1, 1, 1, 2}, {1, 1, 1, 1, 0}};
    for (const Case& c : cases) {
        std::memset(&progress, 0, sizeof progress);
        reset_result_state();
        gl.skip_count = c.skip;
        progress.active_point = 1000;
        progress.option[3] = 1;
        for (int k = 1; k <= 5; ++k) progress.temp_stock[k] = 1;
        progress.temp_item[1] = 1;   // armed, shot used: used up, then bought again
        progress.temp_item[3] = 0;   // not armed: stays in stock
        progress.temp_item[4] = 1;   // armed: always used up, then bought again
        progress.episode[1][0][2] = progress.episode[4][0][2] = 1;
        player.shot_power = 3;
        player.blade_power = 3;
        training(1, 0, 2);
        EXPECT_EQ(progress.temp_stock[1], c.stock1_after) << c.skip;
        EXPECT_EQ(progress.temp_stock[3], c.stock3_after) << c.skip;
        EXPECT_EQ(progress.temp_stock[4], c.stock4_after) << c.skip;
        EXPECT_EQ(refill_count, c.refills) << c.skip;
        if (c.skip == 0) {
            EXPECT_EQ(progress.active_point, 1000 + 70 + 35 - 40);
            EXPECT_TRUE(has_text(summary_texts(), "Enemy Bonus (+0) Use(-40)", 120));
        }
    }
    // The cap.
    std::memset(&progress, 0, sizeof progress);
    reset_result_state();
    gl.skip_count = 0;
    progress.active_point = 99990;
    training(1, 0, 3);
    EXPECT_EQ(progress.active_point, 99999);
    EXPECT_TRUE(has_text(summary_texts(), "Thanks and Sorry AP Count Stop", 100));
}

TEST_F(MenuResult, RankCountAndSelectWeapons) {
    const int edges[][2] = {{19, 0}, {20, 1}, {89, 2}, {90, 3}, {249, 5}, {250, 6}, {719, 12}, {720, 13}};
    for (const auto& [count, rank] : edges) EXPECT_EQ(rank_of(count), rank) << count;
    // 4 clears x 6 + 3 missions + an S in training (4 + 4) + a B in hard training (2).
    progress.mission_clear[1][0] = progress.mission_clear[2][0] = progress.mission_clear[3][0] = 1;
    progress.mission_record[1][0][0] = progress.mission_record[1][0][1] = progress.mission_record[2][0][3] = 1;
    progress.grade_record[5][0][9] = 4;
    progress.grade_record[5][1][9] = 2;
    progress.fail_points = 250;
    battle.bombs_used = 1;
    player.hp = 50;
    story(4, 0);   // the fourth clear
    EXPECT_EQ(progress.rank_count, 24 + 3 + 8 + 2);
    EXPECT_EQ(progress.rank, 1);
    EXPECT_EQ(progress.option_open[5], 1);
    EXPECT_EQ(reward_flags[342], 1);
    EXPECT_EQ(progress.option_open[3], 0);   // rank below 4
    const auto texts = summary_texts();
    EXPECT_TRUE(has_text(texts, "-ランクが上昇した-", 154));
    EXPECT_TRUE(has_text(texts, "RankPoint 0⇒37", 178));
    EXPECT_TRUE(has_text(texts, "選択ウェポン「不屈魂」を入手", 202));
}

TEST_F(MenuResult, AwardTablesAndRewardLines) {
    // Stage 1 of route 0: items 20, 5 and 25 with their three lines; 25 AP, x1.5.
    quiet();
    story(1, 0);
    EXPECT_EQ(progress.item_flag[20], 1);
    EXPECT_EQ(progress.item_flag[5], 1);
    EXPECT_EQ(progress.item_flag[25], 1);
    EXPECT_EQ(progress.active_point, 37);
    auto texts = summary_texts();
    EXPECT_TRUE(has_text(texts, "Get Active Point 37", 100));
    EXPECT_TRUE(has_text(texts, "サブウェポン「簡易回復キット」を入手した", 154));
    EXPECT_TRUE(has_text(texts, "サブウェポン「パワースーツ」を入手した", 178));
    EXPECT_TRUE(has_text(texts, "サブウェポン「ニーソ」を入手した", 202));

    // Again: nothing new, the empty line.
    reset_result_state();
    quiet();
    story(1, 0);
    texts = summary_texts();
    EXPECT_TRUE(has_text(texts, "特別報酬特になし", 154));

    // Stage 17 first on route 3: 330 and 331; later on route 5 only 332, three lines.
    reset_result_state();
    story(17, 3);
    EXPECT_EQ(reward_flags[330], 1);
    EXPECT_EQ(reward_flags[331], 1);
    reset_result_state();
    quiet();
    story(17, 5);
    EXPECT_EQ(reward_flags[330], 0);
    EXPECT_EQ(reward_flags[332], 1);
    texts = summary_texts();
    EXPECT_TRUE(has_text(texts, "リエルの「能力」が使えるようになった", 154));
    EXPECT_TRUE(has_text(texts, "(ジャンプ斬り「ショットキー＋低速移動キー」)", 202));

    // Stage 11 of route 1 without the ending: the route end only.
    reset_result_state();
    gl.ending = 0;
    story(11, 1);
    EXPECT_EQ(progress.route_end[1], 1);
    EXPECT_EQ(progress.story_flag[13], 0);
    EXPECT_EQ(progress.ss_open[0], 0);

    // Hard courses are judged after any story result.
    reset_result_state();
    progress.mission_clear[15][3] = progress.mission_clear[14][4] = 1;
    story(2, 0);
    EXPECT_EQ(progress.boss_course[1][2], 1);
    EXPECT_EQ(reward_flags[42], 1);
    EXPECT_STREQ(reward_message[42].line[0], "ハードトレーニングカテゴリ２「AN」が解放された");

    // Course 10 of category 1: the bomb level becomes 50 whatever it was.
    std::memset(&progress, 0, sizeof progress);
    reset_result_state();
    progress.status[3] = 3;
    training(1, 0, 10);
    EXPECT_EQ(progress.status[3], 50);
    EXPECT_TRUE(has_text(summary_texts(), "ボム威力が１５０に上昇した"));

    // A grade unlock that needs a still seen, and the bomb message with its levels.
    std::memset(&progress, 0, sizeof progress);
    reset_result_state();
    boss.charges = 5;   // a big score: grade S
    training(1, 0, 5);
    EXPECT_EQ(progress.cg_open[5], 0);   // still_seen[3] missing
    reset_result_state();
    progress.still_seen[3] = 1;
    training(1, 0, 5);
    EXPECT_EQ(progress.cg_open[5], 1);
    EXPECT_EQ(reward_flags[205], 1);
    reset_result_state();
    progress.status[3] = 0;
    training(1, 0, 4);
    EXPECT_TRUE(has_text(summary_texts(), "ボム威力が上昇した(100⇒105)"));
}

TEST_F(MenuResult, ReplayHoldsTheBuildFromBeforeTheAwards) {
    progress.status[3] = 10;
    replay.frames = 2;
    training(1, 0, 1);
    EXPECT_EQ(progress.status[3], 15);
    ReplayInfo info{};
    std::vector<uint8_t> bytes(4096);
    ASSERT_GT(read_gzip_file("dat/rep/replay1.dat", bytes.data(), static_cast<int>(bytes.size())), 0);
    ReplayHeader h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.build.status[3], 10);
    EXPECT_EQ(h.score, 4000);
    (void)info;
}

TEST_F(MenuResult, LeavingClearsStateEmptiesSlot4AndJudgesTheMark) {
    for (int c = 0; c < 10; ++c) progress.equip[c][4] = 30 + c;
    progress.ending_mark = 1;
    story(2, 0);
    summary_texts();
    press_decide();
    EXPECT_EQ(gl.func_state, 30);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(progress.equip[c][4], 0);
    EXPECT_EQ(result_delay, 0);
    EXPECT_EQ(std::count(std::begin(reward_flags), std::end(reward_flags), 1), 0);
    EXPECT_EQ(progress.ending_mark, 0);   // no route changed and the map was visited
}

TEST_F(MenuResult, ReplayEndRunsItsFramesAndPutsTheValuesBack) {
    struct Case {
        int result_stage, pos, frames;
        bool warned;
    };
    const Case cases[] = {{3, 100, 100, false}, {3, 90, 100, true}, {0, 90, 100, false}};
    for (const Case& c : cases) {
        std::memset(&progress, 0, sizeof progress);
        clear_debug_overlay();
        progress.status[0] = 44;
        progress.equip[2][1] = 9;
        player.chara = 2;
        save_build();
        replay_keep[0] = 1234;
        replay_keep[1] = 55;
        replay_keep[2] = 1;
        replay_keep[3] = 1;
        progress.status[0] = 165;   // the replay's build and values
        progress.equip[2][1] = 0;
        progress.active_point = 1;
        progress.material_point = 2;
        replay.state = 1;
        replay.pos = c.pos;
        replay.frames = c.frames;
        gl.result_stage = c.result_stage;
        gl.func_state = 25;
        int frames = 0;
        while (gl.func_state == 25 && frames < 200) {
            result_scene();
            ++frames;
        }
        EXPECT_EQ(frames, 102);
        EXPECT_EQ(gl.func_state, 89);
        EXPECT_EQ(replay.state, 0);
        EXPECT_EQ(replay_end_count, 0);
        bool warned = false;
        for (int i = 0; i < debug_overlay_line_count(); ++i) {
            warned = warned || std::string(debug_overlay_line(i)) == "リプレイずれの可能性があります";
        }
        EXPECT_EQ(warned, c.warned) << c.pos << " " << c.result_stage;
        EXPECT_EQ(progress.status[0], 44);
        EXPECT_EQ(progress.equip[2][1], 9);
        EXPECT_EQ(progress.active_point, 1234);
        EXPECT_EQ(progress.material_point, 55);
        EXPECT_EQ(progress.temp_stock[2], 1);
        EXPECT_EQ(progress.temp_item[2], 1);
    }
    // State 2 (a playback asked for) shows nothing.
    replay.state = 2;
    gl.func_state = 25;
    draw_log_clear();
    result_scene();
    EXPECT_TRUE(draw_log().empty());
}

}  // namespace
