// Headless screenshots over the generated data: hit sparks, a broken
// container beside a spent barrel's explosion, the pause menu with its
// mission window, and the stage end's darkening.
#include "action/blocks.h"
#include "action/effects.h"
#include "action/pause.h"
#include "action/stage_end.h"

#include "menu/records.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "tests/world_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Draws scenes of the game world on a headless platform and checks pixels of the saved
// screenshots. SetUp creates a temporary folder and the platform, then loads fonts and images into
// the global tables that the drawing code reads; TearDown zeroes those globals again. A test sets
// game state directly in the globals, runs the update calls, draws, and then calls shot, which
// presents the frame, writes a PNG and returns its path for read_png. The checks are loose counts
// and brightness comparisons, not exact pictures.
class WorldScreens : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, true);
        std::vector<unsigned char> font;
        // A fatal failure here ends SetUp, so a missing data set shows up as one clear message and
        // not as a row of odd pixel counts.
        ASSERT_TRUE(read_data_file("etc/data/font/ipagp.ttf", &font)) << "run scripts/gen_data first";
        ASSERT_GT(register_font_memory(font.data(), font.size()), 0);
        font_handle[0] = create_font("IPA Pゴシック", 16, 6, 0x13, -1, -1, 0);
        font_handle[1] = create_font("IPA Pゴシック", 20, 0, 0x13, -1, -1, 0);
        font_handle[3] = create_font("IPA Pゴシック", 12, 0, 0x13, -1, -1, 0);
        color_table[0] = static_cast<int>(make_color(255, 255, 255));
        back_graph[0] = load_graphic("etc/data/img/back/action_map08.jpg");
        front_graph = load_graphic("etc/data/img/back/bill_top4.png");
        ASSERT_GT(back_graph[0], 0);
        // back_size holds two pairs: width and height of the background at 0 and 1, of the front
        // image at 2 and 3.
        get_graphic_size(back_graph[0], &back_size[0], &back_size[1]);
        get_graphic_size(front_graph, &back_size[2], &back_size[3]);
        front_offset = 255;
        // Row 14 takes two sheets of four cells each, the first in slots 0 to 3 and the second in
        // 5 to 8; slot 4 stays unset.
        grid("effect/eff_hit.png", 4, 50, 50, &effect_graph[14][0]);
        grid("effect/eff_hit_ene.png", 4, 50, 50, &effect_graph[14][5]);
        grid("effect/eff_explo.png", 10, 192, 192, effect_graph[8]);
        grid("effect/eff_blade.png", 5, 128, 128, effect_graph[13]);
        grid("back/block/50.png", 10, 44, 44, block_graph[50]);
        grid("back/block/4.png", 3, 48, 64, block_graph[4]);
        block_graph[3][0] = load_graphic("etc/data/img/back/block/3.png");
        for (int i = 0; i < 10; ++i) {
            const std::string name = "etc/data/img/back/item/item" + std::to_string(i) + ".png";
            pickup_graph[i] = load_graphic(name.c_str());
        }
    }
    // The tables are globals and outlive the fixture, so handles of this platform must not stay in
    // them for the next test. The platform goes before the folder whose path it was given, and the
    // base class comes last.
    void TearDown() override {
        for (auto& row : effect_graph) {
            for (int& h : row) h = 0;
        }
        for (auto& row : block_graph) {
            for (int& h : row) h = 0;
        }
        for (int& h : pickup_graph) h = 0;
        for (int& f : font_handle) f = 0;
        back_graph[0] = front_graph = 0;
        back_size[0] = back_size[1] = back_size[2] = back_size[3] = 0;
        front_offset = 0;
        // Just the pause test loads these images, but they are cleared here so that a failed
        // assertion there cannot leave them behind.
        ex_win_graph = ok_graph = ng_graph = key_graph = 0;
        bullet_graph[4][4] = 0;
        set_draw_brightness(255, 255, 255);
        platform_.reset();
        root_.reset();
        WorldTest::TearDown();
    }
    // Loads one row of n cells, each w x h, so out needs room for n handles. A failed ASSERT
    // returns from this helper alone; SetUp carries on with the next sheet, though the test is
    // already marked as failed.
    static void grid(const char* file, int n, int w, int h, int* out) {
        const std::string path = std::string("etc/data/img/") + file;
        ASSERT_EQ(load_graphic_grid(path.c_str(), n, n, 1, w, h, out), 0) << file;
    }
    // EXPECT is needed here because ASSERT cannot be used in a function that returns a value;
    // after a failed write the caller still gets the path.
    static std::string shot(const std::string& name) {
        present_frame();
        const std::string path = std::string(QV_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        return path;
    }
    // Sums the three colour distances, giving 0 to 765, and leaves alpha out. (200, 100, 50)
    // against (180, 130, 50) gives 20 + 30 + 0 = 50.
    static int diff(const Image& a, const Image& b, int x, int y) {
        const uint8_t* p = a.at(x, y);
        const uint8_t* q = b.at(x, y);
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
    }
    // Counts pixels that differ by more than 60 in a 40 x 40 square, so at most 1600. There is no
    // clipping, so the centre must lie at least 20 pixels inside both images.
    static int changed(const Image& a, const Image& b, double cx, double cy) {
        int n = 0;
        for (int y = static_cast<int>(cy) - 20; y < static_cast<int>(cy) + 20; ++y) {
            for (int x = static_cast<int>(cx) - 20; x < static_cast<int>(cx) + 20; ++x) n += diff(a, b, x, y) > 60;
        }
        return n;
    }
    // Fills three slots with types 50, 4 and 3, whose images SetUp loaded. With scroll_pos at 0
    // the stage and screen x agree, which is why stage_x and x get the same value.
    void stage_blocks() {
        scroll_pos = 0;
        Block& crate = block[0];
        crate = Block{};
        crate.state = 1;
        crate.type = 50;
        crate.stage_x = crate.x = 220;
        crate.y = 200;
        crate.collidable = 1;
        crate.hp = 5;
        Block& bell = block[1];
        bell = Block{};
        bell.state = 1;
        bell.type = 4;
        bell.stage_x = bell.x = 470;
        bell.y = 160;
        bell.collidable = 1;
        bell.hp = bell.hp_reset = 5;
        Block& barrel = block[2];
        barrel = Block{};
        barrel.state = 1;
        barrel.type = 3;
        barrel.stage_x = barrel.x = 360;
        barrel.y = 260;
        barrel.collidable = 1;
        barrel.hp = 5;
        gl.block_num = 3;
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(WorldScreens, HitSparks) {
    clear_draw_target();
    draw_stage_still();
    present_frame();
    Image plain;
    ASSERT_TRUE(read_png(shot("world_hit_spark_plain.png"), &plain));
    // A fixed seed keeps random choices the same from run to run.
    seed_random(3);
    effect_hit(200, 150);
    effect_hit_variant(420, 150, 1);
    effect_blade_hit(320, 250);
    effect_main();
    // The same still stage is drawn again, so what differs from the plain shot comes from the two
    // effect rows drawn on top.
    clear_draw_target();
    draw_stage_still();
    graph_effect(13);
    graph_effect(14);
    Image img;
    ASSERT_TRUE(read_png(shot("world_hit_spark.png"), &img));
    // Each spark changes most of the 40 x 40 square around its centre.
    EXPECT_GT(changed(img, plain, effect[0].x, effect[0].y), 800);
    // More than 800 of the 1600 pixels means over half the square. The blade hit is drawn too but
    // not measured.
    EXPECT_GT(changed(img, plain, effect[1].x, effect[1].y), 800);
}

TEST_F(WorldScreens, BrokenContainerAndExplodedBarrel) {
    stage_blocks();
    player.hp = 400;   // low: the container leaves a heal
    block_main();
    // Five hits against the crate's hp of 5; the second argument is the block slot, as the barrel
    // in slot 2 shows below.
    for (int n = 0; n < 5; ++n) block_hit(0, 0);
    block_hit(-1, 2);   // the barrel bursts at once
    for (int f = 0; f < 14; ++f) {
        block_main();
        effect_main();
    }
    // These states are preconditions of the pictures; pickup[0].kind also picks the image drawn by
    // hand further down.
    ASSERT_EQ(block[0].frame, 7);
    ASSERT_EQ(pickup[0].kind, 0);
    ASSERT_EQ(block[2].state, 3);
    clear_draw_target();
    draw_stage_still();
    graph_effect(8);
    Image breaking;
    ASSERT_TRUE(read_png(shot("world_container_breaking.png"), &breaking));
    clear_draw_target();
    draw_stage_still();
    graph_effect(8);
    // The pickup is drawn by the test itself, with its stage x turned into a screen x by taking
    // off scroll_pos. The earlier screenshot is the same scene without it.
    draw_graphic_rotated(static_cast<int>(pickup[0].x - scroll_pos), static_cast<int>(pickup[0].y), 1, 0,
                         pickup_graph[pickup[0].kind], 1, 0);
    Image img;
    ASSERT_TRUE(read_png(shot("world_container.png"), &img));
    EXPECT_GT(img.mean_brightness(), 20);
}

TEST_F(WorldScreens, PauseMenuWithItsMissionWindow) {
    stage_blocks();
    block_main();
    ex_win_graph = load_graphic("etc/data/img/back/menu/ex_win.png");
    ok_graph = load_graphic("etc/data/img/etc/ok.png");
    ng_graph = load_graphic("etc/data/img/etc/ng.png");
    // The layout picture the game loads, drawn below the entries.
    key_graph = load_graphic("etc/data/img/keyboard/key0.png");
    ASSERT_GT(key_graph, 0);
    // The sheet goes into a local array first because just its cell 4 is wanted in the global
    // table.
    int b4[10] = {};
    grid("bullet/b4.png", 10, 38, 38, b4);
    bullet_graph[4][4] = b4[4];
    ASSERT_GT(ex_win_graph, 0);
    gl.func_state = 100;
    gl.action_on = 1;
    gl.stage = 1;
    gl.route = 0;
    // The indices 1 and 0 match gl.stage and gl.route above. Records 0 and 2 are set and record 1
    // is left as it was.
    progress.mission_record[1][0][0] = 1;
    progress.mission_record[1][0][2] = 1;
    progress.mission_clear[1][0] = 1;
    clear_draw_target();
    draw_stage_still();
    pause_wait = 60;
    pad[key_config.start] = 1;
    check_action_state();   // captures the stage frame and pauses
    ASSERT_EQ(gl.func_state, 10);
    pad[key_config.start] = 2;
    pause_cursor = 1;
    clear_draw_target();
    scene_pause();
    check_action_state();
    Image img;
    ASSERT_TRUE(read_png(shot("world_pause.png"), &img));
    // The yellow cursor box over the skip entry (y 120..138).
    const uint8_t* cursor = img.at(320, 121);
    // Yellow has much red and little blue, while white or grey has them equal, so this tells the
    // box from plain text.
    EXPECT_GT(cursor[0], cursor[2]);
    // Every entry shows in white: nothing is drawn over the rows at y 100 to 180.
    for (int row = 0; row < 4; ++row) {
        // Each band is 120 x 16 pixels, 1920 in all; row 1 covers y 120 to 135. More than 30
        // near-white pixels are taken as visible lettering.
        int white = 0;
        for (int y = 100 + 20 * row; y < 116 + 20 * row; ++y) {
            for (int x = 260; x < 380; ++x) {
                const uint8_t* p = img.at(x, y);
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
            }
        }
        EXPECT_GT(white, 30) << "entry " << row;
    }
    // The picture itself lies below them, see-through over the frame.
    const uint8_t* picture = img.at(320, 300);
    EXPECT_GT(picture[0] + picture[1] + picture[2], 0);
}

TEST_F(WorldScreens, StageEndDarkens) {
    stage_blocks();
    block_main();
    stage_end_count = 1;
    gl.func_state = 20;
    Image early, late;
    // Frame 2 gives the bright reference and frame 160 the dark picture. Each turn clears the
    // target first, so the darkening cannot pile up from one frame to the next.
    for (int f = 1; f <= 160; ++f) {
        clear_draw_target();
        stage_end();
        if (f == 2) {
            ASSERT_TRUE(read_png(shot("world_stage_end_early.png"), &early));
        }
    }
    ASSERT_TRUE(read_png(shot("world_stage_end.png"), &late));
    // An early mean of 100 would need a late mean below 70.
    EXPECT_LT(late.mean_brightness(), early.mean_brightness() * 0.7);
    EXPECT_EQ(gl.func_state, 20);
}

}  // namespace
