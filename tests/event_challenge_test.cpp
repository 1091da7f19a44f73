// The lobby's event challenge: each row's entry checks against fixtures of the
// save and of the service's values, the run it starts, the panel and rule text
// it draws from checked values only, and screenshots of its rows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "action/backdrop.h"
#include "action/records.h"
#include "menu/event_challenge.h"
#include "menu/menu_images.h"
#include "menu/records.h"
#include "online/list_endpoints.h"
#include "online/records.h"
#include "online/replay_upload.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/online_service.h"

namespace {

const std::string SCREENS = std::string(QV_BINARY_DIR) + "/event_screens";
constexpr int KEEP = 77;   // a sentinel the refused entries must leave alone

// Fixture for every case here. It drives event_challenge() directly against global state, so a
// test arranges globals, runs frames and reads the globals, the notice or the draw log back.
class EventChallenge : public OnlineService {
protected:
    void SetUp() override {
        OnlineService::SetUp();
        // The platform is built on the base fixture's root_, so the base SetUp has to run first
        // and TearDown releases the platform before the base.
        platform_ = std::make_unique<HeadlessPlatform>(root_.path, true);
        config.volume = 2;
        load_common();
        load_menu_images(80);
        reset();
    }
    // The save and the service's values every case starts from.
    void reset() {
        // Table tests call this again before each row, so a value changed by one fixture cannot
        // reach the next. It does not touch the notice, which the tests that check it set up
        // themselves.
        gl = GameState{};
        gl.frame = 1;
        std::memset(&progress, 0, sizeof progress);
        std::strcpy(progress.online_id, TEST_ID);
        std::strcpy(progress.online_pass, TEST_PASS);
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        std::memset(se_request, 0, sizeof se_request);
        event_loaded = 1;
        // By field: mode 1, category 0, stage 3, four equipment ids, rule 52 and character -1,
        // which means free choice. Two of the equipment ids are 0 and draw no icon.
        event_info = EventInfo{1, 0, 3, {1, 0, 16, 0}, 52, -1};
        daily_info = DailyInfo{1, 0, 2, 0};
        // A nonzero record counts as cleared. The first index is the stage; the second is 0 for
        // category 0 in mode 1, so the default event and the default daily, stage 2, both pass. A
        // case moving to another stage, mode or category has no record unless it sets one.
        progress.training_record[3][0][9] = 5000;   // level 3, training
        progress.training_record[2][0][9] = 4000;   // level 2, training
        // This is the character a free-choice event starts with, hence the 4 in the expected
        // starts.
        progress.chara_cursor = 4;
        // After the memset this is the one open flag, which the race needs. A team case given
        // character 3 must open it, character 2 is refused, and character 0 passes with no flag.
        progress.chara_open[8] = 1;
        progress.vuzuriv_slot = 1;
        event_cursor = 1;
        event_cursor_prev = 0;
        lobby_screen = 4;
        lobby_ready = 1;
        // A start writes 0 or 1 to both, so a value still at 77 after a refusal proves that
        // neither was written.
        event_run = event_team = KEEP;
        gl.func_state = 80;
    }
    void TearDown() override {
        platform_.reset();
        OnlineService::TearDown();
    }
    // One frame of the screen with `button` pressed (-1: none).
    void frame(int button = -1) {
        // The pad is cleared first, so a button from the previous call does not stay pressed. A
        // pad value of 1 stands for a fresh press, while a larger count means the button is held.
        std::memset(pad, 0, sizeof pad);
        if (button >= 0) pad[button] = 1;
        event_challenge();
        ++gl.frame;
    }
    std::unique_ptr<HeadlessPlatform> platform_;
};

// Globals expected after a start. The single and race rows set run alone, the team row sets both
// run and team, and the daily row sets both to 0.
struct Start {
    int stage, mode, category, chara, run, team;
};

// The fixture runs after reset(), so it states only what differs from the defaults. When notice is
// set the start values are never read, and the rows leave them empty.
struct EntryCase {
    const char* name;
    int row;
    std::function<void()> fixture;
    const char* notice;   // nullptr: the run starts
    Start start;
};

TEST_F(EventChallenge, EachRowChecksItsEntryAndStartsItsRun) {
    const char* locked = LOCKED_COURSE_NOTICE;
    const EntryCase cases[] = {
        {"single, free character takes the last chosen one", 1, [] {}, nullptr, {3, 1, 0, 4, 1, 0}},
        {"single, fixed character", 1, [] { event_info.chara = 2; }, nullptr, {3, 1, 0, 2, 1, 0}},
        {"single, course never cleared", 1, [] { progress.training_record[3][0][9] = 0; }, locked, {}},
        {"single, hard training not cleared", 1, [] { event_info.mode = 2; }, locked, {}},
        {"boss code FL in category 1", 1,
         [] {
             // Category 1 in mode 1 looks at second index 2 of the record, so the default clear of
             // stage 3 does not help and this case needs its own.
             event_info.category = 1;
             event_info.stage = 7;
             progress.training_record[7][2][9] = 1;
         },
         nullptr, {7, 1, 1, 4, 1, 0}},
        // What an empty reply leaves and other values no table holds.
        {"empty reply: mode 0", 1, [] { event_info = EventInfo{0, 0, 0, {0, 0, 0, 0}, 0, 0}; }, locked, {}},
        {"stage 99", 1, [] { event_info.stage = 99; }, locked, {}},
        {"stage -5", 1, [] { event_info.stage = -5; }, locked, {}},
        {"category 2", 1, [] { event_info.category = 2; }, locked, {}},
        {"boss index without a code", 1,
         [] {
             event_info.category = 1;
             event_info.stage = 13;
         },
         locked, {}},
        {"character 12", 1, [] { event_info.chara = 12; }, locked, {}},
        {"character 6", 1, [] { event_info.chara = 6; }, locked, {}},
        {"equipment 30", 1, [] { event_info.equip[2] = 30; }, locked, {}},
        {"equipment -1", 1, [] { event_info.equip[0] = -1; }, locked, {}},
        {"rule 7", 1, [] { event_info.rule = 7; }, locked, {}},
        {"rule 55", 1, [] { event_info.rule = 55; }, locked, {}},
        {"team, assigned character 3", 2,
         [] {
             // The reply carries the character number plus 10: "13" gives character 3 and "10"
             // gives character 0. "19" would be character 9, which is refused, and "9" means no
             // team.
             serve_json(TEAM_CHARA_PATH, R"(["13"])");
             progress.chara_open[3] = 1;
         },
         nullptr, {3, 1, 0, 3, 1, 1}},
        {"team, character 0 needs no open flag", 2, [] { serve_json(TEAM_CHARA_PATH, R"(["10"])"); }, nullptr,
         {3, 1, 0, 0, 1, 1}},
        {"team, character not open", 2, [] { serve_json(TEAM_CHARA_PATH, R"(["12"])"); }, "指定キャラが未開放です。",
         {}},
        {"team, character 9", 2, [] { serve_json(TEAM_CHARA_PATH, R"(["19"])"); }, NO_TEAM_NOTICE, {}},
        {"team, no team", 2, [] { serve_json(TEAM_CHARA_PATH, R"(["9"])"); }, NO_TEAM_NOTICE, {}},
        {"team, wrong password replaced", 2, [] { serve_json(TEAM_CHARA_PATH, R"(["AUTH_NG"])"); }, NO_TEAM_NOTICE,
         {}},
        {"team, service down", 2, [] { serve(TEAM_CHARA_PATH, http_reply(500, "")); }, NO_TEAM_NOTICE, {}},
        {"team, course not cleared", 2,
         [] {
             // The team reply is valid here, so the refusal can come only from the missing course
             // record.
             serve_json(TEAM_CHARA_PATH, R"(["10"])");
             progress.training_record[3][0][9] = 0;
         },
         locked, {}},
        {"race", 3, [] {}, nullptr, {3, 1, 0, 8, 1, 0}},
        {"race not open", 3, [] { progress.chara_open[8] = 0; }, "vuvaレースが未開放です。", {}},
        {"race without companion", 3, [] { progress.vuzuriv_slot = 0; }, "連れて行くvuvaが選択されていません。", {}},
        {"race with a downloaded companion", 3, [] { progress.vuzuriv_dl = 1; }, "vuvaレースではDLvuva使用できません。",
         {}},
        {"race, bad event values", 3, [] { event_info.rule = 3; }, locked, {}},
        {"daily", 4, [] {}, nullptr, {2, 1, 0, 0, 0, 0}},
        {"daily, course not cleared", 4, [] { daily_info.stage = 4; }, locked, {}},
        {"daily, free character is not allowed", 4, [] { daily_info.chara = -1; }, locked, {}},
        {"daily, character 7", 4, [] { daily_info.chara = 7; }, locked, {}},
        {"daily, mode 3", 4, [] { daily_info.mode = 3; }, locked, {}},
        {"daily without companion", 4, [] { progress.vuzuriv_slot = 0; }, "連れて行くvuvaが選択されていません。", {}},
        {"daily with a downloaded companion", 4, [] { progress.vuzuriv_dl = 1; },
         "日替わりイベントではDLvuva使用できません。", {}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // A special chapter was the last thing played.
        gl.sp_flag = 1;
        // Nonzero beforehand, so the zero expected after a start shows that the entry really
        // cleared it.
        gl.route = 3;
        c.fixture();
        // Both cursors get the same row, so the frame does not begin with a cursor move pending.
        event_cursor = event_cursor_prev = c.row;
        // A marker text with colour 0. A refusal must replace it with its own text in colour 2,
        // and a start must leave it alone.
        set_notice(UNTOUCHED, 0);
        frame(key_config.shot);
        // A refused entry leaves the screen, the run flags and sp_flag as they were, so the player
        // stays on the event screen and can choose again.
        if (c.notice) {
            EXPECT_STREQ(notice.text, c.notice);
            EXPECT_EQ(notice.colour, 2);
            EXPECT_EQ(gl.func_state, 80);
            EXPECT_EQ(lobby_screen, 4);
            EXPECT_EQ(lobby_ready, 1);
            EXPECT_EQ(event_run, KEEP);
            EXPECT_EQ(event_team, KEEP);
            EXPECT_EQ(gl.sp_flag, 1);
            continue;
        }
        EXPECT_STREQ(notice.text, UNTOUCHED);
        EXPECT_EQ(gl.func_state, 99);
        EXPECT_EQ(gl.stage, c.start.stage);
        EXPECT_EQ(gl.mode, c.start.mode);
        EXPECT_EQ(gl.category, c.start.category);
        EXPECT_EQ(progress.sortie_chara, c.start.chara);
        EXPECT_EQ(event_run, c.start.run);
        EXPECT_EQ(event_team, c.start.team);
        // The training course runs through the normal driver.
        EXPECT_EQ(gl.sp_flag, 0);
        EXPECT_EQ(gl.route, 0);
        EXPECT_EQ(lobby_screen, 1);
        EXPECT_EQ(lobby_ready, 0);
    }
}

TEST_F(EventChallenge, CursorWrapsAndCancelOrBackReturnToTheLobby) {
    // From row 1 up wraps to row 5, and down from there wraps back to row 1.
    frame(key_config.up);
    EXPECT_EQ(event_cursor, 5);
    EXPECT_EQ(se_request[49], 1);
    std::memset(se_request, 0, sizeof se_request);
    frame(key_config.down);
    EXPECT_EQ(event_cursor, 1);
    frame(key_config.down);
    EXPECT_EQ(event_cursor, 2);
    // Cleared so that the next check sees only what the idle frame requests: without a cursor move
    // there must be no cursor sound.
    std::memset(se_request, 0, sizeof se_request);
    frame();
    EXPECT_EQ(se_request[49], 0);
    EXPECT_EQ(lobby_screen, 4);
    frame(key_config.blade);
    EXPECT_EQ(lobby_screen, 1);
    EXPECT_EQ(se_request[22], 1);
    // Cancel while decide is held does nothing.
    lobby_screen = 4;
    std::memset(pad, 0, sizeof pad);
    pad[key_config.blade] = 1;
    pad[key_config.shot] = 5;
    event_cursor = event_cursor_prev = 1;
    event_info.rule = 7;   // refused: the screen stays
    // Called directly because frame() clears the pad and can press only one button.
    event_challenge();
    EXPECT_EQ(lobby_screen, 4);
    // Row 5 is BACK: decide returns to the lobby screen, and func_state stays at 80 because no run
    // starts.
    event_cursor = event_cursor_prev = 5;
    frame(key_config.shot);
    EXPECT_EQ(lobby_screen, 1);
    EXPECT_EQ(gl.func_state, 80);
}

// Each logged text becomes "text@y" with y cut to an integer. The x position is left out, so
// moving a line sideways does not fail these tests.
std::vector<std::string> texts_drawn() {
    std::vector<std::string> out;
    for (const DrawCall& c : draw_log()) {
        if (c.kind == DrawKind::Text) out.push_back(cp932_to_utf8(c.text) + "@" + std::to_string(int(c.y)));
    }
    return out;
}

// Counts draws of one image handle, leaving out text entries so that a handle stored with a text
// is not counted.
int draws_of(int handle) {
    int n = 0;
    for (const DrawCall& c : draw_log()) n += c.handle == handle && c.kind != DrawKind::Text;
    return n;
}

// The expected text goes through the same conversion as the logged one. The match is on the whole
// line and its y, not on a part of the text.
bool has(const std::vector<std::string>& texts, const char* cp932_text, int y) {
    const std::string want = cp932_to_utf8(cp932_text) + "@" + std::to_string(y);
    for (const std::string& t : texts) {
        if (t == want) return true;
    }
    return false;
}

TEST_F(EventChallenge, PanelAndRuleTextDrawOnlyCheckedValues) {
    struct Case {
        const char* name;
        int row;
        std::function<void()> fixture;
        const char* first;    // rule text lines; second nullptr: one line at 174
        const char* second;
        int icons;            // equipment icons drawn
        bool boss_code;       // "FL" drawn at (579, 29)
    };
    const Case cases[] = {
        {"two-line rule", 1, [] {}, "ボス弾幕回避による", "テンションアップ無効", 2, false},
        {"one-line rule 44", 2, [] { event_info.rule = 44; }, "vuvaランク制限", nullptr, 2, false},
        {"rule 51", 1, [] { event_info.rule = 51; }, "スペシャル２", nullptr, 2, false},
        {"no rule", 1, [] { event_info.rule = 0; }, "特殊ルールなし", nullptr, 2, false},
        {"unknown rule", 1, [] { event_info.rule = 7; }, "特殊ルールなし", nullptr, 2, false},
        {"race has its own build", 3, [] {}, "特殊ルールなし", nullptr, 1, false},
        {"daily draws no equipment", 4, [] {}, "特殊ルールなし", nullptr, 0, false},
        {"BACK shows the daily line", 5, [] {}, "特殊ルールなし", nullptr, 0, false},
        {"out-of-range equipment is not drawn", 1,
         [] {
             event_info.equip[0] = 99;
             event_info.equip[1] = -4;
         },
         "ボス弾幕回避による", "テンションアップ無効", 1, false},
        {"boss code", 1,
         [] {
             event_info.category = 1;
             event_info.stage = 7;
         },
         "ボス弾幕回避による", "テンションアップ無効", 2, true},
        {"boss index out of range draws no code", 1,
         [] {
             event_info.category = 1;
             event_info.stage = 40;
         },
         "ボス弾幕回避による", "テンションアップ無効", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.fixture();
        event_cursor = event_cursor_prev = c.row;
        // Logging starts after the fixture and stops right after the frame, so the log holds this
        // one frame.
        draw_log_start();
        frame();
        draw_log_stop();
        const auto texts = texts_drawn();
        // Two lines sit at 166 and 182; a single line is centred between them at 174.
        if (c.second) {
            EXPECT_TRUE(has(texts, c.first, 166));
            EXPECT_TRUE(has(texts, c.second, 182));
        } else {
            EXPECT_TRUE(has(texts, c.first, 174));
        }
        int icons = 0;
        for (const DrawCall& d : draw_log()) {
            // Ids start at 1 because 0 is an empty slot. The default equipment 1, 0, 16, 0 gives
            // two icons; with 99 and -4 in the first two slots only 16 is left. The y test limits
            // the count to the equipment row.
            for (int id = 1; id < 30; ++id) icons += d.handle == equip_icon[id] && d.y == 75;
        }
        EXPECT_EQ(icons, c.icons);
        // The boss code uses the second set of letter images, which begins at LETTER_COUNT; F is 5
        // and L is 11 places into it.
        const int f = letter_graph[LETTER_COUNT + ('F' - 'A')];
        const int l = letter_graph[LETTER_COUNT + ('L' - 'A')];
        EXPECT_EQ(draws_of(f) == 1 && draws_of(l) == 1, c.boss_code);
        const bool free_line = has(texts, "キャラフリーの場合、お気に入りキャラが選択されます。", 420);
        // The free-character hint belongs to the single row alone, even though character -1 is
        // also set while the other rows are shown.
        EXPECT_EQ(free_line, c.row == 1 && event_info.chara == -1);
        EXPECT_EQ(has(texts, "イベントはステータスが最大まで上昇した状態で挑戦できます。", 450), c.row != 4);
    }
    // Nothing of the panel before the events are in.
    reset();
    // All other values stay valid, so the missing icon and button can only be due to this flag.
    event_loaded = 0;
    draw_log_start();
    frame();
    draw_log_stop();
    EXPECT_EQ(draws_of(equip_icon[1]), 0);
    EXPECT_EQ(draws_of(menu_button_graph[1][0]), 0);
}

TEST_F(EventChallenge, ScreenshotsOfEachRow) {
    std::filesystem::create_directories(SCREENS);
    struct Shot {
        const char* file;
        int row;
        std::function<void()> fixture;
    };
    const Shot shots[] = {
        {"single.png", 1, [] {}},
        {"team.png", 2, [] { event_info.rule = 44; }},
        {"race.png", 3, [] {}},
        {"daily.png", 4, [] {}},
        {"boss_code.png", 1,
         [] {
             // Mode 2, category 1, stage 7, rule 44 and fixed character 3, with all four equipment
             // slots filled, so the picture shows a full panel.
             event_info = EventInfo{2, 1, 7, {4, 5, 17, 18}, 44, 3};
         }},
        {"refused.png", 1, [] { event_info.stage = 99; }},
        {"upload_ok.png", 1,
         [] {
             // The reply must be in place before upload_replay() runs, since the upload is what
             // raises the notice to be pictured.
             serve(UPLOAD_PATH, http_reply(200, "OK"));
             upload_replay(1, 1, 0, 0);
         }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        reset();
        s.fixture();
        event_cursor = event_cursor_prev = s.row;
        // These two shots are recognised by file name, so renaming one in the table means changing
        // it here too.
        const bool decide = std::strcmp(s.file, "refused.png") == 0;
        const bool uploaded = std::strcmp(s.file, "upload_ok.png") == 0;
        // The notice line covers the bottom texts while it shows.
        if (!uploaded) notice.timer = 0;
        std::memset(pad, 0, sizeof pad);
        if (decide) pad[key_config.shot] = 1;
        // Drawing goes from back to front: background, event screen, then the notice on top. The
        // frame is presented before the screenshot is written.
        clear_draw_target();
        graph_menu_back();
        // The refused entry raises its notice inside this call, after the timer was zeroed above,
        // so draw_notice() still shows it.
        event_challenge();
        draw_notice();
        present_frame();
        const std::string path = SCREENS + "/" + s.file;
        ASSERT_TRUE(harness_write_screenshot(path));
        Image image;
        // Reading the file back proves that a decodable PNG was written. Apart from the width the
        // picture is not compared with anything.
        ASSERT_TRUE(read_png(path, &image));
        EXPECT_EQ(image.width, 640);
        if (decide) {
            EXPECT_STREQ(notice.text, LOCKED_COURSE_NOTICE);
        }
        if (uploaded) {
            EXPECT_STREQ(notice.text, UPLOAD_OK_NOTICE);
        }
    }
}

}  // namespace
