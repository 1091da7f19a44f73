// The companion screens: the lists' import, cursor and active companion,
// deleting and compacting, the descriptions under bomb, hostile records on the
// panel; against the loopback service the MY synchronisation and its refusals.
// Screenshots go to vuzuriv_menu_screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_images.h"
#include "menu/records.h"
#include "menu/vuzuriv_menu.h"
#include "online/account_endpoints.h"
#include "online/download_endpoints.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/online_service.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Zero-initialised first, so fields not set here are 0. Tests tell records apart by number, which
// moves with the file and can be read back from a slot.
VuzurivRecord record(int type, int number, int level = 3) {
    VuzurivRecord r{};
    r.number = number;
    r.type = type;
    r.level = level;
    r.special = 10003;
    r.barrage = 4;
    r.add_barrage = 21;
    r.add_level = 2;
    r.movement = 15;
    r.attack_pt = 40;
    r.range_pt = 30;
    r.vitality_pt = 20;
    return r;
}

// The explicit length keeps zero bytes that a plain C string would end at. The 60 bytes must lie
// within the struct; they serve as the body of a download reply.
std::string record_bytes(const VuzurivRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), 60);
}

// Shared by the offline and the online fixture. It holds no state of its own: the menu lives in
// globals, so a fixture must call reset_scene() before its first frame().
class CompanionScreen {
public:
    // Puts back the globals the menu reads, so no test depends on what the one before it left.
    // Folder -1 means no list is open, and scene 87 matches the image set both fixtures load.
    static void reset_scene() {
        gl = GameState{};
        gl.func_state = 87;
        gl.frame = 2;
        std::memset(&progress, 0, sizeof progress);
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        config.volume = 2;
        vuzuriv_folder = -1;
        vuzuriv_cursor = 1;
        vuzuriv_menu_cursor = vuzuriv_closing = vuzuriv_imported = 0;
        vuzuriv_sync = 0;
        vuzuriv_menu_cursor_prev = 0;
        vuzuriv_cursor_prev = 1;
        menu_alpha = 0;
        notice = Notice{};
    }
    // Runs one menu frame with the given keys held. A listed key counts up from its last value and
    // an unlisted one drops to 0, so a press reads 1 and a hold 2, 3 and so on. A frame without
    // the key is needed before it can count as a fresh press.
    void frame(std::initializer_list<int> keys = {}) {
        int32_t next[PAD_BUTTONS] = {};
        for (int k : keys) next[k] = pad[k] + 1;
        std::memcpy(pad, next, sizeof pad);
        std::memset(se_request, 0, sizeof(int32_t) * SE_COUNT);
        // Cleared before the menu runs, so the drew_text helpers see the calls of the latest frame
        // alone.
        draw_log_clear();
        clear_draw_target();
        vuzuriv_menu();
        present_frame();
        ++gl.frame;
    }
    static bool drew_text_at(const char* text, int x, int y) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text && c.x == x && c.y == y) return true;
        }
        return false;
    }
    static bool drew_text_y(int y) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.y == y && c.x == 20) return true;
        }
        return false;
    }
    // Indexes into pad. They span the same 0 to 10 as the key_config values in reset_scene(), and
    // the two have to stay in agreement.
    static const int down = 0, left = 1, right = 2, up = 3, shot = 4, blade = 5, slow = 6, lock = 7, start = 8,
                     bomb = 9, support = 10;
};

class CompanionMenu : public ::testing::Test, public CompanionScreen {
protected:
    void SetUp() override {
        reset_scene();
        load_common();
        load_menu_images(87);
        draw_log_start();
        fs::create_directories(dir);
    }
    void TearDown() override { draw_log_stop(); }
    // A failing ASSERT returns from this helper, not from the test: the test is marked failed but
    // carries on without the file.
    void put(int folder, int slot, const VuzurivRecord& r) {
        char path[64];
        vuzuriv_slot_path(path, sizeof path, folder, slot);
        ASSERT_EQ(vuzuriv_write(root.file(path).c_str(), r, true), 0);
    }
    // Reads from disk, not from the menu's memory. The record starts zeroed, so 0 comes back if
    // the read fills nothing in; no test here stores number 0.
    int number_in(int folder, int slot) {
        VuzurivRecord r{};
        vuzuriv_read(&r, folder, slot);
        return r.number;
    }
    bool has(int folder, int slot) {
        char path[64];
        vuzuriv_slot_path(path, sizeof path, folder, slot);
        return fs::exists(root.file(path));
    }
    // Enters a folder directly instead of through the folder menu. Clearing vuzuriv_imported lets
    // the import run again, and the frame without keys also releases whatever was held.
    void open(int folder) {
        vuzuriv_folder = folder;
        vuzuriv_imported = 0;
        frame();
    }
    // Reads the written file back, so a broken PNG fails as well as a nearly black picture.
    void screenshot(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        Image image;
        ASSERT_TRUE(read_png(path, &image));
        EXPECT_GT(image.mean_brightness(), 5.0);
    }
    // Must stay declared before platform, which is built from root.path; members are constructed
    // in this order and destroyed in reverse.
    TempRoot root;
    HeadlessPlatform platform{root.path};
    const std::string dir = std::string(QV_BINARY_DIR) + "/vuzuriv_menu_screens";
};

TEST_F(CompanionMenu, DownloadedListImportsOncePerOpening) {
    // Slots 1 to 4 are taken, so the three downloaded files must land in 5, 6 and 7, in the order
    // of their file names.
    for (int s = 1; s <= 4; ++s) put(1, s, record(s, 10 + s));
    for (int k = 0; k < 3; ++k) {
        const std::string name = "dat/vuzuriv_dl/dl_vuzuriv2026010100000" + std::to_string(k) + ".dat";
        ASSERT_EQ(vuzuriv_write(root.file(name).c_str(), record(5, 50 + k), false), 0);
    }
    open(1);
    EXPECT_EQ(number_in(1, 5), 50);
    EXPECT_EQ(number_in(1, 6), 51);
    EXPECT_EQ(number_in(1, 7), 52);
    EXPECT_TRUE(drew_text_at("01:オート", 142, 68) || drew_text_at("01:ライトニング", 142, 68));
    // Blade leaves the list and resets the import flag. The next opening therefore imports again,
    // and slot 8 would fill if the three files were still picked up.
    frame({blade});
    EXPECT_EQ(vuzuriv_folder, -1);
    EXPECT_EQ(vuzuriv_imported, 0);
    open(1);
    EXPECT_FALSE(has(1, 8)) << "reopening finds nothing more";
}

TEST_F(CompanionMenu, CursorWrapsOnPressesOnlyAndShotSetsOrClearsTheActiveOne) {
    put(0, 1, record(3, 1));
    put(0, 2, record(4, 2));
    put(1, 1, record(6, 3));
    open(0);
    frame({up});
    EXPECT_EQ(vuzuriv_cursor, 100) << "a press on slot 1 wraps to BACK";
    frame();
    // Two steps from the top, with 15 held frames to get there: a repeat that could wrap would
    // carry the cursor on to 100.
    vuzuriv_cursor = 3;
    for (int i = 0; i < 15; ++i) frame({up});
    EXPECT_EQ(vuzuriv_cursor, 1) << "a hold stops on slot 1";
    frame();

    frame({shot});
    EXPECT_EQ(progress.vuzuriv_slot, 1);
    EXPECT_EQ(progress.vuzuriv_dl, 0);
    frame();
    frame({shot});
    EXPECT_EQ(progress.vuzuriv_slot, 0) << "shot on the active row clears it";
    frame();
    // Makes slot 1 of folder 0 active again before leaving. Folder 1 is then tried on the same
    // slot number, so a comparison by slot alone would take its row for the active one and clear
    // it.
    frame({shot});
    frame({blade});
    open(1);
    vuzuriv_cursor = 1;
    frame();
    frame({shot});
    EXPECT_EQ(progress.vuzuriv_dl, 1) << "the other folder's row becomes the active one";
    EXPECT_EQ(progress.vuzuriv_slot, 1);
}

TEST_F(CompanionMenu, DeletingAndCompactingLeaveTheActiveNumber) {
    for (int s = 1; s <= 6; ++s) put(1, s, record(3, 100 + s));
    // The active choice is a slot number, not a link to a record: slot 5 holds 105 now and 106
    // after the deletion, while the number stays 5.
    progress.vuzuriv_dl = 1;
    progress.vuzuriv_slot = 5;
    open(1);
    vuzuriv_cursor = 2;
    frame();
    // Slow is held a frame ahead, so on the next one slow reads 2 and support 1: the deletion
    // comes from a fresh support press under a held slow.
    frame({slow});
    frame({slow, support});
    EXPECT_EQ(number_in(1, 2), 103) << "the files move down";
    EXPECT_EQ(number_in(1, 5), 106);
    EXPECT_FALSE(has(1, 6));
    EXPECT_EQ(progress.vuzuriv_slot, 5);

    // Slots 1 to 5 are filled at this point, so slot 9 leaves a gap of three and compacting must
    // bring 109 down to slot 6.
    put(1, 9, record(3, 109));
    for (int i = 1; i < 60; ++i) frame({start});
    EXPECT_TRUE(has(1, 9));
    frame({start});
    EXPECT_FALSE(has(1, 9)) << "compacted on the 60th frame";
    EXPECT_EQ(number_in(1, 6), 109);
    put(1, 12, record(3, 112));
    for (int i = 0; i < 20; ++i) frame({start});
    EXPECT_TRUE(has(1, 12)) << "not again while held";

    // A cancelled ID entry: compacted, the cursor where it was.
    fs::remove(root.file("dat/vuzuriv_dl/vuzuriv3.dat"));
    // Releases start before the next key. The slots now hold 101, 103, nothing, 105, 106 and 109,
    // with 112 in slot 12; closing the gaps puts 105 in slot 3 and 112 in slot 6.
    frame();
    vuzuriv_cursor = 4;
    frame({right});
    EXPECT_EQ(vuzuriv_cursor, 4);
    EXPECT_EQ(number_in(1, 3), 105);
    EXPECT_EQ(number_in(1, 6), 112);
    EXPECT_FALSE(has(1, 12));
}

TEST_F(CompanionMenu, BombShowsTheDescriptionsInPlaceOfTheBottomLine) {
    put(1, 1, record(11, 7, 4));
    open(1);
    for (int i = 0; i < 20; ++i) frame();   // faded in
    EXPECT_TRUE(drew_text_at("ID入力ダウンロード：→（要インターネット接続）", 20, 450));
    EXPECT_TRUE(drew_text_at("サクリファイス", 404, 72));
    EXPECT_TRUE(drew_text_at("Lv2", 470, 262));
    screenshot("companion_list.png");
    frame({bomb});
    EXPECT_TRUE(drew_text_at("能力：", 20, 420));
    EXPECT_TRUE(drew_text_at("呪いを吸収する", 66, 420));
    EXPECT_TRUE(drew_text_at("追能：", 20, 450));
    EXPECT_TRUE(drew_text_at("移動速度が速い", 66, 450));
    // The prompt and the second description share the line at y 450, so the prompt's absence shows
    // it was replaced and not drawn over.
    EXPECT_FALSE(drew_text_at("ID入力ダウンロード：→（要インターネット接続）", 20, 450));
    screenshot("companion_descriptions.png");
}

TEST_F(CompanionMenu, HostileRecordsShowNothingOutsideTheTables) {
    // Negative values would index before the start of a table and 9999 far past a short one, while
    // the largest int strains the sums.
    VuzurivRecord r = record(-5, 9, 2147483647);
    r.barrage = -1;
    r.add_barrage = -3;   // the record's own check has upper bounds only
    r.movement = -2;
    r.special = 9999;
    r.attack_pt = 2147483647;
    put(1, 1, r);
    open(1);
    frame({bomb});
    // The attack sum in 64 bits: 2147483647 + 5 x 2147483647 has eleven digits.
    int digits = 0;
    // Counts one graphic per digit on the attack row. The full sum is 12884901882; wrapped to 32
    // bits it would be -6 and the count would differ.
    for (const DrawCall& c : draw_log()) digits += c.kind == DrawKind::Graphic && c.y == 219 ? 1 : 0;
    EXPECT_EQ(digits, 11);
    for (const DrawCall& c : draw_log()) {
        if (c.kind != DrawKind::Text) continue;
        if ((c.x == 404 && c.y == 72) || (c.x == 412 && c.y == 205) || (c.x == 66 && c.y == 450)) {
            EXPECT_EQ(c.text, "") << "no table entry: an empty text";
        }
    }
    // The row still appears with its slot number, just without a name after the colon.
    EXPECT_TRUE(drew_text_at("01:", 142, 68));
}

// ---- against the loopback service -------------------------------------------------

class CompanionMenuOnline : public OnlineService, public CompanionScreen {
protected:
    void SetUp() override {
        OnlineService::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before anything builds on the service.
        if (HasFatalFailure()) return;
        platform_ = std::make_unique<HeadlessPlatform>(root_.path);
        reset_scene();
        // Has to follow reset_scene(), which zeroes progress and would wipe the login.
        std::strcpy(progress.online_id, TEST_ID);
        std::strcpy(progress.online_pass, TEST_PASS);
        load_common();
        load_menu_images(87);
        draw_log_start();
    }
    // Undoes SetUp in reverse: the platform goes before the service's own TearDown. That is why it
    // is held by pointer and not as a plain member.
    void TearDown() override {
        draw_log_stop();
        platform_.reset();
        OnlineService::TearDown();
    }
    void put(int folder, int slot, const VuzurivRecord& r) {
        char path[64];
        vuzuriv_slot_path(path, sizeof path, folder, slot);
        ASSERT_EQ(vuzuriv_write(root_.file(path).c_str(), r, false), 0);
    }
    bool has(int folder, int slot) {
        char path[64];
        vuzuriv_slot_path(path, sizeof path, folder, slot);
        return fs::exists(root_.file(path));
    }
    std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(CompanionMenuOnline, SynchronisationRefillsTheOwnSlotsOnePerFrame) {
    put(0, 4, record(3, 44));
    put(0, 7, record(3, 77));
    progress.vuzuriv_dl = 0;
    progress.vuzuriv_slot = 7;
    // Three IDs against two old slots, 4 and 7. Every download gets the same body, so the IDs can
    // be told apart only in the request targets.
    serve_json(MY_COMPANIONS_PATH, "[\"11\",\"12\",\"13\"]");
    serve(COMPANION_DOWNLOAD_PATH, http_reply(200, record_bytes(record(8, 5))));
    vuzuriv_folder = 0;
    vuzuriv_imported = 1;
    frame();
    frame({right});
    EXPECT_EQ(vuzuriv_sync, 1);
    EXPECT_FALSE(has(0, 7)) << "the old own slots go first";
    EXPECT_EQ(progress.vuzuriv_slot, 0);
    // Right is still held and reads 2, which must not start a second synchronisation. This frame
    // fetches the first companion, the next two fetch the others.
    frame({right});
    frame();
    EXPECT_EQ(vuzuriv_sync, 1);
    frame();
    EXPECT_EQ(vuzuriv_sync, 0) << "the third frame after the key";
    for (int s = 1; s <= 3; ++s) EXPECT_TRUE(has(0, s)) << s;
    EXPECT_FALSE(has(0, 4));
    const auto sent = requests_to(COMPANION_DOWNLOAD_PATH);
    // Exactly three requests, the last asking for 13: the list is fetched in its own order with no
    // ID repeated.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].target.find("13"), std::string::npos);
    EXPECT_STREQ(notice.text, "vuvaのダウンロードに成功しました");
}

TEST_F(CompanionMenuOnline, RefusalsOfTheServiceDeleteNothing) {
    // An empty list counts as a refusal too. A good reply deletes the old slots in the frame of
    // the key press, so the reply must be judged before any file is touched.
    struct Case {
        const char* reply;
        const char* notice;
    } cases[] = {
        {"[\"AUTH_NG\"]", "ID/PASSが誤っています"},
        {"[\"WRONG\"]", "不正なリクエストです"},
        {"[\"ERROR\"]", "サーバプログラムエラー"},
        {"[]", "VOradiを所持していないかサーバメンテ中です"},
    };
    put(0, 2, record(3, 22));
    vuzuriv_folder = 0;
    vuzuriv_imported = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        serve_json(MY_COMPANIONS_PATH, c.reply);
        // Releases right from the round before; without it the key would count as held and the
        // next case would not send its request.
        frame();
        frame({right});
        EXPECT_STREQ(notice.text, c.notice);
        EXPECT_EQ(notice.colour, 2);
        EXPECT_TRUE(has(0, 2));
        EXPECT_EQ(vuzuriv_sync, 0);
    }
    // With no password stored the menu answers with a different notice, which points to where the
    // login comes from.
    progress.online_pass[0] = '\0';
    frame();
    frame({right});
    // Searching backwards from position 0 can match at the start alone, so this compares the
    // beginning of the notice and leaves the rest open.
    EXPECT_EQ(std::string(notice.text).rfind("FREE TIMEのロビーで", 0), 0u);
}

}  // namespace
