// Each character slot fights a scripted stretch of story stage 1 that uses its
// special moves and its bomb; the run is recorded, played back from its file
// at x1, x2, x5 and x9 with equal world-state hashes, and pictured once.
#include "action/records.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct SlotRun {
    int chara;
    const char* name;
    std::function<std::vector<int>(int)> keys;
    // Frames worth a picture: each taken on the first world frame it holds.
    std::vector<std::function<bool()>> pictures;
};

// Slot 1: a long charge released, the laser on the blade key, then the bomb.
std::vector<int> bisq_keys(int f) {
    std::vector<int> k;
    if (f < 30) k.push_back(KEY_RIGHT);
    if (f >= 240 && f < 340) {
        k.push_back(KEY_Z);
        k.push_back(KEY_X);
    }
    if (f >= 360 && f < 420) k.push_back(KEY_X);
    if (f >= 420 && f < 470) k.push_back(KEY_Z);
    if (f >= 480 && f < 483) k.push_back(KEY_A);
    if (f >= 520 && f < 560) k.push_back(KEY_UP);
    return k;
}

// Slot 3: a charged swing 4, a tapped combo, a dash out of a swing, then the lock-on bomb.
std::vector<int> riel_keys(int f) {
    std::vector<int> k;
    if (f < 30) k.push_back(KEY_RIGHT);
    if (f >= 240 && f < 352) k.push_back(KEY_Z);
    if (f >= 420 && f < 470 && f % 12 < 2) k.push_back(KEY_Z);
    if (f == 480) k.push_back(KEY_Z);
    if (f == 492) k.push_back(KEY_X);
    if (f >= 540 && f < 543) k.push_back(KEY_A);
    if (f >= 560 && f < 600) k.push_back(KEY_DOWN);
    return k;
}

// Slot 2: shots, the guard with shots through it, a turret tossed from the guard, the bomb shot.
std::vector<int> cyan_keys(int f) {
    std::vector<int> k;
    if (f < 30) k.push_back(KEY_RIGHT);
    if (f >= 240 && f < 300) k.push_back(KEY_Z);
    if (f >= 300 && f < 380) k.push_back(KEY_LSHIFT);
    if (f >= 310 && f < 360) k.push_back(KEY_Z);
    if (f >= 365 && f < 367) k.push_back(KEY_X);
    if (f >= 420 && f < 423) k.push_back(KEY_A);
    if (f >= 470 && f < 520) k.push_back(KEY_UP);
    return k;
}

// Slot 4: a chain of swings, a dashing slash, the spin on a full gauge, then the bomb.
std::vector<int> sepia_keys(int f) {
    std::vector<int> k;
    if (f < 30) k.push_back(KEY_RIGHT);
    if (f >= 240 && f < 330 && f % 15 == 0) k.push_back(KEY_Z);
    if (f == 360) k.push_back(KEY_X);
    if (f >= 420 && f < 430) {
        k.push_back(KEY_Z);
        k.push_back(KEY_X);
    }
    if (f >= 480 && f < 483) k.push_back(KEY_A);
    return k;
}

// Slot 5: the burst, the blade fan, the stroke on a full gauge, then the orbit bomb.
std::vector<int> aim_keys(int f) {
    std::vector<int> k;
    if (f < 30) k.push_back(KEY_RIGHT);
    if (f >= 240 && f < 300) k.push_back(KEY_Z);
    if (f >= 300 && f < 360) k.push_back(KEY_X);
    if (f >= 380 && f < 390) {
        k.push_back(KEY_Z);
        k.push_back(KEY_X);
    }
    if (f >= 460 && f < 463) k.push_back(KEY_A);
    if (f >= 470 && f < 520) k.push_back(KEY_UP);
    return k;
}

ScriptedRun slot_run(const SlotRun& s, int text_delay) {
    ScriptedRun run;
    run.stage = 1;
    run.chara = s.chara;
    run.max_frames = 900;
    run.keys = s.keys;
    run.after_world_frame = [](int n) {
        if (n == 300) gl.kill_count = required_kills;   // the road is done: the boss part follows
    };
    run.before_frame = text_reader(text_delay);
    run.stop = [](int f) { return f >= 700; };
    return run;
}

const SlotRun slot_runs[] = {
    {1, "bisq", bisq_keys, {[] { return player.gauge == 60; }, [] { return special.active == 1 && special.cnt == 30; }}},
    {2, "cyan", cyan_keys, {[] { return player.state == 2 && player.shot_cnt == 20; },
                            [] { return player.cyan_flag == 1 && pickup[0].timer == 30; }}},
    {4, "sepia", sepia_keys, {[] { return blade_combo.state == 5 && blade_combo.active == 12; },
                              [] { return special.active == 1 && special.cnt == 110; }}},
    {5, "aim", aim_keys, {[] { return player.slash_cool == 40; },
                          [] { return special.active == 1 && special.cnt == 60; }}},
    {3, "riel", riel_keys, {[] { return blade_combo.state == 4 && blade_combo.active == 24; }}},
};

TEST(CharaStage1Replay, EachSlotPlaysBackInStepAtEverySpeed) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    for (const SlotRun& s : slot_runs) {
        SCOPED_TRACE(s.name);
        progress.item_level[11] = 2;   // the turret toss
        const RunResult recorded = record_run(slot_run(s, 4));
        ASSERT_GT(recorded.slot, 0);
        ASSERT_GT(recorded.hashes.size(), 500u);
        for (int speed : {1, 2, 5, 9}) {
            const RunResult played = play_run(slot_run(s, speed == 5 ? 1 : 9), recorded.slot, speed);
            ASSERT_GE(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
            for (size_t i = 0; i < recorded.hashes.size(); ++i) {
                ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
            }
        }
    }
}

// Slot 5's weapon spray and hyper stream (two draws a shot) beside a companion whose bursts
// fill the shot table: shots that find no slot draw nothing, in both runs.
TEST(CharaStage1Replay, SprayIntoAFullShotTablePlaysBackInStep) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    VuzurivRecord r{};
    r.type = 5;
    r.level = 10;
    r.ability = 20;
    r.special = 10009;
    r.barrage = 31;
    r.add_barrage = 21;
    r.add_level = 3;
    r.movement = -1;
    r.attack_pt = 40;
    r.range_pt = 150;
    r.vitality_pt = 20;
    ASSERT_EQ(vuzuriv_write("dat/vuzuriv/vuzuriv1.dat", r, true), 0);
    progress.vuzuriv_open = 1;
    progress.vuzuriv_slot = 1;
    progress.vuzuriv_dl = 0;
    int full_frames = 0;
    auto run_of = [&full_frames](int text_delay) {
        ScriptedRun run;
        run.stage = 1;
        run.chara = 5;
        run.max_frames = 900;
        run.keys = [](int f) {
            std::vector<int> k;
            if (f < 30) k.push_back(KEY_RIGHT);
            if (f >= 200) k.push_back(KEY_Z);
            return k;
        };
        run.after_world_frame = [&full_frames](int n) {
            if (n == 200) {
                player.weapon_time = 3000;
                player.hyper = 400;   // the hyper stream joins the spray
                // Standing shots take up the rest of the table's spare room.
                int placed = 0;
                for (Shot& s : shot) {
                    if (s.active != 0 || placed == 120) continue;
                    s.active = 1;
                    s.x = 40 + placed;
                    s.y = 20;
                    s.radius = 1;
                    s.pierce = 1;
                    ++placed;
                }
            }
            int live = 0;
            for (const Shot& s : shot) live += s.active != 0;
            if (live == SHOT_COUNT) ++full_frames;
        };
        run.before_frame = text_reader(text_delay);
        run.stop = [](int f) { return f >= 600; };
        return run;
    };
    const RunResult recorded = record_run(run_of(4));
    ASSERT_GT(recorded.slot, 0);
    EXPECT_GT(full_frames, 0) << "the table filled up";
    for (int speed : {1, 9}) {
        const RunResult played = play_run(run_of(9), recorded.slot, speed);
        ASSERT_GE(played.hashes.size(), recorded.hashes.size());
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

TEST(CharaScreens, EachSlotInStageOne) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    config.volume = 2;
    load_common();
    for (const SlotRun& s : slot_runs) {
        SCOPED_TRACE(s.name);
        ScriptedRun run = slot_run(s, 4);
        std::vector<bool> taken(s.pictures.size(), false);
        run.after_world_frame = [&](int n) {
            if (n == 300) gl.kill_count = required_kills;
            for (size_t p = 0; p < s.pictures.size(); ++p) {
                if (taken[p] || !s.pictures[p]()) continue;
                const std::string out =
                    std::string(QV_BINARY_DIR) + "/chara_" + s.name + "_stage1_" + std::to_string(p) + ".png";
                present_frame();
                taken[p] = harness_write_screenshot(out);
            }
        };
        progress.item_level[11] = 2;
        record_run(run);
        for (size_t p = 0; p < s.pictures.size(); ++p) EXPECT_TRUE(taken[p]) << "picture " << p;
    }
}

}  // namespace
