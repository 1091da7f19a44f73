// The road parts of stages 2 to 11 through the real stage set-up: the player
// walks and fires into the waves; a screenshot of each road, and each
// recording played back at x1, x2, x5 and x9 with equal world-state hashes.
#include "action/records.h"
#include "enemy/records.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Road {
    const char* name;
    int stage, route, mode;
};

const Road ROADS[] = {
    {"story2", 2, 0, 0},    {"story3", 3, 0, 0},    {"story4", 4, 0, 0},    {"story5", 5, 0, 0},
    {"story6", 6, 0, 0},    {"story7", 7, 0, 0},    {"story8", 8, 1, 0},    {"story8_2", 8, 2, 0},
    {"story9", 9, 1, 0},    {"story9_2", 9, 2, 0},  {"story10", 10, 1, 0},  {"story10_2", 10, 2, 0},
    {"hard2", 2, 0, 2},     {"hard3", 3, 0, 2},     {"hard4", 4, 0, 2},     {"hard5", 5, 0, 2},
    {"hard6", 6, 0, 2},     {"hard7", 7, 0, 2},     {"hard8", 8, 0, 2},     {"hard9", 9, 0, 2},
    {"hard10", 10, 0, 2},   {"hard11", 11, 0, 2},
};

constexpr int SHOT_AT = 150;   // first world frame the screenshot may be taken on

int enemies_seen = 0;    // most enemies alive at once in the run
int groups_seen = 0;     // most bullet groups firing at once

ScriptedRun road_run(const Road& r) {
    ScriptedRun run;
    run.stage = r.stage;
    run.route = r.route;
    run.mode = r.mode;
    run.category = 0;
    run.max_frames = 800;
    // Face right, then sweep up and down the left side with the facing locked,
    // firing, now and then a swing.
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 40 < 32) k.push_back(KEY_Z);
        if (f % 120 >= 100 && f % 120 < 103) k.push_back(KEY_X);
        if (f < 20) {
            k.push_back(KEY_RIGHT);
            return k;
        }
        k.push_back(KEY_LCONTROL);
        k.push_back((f / 60) % 2 == 0 ? KEY_UP : KEY_DOWN);
        return k;
    };
    run.after_world_frame = [](int) {
        int alive = 0, firing = 0;
        for (const Enemy& e : enemy) alive += e.active == 1;
        for (const BulletGroup& g : bullet_group) firing += g.state == 1;
        enemies_seen = std::max(enemies_seen, alive);
        groups_seen = std::max(groups_seen, firing);
        if (player.hp < 100) player.hp = player.hp_max;   // the recording stays alive
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    run.stop = [](int f) { return f >= 700 || (f > 10 && required_kills > 0 && gl.kill_count >= required_kills); };
    return run;
}

bool log_has(const char* text) {
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        if (std::strstr(debug_overlay_line(i), text) != nullptr) return true;
    }
    return false;
}

class LaterRoad : public ::testing::TestWithParam<Road> {};

TEST_P(LaterRoad, RecordedRoadPlaysBackInStepAtEverySpeed) {
    const Road& r = GetParam();
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    config.volume = 2;   // no sound effects: the run does not need them
    load_common();
    clear_debug_overlay();
    enemies_seen = groups_seen = 0;
    const RunResult recorded = record_run(road_run(r));
    ASSERT_GT(recorded.slot, 0);
    ASSERT_GT(recorded.hashes.size(), 300u);
    EXPECT_GT(enemies_seen, 0);
    EXPECT_GT(groups_seen, 0);
    EXPECT_GT(battle.shot_hits, 0);
    EXPECT_FALSE(log_has("enemyact不正"));
    EXPECT_FALSE(log_has("デフォの敵"));
    EXPECT_FALSE(log_has("enemy[i].patternの"));
    for (int speed : {1, 2, 5, 9}) {
        const RunResult played = play_run(road_run(r), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

// Pixel runs: their own suite, which the sanitizer build runs without leak checks.
class LaterRoadScreens : public ::testing::TestWithParam<Road> {};

TEST_P(LaterRoadScreens, ScreenshotShowsTheWaveFiring) {
    const Road& r = GetParam();
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    config.volume = 2;   // no sound effects: the run does not need them
    load_common();
    ScriptedRun run = road_run(r);
    const std::string out = std::string(QV_BINARY_DIR) + "/road_" + r.name + ".png";
    bool taken = false;
    int alive = 0, bullets = 0;
    // The first frame after the road's start with enemies out and bullets flying.
    run.after_world_frame = [&](int n) {
        if (player.hp < 100) player.hp = player.hp_max;
        if (taken || n < SHOT_AT) return;
        int a = 0, b = 0;
        for (const Enemy& e : enemy) a += e.active == 1;
        for (const BulletGroup& g : bullet_group) {
            for (const Bullet& x : g.bullet) b += x.active == 1 && x.hit_state != 1;
        }
        if ((a < 1 || b < 6) && n < SHOT_AT + 600) return;
        alive = a;
        bullets = b;
        present_frame();
        taken = harness_write_screenshot(out);
    };
    run.stop = [&](int f) { return taken || f >= 1500; };
    run.max_frames = 1600;
    record_run(run);
    ASSERT_TRUE(taken);
    EXPECT_GT(alive, 0);
    EXPECT_GT(bullets, 0);
    Image image;
    ASSERT_TRUE(read_png(out, &image));
    EXPECT_EQ(image.width, 640);
}

std::string road_name(const ::testing::TestParamInfo<Road>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Stages, LaterRoad, ::testing::ValuesIn(ROADS), road_name);
INSTANTIATE_TEST_SUITE_P(Roads, LaterRoadScreens, ::testing::ValuesIn(ROADS), road_name);

}  // namespace
