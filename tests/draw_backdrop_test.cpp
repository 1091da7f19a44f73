// Backgrounds, the menu backdrop, the notice line and the cursor through the
// draw-call log, with the state they advance once per drawn frame.
#include "action/backdrop.h"
#include "action/records.h"
#include "menu/records.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

#include <cstring>
#include <string>

namespace {

// Drives the per-frame drawing code with set-up global state, then checks both the logged draw
// calls and the counters each call leaves behind. SetUp gives the globals known values and fake
// pictures of known size, so expected coordinates follow by arithmetic. Because the drawing
// functions advance scrolls, fades and timers themselves, the number of calls before an
// expectation is part of the test, and the log is cleared between steps so old calls don't count.
// The notice tests call graph_menu_back before draw_notice, since the backdrop chooses the mode
// that places the line.
class DrawBackdrop : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        saved_gl_ = gl;
        gl = GameState{};
        saved_mouse_mode_ = config.mouse_mode;
        saved_menu_back_ = progress.menu_back;
        clear_player();
        clear_special();
        clear_shake();
        clear_scenario();
        back_graph[0] = graphic(640, 352);
        back_graph[1] = 0;
        front_graph = graphic(1000, 30);
        haze_graph[0] = graphic(640, 480);
        // These sizes must match the pictures created above: graph_back works out its repeats from
        // back_size, and a zero here makes it skip a picture even though its handle is loaded.
        back_size[0] = 640;
        back_size[1] = 352;
        back_size[2] = 1000;
        back_size[3] = 30;
        front_offset = 0;
        scroll_pos = scroll_speed = 0;
        fade_bright = 255;
        hyper_dim = 0;
        haze_pos = 0;
        haze_dir = 0;
        for (int& p : picture_graph) p = graphic(640, 480);
        left_00_graph = graphic(108, 400);
        under_00_graph = graphic(640, 80);
        result_graph = graphic(640, 480);
        title_back5_graph = graphic(640, 480);
        config_back_graph = graphic(640, 480);
        menu_back_graph = graphic(532, 399);
        jouge_graph[0] = graphic(20, 20);
        jouge_graph[1] = graphic(20, 20);
        finger_graph = graphic(20, 20);
        // Each entry gets its own red level, so a test comparing a logged colour with
        // color_table[4] can't pass on a neighbouring index.
        for (int i = 0; i < COLOR_COUNT; ++i) color_table[i] = static_cast<int>(make_color(i * 20, 0, 0));
        font_handle[0] = 777;
        notice = Notice{{}, 0, 0, 2};
        draw_log_clear();
    }
    // The globals outlive the test, so whatever a case changed in them has to be put back here,
    // before the base fixture is torn down.
    void TearDown() override {
        gl = saved_gl_;
        config.mouse_mode = saved_mouse_mode_;
        progress.menu_back = saved_menu_back_;
        text_mode = 0;
        menu_back_graph = 0;
        clear_scenario();
        DrawLogTest::TearDown();
    }
    GameState saved_gl_{};
    int saved_mouse_mode_ = 0;
    int saved_menu_back_ = 0;
};

TEST_F(DrawBackdrop, StageBackgroundCopiesFollowTheScroll) {
    gl.action_on = 1;
    gl.count = 50;
    scroll_pos = 700;
    shake.dx = 2;
    shake.dy = -1;
    graph_back();
    const auto copies = calls_of(back_graph[0]);
    ASSERT_EQ(copies.size(), 2u);
    // The background repeats every 640 pixels: 700 rem 640 is 60, so the first copy starts at -60
    // and the second at -60 + 640 = 580. Together they cover the screen width at any scroll, and
    // the shake offset is added to both.
    EXPECT_EQ(copies[0].x, -60 + 2);
    EXPECT_EQ(copies[1].x, 580 + 2);
    EXPECT_EQ(copies[0].y, -1);
    EXPECT_EQ(copies[0].transparent, 0);
    EXPECT_EQ(copies[0].r, 255);
    EXPECT_TRUE(calls_of(front_graph).empty());   // the strip only below count 10

    // A background whose size cannot be read is skipped, never divided by.
    draw_log_clear();
    back_size[0] = 0;
    back_size[2] = 0;
    gl.count = 5;
    graph_back();
    EXPECT_TRUE(calls_of(back_graph[0]).empty());
    EXPECT_TRUE(calls_of(front_graph).empty());
}

TEST_F(DrawBackdrop, HyperDimsTheBackgroundWithoutWrappingBright) {
    gl.action_on = 1;
    gl.count = 50;
    player.hyper = 1;
    for (int i = 0; i < 130; ++i) graph_back();
    // The dimming grows over repeated calls and stops at 110; the 130 calls run well past that
    // point to prove the cap.
    EXPECT_EQ(hyper_dim, 110);
    draw_log_clear();
    fade_bright = 0;   // a text fade reset during hyper mode
    graph_back();
    EXPECT_EQ(calls_of(back_graph[0])[0].r, 0);   // dark, not 256 - 110
    // The call draws with the old value and raises it afterwards, so brightness 0 was logged above
    // while the counter already reads 1.
    EXPECT_EQ(fade_bright, 1);
    player.hyper = 0;
    graph_back();
    // Leaving hyper mode brightens by one step per call, 110 to 109, rather than jumping back.
    EXPECT_EQ(hyper_dim, 109);
    gl.count = 2;
    graph_back();
    // At the start of a stage the leftover dimming is dropped at once, from 109 to 0, so it
    // doesn't carry over from earlier play.
    EXPECT_EQ(hyper_dim, 0);
    int r = 0, g = 0, b = 0;
    get_draw_brightness(&r, &g, &b);
    // Draw brightness is global to the library, so graph_back has to restore it or whatever is
    // drawn next would be darkened too.
    EXPECT_EQ(r, 255);
}

TEST_F(DrawBackdrop, StripMovesFasterThanTheStage) {
    gl.action_on = 1;
    gl.count = 5;
    scroll_pos = 100;
    front_offset = 300;
    graph_back();
    const auto strip = calls_of(front_graph);
    ASSERT_EQ(strip.size(), 2u);
    // The stage scroll of 100 counts as 130 for the strip, on top of its own offset of 300. The
    // second copy follows one strip width later, at -430 + 1000 = 570.
    EXPECT_EQ(strip[0].x, -430);   // (-300 - 130) rem 1000
    EXPECT_EQ(strip[1].x, 570);
    // 322 is 352 - 30, which puts the strip's lower edge level with the bottom of the background.
    EXPECT_EQ(strip[0].y, 322);
    EXPECT_EQ(strip[0].transparent, 1);
}

TEST_F(DrawBackdrop, BossBackgroundSlidesInWithASoftEdge) {
    gl.action_on = 1;
    back_graph[1] = graphic(640, 480);
    gl.boss_time = 2;
    gl.count = 100;
    graph_back();
    const auto slide = calls_of(back_graph[1]);
    // 256 one-pixel columns form the soft edge, one for each blend level from 0 to 255, and one
    // more call draws the opaque rest.
    ASSERT_EQ(slide.size(), 257u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(slide[i].area[0], 41 + i);
        EXPECT_EQ(slide[i].area[2], 42 + i);
        EXPECT_EQ(slide[i].area[3], 370);
        EXPECT_EQ(slide[i].blend, 1);
        EXPECT_EQ(slide[i].blend_param, i);
    }
    EXPECT_EQ(slide[256].area[0], 296);   // right of the edge fully covered
    EXPECT_EQ(slide[256].area[3], 480);
    EXPECT_EQ(slide[256].blend, 0);
    int x1, y1, x2, y2;
    get_draw_area(&x1, &y1, &x2, &y2);
    // Each column narrows the global draw area, so the full 640 x 480 must be back afterwards or
    // later drawing would be clipped to the last slice.
    EXPECT_EQ(x2 - x1, 640);
    EXPECT_EQ(y2 - y1, 480);

    draw_log_clear();
    gl.count = 201;
    graph_back();
    // By count 201 the slide is over: a single copy without edge columns, together with one box.
    ASSERT_EQ(calls_of(back_graph[1]).size(), 1u);
    const auto box = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Box; });
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].x, -10);
    EXPECT_EQ(box[0].y2, 400);

    // Not loaded: no slide.
    draw_log_clear();
    delete_graphic(back_graph[1]);
    graph_back();
    EXPECT_TRUE(calls_where([](const DrawCall& c) { return c.kind == DrawKind::Box; }).empty());
    back_graph[1] = 0;
}

TEST_F(DrawBackdrop, ScenarioPicturesAndTheRoomsOfTheLobby) {
    // A negative back_num picks a picture by its magnitude, so -3 draws entry 3, but only in some
    // scenes: -1 works in scene 27 and draws nothing in scene 11. Values outside the range, such
    // as 50 and -6, draw nothing instead of indexing past the table. In scene 100 the picture
    // waits until text_frames reaches 2.
    struct Case {
        int scene, back_num, text_frames;
        int want;   // picture entry drawn, -1 none
    } cases[] = {
        {82, -3, 0, 3}, {27, -1, 0, 1}, {84, 7, 0, 7}, {82, 50, 0, -1}, {82, -6, 0, -1},
        {11, -1, 0, -1},   // rooms only in the lobby scenes
        {11, 4, 0, 4},     {100, 4, 1, -1}, {100, 4, 2, 4},
    };
    for (const Case& c : cases) {
        draw_log_clear();
        gl.func_state = c.scene;
        gl.back_num = c.back_num;
        scenario.text_frames = c.text_frames;
        graph_back();
        const auto drawn = calls_where([](const DrawCall& d) { return d.kind == DrawKind::Graphic; });
        if (c.want < 0) {
            EXPECT_TRUE(drawn.empty()) << c.scene << " " << c.back_num;
        } else {
            ASSERT_EQ(drawn.size(), 1u) << c.scene << " " << c.back_num;
            EXPECT_EQ(drawn[0].handle, picture_graph[c.want]);
            EXPECT_EQ(drawn[0].transparent, 0);
        }
    }
    // Fading in: the picture takes fade_bright, which rises once per call.
    fade_bright = 10;
    gl.func_state = 82;
    gl.back_num = 2;
    draw_log_clear();
    graph_back();
    EXPECT_EQ(draw_log()[0].r, 10);
    EXPECT_EQ(fade_bright, 11);
}

TEST_F(DrawBackdrop, HazeDriftsAndWraps) {
    haze_pos = 639;
    graph_back_eff();
    EXPECT_EQ(haze_pos, 640);
    graph_back_eff();
    // Position 640 is still allowed for one frame; the next step makes 641, which wraps to 1.
    EXPECT_EQ(haze_pos, 1);
    const auto haze = calls_of(haze_graph[0]);
    ASSERT_EQ(haze.size(), 4u);
    EXPECT_EQ(haze[2].x, 1);
    // The second copy lies one width to the left, 1 - 640 = -639, and fills the gap the drift
    // opens.
    EXPECT_EQ(haze[3].x, -639);
    haze_dir = 1;
    scroll_speed = 3;
    graph_back_eff();
    EXPECT_EQ(haze_pos, 637);   // 1 - 1 - 3 + 640
    player.freeze = 1;
    scroll_speed = 0;
    graph_back_eff();
    EXPECT_EQ(haze_pos, 637);
    draw_log_clear();
    gl.backG_eff = 1;
    clear_debug_overlay();
    graph_back_eff();
    EXPECT_TRUE(draw_log().empty());
    ASSERT_GE(debug_overlay_line_count(), 1);
    EXPECT_EQ(std::string(debug_overlay_line(0)), "gl.backG_effの値が不正です。");
    clear_debug_overlay();
}

TEST_F(DrawBackdrop, MenuBackdropByScene) {
    // The handles are read when the array is built, which is after SetUp has created the pictures;
    // a static table would keep handles from an earlier test.
    struct Case {
        int scene;
        int want_handle;   // the first picture
        int mode;
    } cases[] = {
        {60, menu_back_graph, 1}, {95, menu_back_graph, 1}, {25, result_graph, 2}, {30, result_graph, 0},
        {50, title_back5_graph, 0}, {40, title_back5_graph, 0}, {43, config_back_graph, 0}, {100, 0, 0},
    };
    for (const Case& c : cases) {
        draw_log_clear();
        // 7 is a mode no scene yields, so a scene that failed to set the mode would show up.
        notice.mode = 7;
        gl.func_state = c.scene;
        graph_menu_back();
        EXPECT_EQ(notice.mode, c.mode) << c.scene;
        if (c.want_handle == 0) {
            EXPECT_TRUE(draw_log().empty());
            continue;
        }
        ASSERT_FALSE(draw_log().empty()) << c.scene;
        EXPECT_EQ(draw_log()[0].handle, c.want_handle) << c.scene;
        EXPECT_EQ(draw_log()[0].transparent, 0);
        if (c.mode == 1) {
            EXPECT_EQ(draw_log()[0].x, 108);
            ASSERT_EQ(draw_log().size(), 3u);
            EXPECT_EQ(draw_log()[1].handle, left_00_graph);
            EXPECT_EQ(draw_log()[2].handle, under_00_graph);
            EXPECT_EQ(draw_log()[2].y, 400);
        }
    }
    // The player's own picture is fitted into 532 x 399 around (374, 199).
    gl.func_state = 60;
    progress.menu_back = -1;
    delete_graphic(menu_back_graph);
    menu_back_graph = graphic(800, 600);
    draw_log_clear();
    graph_menu_back();
    EXPECT_EQ(draw_log()[0].kind, DrawKind::Rotated);
    EXPECT_EQ(draw_log()[0].x, 374);
    EXPECT_EQ(draw_log()[0].y, 199);
    // Both sides give the same ratio here, 532 / 800 = 399 / 600 = 0.665, so the picture fills the
    // area exactly. The centre is 108 + 532 / 2 = 374 across and 399 / 2, truncated to 199, down.
    EXPECT_EQ(draw_log()[0].scale, 399.0 / 600);
    // Not loaded yet: only the frames.
    menu_back_graph = 0;
    draw_log_clear();
    graph_menu_back();
    ASSERT_EQ(draw_log().size(), 2u);
    EXPECT_EQ(draw_log()[0].handle, left_00_graph);
}

TEST_F(DrawBackdrop, NoticeCutsAtAWholeCharacter) {
    // 62 bytes is the longest text kept whole; from 63 on it is cut and an ellipsis added.
    const std::string a62(62, 'a');
    set_notice(a62.c_str(), 5);
    EXPECT_EQ(std::string(notice.text), a62);
    EXPECT_EQ(notice.timer, 200);
    EXPECT_EQ(notice.colour, 5);
    set_notice((a62 + "b").c_str(), 3);
    EXPECT_EQ(std::string(notice.text), a62 + "…");
    // The ellipsis takes two bytes in the double-byte encoding these literals rely on, so 62 + 2 =
    // 64, and the buffer needs one more for the terminator.
    EXPECT_EQ(std::strlen(notice.text), 64u);
    // Byte 62 would be the lead of "あ": the cut falls before it.
    const std::string a61(61, 'a');
    set_notice((a61 + "あいう").c_str(), 0);
    EXPECT_EQ(std::string(notice.text), a61 + "…");
    // Byte 62 ends "あ": cut exactly after 62 bytes.
    const std::string a60(60, 'a');
    set_notice((a60 + "あいう").c_str(), 0);
    EXPECT_EQ(std::string(notice.text), a60 + "あ…");
    // 63 bytes as the menus' longest notices: one ASCII byte and 31 double-byte
    // characters put a lead byte at 62, so 61 bytes stay; 31 characters and an
    // ASCII byte end a character at 62, so 62 stay.
    std::string pairs;
    for (int i = 0; i < 31; ++i) pairs += "あ";
    set_notice(("!" + pairs).c_str(), 2);
    // 60 bytes of pairs are 30 whole characters; with the leading "!" that makes the 61 bytes that
    // stay.
    EXPECT_EQ(std::string(notice.text), "!" + pairs.substr(0, 60) + "…");
    set_notice((pairs + "!").c_str(), 2);
    EXPECT_EQ(std::string(notice.text), pairs + "…");
}

TEST_F(DrawBackdrop, NoticeSlidesInRestsAndSlidesOut) {
    gl.func_state = 60;
    // The %d must come out unchanged, which shows that the text is drawn as data and not used as a
    // format.
    set_notice("hello %d", 4);
    std::vector<int> xs;
    for (int frame = 0; frame < 205; ++frame) {
        graph_menu_back();
        draw_log_clear();
        draw_notice();
        const auto text = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
        if (text.empty()) {
            // A placeholder keeps the index in xs equal to the frame number after the line has
            // gone.
            xs.push_back(-9999);
            continue;
        }
        EXPECT_EQ(text[0].y, 420);
        EXPECT_EQ(text[0].text, "hello %d");
        EXPECT_EQ(text[0].color, static_cast<unsigned>(color_table[4]));
        EXPECT_EQ(calls_of(under_00_graph).size(), 1u);
        xs.push_back(static_cast<int>(text[0].x));
    }
    // Frame n is drawn with timer 200 - n. Above 190 x is 20 + 20 * (timer - 190), so 195 gives
    // 120; from 190 down to 10 it rests at 20; below 10 it is 20 - 20 * (10 - timer), so 1 gives
    // -160.
    EXPECT_EQ(xs[0], 220);    // timer 200
    EXPECT_EQ(xs[5], 120);    // 195
    EXPECT_EQ(xs[9], 40);     // 191
    EXPECT_EQ(xs[10], 20);    // 190: resting
    EXPECT_EQ(xs[190], 20);   // timer 10
    EXPECT_EQ(xs[191], 0);    // timer 9
    EXPECT_EQ(xs[199], -160); // timer 1
    EXPECT_EQ(xs[200], -9999);
    EXPECT_EQ(notice.timer, 0);

    // On the result screen the line sits lower; in a scene without one it is dropped.
    gl.func_state = 25;
    set_notice("r", 0);
    graph_menu_back();
    draw_log_clear();
    draw_notice();
    EXPECT_EQ(calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; })[0].y, 455);
    EXPECT_TRUE(calls_of(under_00_graph).empty());
    gl.func_state = 50;
    set_notice("t", 0);
    graph_menu_back();
    draw_log_clear();
    draw_notice();
    EXPECT_TRUE(draw_log().empty());
    // The timer goes straight from 200 to 0, so a notice dropped here can't reappear when a later
    // scene does have a line for it.
    EXPECT_EQ(notice.timer, 0);
}

TEST_F(DrawBackdrop, CursorAlternatesAndHidesInTheActionScene) {
    config.mouse_mode = 0;
    mouse.x = 200;
    mouse.y = 150;
    gl.func_state = 60;
    cursor_clock = 1;
    std::string cells;
    for (int i = 0; i < 20; ++i) {
        draw_log_clear();
        draw_cursor();
        ASSERT_EQ(draw_log().size(), 1u);
        cells += draw_log()[0].handle == jouge_graph[0] ? '0' : '1';
    }
    // The picture changes every 10 ticks and is chosen before the clock steps: ticks 1 to 9 give
    // nine 0s, 10 to 19 ten 1s, and tick 20 starts over with 0.
    EXPECT_EQ(cells, "00000000011111111110");
    EXPECT_EQ(draw_log()[0].kind, DrawKind::Rotated);
    EXPECT_EQ(draw_log()[0].x, 200);
    cursor_hover = 1;
    draw_log_clear();
    draw_cursor();
    EXPECT_EQ(draw_log()[0].handle, finger_graph);
    EXPECT_EQ(draw_log()[0].y, 160);
    // The hover flag lasts for one draw, so whoever wants the finger must set it again every
    // frame. It is cleared even when mouse control is off, as checked below.
    EXPECT_EQ(cursor_hover, 0);
    gl.func_state = 100;
    draw_log_clear();
    draw_cursor();
    EXPECT_TRUE(draw_log().empty());
    // An open text overrides the hiding in scene 100, and the finger is drawn although the hover
    // flag is 0.
    text_mode = 1;
    draw_cursor();
    ASSERT_EQ(draw_log().size(), 1u);
    EXPECT_EQ(draw_log()[0].handle, finger_graph);
    // Mouse control off: nothing drawn, the clock stands.
    config.mouse_mode = 1;
    cursor_hover = 1;
    const int clock = cursor_clock;
    draw_log_clear();
    draw_cursor();
    EXPECT_TRUE(draw_log().empty());
    EXPECT_EQ(cursor_clock, clock);
    EXPECT_EQ(cursor_hover, 0);
    cursor_clock = 360000;
    config.mouse_mode = 0;
    draw_cursor();
    // The clock restarts at 1 after 360000, which keeps it from growing without bound.
    EXPECT_EQ(cursor_clock, 1);
}

}  // namespace
