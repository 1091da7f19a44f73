// The action scene drawn headless over a boss fight run from one act, with
// the generated stage images: a screenshot and a count of what it shows.
#pragma once

#include "action/action_layers.h"
#include "action/records.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "player/player.h"
#include "stage/common_assets.h"
#include "stage/stage_setup.h"
#include "tests/boss_fixture.h"
#include "tests/support/test_support.h"

#include <memory>
#include <string>

class BossFightScreens : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, true);
        load_common();
        reset_boss_world_keep_kinds();
    }
    void TearDown() override {
        platform_.reset();
        root_.reset();
    }
    static void reset_boss_world_keep_kinds() {
        BulletKind kinds[BULLET_KINDS];
        std::memcpy(kinds, bullet_kind, sizeof kinds);
        reset_boss_world();
        std::memcpy(bullet_kind, kinds, sizeof kinds);
    }
    // The halves the boss set-up cuts (the core branch's boss_init), for the drawing.
    static void cut_halves(int sheets = BOSS_SHEETS, int w = 96, int half_h = 48) {
        for (int c = 0; c < sheets * BOSS_CELLS; ++c) {
            const int g = (&boss_graph[0][0])[c];
            if (g <= 0) continue;
            (&boss_upper_graph[0][0])[c] = derive_graphic(g, 0, 0, w, half_h);
            (&boss_lower_graph[0][0])[c] = derive_graphic(g, 0, half_h, w, half_h);
        }
    }
    // A fresh fight on the stage's own images: no blades, barrage 0 open, form 1.
    static void set_up_stage_fight(int stage, int mode, int route, int category) {
        reset_boss_world_keep_kinds();
        for (Blade& b : blade) clear_blade(b);
        for (Barrage& g : barrage) clear_barrage(g);
        barrage[0].flag = 1;
        gl.stage = stage;
        gl.mode = mode;
        gl.route = route;
        gl.category = category;
        load_stage_assets(stage, route);
        boss.form = 1;
    }
    // Runs the driver from the act's first frame for n frames, with the blade update.
    // `place` may change the set-up (size, spots, HP) before the first frame.
    static void fight(void (*driver)(), int act, int frames, int kind = 1, void (*place)() = nullptr) {
        boss.kind = kind;
        boss.w = boss.h = 96;
        boss.range = 40;
        boss.through = 1;
        boss.x = 320;
        boss.y = 176;
        boss.act = act;
        boss.cnt = 1;
        player.x = 120;
        player.y = 250;
        gl.action_on = 1;
        gl.frame = 1;
        gl.func_state = 100;
        back_bright = 255;
        fade_bright = 255;
        if (place) place();
        for (int f = 0; f < frames; ++f) {
            driver();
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

// Pixels of the image that differ from the frame's corner colour.
inline int marked_pixels(const Image& img, int x0, int y0, int x1, int y1) {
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

