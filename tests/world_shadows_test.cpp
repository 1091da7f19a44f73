// The shadow layer: where each shadow sits by character slot, boss kind and
// enemy pattern (and where none is drawn), the afterimage rings it keeps, the
// dash dust, and a recorded stage-1 run with a dash that plays back in step.
#include "action/action_scene.h"
#include "action/shadows.h"
#include "stage/common_assets.h"
#include "platform/harness.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"
#include "tests/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int SHADOW = 7001;
constexpr int WATER = 7100;
constexpr int LAZER = 7200;

class Shadows : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        shadow_graph = SHADOW;
        for (int i = 0; i < 3; ++i) water_shadow_graph[i] = WATER + i;
        saved_lazer_ = shot_graph[16][0];
        shot_graph[16][0] = LAZER;
        gl.block_num = 0;
        player.x = 200;
        player.y = 150;
        player.angle = 0;
        // Keep the player's own shadow out of the way unless a case wants it.
        player.chara = 6;
    }
    void TearDown() override {
        draw_log_stop();
        shadow_graph = 0;
        for (int& h : water_shadow_graph) h = 0;
        shot_graph[16][0] = saved_lazer_;
        WorldTest::TearDown();
    }
    static std::vector<DrawCall> layer() {
        draw_log_start();
        graph_shadow();
        draw_log_stop();
        return draw_log();
    }
    int saved_lazer_ = 0;
};

struct Where {
    double x, y, scale;
};

void expect_one(const std::vector<DrawCall>& calls, int handle, Where w, const char* what) {
    ASSERT_EQ(calls.size(), 1u) << what;
    EXPECT_EQ(calls[0].handle, handle) << what;
    EXPECT_FLOAT_EQ(calls[0].x, static_cast<float>(w.x)) << what;
    EXPECT_FLOAT_EQ(calls[0].y, static_cast<float>(w.y)) << what;
    EXPECT_DOUBLE_EQ(calls[0].scale, w.scale) << what;
    EXPECT_EQ(calls[0].filter, 1) << what;   // bilinear
}

TEST_F(Shadows, PlayerShadowFollowsSlotAnimationAndFacing) {
    struct Case {
        int slot, anim;
        double angle;
        bool drawn;
        Where at;   // from the player's position
    } cases[] = {
        {0, 0, 0, true, {1, 30, 1}},
        {1, 4, 0, true, {0, 30, 1.2}},
        {1, 4, PI, true, {0, 35, 1.2}},        // facing other than 0
        {5, 6, PI / 2, true, {2, 33, 1.2}},    // sideways
        {5, 6, PI, true, {2, 30, 1}},
        {3, 8, 0, true, {0, 31, 1.2}},
        {2, 3, PI / 2, true, {-10, 33, 1.5}},  // -10 sin(pi/2)
        {2, 7, 0, false, {}},
        {3, 11, 3 * PI / 2, true, {8, 35, 1.4}},
        {4, 8, 0, true, {0, 33, 1.1}},
        {5, 1, PI, true, {0, 35, 1.2}},
        {8, 3, 0, true, {0, 35, 1}},
        {4, 20, 0, true, {0, 35, 1.2}},        // any other animation
        {6, 0, 0, false, {}},
        {7, 4, 0, false, {}},
    };
    for (const Case& c : cases) {
        player.chara = c.slot;
        player.anim = c.anim;
        player.angle = c.angle;
        for (Afterimage& a : player.afterimages) a = Afterimage{};   // slot 5 leaves one every frame
        const auto calls = layer();
        if (!c.drawn) {
            EXPECT_TRUE(calls.empty()) << "slot " << c.slot << " anim " << c.anim;
            continue;
        }
        // Slot 5 leaves an afterimage every frame, whose shadow follows the player's.
        ASSERT_EQ(calls.size(), c.slot == 5 ? 2u : 1u);
        expect_one({calls[0]}, SHADOW, {200 + c.at.x, 150 + c.at.y, c.at.scale}, "player");
    }
    // An attack bonus or tension-up hides the player's shadow altogether.
    player.chara = 0;
    player.power_bonus = 5;
    EXPECT_TRUE(layer().empty());
    player.power_bonus = 0;
    player.tension_up = 1;
    EXPECT_TRUE(layer().empty());
}

TEST_F(Shadows, BossShadowByKindPoseAndForm) {
    boss.active = 1;
    boss.x = 400;
    boss.y = 200;
    boss.ang = PI / 2;   // rad_normalize(pi) lies in [pi, 2pi]: s = -1
    struct Case {
        int kind, pose, frame, form, enter_cnt;
        bool drawn;
        Where at;
    } cases[] = {
        {1, 0, 0, 1, 0, true, {0, 45, 1.5}},
        {2, 0, 0, 1, 0, true, {-10, 40, 3}},
        {6, 5, 5, 1, 0, false, {}},
        {6, 5, 4, 1, 0, true, {0, 35, 1.2f}},
        {8, 0, 0, 2, 0, true, {0, 40, 1.2f}},
        {15, 1, 12, 1, 0, true, {10, 38, 1.2f}},   // r = y + 34 + 4 from frame 12
        {16, 5, 2, 1, 0, true, {6, 32, 1.4f}},
        {23, 1, 0, 1, 0, true, {10, 30, 1.2f}},
        {30, 5, 8, 1, 0, true, {2, 55, 1.3f}},
        {30, 5, 9, 1, 0, false, {}},
        {30, 0, 0, 1, 95, true, {0, 50, 1}},
        {30, 0, 0, 1, 150, false, {}},
        {30, 0, 0, 1, 200, true, {8, 32, 2.2f}},
        {0, 0, 0, 1, 0, false, {}},
        {13, 0, 0, 1, 0, false, {}},
        {31, 0, 0, 1, 0, false, {}},   // past the table
    };
    for (const Case& c : cases) {
        boss.kind = c.kind;
        boss.pose = c.pose;
        boss.frame = c.frame;
        boss.form = c.form;
        boss.enter_cnt = c.enter_cnt;
        const auto calls = layer();
        if (!c.drawn) {
            EXPECT_TRUE(calls.empty()) << "kind " << c.kind;
            continue;
        }
        expect_one(calls, SHADOW, {400 + c.at.x, 200 + c.at.y, c.at.scale}, "boss");
    }
    // Kind 25 fades with its cloak; a hidden boss draws none; a boss leaving
    // without a cast pose still does.
    boss.kind = 25;
    boss.pose = 0;
    boss.cloak = 100;
    auto calls = layer();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].blend, 1);
    EXPECT_EQ(calls[0].blend_param, 155);
    boss.cloak = 0;
    boss.active = 0;
    boss.state = 0;
    EXPECT_TRUE(layer().empty());
    boss.state = 3;
    boss.no_cast_pose = 1;
    EXPECT_EQ(layer().size(), 1u);
}

TEST_F(Shadows, EnemyShadowByPatternWaterAndExtras) {
    struct Case {
        int pattern, variant, frame;
        double angle;
        int handle;   // 0: none drawn
        Where at;
    } cases[] = {
        {0, 0, 0, 0, SHADOW, {0, 30, 1.2}},
        {4, 0, 0, 0, SHADOW, {5, 30, 1.2}},            // s = +1
        {4, 0, 0, PI / 2, SHADOW, {-5, 30, 1.2}},      // s = -1
        {8, 2, 0, 0, 0, {}},
        {8, 1, 0, 0, SHADOW, {0, 5, 2.2}},
        {25, 0, 15, 0, SHADOW, {-10, 40, 1.8}},
        {25, 0, 3, PI / 2, SHADOW, {0, 33, 2}},
        {34, 0, 8, 0, SHADOW, {-10, 20, 2.6}},
        {44, 0, 4, 0, SHADOW, {15, 40, 3}},
        {50, 0, 2, 0, SHADOW, {0, 40, 1.3}},
        {51, 0, 22, 0, SHADOW, {0, 32, 2.1}},
        {51, 0, 16, 0, SHADOW, {0, 26, 1.8}},
        {52, 0, 4, 0, SHADOW, {-10, 26, 1.1}},
        {37, 0, 9, 0, WATER + 2, {-15, 5, 1}},          // cnt 12: cell 2
        {38, 0, 0, 0, 0, {}},
        {63, 0, 0, 0, 0, {}},
        {69, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        clear_enemy(enemy[3]);
        enemy[3].active = 1;
        enemy[3].pattern = c.pattern;
        enemy[3].variant = c.variant;
        enemy[3].frame = c.frame;
        enemy[3].angle = c.angle;
        enemy[3].cnt = 12;
        enemy[3].x = 300;
        enemy[3].y = 100;
        const auto calls = layer();
        if (c.handle == 0) {
            EXPECT_TRUE(calls.empty()) << "pattern " << c.pattern;
            continue;
        }
        expect_one(calls, c.handle, {300 + c.at.x, 100 + c.at.y, c.at.scale}, "enemy");
        if (c.handle == WATER + 2) EXPECT_EQ(calls[0].blend, 2);
    }
    // Pattern 11 in variant 3 adds the turning ring; pattern 27 fades.
    enemy[3].pattern = 11;
    enemy[3].variant = 3;
    auto calls = layer();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].handle, LAZER);
    EXPECT_EQ(calls[1].blend_param, 150);
    EXPECT_DOUBLE_EQ(calls[1].scale, 3);
    EXPECT_NEAR(calls[1].angle, 60 * PI / 180, 1e-12);
    enemy[3].pattern = 27;
    enemy[3].fade = 55;
    calls = layer();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].blend_param, 200);
    EXPECT_FLOAT_EQ(calls[0].x, 290);
}

TEST_F(Shadows, BlocksPickupsAndCompanions) {
    gl.block_num = 3;
    block[0].state = 1;
    block[0].collidable = 1;
    block[0].x = 50;
    block[0].y = 60;
    block[0].shadow_dy = 12;
    block[0].shadow_scale = 2.5;
    block[1].state = 1;   // destroyed: no shadow
    block[2].state = 2;
    block[2].collidable = 1;
    block[5].state = 1;   // past gl.block_num
    block[5].collidable = 1;
    scroll_pos = 100;
    pickup[2].active = 1;
    pickup[2].x = 180;
    pickup[2].y = 40;
    pickup[4].active = 1;
    pickup[4].no_shadow = 1;
    companion[1].present = 1;
    companion[1].x = 30;
    companion[1].y = 90;
    const auto calls = layer();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[0].y, 72);
    EXPECT_DOUBLE_EQ(calls[0].scale, 2.5);
    EXPECT_FLOAT_EQ(calls[1].x, 80);
    EXPECT_FLOAT_EQ(calls[1].y, 62);
    EXPECT_DOUBLE_EQ(calls[1].scale, 1.25);
    EXPECT_FLOAT_EQ(calls[2].y, 125);
    EXPECT_DOUBLE_EQ(calls[2].scale, 1);
}

TEST_F(Shadows, RingsShiftFillAndTheDashRaisesDust) {
    player.chara = 0;
    scroll_speed = 3;
    player.dash_cnt = 1;
    graph_shadow();
    EXPECT_EQ(player.afterimages[0].active, 1);
    player.x = 220;
    player.dash_cnt = 3;
    const auto calls = layer();
    // The older record moved left with the scroll; the dust came with its sound.
    EXPECT_DOUBLE_EQ(player.afterimages[1].x, 197);
    EXPECT_DOUBLE_EQ(player.afterimages[0].x, 220);
    EXPECT_EQ(se_request[33], 1);
    EXPECT_EQ(effect[0].kind, 5);
    // Player shadow, then the afterimage shadows oldest first at half alpha.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].blend_param, 127);
    EXPECT_FLOAT_EQ(calls[1].x, 198);
    // Out of the dash a new record stays empty; slot 5 always leaves one.
    player.dash_cnt = 23;
    graph_shadow();
    EXPECT_EQ(player.afterimages[0].active, 0);
    player.chara = 5;
    graph_shadow();
    EXPECT_EQ(player.afterimages[0].active, 1);
    // A standing boss repeats its last record; a moving one records itself.
    boss.spd = -2;
    boss.x = 10;
    graph_shadow();
    boss.spd = 0;
    boss.x = 99;
    graph_shadow();
    EXPECT_DOUBLE_EQ(boss.afterimages[0].x, 10);
    EXPECT_DOUBLE_EQ(boss.afterimages[1].x, 10);
    EXPECT_EQ(boss.afterimages[2].active, 0);
}

// A stage-1 run with two dashes recorded and played back: the rings are in the
// world-state hash, so every frame must agree. The recording also leaves a
// screenshot of the trail.
TEST(ShadowScreens, DashTrailPlaysBackInStep) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    load_common();   // the shadow images, as the boot loads them
    auto make = [](int text_delay, bool shoot) {
        ScriptedRun run;
        run.stage = 1;
        run.max_frames = 700;
        run.keys = [](int f) {
            std::vector<int> k;
            if (f % 40 < 20) k.push_back(KEY_Z);
            if (f < 200) k.push_back(KEY_RIGHT);
            return k;
        };
        run.before_frame = text_reader(text_delay);
        run.after_world_frame = [shoot](int n) {
            if (n == 60 || n == 150) {
                player.state = 5;
                player.dash_cnt = 1;
                player.move_lock = 1;
            }
            if (shoot && n == 99) draw_log_start();
            if (shoot && n == 100) {
                // Every actor of the frame cast its shadow.
                draw_log_stop();
                auto cast = [](double x, double y) {
                    for (const DrawCall& c : draw_log()) {
                        if (c.handle == shadow_graph && std::abs(c.x - x) <= 12.5 && c.y >= y - 4 && c.y <= y + 70) {
                            return true;
                        }
                    }
                    return false;
                };
                EXPECT_GT(shadow_graph, 0);   // the stage loaded the shadow image
                EXPECT_TRUE(cast(player.x, player.y));
                int blocks = 0, enemies = 0;
                for (int i = 0; i < gl.block_num; ++i) {
                    if (block[i].state != 1 || block[i].collidable != 1) continue;
                    ++blocks;
                    EXPECT_TRUE(cast(block[i].x, block[i].y)) << "block " << i;
                }
                for (const Enemy& e : enemy) {
                    if (e.active != 1) continue;
                    ++enemies;
                    EXPECT_TRUE(cast(e.x, e.y)) << "enemy pattern " << e.pattern;
                }
                EXPECT_GT(blocks, 0);
                EXPECT_GT(enemies, 0);
                draw_log_clear();
                present_frame();
                const std::string dir = std::string(QV_BINARY_DIR) + "/shadow_screens";
                std::filesystem::create_directories(dir);
                EXPECT_TRUE(harness_write_screenshot(dir + "/stage1_shadows.png"));
            }
            if (shoot && n == 70) {
                present_frame();
                const std::string dir = std::string(QV_BINARY_DIR) + "/shadow_screens";
                std::filesystem::create_directories(dir);
                EXPECT_TRUE(harness_write_screenshot(dir + "/dash_trail.png"));
            }
            if (n == 260) player.hp = 0;
        };
        return run;
    };
    ScriptedRun rec = make(4, true);
    rec.stop = [](int f) { return f >= 650; };
    const RunResult recorded = record_run(rec);
    ASSERT_GT(recorded.slot, 0);
    ASSERT_GE(recorded.hashes.size(), 200u);
    for (int speed : {1, 5}) {
        const RunResult played = play_run(make(9, false), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

}  // namespace
