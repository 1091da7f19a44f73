// The pause and the stage end: when start pauses, the opening press, quick
// retry, the entries and skip rules by mode, the mission window, a running
// skip, and the 252-frame stage end with its fail points and destinations.
#include "action/pause.h"
#include "action/stage_end.h"

#include "menu/records.h"
#include "tests/support/draw_fixture.h"
#include "tests/world_fixture.h"

#include <algorithm>
#include <vector>

namespace {

// Drives the pause and the stage end one frame at a time and reads the result from gl.func_state,
// where 100 is the running action, 10 the pause and 20 the stage end. Most tests go through
// frame(), which sets the start counter and runs the action check; the others call pause_menu or
// stage_end directly and look at the draw log. SetUp saves the shared records and leaves a live
// player in a running stage 1, and TearDown puts the records back before the base fixture closes.
// WorldStageEnd reuses all this for a table of ways to leave a stage.
class WorldPause : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        saved_gl_ = gl;
        saved_progress_ = std::make_unique<Progress>(progress);
        saved_config_ = std::make_unique<Config>(config);
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        clear_world();
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        // Off by default, so that a start held over several frames does not turn into a retry
        // unless a test asks for it.
        config.quick_retry = 0;
        config.mouse_mode = 1;
        player.hp_max = 1000;
        player.hp = 1000;
        // The scene state and action_on are both needed before start can pause; a test that clears
        // either one sees the press ignored.
        gl.func_state = 100;
        gl.action_on = 1;
        gl.stage = 1;
    }
    void TearDown() override {
        clear_world();
        gl = saved_gl_;
        progress = *saved_progress_;
        config = *saved_config_;
        DrawLogTest::TearDown();
    }
    // One pass of the loop's action check with the start button's counter.
    static void frame(int start = 0) {
        // Written on each call, so a call without an argument releases start. 1 is the first frame
        // of a press and higher values mean it is still held; other buttons keep what the test put
        // in pad.
        pad[key_config.start] = start;
        check_action_state();
    }
    static void wait(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    static std::vector<std::string> texts() {
        std::vector<std::string> out;
        // The log keeps growing until draw_log_clear, so tests clear it before the call whose
        // texts they want.
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text) out.push_back(c.text);
        }
        return out;
    }
    static bool has_text(const std::string& t) {
        const auto all = texts();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
    GameState saved_gl_{};
    std::unique_ptr<Progress> saved_progress_;
    std::unique_ptr<Config> saved_config_;
};

TEST_F(WorldPause, StartPausesOnlyAfterSixtyFramesAndItsPressDoesNotResume) {
    wait(59);
    frame(1);   // pause_wait is 59 while this press is read
    EXPECT_EQ(gl.func_state, 100);
    wait(1);
    ASSERT_EQ(pause_wait, 60);
    frame(1);
    ASSERT_EQ(gl.func_state, 10);
    EXPECT_EQ(pause_return_state, 100);
    EXPECT_GT(capture_graphic, 0);   // the frame was captured
    EXPECT_EQ(gl.capture, 0);
    frame(2);   // still held: the pause stays
    EXPECT_EQ(gl.func_state, 10);
    // Back to 0 and then to 1: a counter of 1 marks a new press, while the held one above had
    // reached 2.
    frame(0);
    frame(1);   // a new press resumes
    EXPECT_EQ(gl.func_state, 100);
    // Within 60 frames of that pause a press does nothing.
    wait(30);
    frame(1);
    EXPECT_EQ(gl.func_state, 100);
    // 30 + 1 + 40 = 71 frames have passed since the resume. The refused press in between did not
    // restart the wait, or only 40 would count and the next press would be refused too.
    wait(40);
    frame(1);
    EXPECT_EQ(gl.func_state, 10);
    // Outside the action scene, or without a running part, start never pauses.
    gl.func_state = 60;
    // The wait is already full, so only the scene state can be what stops this press.
    pause_wait = 60;
    frame(1);
    EXPECT_EQ(gl.func_state, 60);
    gl.func_state = 100;
    gl.action_on = 0;
    frame(1);
    EXPECT_EQ(gl.func_state, 100);
}

TEST_F(WorldPause, QuickRetryTakesAStartHeldForMoreThanFiftyFrames) {
    config.quick_retry = 1;
    pause_wait = 60;
    frame(1);
    ASSERT_EQ(gl.func_state, 10);
    // The press that opened the pause counts as frame 1, so this loop brings the same hold to
    // exactly 50, one short of the retry.
    for (int held = 2; held <= 50; ++held) frame(held);
    EXPECT_EQ(gl.func_state, 10);
    frame(51);
    EXPECT_EQ(gl.func_state, 100);
    EXPECT_EQ(gl.exit_request, 2);
    // The retry is taken on the next action frame.
    player.chara = 4;
    // One field that must survive and one that must not, to tell a partial clear from a full one.
    player.bombs = 2;
    frame(52);
    EXPECT_EQ(gl.func_state, 20);
    EXPECT_EQ(player.chara, 4);   // the record is cleared except the character
    EXPECT_EQ(player.bombs, 0);
    // Read as the stage end begins, not after its 252 frames.
    EXPECT_EQ(progress.fail_points, 5);

    // During playback the same hold ends the replay instead.
    clear_world();
    // clear_world does not touch gl, so the state and the request left by the first half are reset
    // by hand. HP has to be restored as well, or the next frame would be a defeat.
    gl.func_state = 100;
    gl.action_on = 1;
    gl.exit_request = 0;
    player.hp = 1000;
    replay.state = 1;
    config.quick_retry = 1;
    pause_wait = 60;
    frame(1);
    for (int held = 2; held <= 51; ++held) frame(held);
    EXPECT_EQ(gl.func_state, 25);
    EXPECT_EQ(gl.exit_request, 0);
}

TEST_F(WorldPause, EntriesAndSkipTextsByMode) {
    pause_return_state = 100;
    gl.func_state = 10;
    draw_log_clear();
    pause_menu();
    EXPECT_TRUE(has_text("再開する"));
    EXPECT_TRUE(has_text("スキップできません（未クリア）"));
    EXPECT_TRUE(has_text("リタイア"));
    EXPECT_TRUE(has_text("リトライ"));
    EXPECT_TRUE(has_text("一時停止"));
    EXPECT_TRUE(has_text("ボムを使用しない"));   // the mission window in story mode

    // Playback swaps the retire and retry entries for a single one that ends the replay.
    replay.state = 1;
    draw_log_clear();
    pause_menu();
    EXPECT_TRUE(has_text("リプレイ終了"));
    EXPECT_TRUE(has_text("スキップできません（REPLAY）"));
    EXPECT_FALSE(has_text("リトライ"));
    EXPECT_FALSE(has_text("リタイア"));

    // Cursor: up from the first entry wraps to the last; three entries in playback.
    pause_cursor = 0;
    pad[key_config.up] = 1;
    pause_menu();
    // Entries count from 0, so the last of three is 2, and down from there wraps to 0.
    EXPECT_EQ(pause_cursor, 2);
    pad[key_config.up] = 0;
    pad[key_config.down] = 1;
    pause_menu();
    EXPECT_EQ(pause_cursor, 0);
}

TEST_F(WorldPause, SkipRulesByStageRouteAndMode) {
    struct Case {
        int mode, stage, route;
        int cleared_here;
        int moving, playback;
        int shared_stage, shared_route;   // another mission cleared, 0 none
        const char* text;
        bool allowed;
    };
    // Several rows meet two rules at once to fix which one wins: a cleared mission is still
    // refused in training, while the stage moves and in playback, and stage 19 reports the
    // last-stage rule although it is also uncleared. Mode 2 gets the same text as mode 1.
    const Case cases[] = {
        {0, 5, 0, 1, 0, 0, 0, 0, "スキップ（クリア済みMISSION）", true},
        {0, 5, 0, 0, 0, 0, 0, 0, "スキップできません（未クリア）", false},
        {1, 5, 0, 1, 0, 0, 0, 0, "スキップできません（TRAINING）", false},
        {2, 5, 0, 0, 0, 0, 0, 0, "スキップできません（TRAINING）", false},
        {0, 5, 0, 1, 1, 0, 0, 0, "ステージ移動中はスキップできません", false},
        {0, 20, 3, 1, 0, 0, 0, 0, "スキップできません（ラストステージスキップ不可）", false},
        {0, 19, 0, 0, 0, 0, 0, 0, "スキップできません（ラストステージスキップ不可）", false},
        {0, 18, 0, 1, 0, 0, 0, 0, "スキップ（クリア済みMISSION）", true},
        {0, 8, 4, 0, 0, 0, 9, 3, "スキップ（クリア済みSHARED MISSION）", true},
        {0, 8, 4, 0, 0, 0, 9, 4, "スキップできません（未クリア）", false},
        {0, 5, 0, 1, 0, 1, 0, 0, "スキップできません（REPLAY）", false},
    };
    for (const Case& c : cases) {
        // Wiped for each row, since clears would otherwise carry over: the 9/3 clear that allows
        // stage 8 route 4 would also allow the following row, which must be refused with only 9/4
        // cleared.
        std::memset(progress.mission_clear, 0, sizeof progress.mission_clear);
        gl.mode = c.mode;
        gl.stage = c.stage;
        gl.route = c.route;
        progress.mission_clear[c.stage][c.route] = c.cleared_here;
        if (c.shared_stage != 0) progress.mission_clear[c.shared_stage][c.shared_route] = 1;
        stage_moving = c.moving;
        replay.state = c.playback;
        // Starts as null so that the comparison below fails unless the call sets a text, whether
        // it allows the skip or refuses it.
        const char* text = nullptr;
        EXPECT_EQ(pause_skip_allowed(&text), c.allowed) << c.text << " stage " << c.stage;
        EXPECT_STREQ(text, c.text) << "stage " << c.stage << " route " << c.route;
    }
}

TEST_F(WorldPause, ChosenSkipDimsForAHundredFramesThenAsksForTheNextText) {
    progress.mission_clear[1][0] = 1;
    pause_wait = 60;
    frame(1);
    ASSERT_EQ(gl.func_state, 10);
    // Entry 1 is the skip, open here because stage 1 route 0 was marked cleared above.
    pause_cursor = 1;
    pad[key_config.shot] = 1;
    frame(0);
    pad[key_config.shot] = 0;
    EXPECT_EQ(pause_skip_count, 1);
    // The frame that chose the skip already counted as 1. The count then runs on with no button
    // held.
    for (int f = 2; f <= 100; ++f) {
        frame(0);
        ASSERT_EQ(pause_skip_count, f);
    }
    int r = 0, g = 0, b = 0;
    get_draw_brightness(&r, &g, &b);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(gl.func_state, 10);
    // Frame 101 ends the skip: the action resumes, the request is set, and the count and
    // brightness return to their idle values.
    frame(0);
    EXPECT_EQ(gl.func_state, 100);
    EXPECT_EQ(gl.skip_request, 1);
    EXPECT_EQ(gl.skip_count, 1);
    EXPECT_EQ(scenario.part_clock, 219);
    EXPECT_EQ(pause_skip_count, 0);
    get_draw_brightness(&r, &g, &b);
    EXPECT_EQ(r, 255);
    // scenario is not among the records this fixture saves or clears, so the clock is put back
    // here.
    scenario.part_clock = 0;
}

TEST_F(WorldPause, MissionWindowShowsMarksIconsAndTheSpecialTexts) {
    // Each picture gets its own handle, so calls_of can pick out the window, the icons and the
    // marks separately.
    ex_win_graph = graphic(400, 112);
    ok_graph = graphic(24, 24);
    ng_graph = graphic(24, 24);
    bullet_graph[4][4] = graphic(38, 38);
    // Conditions 1 and 3 are recorded as achieved earlier. Rows are 24 px apart, so their marks
    // are expected 24 and 72 px below the first row, whatever the current attempt has met.
    progress.mission_record[1][0][1] = 1;
    progress.mission_record[1][0][3] = 1;
    battle.met_conditions = 0;
    // None of the four is met: a bomb was used, and the player is down to 1 HP.
    battle.bombs_used = 1;
    player.hp = 1;
    player.hp_max = 100;
    draw_log_clear();
    pause_menu();
    ASSERT_EQ(calls_of(ex_win_graph).size(), 1u);
    EXPECT_EQ(calls_of(ex_win_graph)[0].x, 120);
    EXPECT_EQ(calls_of(ex_win_graph)[0].y, 368);
    const auto marks = calls_of(bullet_graph[4][4]);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].y, 376 + 24 + 9);
    EXPECT_EQ(marks[1].y, 376 + 72 + 9);
    EXPECT_FLOAT_EQ(static_cast<float>(marks[0].scale), 0.8f);
    const auto ng = calls_of(ng_graph);
    ASSERT_EQ(ng.size(), 4u);
    EXPECT_EQ(ng[3].x, 124);
    EXPECT_EQ(ng[3].y, 378 + 72);
    const std::string expected[4] = {"ボムを使用しない", "体力3/4以上", "最大グレイズ数20以上", "体力満タン"};
    for (int k = 0; k < 4; ++k) {
        bool found = false;
        for (const DrawCall& c : draw_log()) {
            // Text and position are tested on the same call, so a right text in the wrong row does
            // not pass.
            found |= c.kind == DrawKind::Text && c.text == expected[k] && c.x == 208 && c.y == 376 + 24 * k;
        }
        EXPECT_TRUE(found) << k;
    }
    EXPECT_EQ(battle.met_conditions, 0);
    // Outside story mode there is no window.
    gl.mode = 1;
    draw_log_clear();
    pause_menu();
    EXPECT_TRUE(calls_of(ex_win_graph).empty());
    // These handles are globals outside the saved records; zeroed so that no later test draws with
    // them.
    bullet_graph[4][4] = 0;
    ex_win_graph = ok_graph = ng_graph = 0;

    struct Special {
        int stage, route, mark;
        const char* text;
    };
    // Condition 19 takes its text from stage, route and mark. With mark 0, stage 5 route 0 and
    // stage 11 route 3 show only question marks, yet stage 11 route 0 names its goal. With mark 1,
    // a pair without a special goal, such as stage 9 route 3, gives an empty text.
    const Special specials[] = {
        {9, 0, 1, "クリア済みでもう一度クリア"}, {10, 2, 1, "一回目のボス戦で削りきる"},
        {11, 1, 1, "アオ生存ルートクリア"},     {12, 0, 1, ""},
        {9, 4, 1, "ボス戦で削りきる"},          {9, 3, 1, ""},
        {14, 3, 1, "ボス戦で削りきる"},         {20, 5, 1, "ボス戦で削りきる"},
        {11, 0, 0, "アオ生存ルートクリア"},     {11, 3, 0, "？？？"},
        {5, 0, 0, "？？？"},
    };
    for (const Special& s : specials) {
        EXPECT_STREQ(mission_condition_text(19, s.stage, s.route, s.mark), s.text) << s.stage << " " << s.route;
    }
    // A number without a text gives an empty string, not null.
    EXPECT_STREQ(mission_condition_text(40, 1, 0, 0), "");
    EXPECT_STREQ(mission_condition_text(6, 1, 0, 0), "被弾数0");
}

// One way out of a stage and what it must leave behind. exit_request 1 is a retire and 2 a retry;
// next_state is compared only when scene_after is 12.
struct EndCase {
    const char* name;
    int mode;
    int exit_request;   // 0 a defeat
    int scene_after;
    int next_state;
    int fail_points;
    bool slot4_empty;
};

class WorldStageEnd : public WorldPause, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WorldStageEnd, DarkensFor252FramesThenLeavesWithItsFailPoints) {
    const EndCase& c = GetParam();
    gl.mode = c.mode;
    gl.stage = 3;
    // A nonzero item in slot 4 of every row, so that both emptying and keeping it can be seen.
    for (auto& row : progress.equip) row[4] = 27;
    boss.active = 1;
    effect[4].active = 1;
    shot[9].active = 1;
    stage_end_count = 1;   // as every earlier stage end leaves it
    // A defeat comes from HP alone and the other ways from the request alone, with HP still at
    // 1000.
    if (c.exit_request == 0) {
        player.hp = 0;
    } else {
        gl.exit_request = c.exit_request;
    }
    frame(0);
    ASSERT_EQ(gl.func_state, 20);
    EXPECT_EQ(effect[4].active, 0);
    EXPECT_EQ(shot[9].active, 0);
    EXPECT_EQ(boss.active, c.mode == 1 ? 1 : 0);   // training keeps the boss for its result
    EXPECT_EQ(gl.result_stage, c.mode == 1 && c.exit_request == 0 ? 3 : 0);
    // Entering state 20 took the frame above; the 252 are counted in direct stage_end calls. 251
    // of them stay in the state and the next one leaves it.
    for (int f = 1; f < 252; ++f) {
        stage_end();
        if (f == 1) {
            EXPECT_EQ(se_request[56], 1);
        }
        ASSERT_EQ(gl.func_state, 20) << f;
    }
    stage_end();
    EXPECT_EQ(gl.func_state, c.scene_after);
    if (c.scene_after == 12) {
        EXPECT_EQ(gl.next_state, c.next_state);
    }
    EXPECT_EQ(progress.fail_points, c.fail_points);
    for (const auto& row : progress.equip) EXPECT_EQ(row[4], c.slot4_empty ? 0 : 27);
    EXPECT_EQ(stage_end_count, 1);
}

// Training alone does not protect slot 4: the defeat in mode 1 keeps it, while the retry in mode 1
// empties it. The lambda turns each name into the test's suffix, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Ways, WorldStageEnd,
    ::testing::Values(EndCase{"StoryDefeat", 0, 0, 12, 60, 5, true}, EndCase{"HardDefeat", 2, 0, 12, 60, 5, true},
                      EndCase{"TrainingDefeat", 1, 0, 25, 0, 10, false}, EndCase{"Retire", 0, 1, 60, 0, 6, true},
                      EndCase{"Retry", 1, 2, 99, 0, 6, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(WorldPause, DefeatDuringPlaybackEndsTheReplayWithoutFailPoints) {
    replay.state = 1;
    // HP below 0 counts as a defeat just as 0 does.
    player.hp = -3;
    effect[0].active = 1;
    pause_wait = 10;
    frame(0);
    EXPECT_EQ(gl.func_state, 25);
    EXPECT_EQ(progress.fail_points, 0);
    EXPECT_EQ(effect[0].active, 1);   // nothing cleared
    EXPECT_EQ(pause_wait, 10);        // the check ended at once
    bool logged = false;
    // Searched by hand because logged() belongs to WorldTest, which is not a base of this fixture.
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        logged |= std::string(debug_overlay_line(i)).find("リプレイずれが起きています。") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(WorldPause, LiveDefeatGivesTheHealerBack) {
    player.healer_at_start = 1;
    player.hp = 0;
    frame(0);
    // SetUp zeroed progress, so both values can only come from this defeat.
    EXPECT_EQ(progress.temp_item[2], 1);
    EXPECT_EQ(progress.temp_stock[2], 1);
}

}  // namespace
