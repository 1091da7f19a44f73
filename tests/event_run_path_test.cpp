// The event challenge through the real main loop, headless, against the
// loopback service: LOAD, 自由時間, place 8, the event fetch, the event
// screen, the single event played and won by the pilot, its replay uploaded
// as written, and the player's own build back; then a second start that plays
// the replay back by slot at x1, x2, x5 and x9 with equal world-state hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "action/world_hash.h"
#include "boss/records.h"
#include "menu/free_time.h"
#include "menu/records.h"
#include "online/account_endpoints.h"
#include "online/list_endpoints.h"
#include "online/records.h"
#include "online/replay_upload.h"
#include "online/version_check.h"
#include "platform/constants.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "tests/support/online_service.h"
#include "tests/support/pilot_fight.h"
#include "tests/support/plan_pilot.h"

namespace fs = std::filesystem;
using namespace plan_pilot;

namespace {

// Starts the game three times through run_game_main, each time with a plan of key presses and
// checks, and judges the results against a fixture save and canned service replies. The first
// start registers an account and takes screenshots, the second plays the event, and the third
// plays its replay back. The plans note what they find in seen, whose address and size each Run
// carries, and the test body compares those notes after a start has ended. The order matters,
// because each start builds on the save, the stored password or the replay file left by the one
// before.
const std::string SHOTS = std::string(QV_BINARY_DIR) + "/event_run_path";
constexpr int SPEEDS[4] = {1, 2, 5, 9};
constexpr int MAX_HASHES = 30000;

// What the children saw; hashes[0] the recording, hashes[1..4] the playbacks.
struct Seen {
    // Plain fields and arrays only: the test clears the object with memset and hands it to
    // run_game_main as an address and a size, so a std::string or another owning member would
    // break both.
    int loaded_pass = 0;            // the password came from the store
    char stored[32] = {};           // the store's entry after the registration
    char typed_id[16] = {}, typed_pass[24] = {};
    int event_mode = -1, event_stage = -1, event_rule = -1;
    int run_mode = -1, run_stage = -1, run_category = -1, run_chara = -1, run_event = -1, run_cursor = -1;
    int32_t equip_in_fight[5] = {};
    int boss_fought = 0, boss_beaten = 0;
    char upload_notice[80] = {};
    int32_t equip_after[5] = {};
    int scene_after = -1;
    int restored[4] = {};
    int count[5] = {};
    // Only the first count[r] entries of row r are filled; the rest stay zero. Five rows of 30000
    // eight-byte hashes come to 1.2 million bytes, all of it part of extra_size.
    uint64_t hashes[5][MAX_HASHES];
};
Seen seen;
int recording = 0;   // which hash row the action passes fill
Progress own;         // the player's record before the playbacks

void observe_pass() {
    // Passes during a text, at frame 0 or outside func_state 100 are left out, so a row holds
    // world frames only and a playback can be matched with the recording index by index, however
    // long the texts took.
    if (text_mode != 0 || gl.frame <= 0 || gl.func_state != 100) return;
    int& n = seen.count[recording];
    // The count doubles as the next free index and stops at MAX_HASHES, so a longer run drops its
    // later hashes instead of writing past the row.
    if (n < MAX_HASHES) seen.hashes[recording][n++] = world_hash();
}

// Texts are read, everything else is fought.
void play_keys(std::set<int>& keys) {
    // The return keeps the pilot's keys out of a text. Z is down on one frame in six, and the five
    // frames without it make each press a separate one.
    if (gl.func_state == 100 && text_mode == 1) {
        if (frame_count() % 6 == 0) keys.insert(KEY_Z);
        return;
    }
    if (gl.func_state != 100) return;
    if (boss.active == 1 && boss.state == 2) seen.boss_fought += 1;
    // Without the boss_fought test, an HP of 0 before the fight would already count as a win.
    if (boss.hp <= 0 && seen.boss_fought > 0) seen.boss_beaten = 1;
    pilot_fight_keys(keys, last_keys(), frame_count());
    // With QV_PILOT_TRACE set in the environment, every 300th frame prints a status line to
    // stderr, which helps to see why the pilot lost.
    if (getenv("QV_PILOT_TRACE") && frame_count() % 300 == 0) {
        std::fprintf(stderr, "[pilot %d] boss %d/%d hp %.0f/%.0f player %.0f,%.0f hp %.0f bombs %d\n", frame_count(),
                     boss.kind, boss.state, boss.hp, boss.hp_max, player.x, player.y, player.hp, player.bombs);
    }
}
// Past the result screen and the save prompt: decide every sixth frame.
void decide_keys(std::set<int>& keys) {
    if (frame_count() % 6 == 0) keys.insert(KEY_Z);
}

void load_and_enter_mode_menu(std::vector<Act>& p) {
    // The cursor is moved until it reads 0, so the plan doesn't depend on the entry the title menu
    // starts on.
    p.insert(p.end(), {wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z),
                       wait_in(60, 20)});
}

// Has to spell the same text as the second key list in to_event_screen, since the checks compare
// the two. The test also searches the save and the logs for it, so it should stay a string that
// wouldn't turn up there by chance.
constexpr const char* TYPED_PASS = "zq7secret";

// Keys typed into the text entry, one tap every other frame.
void type(std::vector<Act>& p, std::initializer_list<int> keys) {
    for (int k : keys) p.insert(p.end(), {tap(k), wait_in(80, 1)});
}

// LOAD, 自由時間, place 8 (registering there first) and the event fetch, up to the event screen.
void to_event_screen(std::vector<Act>& p, bool register_first) {
    auto add = [&p](std::initializer_list<Act> acts) { p.insert(p.end(), acts); };
    load_and_enter_mode_menu(p);
    // The mode cursor is steered to 3 by a condition, but the two taps down after it are simply
    // counted. The lobby_place == 4 checks further on catch a lobby where that count no longer
    // fits.
    add({until([] { return mode_cursor == 3; }, KEY_DOWN), tap(KEY_Z), wait_in(80, 20), tap(KEY_DOWN), wait_in(80, 2),
         tap(KEY_DOWN), wait_in(80, 2)});
    if (register_first) {
        // Without an account, action 0 of this place is ACT_REGISTER; once there is one, the later
        // check expects ACT_EVENT at the same index.
        add({check("place 8 offers the registration only",
                   [] { return lobby_place == 4 && lobby_action(lobby_place, 0) == ACT_REGISTER; }),
             tap(KEY_Z), wait_in(80, 10), screenshot("00_account_entry")});
        type(p, {KEY_P, KEY_I, KEY_L, KEY_O, KEY_T, KEY_0, KEY_1, KEY_RETURN});
        add({wait_in(80, 4)});
        type(p, {KEY_Z, KEY_Q, KEY_7, KEY_S, KEY_E, KEY_C, KEY_R, KEY_E, KEY_T, KEY_RETURN});
        add({wait_in(80, 4), check("registered and saved", [] {
                 // Copied inside the child, because the parent's progress and stored_secret don't
                 // change with it. snprintf cuts an overlong text to the field and still
                 // terminates it.
                 std::snprintf(seen.typed_id, sizeof seen.typed_id, "%s", progress.online_id);
                 std::snprintf(seen.typed_pass, sizeof seen.typed_pass, "%s", progress.online_pass);
                 std::snprintf(seen.stored, sizeof seen.stored, "%s", stored_secret.c_str());
                 return std::strcmp(notice.text, "登録に成功しました") == 0;
             })});
    }
    add({check("the account", [] {
             // This tells something only when register_first is false: no password has been typed
             // in that start, so a match means that loading brought it back. The check itself asks
             // just for an ID and leaves the password to the test body.
             seen.loaded_pass = std::strcmp(progress.online_pass, TYPED_PASS) == 0;
             return progress.online_id[0] != '\0';
         }),
         check("place 8 with the online items",
               [] { return lobby_place == 4 && lobby_action(lobby_place, 0) == ACT_EVENT; }),
         tap(KEY_Z), wait_in(80, 2), tap(KEY_Z), wait_in(80, 20),
         check("the event screen with the service's values and its one-line rule text",
               [] {
                   // These three are compared later with the numbers in the EVENT_PATH reply,
                   // while the condition below covers the screen itself.
                   seen.event_mode = event_info.mode;
                   seen.event_stage = event_info.stage;
                   seen.event_rule = event_info.rule;
                   return event_loaded == 1 && lobby_screen == 4 && event_cursor == 1 &&
                          drew_text("vuvaランク制限", 413, 174);
               })});
}

// The registration and the event screen with their screenshots, in a short start of its own with pixels.
std::vector<Act> screen_plan() {
    std::vector<Act> p;
    to_event_screen(p, true);
    p.push_back(screenshot("01_event_screen"));
    p.push_back(wait_in(80, 2));
    return p;
}

// Registration is skipped because the screenshot start has already left an account in the save.
// The checks that only copy values return true, so the plan runs on and the test body judges the
// values one by one.
std::vector<Act> first_plan() {
    std::vector<Act> p;
    auto add = [&p](std::initializer_list<Act> acts) { p.insert(p.end(), acts); };
    to_event_screen(p, false);
    add({
         tap(KEY_Z), wait_in(100, 1),
         check("the event run", [] {
             seen.run_mode = gl.mode;
             seen.run_stage = gl.stage;
             seen.run_category = gl.category;
             seen.run_chara = progress.sortie_chara;
             seen.run_event = event_run;
             seen.run_cursor = mode_cursor;
             // Has to be read during the run, while progress.equip holds the event's build; by the
             // last check of this plan the player's own is expected there again.
             std::memcpy(seen.equip_in_fight, progress.equip[progress.sortie_chara], sizeof seen.equip_in_fight);
             return true;
         }),
         drive("the fight", [] { return gl.func_state == 25; }, play_keys, 20000), wait_in(25, 120),
         check("the upload's notice", [] {
             // Read before decide_keys starts pressing Z, which moves on from the result screen.
             std::snprintf(seen.upload_notice, sizeof seen.upload_notice, "%s", notice.text);
             return true;
         }),
         drive("past the result", [] { return gl.func_state == 80 || gl.func_state == 60; }, decide_keys, 1200),
         check("the player's own build", [] {
             // The drive may end in func_state 80 or 60, so the scene is noted and printed but not
             // tested.
             seen.scene_after = gl.func_state;
             std::memcpy(seen.equip_after, progress.equip[progress.sortie_chara], sizeof seen.equip_after);
             return true;
         })});
    return p;
}

std::vector<Act> second_plan() {
    std::vector<Act> p;
    load_and_enter_mode_menu(p);
    const auto playbacks = playbacks_by_slot(
        1,
        [](int i) {
            // Taken once, before the first playback, so that all four are compared with the same
            // record. A copy taken later could already contain a playback's changes and hide a
            // failed restore.
            if (i == 0) own = progress;
            // Playback 0 fills row 1 and playback 3 fills row 4, so row 0 stays the recording's.
            recording = i + 1;
        },
        nullptr,
        [](int i) {
            seen.restored[i] = std::memcmp(own.equip, progress.equip, sizeof own.equip) == 0 &&
                               std::memcmp(own.status, progress.status, sizeof own.status) == 0 &&
                               own.active_point == progress.active_point;
        },
        20000);
    p.insert(p.end(), playbacks.begin(), playbacks.end());
    return p;
}

class EventRunPath : public OnlineService {};

TEST_F(EventRunPath, FetchScreenWinUploadThenPlaybackInStep) {
    fs::create_directories(SHOTS);
    serve_json(VERSION_PATH, R"(["400"])");
    // The sixth and eighth values, 16 and 44, are expected again below as equip_in_fight[2] and
    // equip_in_fight[4], and 44 also as event_rule. A change here needs the same change there.
    serve_json(EVENT_PATH, R"(["1","0","1","1","0","16","0","44",""])");
    serve_json(DAILY_EVENT_PATH, R"(["1","0","1","0"])");
    serve(UPLOAD_PATH, http_reply(200, "OK"));
    serve_json(REGISTER_PATH, R"(["SUCCESS"])");

    // The fixture save: no account yet, the level-1 course cleared, the player's own build.
    credential_set_backend(&TEST_STORE);
    // With the store empty at the outset, a password found in it later can only come from the
    // registration.
    stored_secret.clear();
    // progress is a global, so anything left in it is wiped before the fixture fields are set.
    // save_data() has to follow the last of them, because the starts read the fixture from the
    // save.
    std::memset(&progress, 0, sizeof progress);
    load_config();
    progress.player_id = 4242;
    progress.help_seen[0] = progress.help_seen[1] = 1;
    progress.mission_clear[1][0] = 1;
    progress.mission_stage = 2;
    progress.training_record[1][0][9] = 1000;
    progress.grade_record[1][0][9] = 2;
    // Slot 0 is 2 here but 1 in the event's build, so both a fight with the wrong build and a
    // build that wasn't put back show up.
    progress.equip[0][0] = 2;
    progress.status[0] = 100;   // shot levels bought in the lobby
    progress.saved = 1;
    save_data();
    int32_t own_build[5];
    std::memcpy(own_build, progress.equip[0], sizeof own_build);

    std::memset(&seen, 0, sizeof seen);
    // This start leaves pixels at its default, as its screenshots are read back below. It has no
    // observe_pass, since nothing is fought in it.
    plan_pilot::Run shots;
    shots.root = root_.path;
    shots.log = SHOTS + "/screen_start.log";
    shots.shots = SHOTS;
    shots.plan = screen_plan;
    shots.extra = &seen;
    shots.extra_size = sizeof seen;
    const Result r0 = run_game_main(shots);
    EXPECT_EQ(r0.exit_code, 0);
    EXPECT_STREQ(r0.failure, "");
    for (const char* name : {"00_account_entry", "01_event_screen"}) {
        Image image;
        ASSERT_TRUE(read_png(SHOTS + "/" + name + ".png", &image)) << name;
        // A lower mean would be an almost black picture, such as a screen that wasn't drawn.
        EXPECT_GT(image.mean_brightness(), 8.0) << name;
    }
    // Registration typed in the lobby: the service got it, the save holds the ID but not the password.
    EXPECT_STREQ(seen.typed_id, TEST_ID);
    EXPECT_STREQ(seen.typed_pass, TYPED_PASS);
    EXPECT_STREQ(seen.stored, TYPED_PASS) << "the password went to the credential store";
    const auto registered = requests_to(REGISTER_PATH);
    ASSERT_EQ(registered.size(), 1u);
    const auto fields = form_fields(registered[0].body);
    EXPECT_EQ(fields.at("name"), TEST_ID);
    EXPECT_EQ(fields.at("pass"), TYPED_PASS);
    EXPECT_EQ(fields.at("id"), "4242");
    {
        std::ifstream save_file(root_.file("dat/s2.dat"), std::ios::binary);
        const std::string save((std::istreambuf_iterator<char>(save_file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(save.empty());
        EXPECT_EQ(save.find(TYPED_PASS), std::string::npos) << "the save holds no password";
        // Finding the ID as plain bytes shows that the search above would also have met a password
        // written the same way.
        EXPECT_NE(save.find(TEST_ID), std::string::npos);
    }
    // Has to come before the memset, which wipes seen.stored. The child changed only its own
    // stored_secret, so the parent sets its copy here for the next start to find.
    stored_secret = seen.stored;   // the store outlives the run, as the system's does
    std::memset(&seen, 0, sizeof seen);

    plan_pilot::Run first;
    first.pixels = false;
    first.root = root_.path;
    first.log = SHOTS + "/first_start.log";
    first.shots = SHOTS;
    first.plan = first_plan;
    first.observe_pass = observe_pass;
    first.in_child = [] { recording = 0; };
    first.extra = &seen;
    first.extra_size = sizeof seen;
    const Result r1 = run_game_main(first);
    EXPECT_EQ(r1.exit_code, 0);
    // ASSERT rather than EXPECT, because the later steps of the plan fill the fields checked next,
    // and those mean nothing if it broke off.
    ASSERT_STREQ(r1.failure, "");
    EXPECT_EQ(r1.done, 1);

    EXPECT_TRUE(seen.loaded_pass) << "the password comes back from the store";
    EXPECT_EQ(seen.event_mode, 1);
    EXPECT_EQ(seen.event_stage, 1);
    EXPECT_EQ(seen.event_rule, 44);
    EXPECT_EQ(seen.run_mode, 1);
    EXPECT_EQ(seen.run_stage, 1);
    EXPECT_EQ(seen.run_category, 0);
    EXPECT_EQ(seen.run_chara, 0);
    EXPECT_EQ(seen.run_event, 1);
    EXPECT_EQ(seen.run_cursor, 3);
    // The event's equipment and rule, not the player's own.
    EXPECT_EQ(seen.equip_in_fight[0], 1);
    EXPECT_EQ(seen.equip_in_fight[2], 16);
    EXPECT_EQ(seen.equip_in_fight[4], 44);
    EXPECT_GT(seen.boss_fought, 0);
    EXPECT_TRUE(seen.boss_beaten) << "the pilot wins the fight";
    EXPECT_STREQ(seen.upload_notice, UPLOAD_OK_NOTICE);
    EXPECT_EQ(std::memcmp(seen.equip_after, own_build, sizeof own_build), 0) << "the player's own build is back";
    std::printf("first start: %d frames, %d world frames, %d of the boss, back in scene %d\n", r1.frames,
                seen.count[0], seen.boss_fought, seen.scene_after);

    // The replay as written reached the service as the upload's file part.
    const auto sent = requests_to(UPLOAD_PATH);
    // The total of both starts so far: the registration start plays nothing and so has no replay
    // to send.
    ASSERT_EQ(sent.size(), 1u);
    std::vector<MultipartPart> parts;
    ASSERT_TRUE(split_multipart(sent[0].body, &parts));
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0].name, "name");
    EXPECT_EQ(parts[0].data, TEST_ID);
    EXPECT_EQ(parts[4].name, "event");
    EXPECT_EQ(parts[4].data, "yes");
    EXPECT_EQ(parts[5].name, "upfile");
    EXPECT_EQ(parts[5].filename, ".\\dat\\rep\\replay1.dat");
    std::ifstream in(root_.file("dat/rep/replay1.dat"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(parts[5].data, written) << "byte for byte";
    // With no hashes at all, the comparison of the playbacks would pass on empty rows.
    ASSERT_GT(seen.count[0], 0);

    // Second start: the replay by slot at each speed.
    plan_pilot::Run second;
    // seen isn't cleared this time, because count[0] and hashes[0] from the first start are what
    // the playbacks are measured against.
    second.root = root_.path;
    second.log = SHOTS + "/second_start.log";
    second.pixels = false;
    second.plan = second_plan;
    second.observe_pass = observe_pass;
    second.extra = &seen;
    second.extra_size = sizeof seen;
    const Result r2 = run_game_main(second);
    EXPECT_EQ(r2.exit_code, 0);
    EXPECT_STREQ(r2.failure, "");
    EXPECT_EQ(r2.done, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("x" + std::to_string(SPEEDS[i]));
        // Lengths come first, since a row that ended early would go on comparing its zeros and
        // report a misleading frame. Row i + 1 belongs to SPEEDS[i]: for i = 2, row 3 is the x5
        // playback.
        ASSERT_EQ(seen.count[i + 1], seen.count[0]);
        for (int f = 0; f < seen.count[0]; ++f) {
            ASSERT_EQ(seen.hashes[i + 1][f], seen.hashes[0][f]) << "world frame " << f + 1;
        }
        EXPECT_TRUE(seen.restored[i]);
    }
    EXPECT_EQ(requests_to(UPLOAD_PATH).size(), 1u) << "a playback uploads nothing";

    // Neither log holds the password or an unexpected line.
    for (const std::string& log : {shots.log, first.log, second.log}) {
        std::ifstream f(log);
        const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all.find(TYPED_PASS), std::string::npos) << log;
        for (const std::string& line : unexpected_log_lines(log, {})) ADD_FAILURE() << log << ": " << line;
    }
    credential_set_backend(nullptr);
}

}  // namespace
