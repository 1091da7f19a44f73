// The lobby's online items against the loopback service: the version check and
// event fetch open the event challenge with the service's values, an entry
// there starts the event run, and the special goods and lottery ask the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>

#include "action/backdrop.h"
#include "action/records.h"
#include "menu/free_time.h"
#include "menu/menu_images.h"
#include "menu/records.h"
#include "online/list_endpoints.h"
#include "online/records.h"
#include "online/version_check.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "tests/support/online_service.h"

namespace {

// Runs the lobby screen frame by frame against canned replies and checks what it sends, what it
// stores and which state it moves to. SetUp starts the service before the platform and fills in an
// account, so a test that wants registration has to clear it again. frame() sets the pad, calls
// the lobby once and presents. Replies and typed text are used up within a single press, so a test
// must queue them before pressing decide.
class LobbyOnline : public OnlineService {
protected:
    void SetUp() override {
        OnlineService::SetUp();
        platform_ = std::make_unique<HeadlessPlatform>(root_.path, true);
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        std::strcpy(progress.online_id, TEST_ID);
        std::strcpy(progress.online_pass, TEST_PASS);
        progress.help_seen[0] = progress.help_seen[1] = 1;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        config.volume = 2;
        config.mouse_mode = 1;
        load_common();
        load_menu_images(80);
        lobby_screen = lobby_ready = lobby_place = lobby_item = 0;
        // The flag outlives a test; left at 1 by an earlier one, the fetch could be skipped and
        // the expected requests would not appear.
        event_loaded = 0;
        event_cursor = 1;
        event_cursor_prev = 0;
        mode_cursor = 3;
        gl.func_state = 80;
        gl.frame = 1;
    }
    // The platform goes before the base class tears down, the reverse of SetUp. The credential
    // store and typed input are reset so they don't reach the next test.
    void TearDown() override {
        credential_set_backend(nullptr);
        harness_set(HarnessOptions{});
        platform_.reset();
        OnlineService::TearDown();
    }
    // Keys typed into the text entries, a tap every other frame from now.
    void type(const std::vector<std::string>& keys) {
        const std::string path = root_.file("typed.txt");
        std::ofstream out(path);
        // Keys land on even frames: the first at 0, the second at 2, the seventh at 12. The odd
        // frame leaves a gap between taps, so a repeated key can count twice.
        for (size_t i = 0; i < keys.size(); ++i) out << 2 * i << " tap " << keys[i] << "\n";
        out.close();
        harness_set(HarnessOptions{});
        std::string error;
        ASSERT_TRUE(harness_load_input(path, &error)) << error;
    }
    void frame(int button = -1) {
        std::memset(pad, 0, sizeof pad);
        if (button >= 0) pad[button] = 1;
        clear_draw_target();
        // Once the lobby hands over to another state, such as 99, later frames only present and no
        // longer run it.
        if (gl.func_state == 80) free_time();
        present_frame();
        ++gl.frame;
    }
    void press(int button) {
        frame(button);
        frame();
    }
    const int decide = 4, down = 0;
    std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(LobbyOnline, EventFetchOpensTheChallengeAndAnEntryStartsTheRun) {
    serve_json(VERSION_PATH, R"(["400"])");
    // The values are strings read by position: mode 2 is first, stage 7 third, rule 44 eighth and
    // chara 3 ninth.
    serve_json(EVENT_PATH, R"(["2","1","7","4","5","17","18","44","3"])");
    serve_json(DAILY_EVENT_PATH, R"(["1","0","2","0"])");
    progress.training_record[7][3][9] = 900;   // boss FL, hard training
    progress.chara_open[3] = 1;
    lobby_place = 4;
    frame();
    press(decide);
    ASSERT_EQ(lobby_screen, 1);
    press(decide);   // the event item
    ASSERT_EQ(event_loaded, 1) << notice.text;
    EXPECT_EQ(lobby_screen, 4);
    EXPECT_EQ(event_info.mode, 2);
    EXPECT_EQ(event_info.stage, 7);
    EXPECT_EQ(event_info.rule, 44);
    EXPECT_EQ(event_info.chara, 3);
    EXPECT_EQ(daily_info.stage, 2);
    frame();
    std::filesystem::create_directories(std::string(QV_BINARY_DIR) + "/event_screens");
    ASSERT_TRUE(harness_write_screenshot(std::string(QV_BINARY_DIR) + "/event_screens/from_lobby.png"));
    frame(decide);
    EXPECT_EQ(gl.func_state, 99);
    EXPECT_EQ(gl.stage, 7);
    EXPECT_EQ(gl.mode, 2);
    EXPECT_EQ(gl.category, 1);
    EXPECT_EQ(progress.sortie_chara, 3);
    EXPECT_EQ(event_run, 1);
    EXPECT_EQ(event_team, 0);
    // The version check went first and the events are fetched once per run.
    const auto sent = service_->requests();
    // Three requests in total also shows that the frames after the fetch sent nothing more. The
    // test stops here on a mismatch, since the indexing below needs three.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].path, VERSION_PATH);
    EXPECT_EQ(sent[1].path, EVENT_PATH);
    EXPECT_EQ(sent[2].path, DAILY_EVENT_PATH);
}

TEST_F(LobbyOnline, RegistrationTypedInTheLobbyKeepsThePasswordOutOfTheSave) {
    credential_set_backend(&TEST_STORE);
    stored_secret.clear();
    serve_json("/zizeza/game/register_account.php", R"(["SUCCESS"])");
    // With no account stored, decide leads into the name and password entries instead of the lobby
    // items.
    std::memset(progress.online_id, 0, sizeof progress.online_id);
    std::memset(progress.online_pass, 0, sizeof progress.online_pass);
    progress.player_id = 4242;
    lobby_place = 4;
    frame();
    // The first Return ends the name, the second the password. Key names are capitals but the text
    // arrives in lower case.
    type({"P", "I", "L", "O", "T", "7", "Return", "Z", "Q", "7", "S", "E", "C", "R", "E", "T", "Return"});
    press(decide);
    EXPECT_STREQ(notice.text, "登録に成功しました");
    EXPECT_STREQ(progress.online_id, "pilot7");
    EXPECT_STREQ(progress.online_pass, "zq7secret");
    const auto sent = requests_to("/zizeza/game/register_account.php");
    ASSERT_EQ(sent.size(), 1u);
    const auto fields = form_fields(sent[0].body);
    EXPECT_EQ(fields.at("name"), "pilot7");
    EXPECT_EQ(fields.at("pass"), "zq7secret");
    EXPECT_EQ(fields.at("id"), "4242");
    // The save went to disk without the password, which the credential store keeps.
    std::ifstream in(root_.file("dat/s2.dat"), std::ios::binary);
    const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty or missing file would let the search below pass for nothing.
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save.find("zq7secret"), std::string::npos);
    EXPECT_EQ(stored_secret, "zq7secret");
}

TEST_F(LobbyOnline, AnEmptyEventReplyOpensTheScreenButStartsNothing) {
    serve_json(VERSION_PATH, R"(["400"])");
    serve_json(EVENT_PATH, "[]");
    serve_json(DAILY_EVENT_PATH, "[]");
    lobby_place = 4;
    frame();
    press(decide);
    press(decide);
    ASSERT_EQ(lobby_screen, 4);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        event_cursor = event_cursor_prev = row;
        // A marker text is set first, so any other text afterwards proves that the decide press
        // was answered with a notice.
        set_notice(UNTOUCHED, 0);
        frame(decide);
        EXPECT_EQ(gl.func_state, 80);
        EXPECT_STRNE(notice.text, UNTOUCHED);
    }
}

}  // namespace
