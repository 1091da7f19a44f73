// Headless screenshots of Kcyan's fight drawn by the action scene's layers from
// the generated stage-20 images: the fourth form's mine spokes and the last
// stand's wide beams and fireworks.
#include "action/action_layers.h"
#include "action/records.h"
#include "boss/second/kcyan/kcyan.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "player/player.h"
#include "stage/common_assets.h"
#include "stage/stage_setup.h"
#include "tests/boss_fixture.h"
#include "tests/support/test_support.h"

#include <memory>
#include <string>

namespace {

class KcyanScreens : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, true);
        load_common();
        BulletKind kinds[BULLET_KINDS];
        std::memcpy(kinds, bullet_kind, sizeof kinds);
        reset_boss_world();
        std::memcpy(bullet_kind, kinds, sizeof kinds);
        gl.stage = 20;
        gl.route = 3;
        gl.mode = 0;
        load_stage_assets(20, 3);
        std::memcpy(kinds, bullet_kind, sizeof kinds);
        for (int c = 0; c < 2 * BOSS_CELLS; ++c) {
            const int g = (&boss_graph[0][0])[c];
            if (g <= 0) continue;
            (&boss_upper_graph[0][0])[c] = derive_graphic(g, 0, 0, 192, 64);
            (&boss_lower_graph[0][0])[c] = derive_graphic(g, 0, 64, 192, 64);
        }
    }
    void TearDown() override {
        platform_.reset();
        root_.reset();
    }
    static void fight(int form, int act, int frames) {
        boss.kind = 30;
        boss.form = form;
        boss.w = 192;
        boss.h = 128;
        boss.range = 40;
        boss.through = 1;
        boss.no_cast_pose = 1;
        boss.hp = boss.hp_max = 2e7;
        boss.x = 420;
        boss.y = 176;
        boss.act = act;
        boss.cnt = 1;
        player.x = 140;
        player.y = 200;
        gl.action_on = 1;
        gl.frame = 1;
        gl.func_state = 100;
        back_bright = 255;
        fade_bright = 255;
        for (int f = 0; f < frames; ++f) {
            bossact_kcyan_air();
            blade_update(0);
        }
    }
    static std::string shot(const std::string& name) {
        graph_action();
        present_frame();
        const std::string dir = std::string(QV_BINARY_DIR) + "/boss_screens";   // looked at by hand
        make_dir(dir.c_str());
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        return path;
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
};

int marked_pixels(const Image& img, int x0, int y0, int x1, int y1) {
    const uint8_t* bg = img.at(2, 2);
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.at(x, y);
            n += (p[0] != bg[0] || p[1] != bg[1] || p[2] != bg[2]) ? 1 : 0;
        }
    }
    return n;
}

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
