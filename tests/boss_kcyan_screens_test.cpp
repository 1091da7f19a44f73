// Headless screenshots of Kcyan's fight drawn by the action scene's layers from
// the generated stage-20 images: the fourth form's mine spokes, the last
// stand's wide beams and fireworks, each route in each form, stage 21's last
// form and the defeat.
#include "action/action_scene.h"
#include "boss/second/kcyan/kcyan.h"
#include "stage/stage_setup.h"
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
    // The stage and route set up, then each section start up to the form, as the
    // chapter makes them: the second form's sheets and backgrounds from form 3 on.
    static void chapter_at(int stage, int route, int form) {
        gl.stage = stage;
        gl.route = route;
        gl.mode = 0;
        load_stage_assets(stage, route);
        for (int section = 2; section < form; ++section) {
            gl.section = section;
            gl.frame = 0;
            gl.func_state = 100;
            scenario = Scenario{};
            text_mode = 1;
            scenario.end = 1;
            action_main_sp(stage, route);
            gl.func_state = 100;
            action_main_sp(stage, route);
        }
        text_mode = 0;
        cut_halves(BOSS_SHEETS, 192, 64);
    }
    static void fight(int form, int act, int frames, void (*driver)() = bossact_kcyan_air) {
        boss.form = form;
        BossFightScreens::fight(driver, act, frames, 30, [] {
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

TEST_F(KcyanScreens, EachRouteInEachFormAndTheDefeat) {
    struct Case {
        int stage, route, form, act;
        void (*driver)();
        const char* file;
    } cases[] = {
        {20, 3, 1, 86, bossact_kcyan_air, "kcyan_air_form1_tan_trident.png"},
        {20, 3, 2, 96, bossact_kcyan_air, "kcyan_air_form2_mirror_cross.png"},
        {20, 3, 3, 126, bossact_kcyan_air, "kcyan_air_form3_cage_rows.png"},
        {20, 3, 4, 146, bossact_kcyan_air, "kcyan_air_form4_sheet_star.png"},
        {20, 4, 1, 76, bossact_kcyan_bir, "kcyan_bir_form1_flare_line.png"},
        {20, 4, 2, 106, bossact_kcyan_bir, "kcyan_bir_form2_twin_whorl.png"},
        {20, 4, 3, 136, bossact_kcyan_bir, "kcyan_bir_form3_twin_rings.png"},
        {20, 4, 4, 126, bossact_kcyan_bir, "kcyan_bir_form4_ring_bursts.png"},
        {20, 5, 1, 86, bossact_kcyan_rir, "kcyan_rir_form1_rose.png"},
        {20, 5, 2, 96, bossact_kcyan_rir, "kcyan_rir_form2_ring_rain.png"},
        {20, 5, 3, 106, bossact_kcyan_rir, "kcyan_rir_form3_ring_scatter.png"},
        {20, 5, 4, 146, bossact_kcyan_rir, "kcyan_rir_form4_far_wheel.png"},
        {21, 4, 4, 116, bossact_kcyan_bir, "kcyan_stage21_form4_whorl_rings.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        chapter_at(c.stage, c.route, c.form);
        fight(c.form, c.act, 16 + 200, c.driver);
        EXPECT_GT(live_bullets(boss.barrage), 10);
        Image img;
        ASSERT_TRUE(read_png(shot(c.file), &img));
        EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
    }
    // The defeat: the last form beaten on stage 21, some frames into its quakes.
    boss.hp = 0;
    for (int f = 0; f < 60; ++f) bossact_kcyan_bir();
    Image img;
    ASSERT_TRUE(read_png(shot("kcyan_defeat.png"), &img));
    EXPECT_GT(marked_pixels(img, 0, 0, 640, 352), 1000);
}
