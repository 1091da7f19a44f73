// Centred text and headless screenshots of the HUD over a stage background and
// of the menu backdrop with its notice line, drawn with the real font.
#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/hud.h"
#include "action/records.h"
#include "boss/records.h"
#include "menu/center_text.h"
#include "menu/records.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the drawing code on a headless platform with a real font and checks measured text
// positions, logged calls and pixels of saved screenshots. SetUp must bring up the platform before
// any font or graphic is created, and TearDown drops the handles before the platform goes. Plain
// coloured rectangles and digits rendered from the font take the place of most sprites, while the
// backgrounds are loaded from data files.
class DrawScreens : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, true);
        std::vector<unsigned char> font;
        // A failed ASSERT leaves SetUp and the test body is skipped, so a missing font does not
        // show up as a string of misplaced texts.
        ASSERT_TRUE(read_data_file("etc/data/font/ipagp.ttf", &font)) << "run scripts/gen_data first";
        // The font data has to be registered first, because create_font then asks for it by name.
        ASSERT_GT(register_font_memory(font.data(), font.size()), 0);
        font_handle[0] = create_font("IPA Pゴシック", 16, 6, 0x13, -1, -1, 0);
        font_handle[1] = create_font("IPA Pゴシック", 20, 0, 0x13, -1, -1, 0);
        font_handle[3] = create_font("IPA Pゴシック", 12, 0, 0x13, -1, -1, 0);
        ASSERT_GT(font_handle[0], 0);
        const int rgb[COLOR_COUNT][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                         {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {50, 50, 50}};
        for (int i = 0; i < COLOR_COUNT; ++i) color_table[i] = static_cast<int>(make_color(rgb[i][0], rgb[i][1], rgb[i][2]));
        saved_gl_ = gl;
        gl = GameState{};
        clear_player();
        clear_boss();
        clear_shake();
        clear_flash();
        clear_debug_overlay();
    }
    void TearDown() override {
        draw_log_stop();
        draw_log_clear();
        clear_player();
        clear_boss();
        gl = saved_gl_;
        // These handles belong to the platform about to be destroyed, and a later test must not
        // take them for live ones.
        for (int& f : font_handle) f = 0;
        menu_back_graph = 0;
        // The platform was built on the temporary root's path, so it goes first.
        platform_.reset();
        root_.reset();
    }
    static int solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Four bytes per pixel. The cast comes first so that the product is computed in size_t.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = a;
        }
        return gfx_create_from_rgba(px.data(), w, h);
    }
    // A digit cell drawn with the font, as the generated sheets carry digits.
    static int digit_cell(int w, int h, int d) {
        const int cell = create_draw_screen(w, h, 1);
        // Drawing is redirected into the cell and must be sent back to the back buffer before
        // returning, or all later draws would land in the digit.
        set_draw_target(cell);
        // Cells taller than 18 take the 20-pixel font in slot 1, others the 12-pixel one in slot
        // 3. Cells taller than 16 also shift the text down by 2.
        draw_text_format_font(1, h > 16 ? 2 : 0, make_color(255, 255, 255), font_handle[h > 18 ? 1 : 3], "%d", d);
        set_draw_target(DRAW_BACK_BUFFER);
        return cell;
    }
    static std::string shot(const std::string& name) {
        // The frame is presented before the picture is written. The path is returned even when
        // writing failed, and the caller's read_png then reports it.
        present_frame();
        const std::string path = std::string(QV_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(harness_write_screenshot(path));
        return path;
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
    GameState saved_gl_{};
};

TEST_F(DrawScreens, CenterTextCentresOn320AndFallsBackToSmallTextWhenWide) {
    draw_log_start();
    draw_center_text(0, "ヘルプ", 5, 300);
    // The width is measured with the same font and format instead of being written down, so the
    // test does not depend on the font's exact metrics. Halving is whole-number division: a width
    // of 49 would give x 320 - 24 = 296.
    const int w = measure_text_format_font(font_handle[0], "%s", "ヘルプ");
    ASSERT_GT(w, 0);
    ASSERT_EQ(draw_log().size(), 1u);
    EXPECT_EQ(draw_log()[0].x, 320 - w / 2);
    EXPECT_EQ(draw_log()[0].y, 300);
    EXPECT_EQ(draw_log()[0].handle, font_handle[0]);
    EXPECT_EQ(draw_log()[0].color, static_cast<unsigned>(color_table[5]));
    EXPECT_EQ(draw_log()[0].text, "ヘルプ");

    // 500 px or more in its own slot: slot 3, centred by its width there. A '%' stays text.
    std::string wide;
    while (measure_text_format_font(font_handle[1], "%s", wide.c_str()) < 500) wide += "長い説明文%";
    draw_log_clear();
    draw_center_text(1, wide.c_str(), 0, 100);
    ASSERT_EQ(draw_log().size(), 1u);
    EXPECT_EQ(draw_log()[0].handle, font_handle[3]);
    EXPECT_EQ(draw_log()[0].x, 320 - measure_text_format_font(font_handle[3], "%s", wide.c_str()) / 2);
    EXPECT_EQ(draw_log()[0].text, wide);
}

TEST_F(DrawScreens, HudOverTheStage) {
    back_graph[0] = load_graphic("etc/data/img/back/back11.jpg");
    haze_graph[0] = load_graphic("etc/data/img/back/eff/moya.png");
    ASSERT_GT(back_graph[0], 0);
    ASSERT_GT(haze_graph[0], 0);
    get_graphic_size(back_graph[0], &back_size[0], &back_size[1]);
    front_graph = 0;
    back_size[2] = back_size[3] = 0;
    board_graph = solid(600, 110, 40, 50, 80, 230);
    st_hp_graph = solid(1, 10, 60, 220, 90);
    hp_boss_graph = solid(1, 7, 220, 40, 40);
    hp_barrier_graph = solid(1, 2, 80, 160, 255);
    st_bom_graph = solid(20, 20, 250, 200, 40);
    waku_graph = solid(48, 48, 200, 200, 200, 120);
    // The cast wraps above 255 (i = 7 gives 280, stored as 24), which only varies the icon
    // colours.
    for (int i = 0; i < 60; ++i) equip_icon[i] = solid(40, 40, static_cast<uint8_t>(40 * i), 120, 200);
    for (int k = 0; k < DIGIT_SHEETS; ++k) {
        for (int d = 0; d < 10; ++d) digit_graph[k][d] = digit_cell(digit_sheet[k].cell_w, digit_sheet[k].cell_h, d);
    }
    gl.action_on = 1;
    gl.func_state = 100;
    gl.count = 300;
    gl.play_time = 3 * 3600 + 25 * 60;
    fade_bright = 255;
    scroll_pos = 200;
    player.chara = 0;
    player.hp_max = 1000;
    player.hp = 640;
    // The gap of 160 is more than a tenth of hp_max, so the trail falls by 1 in the single frame
    // drawn.
    hp_trail = 800;
    player.gauge_max = 100;
    player.gauge = 60;
    player.bombs = 3;
    player.tension = 123;
    player.shot_power = 45;
    player.blade_power = 30;
    player.defense = 1.5;
    set_player_message("■ボム追加");
    boss.state = 2;
    boss.hp_max = 10000;
    boss.hp = 7000;
    boss.kind = 9;
    boss.gauge = 400;
    boss.gauge_max = 1000;
    const int equip[5] = {1, 2, 4, 0, 0};
    std::memcpy(progress.equip[0], equip, sizeof equip);

    draw_log_start();
    // Drawn back to front: background, haze, HUD, then the flash over everything.
    graph_back();
    graph_back_eff();
    graph_hud();
    graph_flash();
    draw_log_stop();
    // Every state the drawing advanced moved by exactly one frame.
    EXPECT_EQ(player.msg_time[0], 199);
    EXPECT_EQ(hp_trail, 799);
    EXPECT_EQ(haze_pos, 1);
    Image img;
    ASSERT_TRUE(read_png(shot("draw_hud.png"), &img));
    // At 640 of 1000 the bar covers about 269 columns from x 35 and 10 rows from y 379, so this
    // point is inside it. Its fill has green 220.
    const uint8_t* hp = img.at(40, 384);     // inside the HP bar
    EXPECT_GT(hp[1], 150);
    // The boss gauge starts at (3, 5), is 7 pixels high and reaches about 439 columns at 70
    // percent, so the point shows its red of 220.
    const uint8_t* boss_bar = img.at(100, 8);
    EXPECT_GT(boss_bar[0], 150);
    // TearDown does not touch progress, so the test empties the equipment itself.
    std::memset(progress.equip, 0, sizeof progress.equip);
}

TEST_F(DrawScreens, MenuBackdropWithNotice) {
    menu_back_graph = load_graphic("etc/data/img/back/small_still/title_back.jpg");
    ASSERT_GT(menu_back_graph, 0);
    left_00_graph = solid(108, 400, 30, 30, 60);
    under_00_graph = solid(640, 80, 20, 20, 40);
    progress.menu_back = 1;
    gl.func_state = 60;
    graph_menu_back();
    set_notice("お知らせ：新しいイベントが始まりました", 5);
    for (int i = 0; i < 20; ++i) {
        // Cleared every frame, so the screenshot holds only the last of the 20 frames and no
        // notice text left from earlier ones.
        clear_draw_target();
        graph_menu_back();
        draw_notice();
    }
    Image img;
    ASSERT_TRUE(read_png(shot("draw_menu_back.png"), &img));
    // A blank pixel would sum to 0, so a sum above 60 shows that the picture really reached the
    // screen.
    EXPECT_GT(img.at(300, 200)[0] + img.at(300, 200)[1] + img.at(300, 200)[2], 60);   // the still
    // Also kept in progress, which TearDown leaves alone.
    progress.menu_back = 0;
}

}  // namespace
