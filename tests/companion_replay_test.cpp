// Story stage 1 with an active companion read from its record file: the run
// is recorded, the record file removed, and the replay (which carries the
// record) plays back hash for hash at x1, x2, x5 and x9. A second run's
// companion has a negative movement and its volleys fill the shot table.
// A headless screenshot shows the unit, its barrier ring, shots and materials.
#include "action/action_layers.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int SHOT_AT = 150;   // the screenshot is taken from this world frame on

// A sweeping normal entry, an additional fan and the green material.
VuzurivRecord sweeper() {
    VuzurivRecord r{};
    r.type = 22;
    r.level = 10;
    r.ability = 0;
    r.special = 10009;
    r.barrage = 7;
    r.add_barrage = 22;
    r.add_level = 3;
    r.movement = 0;
    r.attack_pt = 40;
    r.range_pt = 80;
    r.vitality_pt = 20;
    return r;
}

// Interception bursts beside a thirteen-shot fan, standing still on a
// movement the record file allows but no table has.
VuzurivRecord flooder() {
    VuzurivRecord r = sweeper();
    r.type = 5;
    r.ability = 20;
    r.barrage = 31;
    r.add_barrage = 21;
    r.movement = -1;
    r.range_pt = 150;   // it stands back: a longer reach
    return r;
}

void activate(const VuzurivRecord& r) {
    ASSERT_EQ(vuzuriv_write("dat/vuzuriv/vuzuriv1.dat", r, true), 0);
    progress.vuzuriv_open = 1;
    progress.vuzuriv_slot = 1;
    progress.vuzuriv_dl = 0;
}

ScriptedRun stage1_with_companion(int stop_at) {
    ScriptedRun run;
    run.stage = 1;
    run.route = 0;
    run.mode = 0;
    run.chara = 0;
    run.max_frames = 1200;
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 50 < 40) k.push_back(KEY_Z);   // the shot button lets the unit fire
        if (f < 60) k.push_back(KEY_RIGHT);
        if (f >= 200 && f < 260) k.push_back(KEY_DOWN);
        if (f >= 300 && f < 340) k.push_back(KEY_UP);
        return k;
    };
    run.after_world_frame = [](int n) {
        if (n == 360) gl.kill_count = required_kills;
    };
    run.before_frame = [](int) {
        static int waited = 0;
        if (text_mode != 1 || scenario.end == 1) {
            waited = 0;
            return;
        }
        if (++waited >= 6) scenario.end = 1;
    };
    run.stop = [stop_at](int f) { return f >= stop_at; };
    return run;
}

void load_common_quiet() {
    config.volume = 2;
    load_common();
}

int active_shots() {
    int n = 0;
    for (const Shot& s : shot) n += s.active != 0 ? 1 : 0;
    return n;
}

void expect_equal_playback(const ScriptedRun& run, const RunResult& recorded) {
    for (int speed : {1, 2, 5, 9}) {
        const RunResult played = play_run(run, recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
        EXPECT_EQ(companion[0].present, 1) << "x" << speed << ": the replay's record set the unit up";
    }
}

TEST(CompanionReplay, StageOneWithACompanionPlaysBackInStepAtEverySpeed) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    load_common_quiet();
    activate(sweeper());
    int companion_shots = 0, materials = 0;
    ScriptedRun run = stage1_with_companion(700);
    run.after_world_frame = [&](int n) {
        if (n == 360) gl.kill_count = required_kills;
        for (const Shot& s : shot) companion_shots += s.active != 0 && s.owner == 1 && s.cnt == 0 ? 1 : 0;
        int green = 0;
        for (const Item& it : item) green += it.active != 0 && it.kind == 6 ? 1 : 0;
        materials = std::max(materials, green);
    };
    const RunResult recorded = record_run(run);
    ASSERT_GT(recorded.slot, 0);
    ASSERT_GT(recorded.hashes.size(), 500u);
    EXPECT_EQ(companion[0].present, 1);
    EXPECT_GT(companion_shots, 100) << "the unit fired";
    EXPECT_GT(materials, 3) << "the unit dropped green materials";
    EXPECT_GT(companion[0].shot_cnt[0], 0);
    EXPECT_GT(companion[0].shot_cnt[1], 0);
    // Playback takes the record from the replay, never from the slot file.
    ASSERT_EQ(delete_file("dat/vuzuriv/vuzuriv1.dat"), 0);
    expect_equal_playback(stage1_with_companion(700), recorded);
}

TEST(CompanionReplay, VolleysIntoAFullShotTableAndANegativeMovementPlayBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    load_common_quiet();
    activate(flooder());
    // Parked shots fill most of the table, so the volleys run out of slots.
    auto park = [] {
        for (int i = 0; i < 285; ++i) {
            clear_shot(shot[i]);
            shot[i].active = 1;
            shot[i].x = 600;
            shot[i].y = 350;
            shot[i].radius = 1;
            shot[i].power = 1;
        }
    };
    int full_frames = 0;
    ScriptedRun run = stage1_with_companion(420);
    run.after_setup = park;
    run.after_world_frame = [&](int) { full_frames += active_shots() == SHOT_COUNT ? 1 : 0; };
    const RunResult recorded = record_run(run);
    ASSERT_GT(recorded.slot, 0);
    EXPECT_EQ(companion[0].record.movement, -1);
    EXPECT_GT(full_frames, 0) << "the shot table was full";
    ScriptedRun playback = stage1_with_companion(420);
    playback.after_setup = park;
    expect_equal_playback(playback, recorded);
}

TEST(CompanionReplay, ScreenshotShowsTheUnitItsRingShotsAndMaterials) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    load_common_quiet();
    activate(sweeper());
    const std::string out = std::string(QV_BINARY_DIR) + "/companion_stage1.png";
    bool taken = false;
    int ring = 0, unit_shots = 0, materials = 0;
    ScriptedRun run = stage1_with_companion(400);
    // The first frame from SHOT_AT on with the unit's shots and a material in the field.
    run.after_world_frame = [&](int n) {
        if (n < SHOT_AT || taken) return;
        int shots_now = 0, materials_now = 0;
        for (const Shot& s : shot) shots_now += s.active != 0 && s.owner == 1 ? 1 : 0;
        for (const Item& it : item) materials_now += it.active != 0 && it.kind == 6 ? 1 : 0;
        if (shots_now < 5 || materials_now == 0) return;
        ring = companion[0].barrier;
        unit_shots = shots_now;
        materials = materials_now;
        present_frame();
        taken = harness_write_screenshot(out);
    };
    record_run(run);
    ASSERT_TRUE(taken);
    EXPECT_EQ(ring, 1) << "the barrier is up";
    EXPECT_GT(unit_shots, 0);
    EXPECT_GT(materials, 0);
    Image image;
    ASSERT_TRUE(read_png(out, &image));
    EXPECT_GT(image.mean_brightness(), 30.0);
}

}  // namespace
