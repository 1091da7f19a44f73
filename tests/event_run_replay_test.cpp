// An event run from the lobby's event challenge: it takes the event's fixed
// build, its replay reaches the service byte for byte with the event flag, and
// the replay plays back in step at x1, x2, x5 and x9.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "boss/records.h"
#include "menu/event_challenge.h"
#include "menu/records.h"
#include "online/records.h"
#include "online/replay_upload.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/online_service.h"
#include "tests/support/replay_run.h"

namespace {

// Enters the event with a direct call to event_challenge() on hand-set lobby state, then records
// the run and replays it in the test's own process. Both use the ScriptedRun from
// event_run_from_screen, so the same hooks act on the same world frames. The hooks report through
// the two globals here: equip_in_fight is overwritten at each set-up, while fought has to be reset
// before each run.
int32_t equip_in_fight[5];
int fought = 0;

// Call it only after event_challenge() has succeeded, because stage, mode, category and character
// are read from the globals at the time of the call.
ScriptedRun event_run_from_screen() {
    ScriptedRun run;
    run.stage = gl.stage;
    run.mode = gl.mode;
    run.category = gl.category;
    run.chara = progress.sortie_chara;
    run.max_frames = 1200;
    // The keys depend on the frame number alone. At frame 160 Z is down (160 % 40 = 0) together
    // with up (160 lies in 150 to 249); at frame 130 only Z is down.
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 40 < 25) k.push_back(KEY_Z);
        if (f % 300 < 100) k.push_back(KEY_DOWN);
        if (f % 300 >= 150 && f % 300 < 250) k.push_back(KEY_UP);
        return k;
    };
    run.after_setup = [] {
        std::memcpy(equip_in_fight, progress.equip[progress.sortie_chara], sizeof equip_in_fight);
    };
    run.after_world_frame = [](int) {
        if (boss.state == 2) fought += 1;
        // Ends the fight on its 120th frame in state 2, whatever damage was done. A playback needs
        // the same cut on the same frame, or its hashes would part from the recording's.
        if (fought == 120) boss.hp = 0;
    };
    run.before_frame = [](int) {
        // Ends a text without waiting for a key.
        if (text_mode == 1) scenario.end = 1;
    };
    return run;
}

class EventRunReplay : public OnlineService {};

TEST_F(EventRunReplay, FixedBuildUploadAndPlaybackInStep) {
    HeadlessPlatform platform(root_.path, false);
    serve(UPLOAD_PATH, http_reply(200, "OK"));
    std::memset(&progress, 0, sizeof progress);
    std::strcpy(progress.online_id, TEST_ID);
    std::strcpy(progress.online_pass, TEST_PASS);
    progress.training_record[1][0][9] = 1000;
    progress.chara_cursor = 0;
    progress.equip[0][0] = 2;   // the player's own build
    // From here to lobby_screen, the state that the menus would otherwise lead up to is set by
    // hand.
    mode_cursor = 3;
    event_loaded = 1;
    event_info = EventInfo{1, 0, 1, {1, 0, 16, 0}, 52, -1};
    event_cursor = event_cursor_prev = 1;
    lobby_screen = 4;
    gl = GameState{};
    gl.sp_flag = 1;
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    std::memset(pad, 0, sizeof pad);
    // The only button held, so this one call of event_challenge() takes it as the confirmation.
    pad[key_config.shot] = 1;
    event_challenge();
    ASSERT_EQ(gl.func_state, 99) << notice.text;
    ASSERT_EQ(event_run, 1);

    fought = 0;
    ScriptedRun recording = event_run_from_screen();
    // Stops the recording at frame 800, below max_frames. The playbacks set no stop, so equal hash
    // counts show that they end where the recording did.
    recording.stop = [](int f) { return f >= 800; };
    const RunResult recorded = record_run(recording);
    ASSERT_GT(recorded.slot, 0);
    ASSERT_GT(fought, 100) << "the level-1 boss was fought";
    // The event's equipment and rule, not the player's own.
    EXPECT_EQ(equip_in_fight[0], 1);
    EXPECT_EQ(equip_in_fight[2], 16);
    EXPECT_EQ(equip_in_fight[4], 52);

    // The replay as written went to the service with the event flag.
    const auto sent = requests_to(UPLOAD_PATH);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<MultipartPart> parts;
    ASSERT_TRUE(split_multipart(sent[0].body, &parts));
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[4].name, "event");
    EXPECT_EQ(parts[5].filename, ".\\dat\\rep\\replay" + std::to_string(recorded.slot) + ".dat");
    std::ifstream in(root_.file("dat/rep/replay" + std::to_string(recorded.slot) + ".dat"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(parts[5].data, written);
    EXPECT_STREQ(notice.text, UPLOAD_OK_NOTICE);

    for (int speed : {1, 2, 5, 9}) {
        // Left over from the run before, the count would start at 120 or more and the cut in
        // after_world_frame would come at the wrong time or not at all.
        fought = 0;
        const RunResult played = play_run(event_run_from_screen(), recorded.slot, speed);
        // Checked first because the loop indexes played.hashes by the recording's length.
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
        EXPECT_EQ(equip_in_fight[2], 16) << "the replay carries the fixed build";
    }
    // Playback uploads nothing.
    EXPECT_EQ(requests_to(UPLOAD_PATH).size(), 1u);
}

}  // namespace
