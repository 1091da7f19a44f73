// The replay menu: the lists' opening step and import, protection, deletion
// and renumbering (no replay lost), the progress gate, the row labels and the
// detail panel's positions; against the loopback service the download into
// hidden slot 100, the upload's flags and the ranking. Screenshots go to
// replay_menu_screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "action/draw_prims.h"
#include "action/records.h"
#include "menu/menu_images.h"
#include "menu/records.h"
#include "menu/replay_menu.h"
#include "online/download_endpoints.h"
#include "online/list_endpoints.h"
#include "online/replay_upload.h"
#include "platform/cp932.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/online_service.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Brace values follow the field order, so Fixture{1, 1, 2, 0, 1250000, 9000} is mode 1, route 1,
// stage 2, chara 0, score 1250000 and 9000 frames. For mode 0 the route is written as gl.route;
// for any other mode it goes to gl.category instead.
struct Fixture {
    int mode = 0, route = 0, stage = 1, chara = 0, score = 1, frames = 300;
};

// One replay through the game's writer, moved to `name` under the game folder.
std::string replay_bytes_at(const std::string& root, const std::string& name, const Fixture& f) {
    // The writer takes its header values from the globals, so these are set first and stay changed
    // afterwards: a test that cares about gl.stage or player.chara must set them again after
    // making a fixture.
    gl.mode = f.mode;
    gl.route = f.mode == 0 ? f.route : 0;
    gl.category = f.mode != 0 ? f.route : 0;
    gl.stage = f.stage;
    player.chara = f.chara;
    replay.state = 0;
    replay.frames = f.frames;
    mode_cursor = 0;
    // The slot is the game's own choice, which is why the file is found by that number and then
    // moved. The move frees the chosen slot again, and a file that already has the target name is
    // replaced.
    const int s = replay_choose_slot();
    replay_write(f.score);
    const std::string written = root + "/dat/rep/replay" + std::to_string(s) + ".dat";
    const std::string target = root + "/" + name;
    if (written != target) fs::rename(written, target);
    return target;
}

// Reads in binary mode so that gzip bytes compare unchanged. A file that can't be opened gives an
// empty string.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drives the menu through the game's globals. It is not itself a gtest fixture, so the local tests
// can combine it with ::testing::Test and the online ones with OnlineService.
class ReplayScreen {
public:
    // Scene state as the mode menu leaves it.
    static void reset_scene() {
        gl = GameState{};
        gl.func_state = 89;
        gl.frame = 1;
        // The buffer is released before replay is overwritten and allocated again afterwards. Each
        // fixture's TearDown frees the one made here.
        replay_free_buffer();
        replay = Replay{};
        replay_alloc_buffer();
        player = Player{};
        std::memset(&progress, 0, sizeof progress);
        progress.hard_training_open = progress.category1_open = 1;
        // Everything starts unlocked, so a gate test closes just the flag it is about and any
        // other replay can be played.
        for (auto& stage : progress.mission_clear) std::fill(std::begin(stage), std::end(stage), 1);
        // The pad indices bound here have to agree with the constants down to support at the end
        // of this class, since the tests press keys by those numbers.
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        std::memset(key_count, 0, sizeof key_count);
        config.volume = 2;
        // -1 is the menu itself; 0 and 1 are the two replay lists and 2 is the ranking. List and
        // ranking cursors count from 1, the menu cursor from 0, and each starts equal to its _prev
        // partner.
        replay_folder = -1;
        replay_cursor = ranking_cursor = 1;
        replay_menu_cursor = replay_closing = replay_imported = ranking_fetched = 0;
        replay_menu_cursor_prev = 0;
        replay_cursor_prev = ranking_cursor_prev = 1;
        menu_alpha = 0;
        notice = Notice{};
    }
    // One frame of the scene with `keys` held (counts rise while listed).
    void frame(std::initializer_list<int> keys = {}) {
        // The array starts at zero and replaces pad as a whole, so a key left out of the list
        // drops to 0, while a listed one goes up by one. Sixty calls of frame({start}) give
        // pad[start] the values 1 to 60; one frame() in between would start the count again.
        // key_count is not touched.
        int32_t next[PAD_BUTTONS] = {};
        for (int k : keys) next[k] = pad[k] + 1;
        std::memcpy(pad, next, sizeof pad);
        // Sound requests and the draw log are emptied before the scene runs, so after the call
        // they describe this frame alone. Checks on them must come before the next frame.
        std::memset(se_request, 0, sizeof(int32_t) * SE_COUNT);
        draw_log_clear();
        clear_draw_target();
        replay_menu();
        present_frame();
        ++gl.frame;
    }
    // Press and release, so the next tap of the same key counts as new. The log then holds the
    // release frame; use frame({key}) to look at what the press itself drew or played.
    void tap(int key) {
        frame({key});
        frame();
    }
    // Matches the complete string at the exact position, so a label with anything added to it does
    // not count.
    static bool drew_text_at(const char* text, int x, int y) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text && c.x == x && c.y == y) return true;
        }
        return false;
    }
    // Text calls are skipped, so the handle is compared among the other draw kinds only.
    static std::vector<DrawCall> calls_of(int h) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : draw_log()) {
            if (c.handle == h && c.kind != DrawKind::Text) out.push_back(c);
        }
        return out;
    }
    // Coordinates are cut to whole pixels. Sorting makes the result independent of draw order, and
    // repeats are kept, so an image drawn twice at one place shows up as two equal entries.
    static std::vector<int> xs_of(int h, int y) {
        std::vector<int> out;
        for (const DrawCall& c : calls_of(h)) {
            if (static_cast<int>(c.y) == y) out.push_back(static_cast<int>(c.x));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Indices into pad, matching the key_config set in reset_scene.
    static const int down = 0, left = 1, right = 2, up = 3, shot = 4, blade = 5, slow = 6, lock = 7, start = 8,
                     bomb = 9, support = 10;
};

class ReplayMenu : public ::testing::Test, public ReplayScreen {
protected:
    // The globals are reset before the images load, and the draw log starts last, so loading
    // leaves nothing in it.
    void SetUp() override {
        reset_scene();
        load_common();
        load_menu_images(89);
        draw_log_start();
        fs::create_directories(dir);
    }
    void TearDown() override {
        draw_log_stop();
        replay_free_buffer();
    }
    // The suffix goes between number and extension: put(0, 5, f, "_lock") makes
    // dat/rep/replay5_lock.dat. Folder 0 is dat/rep, any other value dat/rep_dl.
    std::string put(int folder, int slot, const Fixture& f, const char* suffix = "") {
        const std::string name =
            std::string(folder ? "dat/rep_dl/replay" : "dat/rep/replay") + std::to_string(slot) + suffix + ".dat";
        return replay_bytes_at(root.path, name, f);
    }
    bool has(const std::string& relative) const { return fs::exists(root.file(relative)); }
    // Clearing replay_imported makes this frame run the list's opening step, which imports files
    // and places the cursor. A test that wants a particular cursor sets it after this call.
    void open(int folder) {
        replay_folder = folder;
        replay_imported = 0;
        frame();
    }
    // Every replay file of a folder by name, each read for its stage.
    std::map<std::string, int> stages_by_name(int folder) {
        std::map<std::string, int> out;
        const std::string dir_path = root.file(folder ? "dat/rep_dl" : "dat/rep");
        for (const auto& entry : fs::directory_iterator(dir_path)) {
            const std::string name = entry.path().filename().string();
            std::string relative = std::string(folder ? "dat/rep_dl/" : "dat/rep/") + name;
            uint8_t bytes[64];
            const int n = read_gzip_file(relative.c_str(), bytes, sizeof bytes);
            int32_t stage = -1;
            // The stage is the int32 at byte 32 of the unpacked data, so at least 36 bytes are
            // needed. A file that is shorter or can't be read is listed with stage -1 instead of
            // being left out.
            if (n >= 36) std::memcpy(&stage, bytes + 32, 4);
            out[name] = stage;
        }
        return out;
    }
    Image screenshot(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        Image image;
        EXPECT_TRUE(read_png(path, &image));
        return image;
    }
    // Order matters: platform is built from root.path, so root must be declared first, and it is
    // destroyed after platform.
    TempRoot root;
    HeadlessPlatform platform{root.path};
    const std::string dir = std::string(QV_BINARY_DIR) + "/replay_menu_screens";
};

TEST_F(ReplayMenu, ListsOpenOnTheHighestUsedSlotAndImportBrowserFilesInNameOrder) {
    open(0);
    EXPECT_EQ(replay_cursor, 1) << "an empty list";
    // Gaps in the list don't matter: with slots 3, 7 and 12 in use the cursor goes to 12, not to
    // the number of files.
    for (int slot : {3, 7, 12}) put(0, slot, {});
    replay_folder = -1;
    open(0);
    EXPECT_EQ(replay_cursor, 12);

    for (int slot = 1; slot <= 5; ++slot) put(1, slot, {});
    // Slot 0 serves as a passing name here. The file with stage 8 is made first but gets the later
    // name, so import in order of creation would put it in slot 6 and fail the checks below.
    put(1, 0, Fixture{0, 0, 8}, "");   // writes replay0.dat, renamed next
    fs::rename(root.file("dat/rep_dl/replay0.dat"), root.file("dat/rep_dl/dl_replay20260102030405.dat"));
    put(1, 0, Fixture{0, 0, 4}, "");
    fs::rename(root.file("dat/rep_dl/replay0.dat"), root.file("dat/rep_dl/dl_replay20260101000000.dat"));
    std::ofstream(root.file("dat/rep_dl/dl_replay_short.dat")) << "x";   // not fourteen characters
    replay_folder = -1;
    open(1);
    // Slots 1 to 5 were in use and two files came in, so 7 shows that the cursor is placed after
    // the import.
    EXPECT_EQ(replay_cursor, 7);
    const auto stages = stages_by_name(1);
    EXPECT_EQ(stages.at("replay6.dat"), 4) << "the first name in order comes first";
    EXPECT_EQ(stages.at("replay7.dat"), 8);
    EXPECT_TRUE(has("dat/rep_dl/dl_replay_short.dat"));
    EXPECT_FALSE(has("dat/rep_dl/dl_replay20260101000000.dat"));

    // The cursor moves only by the player until the list closes.
    frame({down});
    EXPECT_EQ(replay_cursor, 8);
    frame();
    EXPECT_EQ(replay_cursor, 8) << "no new opening step while the list stays open";
}

TEST_F(ReplayMenu, ImportStopsWhenNoSlotIsLeft) {
    // Slots 1 to 98 are empty here. Import continues after the highest used slot and does not fill
    // gaps, so one file in slot 99 is enough to leave no room.
    put(1, 99, {});
    put(1, 0, {});
    fs::rename(root.file("dat/rep_dl/replay0.dat"), root.file("dat/rep_dl/dl_replay00000000000001.dat"));
    open(1);
    EXPECT_TRUE(has("dat/rep_dl/dl_replay00000000000001.dat")) << "the file waits";
    EXPECT_FALSE(has("dat/rep_dl/replay100.dat"));
    EXPECT_STREQ(notice.text, "リプレイの枠を整理して下さい");
    EXPECT_EQ(notice.colour, 2);
}

TEST_F(ReplayMenu, BombProtectsAndSlowWithSupportDeletesOnlyPlainFiles) {
    put(0, 1, Fixture{0, 0, 2, 0});
    put(0, 2, Fixture{0, 0, 3, 8});
    open(0);
    replay_cursor = 1;
    frame();
    // Rows are 24 pixels apart: slot 1 is at y 68 and slot 2 at y 92.
    EXPECT_TRUE(drew_text_at("AO", 292, 68));
    EXPECT_TRUE(drew_text_at("ME", 292, 92));
    tap(bomb);
    EXPECT_TRUE(has("dat/rep/replay1_lock.dat"));
    EXPECT_FALSE(has("dat/rep/replay1.dat"));
    frame();
    EXPECT_FALSE(drew_text_at("AO", 292, 68)) << "the lock mark takes the code's place";
    const auto marks = calls_of(option_icon[1]);
    // ASSERT rather than EXPECT, because marks[0] is read next and would not exist in an empty
    // vector.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].x, 306);
    EXPECT_EQ(marks[0].y, 76);
    EXPECT_EQ(marks[0].scale, 0.5);

    // Slow is held for one frame before support joins it, so in the second frame support is the
    // fresh press.
    frame({slow});
    frame({slow, support});
    EXPECT_TRUE(has("dat/rep/replay1_lock.dat")) << "a protected replay is never deleted";
    frame();
    tap(bomb);
    EXPECT_TRUE(has("dat/rep/replay1.dat")) << "bomb again unprotects";
    EXPECT_FALSE(has("dat/rep/replay1_lock.dat"));

    frame({down});
    frame({slow});
    frame({slow, support});
    EXPECT_FALSE(has("dat/rep/replay2.dat"));
    // The log still holds the frame that deleted the file; one more frame draws the emptied row,
    // whose label is just its number.
    frame();
    EXPECT_TRUE(drew_text_at("02:", 142, 92));
    EXPECT_EQ(replay_cursor, 2) << "slots are not renumbered";
}

TEST_F(ReplayMenu, HoldingStartRenumbersOnceOnTheSixtiethFrame) {
    // Sorting goes by mode first and then by stage, not by old slot. Slot 9 (mode 0, stage 2)
    // becomes 1, slot 5 (mode 0, stage 5) becomes 2 and slot 2 (mode 1, stage 3) becomes 3. The
    // "_lock" suffix travels with its replay.
    put(0, 2, Fixture{1, 0, 3});
    put(0, 5, Fixture{0, 0, 5}, "_lock");
    put(0, 9, Fixture{0, 0, 2});
    open(0);
    // Runs 59 times, leaving pad[start] at 59; the separate call below brings it to 60.
    for (int i = 1; i < 60; ++i) frame({start});
    EXPECT_TRUE(has("dat/rep/replay9.dat")) << "nothing before the 60th frame";
    frame({start});
    auto stages = stages_by_name(0);
    EXPECT_EQ(stages, (std::map<std::string, int>{{"replay1.dat", 2}, {"replay2_lock.dat", 5}, {"replay3.dat", 3}}));
    // Played once only: a change now would show under another name.
    fs::rename(root.file("dat/rep/replay1.dat"), root.file("dat/rep/replay8.dat"));
    // The hold counts on from 61 to 90. A second renumbering would move replay8.dat back to slot
    // 1.
    for (int i = 0; i < 30; ++i) frame({start});
    EXPECT_TRUE(has("dat/rep/replay8.dat"));
}

TEST_F(ReplayMenu, RenumberingAndOpeningLoseNoReplay) {
    // Slot 1 holds both names; slot 2 is protected; a renumbering broke off and left a "_tmp".
    put(0, 1, Fixture{0, 0, 1});
    // Both files of slot 1 must exist together, which works because the writer picks a slot that
    // is still free before the file is renamed.
    put(0, 1, Fixture{0, 0, 5}, "_lock");
    put(0, 2, Fixture{0, 0, 0}, "_lock");
    put(0, 7, Fixture{0, 0, 4}, "_tmp");
    open(0);
    EXPECT_FALSE(has("dat/rep/replay7_tmp.dat")) << "the opening step brings it back";
    replay_renumber(0);
    const auto stages = stages_by_name(0);
    // The four stages 0, 1, 4 and 5 are all different and so identify the replays after their
    // names change. A multiset also exposes a replay that was copied, not just one that was lost.
    std::multiset<int> seen;
    for (const auto& [name, stage] : stages) {
        EXPECT_EQ(name.find("_tmp"), std::string::npos) << name;
        seen.insert(stage);
        int slot = 0;
        // %d stops at the first character that is not a digit, so replay3.dat and replay3_lock.dat
        // both give 3.
        ASSERT_EQ(std::sscanf(name.c_str(), "replay%d", &slot), 1);
        EXPECT_TRUE(slot >= 1 && slot <= 99) << name;
    }
    EXPECT_EQ(seen, (std::multiset<int>{0, 1, 4, 5}));
    EXPECT_TRUE(has("dat/rep/replay1_lock.dat")) << "the protected file of a slot with both names stays";
}

TEST_F(ReplayMenu, TheProgressGateAndPlayingFromTheList) {
    put(1, 1, Fixture{0, 1, 3});
    // mission_clear is indexed by stage first and route second, so this closes exactly the fixture
    // put in slot 1.
    progress.mission_clear[3][1] = 0;
    open(1);
    replay_cursor = 1;
    frame();
    EXPECT_TRUE(drew_text_at("このデータはゲームを進めないと再生できません", 20, 420));
    tap(shot);
    EXPECT_EQ(gl.func_state, 89);
    EXPECT_EQ(replay.state, 0);

    progress.mission_clear[3][1] = 1;
    // A single frame instead of tap: frame() calls replay_menu() whatever the scene number is, so
    // a release frame would run the menu once more after the change to scene 99.
    frame({shot});
    EXPECT_EQ(gl.func_state, 99);
    EXPECT_EQ(replay.state, 2);
    EXPECT_EQ(replay.play_folder, 1);
    EXPECT_EQ(replay.play_slot, 1);
    EXPECT_EQ(replay_imported, 1) << "kept for the return from the playback";

    struct Case {
        Fixture f;
        bool open;
    } cases[] = {
        {{2, 0, 3}, false},   // hard training closed
        {{1, 1, 3}, false},   // category 1 closed
        {{1, 0, 3}, true},
        {{0, 19, 29}, true},  // the table's last entry
        {{0, 25, 3}, false},  // no table entry: never open
    };
    // With both flags closed, mode 2 and category 1 of mode 1 are refused while category 0 stays
    // playable. Mode 0 looks at mission_clear instead, which reset_scene filled with ones.
    progress.hard_training_open = progress.category1_open = 0;
    for (const Case& c : cases) {
        ReplayInfo info{};
        info.mode = c.f.mode;
        info.route = c.f.route;
        info.stage = c.f.stage;
        EXPECT_EQ(replay_gate_open(info), c.open) << c.f.mode << "," << c.f.route << "," << c.f.stage;
    }
}

TEST_F(ReplayMenu, RowLabelsAndCodes) {
    // In the second category the stage number gives way to a two-letter code. Stages and
    // characters without a code, including a negative one, must give empty text, so the lookups
    // have to check their range before indexing.
    struct Case {
        int slot, mode, route, stage, chara;
        const char* label;
        const char* code;
    } cases[] = {
        {3, 0, 0, 1, 0, "03:Mi(01,1,0)", "AO"},
        {12, 0, 4, 11, 6, "12:Mi(11,2,2)", "TO"},
        {5, 1, 0, 3, 8, "05:Tr C1 Lv03", "ME"},
        {5, 1, 1, 2, 1, "05:Tr C2 LvAN", "BI"},
        {99, 2, 0, 12, 7, "99:HT C1 Lv12", ""},
        {40, 2, 1, 14, 5, "40:HT C2 LvKE", "AI"},
        {40, 2, 1, 13, 9, "40:HT C2 Lv", ""},     // no boss code, no character code
        {40, 1, 1, 400, -3, "40:Tr C2 Lv", ""},   // outside the code table
    };
    for (const Case& c : cases) {
        ReplayInfo info{};
        info.mode = c.mode;
        info.route = c.route;
        info.stage = c.stage;
        info.chara = c.chara;
        EXPECT_EQ(replay_row_label(c.slot, info), c.label);
        EXPECT_STREQ(replay_row_code(info), c.code) << c.label;
    }
}

TEST_F(ReplayMenu, PanelPlacesTheMissionDigitsAndGradesByScore) {
    // The opening bracket stays at 428, while a second stage digit pushes all that follows 15
    // pixels to the right: going from stage 9 to 10 moves the commas from 448 and 468 to 463 and
    // 483, and the closing bracket from 486 to 501.
    struct Mission {
        int stage;
        std::vector<int> commas;
        int close;
    } missions[] = {{9, {448, 468}, 486}, {10, {463, 483}, 501}};
    for (const Mission& m : missions) {
        SCOPED_TRACE(m.stage);
        put(0, 1, Fixture{0, 1, m.stage, 0, 1, 100});
        open(0);
        EXPECT_EQ(xs_of(paren_open_graph, 66), std::vector<int>{428});
        EXPECT_EQ(xs_of(comma_graph, 66), m.commas);
        EXPECT_EQ(xs_of(paren_close_graph, 66), std::vector<int>{m.close});
        // Fewer than 180 frames: 00:00.
        const int zero = digit_graph[digit_sheet_for_width(12)][0];
        // Two digits on each side of the separator at 574, 12 pixels apart within a pair.
        EXPECT_EQ(xs_of(zero, 248), (std::vector<int>{550, 562, 584, 596}));
        EXPECT_EQ(xs_of(sc12_graph, 248), std::vector<int>{574});
        // Emptying the folder lets the next case start with its own replay as the only one.
        fs::remove(root.file("dat/rep/replay1.dat"));
        replay_folder = -1;
    }
    // The scores sit on both sides of each limit: 10000, 200000 and 1000000 change the image,
    // while 1200000 and 1500000 repeat the top image two and three times. Copies are 20 pixels
    // apart and centred on 430, so two land on 420 and 440.
    struct Grade {
        int score;
        int image;
        std::vector<int> xs;
    } grades[] = {
        {9999, 0, {430}},         {10000, 1, {430}},        {199999, 1, {430}},
        {200000, 2, {430}},       {999999, 2, {430}},       {1000000, 3, {430}},
        {1199999, 3, {430}},      {1200000, 3, {420, 440}}, {1499999, 3, {420, 440}},
        {1500000, 3, {410, 430, 450}},
    };
    for (const Grade& g : grades) {
        SCOPED_TRACE(g.score);
        put(0, 1, Fixture{1, 0, 3, 0, g.score});
        open(0);
        // All four images are checked each time; the three that don't apply must not be drawn at
        // all.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(xs_of(grade_graph[k], 245), k == g.image ? g.xs : std::vector<int>{});
        fs::remove(root.file("dat/rep/replay1.dat"));
        replay_folder = -1;
    }
}

TEST_F(ReplayMenu, ScreenshotOfTheListWithItsPanel) {
    put(0, 1, Fixture{0, 0, 3, 0, 1, 4000});
    put(0, 2, Fixture{1, 1, 2, 0, 1250000, 9000}, "_lock");
    put(0, 3, Fixture{1, 0, 7, 0, 56000, 2500});
    open(0);
    frame({up});
    frame();
    EXPECT_EQ(replay_cursor, 2);
    for (int i = 0; i < 20; ++i) frame();
    const Image image = screenshot("replay_list.png");
    // This tells a drawn screen from a black one and does not compare the picture itself. The text
    // checks below cover the content.
    EXPECT_GT(image.mean_brightness(), 10.0);
    EXPECT_TRUE(drew_text_at("再生：ショット　保護：ボム　削除：低速移動＋サポート　整列：スタート長押し", 20, 420));
    EXPECT_TRUE(drew_text_at("アップロード：→(要インターネット接続) ", 20, 450));
}

// ---- against the loopback service -------------------------------------------------

class ReplayMenuOnline : public OnlineService, public ReplayScreen {
protected:
    void SetUp() override {
        OnlineService::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // tested here. gtest still calls TearDown afterwards, where resetting an empty platform_
        // does nothing.
        if (HasFatalFailure()) return;
        platform_ = std::make_unique<HeadlessPlatform>(root_.path);
        reset_scene();
        // The account goes in after reset_scene, which zeroes the whole of progress.
        std::strcpy(progress.online_id, TEST_ID);
        std::strcpy(progress.online_pass, TEST_PASS);
        load_common();
        load_menu_images(89);
        draw_log_start();
    }
    void TearDown() override {
        draw_log_stop();
        replay_free_buffer();
        // The platform goes before the base class takes down what it set up, the reverse of the
        // order in SetUp.
        platform_.reset();
        OnlineService::TearDown();
    }
    std::string put(int folder, int slot, const Fixture& f, const char* suffix = "") {
        const std::string name =
            std::string(folder ? "dat/rep_dl/replay" : "dat/rep/replay") + std::to_string(slot) + suffix + ".dat";
        return replay_bytes_at(root_.path, name, f);
    }
    std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(ReplayMenuOnline, DownloadPastSlot99PlaysFromHiddenSlot100) {
    // One byte per file is enough, as these are here just to occupy the names of slots 1 to 99.
    for (int slot = 1; slot <= 99; ++slot) std::ofstream(root_.file("dat/rep_dl/replay" + std::to_string(slot) + ".dat")) << "x";
    const std::string body = file_text(put(0, 1, Fixture{0, 0, 6}));
    serve(REPLAY_DOWNLOAD_PATH, http_reply(200, body));
    replay_download("123456789");
    EXPECT_EQ(gl.func_state, 99);
    EXPECT_EQ(replay.play_folder, 1);
    EXPECT_EQ(replay.play_slot, 100);
    // The next one replaces it.
    gl.func_state = 89;
    const std::string second = file_text(put(0, 2, Fixture{0, 0, 9}));
    serve(REPLAY_DOWNLOAD_PATH, http_reply(200, second));
    replay_download("5");
    EXPECT_EQ(replay.play_slot, 100);
    EXPECT_EQ(file_text(root_.file("dat/rep_dl/replay100.dat")), second);
    EXPECT_EQ(requests_to(REPLAY_DOWNLOAD_PATH).size(), 2u);
    // Never listed.
    replay_folder = 1;
    // With replay_imported already set, the opening step is skipped and the cursor stays on 100.
    // That is the position where the hidden slot would most likely appear.
    replay_imported = 1;
    replay_cursor = 100;
    frame();
    // rfind with position 0 tests for a prefix: it returns 0 when the text begins with "100:" and
    // npos otherwise.
    for (const DrawCall& c : draw_log()) EXPECT_NE(c.text.rfind("100:", 0), 0u);
}

TEST_F(ReplayMenuOnline, UploadCarriesTheEventFlagAndNeedsAnAccount) {
    put(0, 1, Fixture{0, 0, 2}, "_lock");
    replay_folder = 0;
    frame();
    // Set by hand because frame() leaves key_count alone, so the value is still there when right
    // is pressed.
    key_count[KEY_E] = 3;
    frame({right});
    const auto sent = requests_to(UPLOAD_PATH);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<MultipartPart> parts;
    ASSERT_TRUE(split_multipart(sent[0].body, &parts));
    std::set<std::string> names;
    for (const MultipartPart& p : parts) names.insert(p.name);
    EXPECT_TRUE(names.count("event"));
    EXPECT_FALSE(names.count("team"));

    // Releases right, so that the next press starts again from 1. The empty password then stands
    // for having no account, and clearing notice makes sure the message comes from this attempt.
    frame();
    progress.online_pass[0] = '\0';
    notice = Notice{};
    frame({right});
    EXPECT_EQ(requests_to(UPLOAD_PATH).size(), 1u) << "no request without an account";
    EXPECT_EQ(std::string(notice.text).rfind("FREE TIMEのロビーで「オンライン登録」すると", 0), 0u);
    EXPECT_EQ(notice.colour, 2);
}

TEST_F(ReplayMenuOnline, RankingRowsCutOnCharactersAndTheCursorWrapsOnPresses) {
    std::string wide;
    // Forty two-byte characters, 80 bytes in CP932, which is too wide for a row. u8() turns them
    // into UTF-8 for the JSON reply.
    for (int i = 0; i < 20; ++i) wide += "ああ";
    std::string json = "[";
    for (int r = 0; r < 10; ++r) {
        json += r ? ",[" : "[";
        json += "\"" + std::to_string(100 + r) + "\",\"" + (r == 0 ? u8(wide.c_str()) : "row") +
                "\",\"b\",\"c\",\"d\",\"e\"]";
    }
    json += "]";
    serve_json(RANKING_PATH, json);
    replay_folder = 2;
    frame();
    EXPECT_EQ(ranking_fetched, 1);
    // Rows count from 1 and leave out the first JSON field, so row 2 is "row b c d e" without its
    // number. The lower width limit below catches a cut made much too early.
    const std::string row = ranking_row_text(1);
    const int width = measure_text_format_font(font_handle[0], "%s", row.c_str());
    EXPECT_LE(width, 480);
    EXPECT_GT(width, 300);
    EXPECT_EQ(std::string(wide + " b c d e").rfind(row, 0), 0u) << "a prefix of the row";
    // The cut falls within the first 80 bytes, where every character takes two. An odd length
    // would mean that half a character was left at the end.
    EXPECT_EQ(row.size() % 2, 0u) << "whole two-byte characters, no lone lead byte";
    EXPECT_LT(row.size(), 63u);
    EXPECT_EQ(ranking_row_text(2), "row b c d e");
    EXPECT_TRUE(drew_text_at("row b c d e", 142, 92));

    // Ten rows and BACK make positions 1 to 11, so up from 1 gives 11 and down from 11 gives 1.
    frame({up});
    EXPECT_EQ(ranking_cursor, 11) << "row 1 wraps to BACK";
    for (int i = 0; i < 20; ++i) frame({up});
    EXPECT_EQ(ranking_cursor, 11) << "no repeat while held";
    frame();
    frame({down});
    EXPECT_EQ(ranking_cursor, 1);
    EXPECT_EQ(requests_to(RANKING_PATH).size(), 1u) << "one fetch per opening";
    const Image image = [] {
        const std::string dir = std::string(QV_BINARY_DIR) + "/replay_menu_screens";
        fs::create_directories(dir);
        EXPECT_TRUE(harness_write_screenshot(dir + "/ranking.png"));
        Image i;
        EXPECT_TRUE(read_png(dir + "/ranking.png", &i));
        return i;
    }();
    EXPECT_GT(image.mean_brightness(), 5.0);

    frame({blade});
    EXPECT_EQ(replay_folder, -1);
    EXPECT_EQ(se_request[22], 1);
    // Clearing this lets the next opening fetch the ranking anew.
    EXPECT_EQ(ranking_fetched, 0);
}

TEST_F(ReplayMenuOnline, AFailedRankingFetchGoesBackToTheMenu) {
    aim(REFUSED);
    replay_folder = 2;
    // Moved off its starting value so that the reset to 1 can be seen.
    ranking_cursor = 4;
    frame();
    EXPECT_EQ(replay_folder, -1);
    EXPECT_EQ(se_request[22], 1);
    EXPECT_EQ(ranking_fetched, 0);
    EXPECT_EQ(ranking_cursor, 1);
    EXPECT_EQ(menu_alpha, 0);
}

}  // namespace

namespace {

TEST_F(ReplayMenu, MenuWrapsShowsItsHelpAndFadesOutToTheModeMenu) {
    frame({up});
    EXPECT_EQ(replay_menu_cursor, 4) << "0 wraps to BACK";
    EXPECT_EQ(se_request[49], 1);
    // Every press is followed by a frame with no key held; without it the next press of that key
    // would count as held on.
    frame();
    frame({down});
    EXPECT_EQ(replay_menu_cursor, 0);
    frame();
    frame({down});
    frame();
    EXPECT_TRUE(drew_text_at("ダウンロードしたリプレイを観賞できる", 20, 420));
    frame({shot});
    EXPECT_EQ(replay_folder, 1);
    EXPECT_EQ(se_request[21], 1);
    frame({blade});
    EXPECT_EQ(replay_folder, -1);
    // Both are set, so that the jump to BACK is not taken for a cursor movement.
    replay_menu_cursor = replay_menu_cursor_prev = 4;
    frame({shot});
    int frames = 0;
    // Leaving takes several frames, during which no key is held. The limit of 60 ends the loop if
    // the scene never changes, and the check for scene 60 then fails instead of the test hanging.
    while (gl.func_state == 89 && frames < 60) {
        frame();
        ++frames;
    }
    EXPECT_EQ(gl.func_state, 60);
    EXPECT_EQ(replay_menu_cursor, 0);
    EXPECT_EQ(replay_closing, 0);
    EXPECT_LT(frames, 20);
}

}  // namespace
