// Headless screenshots of Kcyan's fight drawn by the action scene's layers from
// the generated stage-20 images: the fourth form's mine spokes and the last
// stand's wide beams and fireworks.
#include "boss/second/kcyan/kcyan.h"
#include "tests/boss_screens_fixture.h"

namespace {

class KcyanScreens : public BossFightScreens {
protected:
    void SetUp() override {
        BossFightScreens::SetUp();
        gl.stage = 20;
        gl.route = 3;
        gl.mode = 0;
        load_stage_assets(20, 3);
        cut_halves(2, 192, 64);
    }
    static void fight(int form, int act, int frames) {
        boss.form = form;
        BossFightScreens::fight(bossact_kcyan_air, act, frames, 30, [] {
            boss.w = 192;
            boss.h = 128;
            boss.x = 420;
            boss.no_cast_pose = 1;
            boss.hp = boss.hp_max = 2e7;
            player.x = 140;
            player.y = 200;
        });
    }
};

}  // namespace

TEST_F(KcyanScreens, FourthFormMineSpokes) {
    fight(4, 76, 16 + 260);
    ASSERT_GT(live_bullets(boss.barrage), 100);
    Image img;
    ASSERT_TRUE(read_png(shot("kcyan_mine_spokes4.png"), &img));
    EXPECT_GT(marked_pixels(img, 200, 40, 640, 320), 1000);
}

TEST_F(KcyanScreens, LastStandBeamsAndFireworks) {
    fight(4, 202, 16 + 150);
    int beams = 0;
    for (const Blade& b : blade) beams += b.active != 0 && b.half_width == 180 ? 1 : 0;
    EXPECT_EQ(beams, 4);
    // The action frame lowers the flash by 1 a frame: 88 at t 99, 38 at t 149.
    flash.strength = 38;
    Image img;
    ASSERT_TRUE(read_png(shot("kcyan_last_stand.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 5000);
}
