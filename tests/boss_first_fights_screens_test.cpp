// Headless screenshots of the fights of stages 8 to 11, drawn by the action
// scene's layers from the generated images of each stage.
#include "boss/boss_tables.h"
#include "tests/boss_screens_fixture.h"

TEST_F(BossFightScreens, EveryRingsStopAndTurn) {
    gl.stage = 8;
    gl.mode = 0;
    load_stage_assets(8, 0);
    cut_halves();
    fight(bossact_every, 46, 16 + 140, 8);
    ASSERT_GT(live_bullets(boss.barrage), 200);
    Image img;
    ASSERT_TRUE(read_png(shot("every_story_ring_turn.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 3000);
}

TEST_F(BossFightScreens, BoyWarpsAndFans) {
    gl.stage = 9;
    gl.mode = 1;
    load_stage_assets(9, 0);
    cut_halves();
    fight(bossact_boy_t, 51, 50 + 80, 10);
    ASSERT_GT(live_bullets(boss.barrage), 30);
    Image img;
    ASSERT_TRUE(read_png(shot("boy_training_warp_fan.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
}

TEST_F(BossFightScreens, JeyMarksBurst) {
    gl.stage = 10;
    gl.mode = 0;
    load_stage_assets(10, 0);
    cut_halves();
    fight(bossact_jey10, 51, 50 + 45, 11);
    ASSERT_GT(live_bullets(boss.barrage), 5);
    Image img;
    ASSERT_TRUE(read_png(shot("jey_story_mark_burst.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
}

TEST_F(BossFightScreens, AiOrbitLasers) {
    gl.stage = 11;
    gl.mode = 0;
    gl.route = 2;
    load_stage_assets(11, 0);
    cut_halves();
    boss.form = 2;
    fight(bossact_ai, 106, 50 + 80, 9);
    int lasers = 0;
    for (const Blade& b : blade) lasers += b.active == 1 && b.follow == 0 ? 1 : 0;
    EXPECT_EQ(lasers, 8);
    Image img;
    ASSERT_TRUE(read_png(shot("ai_story_orbit_lasers.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
}

TEST_F(BossFightScreens, AiFinale) {
    gl.stage = 11;
    gl.mode = 0;
    gl.route = 2;
    load_stage_assets(11, 0);
    cut_halves();
    boss.form = 3;
    fight(bossact_ai, 202, 50 + 210, 9);
    Image img;
    ASSERT_TRUE(read_png(shot("ai_story_finale.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 5000);
}
