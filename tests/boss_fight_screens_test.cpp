// Headless screenshots of Gagami's fight: the story flower and hard
// training's sweep beam, drawn by the action scene's layers from the real
// (generated) stage-1 images.
#include "boss/gagami.h"
#include "tests/boss_screens_fixture.h"

TEST_F(BossFightScreens, StoryFlower) {
    gl.stage = 1;
    gl.mode = 0;
    load_stage_assets(1, 0);
    cut_halves();
    fight(bossact_gagami, 121, 60 + 80);
    ASSERT_GT(live_bullets(boss.barrage), 60);
    Image img;
    ASSERT_TRUE(read_png(shot("gagami_story_flower.png"), &img));
    // Rings around the boss, in the field.
    EXPECT_GT(marked_pixels(img, 200, 60, 440, 300), 1000);
}

TEST_F(BossFightScreens, HardTrainingSweepBeam) {
    gl.stage = 1;
    gl.mode = 2;
    load_stage_assets(1, 0);
    cut_halves();
    fight(bossact_gagami_h, 113, 60);
    ASSERT_EQ(blade[0].active, 1);
    EXPECT_EQ(blade[0].half_width, 30);
    Image img;
    ASSERT_TRUE(read_png(shot("gagami_hard_sweep_beam.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
}
