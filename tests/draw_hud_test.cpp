// The HUD, boss gauges, enemy bars, off-screen marks, the stage caption and the
// flash, through the draw-call log; and the state they advance per drawn frame.
#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/hud.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/draw_fixture.h"

#include <cmath>
#include <cstring>

namespace {

// Each test fills the shared game records, calls one drawing function for one or more frames, then
// checks the logged draw calls and the counters that the call advanced. Sprites are told apart by
// handle: calls_of picks the calls of one sprite, calls_where those that match a condition. The
// records are globals, so SetUp brings them to a known state and TearDown clears or restores them.
// A test that draws twice and counts calls again empties the log in between, because entries pile
// up until draw_log_clear.
class DrawHud : public DrawLogTest {
protected:
    void SetUp() override {
        DrawLogTest::SetUp();
        clear_player();
        clear_boss();
        for (Enemy& e : enemy) clear_enemy(e);
        clear_shake();
        clear_flash();
        saved_gl_ = gl;
        gl = GameState{};
        board_graph = graphic(600, 110);
        st_hp_graph = graphic(1, 10);
        hp_boss_graph = graphic(1, 7);
        hp_barrier_graph = graphic(1, 2);
        st_bom_graph = graphic(24, 24);
        shift_graph = graphic(64, 64);
        enemy_mark_graph = graphic(16, 16);
        waku_graph = graphic(48, 48);
        for (int& c : caption_graph) c = graphic(200, 60);
        for (int& c : effect_graph[29]) c = graphic(64, 64);
        // Sheet and digit together select a handle, so digit_at can turn a logged handle back into
        // the digit it shows.
        for (int k = 0; k < DIGIT_SHEETS; ++k) {
            for (int d = 0; d < 10; ++d) digit_graph[k][d] = graphic(digit_sheet[k].cell_w, digit_sheet[k].cell_h);
        }
        for (int i = 0; i < 60; ++i) equip_icon[i] = graphic(48, 48);
        // The order matters because the records hold colour indices: the message text is checked
        // against entry 6, and flash.colour 2 must come out as (255, 0, 0).
        const int rgb[COLOR_COUNT][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                         {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {50, 50, 50}};
        for (int i = 0; i < COLOR_COUNT; ++i) color_table[i] = static_cast<int>(make_color(rgb[i][0], rgb[i][1], rgb[i][2]));
        font_handle[0] = 4242;   // the log keeps text whatever the font
        back_size[2] = 0;        // no strip
        // Sound requests outlast a call, and the boss test expects entry 16 to go from 0 to 1.
        for (int& s : se_request) s = 0;
        std::memset(progress.equip, 0, sizeof progress.equip);
        heal_kit_used = 0;
        stage_moving = 0;
        // Comes last so that nothing logged during set-up can count in a test.
        draw_log_clear();
    }
    void TearDown() override {
        clear_player();
        clear_boss();
        for (Enemy& e : enemy) clear_enemy(e);
        clear_flash();
        std::memset(progress.equip, 0, sizeof progress.equip);
        gl = saved_gl_;
        DrawLogTest::TearDown();
    }
    // Searches only the sheet that digit_sheet_for_width picks for this width, so a digit from
    // another sheet gives -1, as any other sprite does.
    static int digit_at(const DrawCall& c, int width) {
        const int k = digit_sheet_for_width(width);
        for (int d = 0; d < 10; ++d) {
            if (digit_graph[k][d] == c.handle) return d;
        }
        return -1;
    }
    // Digit drawn at (x, y) with the sheet of `width`, -1 when none.
    static int digit_drawn(int x, int y, int width) {
        // The first match in drawing order wins. Position alone is not enough, since another
        // sprite may share the spot, so the handle must also belong to the sheet.
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Graphic && c.x == x && c.y == y && digit_at(c, width) >= 0) return digit_at(c, width);
        }
        return -1;
    }
    GameState saved_gl_{};
};

// A full bar is 421 one-pixel columns, x 35 to 455 inclusive (35 + 420). While hit_taken is set
// the columns are drawn in blend mode 2 at 255; the same call clears hit_taken, so the second
// frame is back to mode 0.
TEST_F(DrawHud, FullHpDrawsAllColumnsAndTheHitFlashLastsOneFrame) {
    player.hp = player.hp_max = 1000;
    player.hit_taken = 1;
    graph_hud();
    const auto cols = calls_of(st_hp_graph);
    // The count is asserted, not just expected, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(cols.size(), 421u);
    EXPECT_EQ(cols.front().x, 35);
    EXPECT_EQ(cols.back().x, 455);
    EXPECT_EQ(cols.front().y, 379);
    EXPECT_EQ(cols.front().transparent, 0);
    EXPECT_EQ(cols.front().blend, 2);
    EXPECT_EQ(cols.front().blend_param, 255);
    EXPECT_EQ(player.hit_taken, 0);
    ASSERT_EQ(calls_of(board_graph).size(), 1u);
    EXPECT_EQ(calls_of(board_graph)[0].x, 20);
    EXPECT_EQ(calls_of(board_graph)[0].y, 370);

    draw_log_clear();
    graph_hud();
    EXPECT_EQ(calls_of(st_hp_graph).front().blend, 0);
    // The blend mode is global draw state, so the HUD must leave it at 0 or later draws would
    // inherit it. Starting from -1 shows that the getter really wrote the values.
    int mode = -1, param = -1;
    get_draw_blend_mode(&mode, &param);
    EXPECT_EQ(mode, 0);
}

// With no HP left the trail does not shrink by the gap rule; it goes from 600 to 0 within one
// call.
TEST_F(DrawHud, ZeroHpDrawsNoColumnAndDropsTheTrail) {
    player.hp_max = 1000;
    player.hp = 0;
    hp_trail = 600;
    gl.count = 7;
    graph_hud();
    EXPECT_TRUE(calls_of(st_hp_graph).empty());
    EXPECT_EQ(hp_trail, 0);
    // The trail box is still logged, but its right edge equals the bar's left edge: 35 + 421 * 0 /
    // 1000 = 35.
    const auto boxes = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Box && c.y == 379; });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x2, 35);
}

// The trail's speed depends on its gap to the HP as a share of hp_max, and for small gaps also on
// gl.count. With hp_max 1000 the limits are 33.3 (a thirtieth) and 40 (a twenty-fifth). Each loop
// therefore picks its counts on purpose, and shifting them changes the expected totals.
TEST_F(DrawHud, TrailFallsByTheGapRule) {
    player.hp_max = 1000;
    player.hp = 900;   // a tenth: 1 per frame
    hp_trail = 1000;
    for (gl.count = 3; gl.count <= 5; ++gl.count) graph_hud();
    EXPECT_EQ(hp_trail, 997);
    // Gap 20 is below 33.3. Of counts 3 to 8 only 3 and 6 are multiples of three, so the trail
    // loses 2 and ends at 918.
    hp_trail = 920;   // gap below a thirtieth: every third frame
    for (gl.count = 3; gl.count <= 8; ++gl.count) graph_hud();
    EXPECT_EQ(hp_trail, 918);
    // Gap 35: count 3 is odd and does nothing, count 4 gives 934, count 6 gives 933. The gap is
    // now 33, so the every-third rule applies, and neither 7 nor 8 is a multiple of three.
    hp_trail = 935;   // between a thirtieth and a twenty-fifth: even frames
    for (gl.count = 3; gl.count <= 8; ++gl.count) graph_hud();
    EXPECT_EQ(hp_trail, 933);   // falls at counts 4 and 6, then the gap is below a thirtieth
    draw_log_clear();
    // The loop left gl.count at 9, so by the rule above the trail falls once more, to 932. The
    // expected edge is the same before or after that step: 421 * 933 / 1000 and 421 * 932 / 1000
    // both cut to 392.
    graph_hud();
    const auto boxes = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Box && c.y == 379; });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x2, 35 + static_cast<int>(421 * hp_trail / 1000));
    EXPECT_EQ(boxes[0].color, make_color(230, 230, 230));
}

// play_time holds 3600 units per minute and 60 per second, so the first value reads 05 07 and the
// odd 30 units are dropped. 360000 units would be 100 minutes, which no longer fits two digits,
// and the display stands at 99 60. The capped digits also sit one pixel lower, at y 419.
TEST_F(DrawHud, PlayTimeShowsMinutesAndSecondsAndCapsAt9960) {
    gl.play_time = 5 * 3600 + 7 * 60 + 30;
    graph_hud();
    EXPECT_EQ(digit_drawn(71, 418, 8), 0);
    EXPECT_EQ(digit_drawn(81, 418, 8), 5);
    EXPECT_EQ(digit_drawn(97, 418, 8), 0);
    EXPECT_EQ(digit_drawn(107, 418, 8), 7);
    draw_log_clear();
    gl.play_time = 360000;
    graph_hud();
    EXPECT_EQ(digit_drawn(71, 419, 8), 9);
    EXPECT_EQ(digit_drawn(81, 419, 8), 9);
    EXPECT_EQ(digit_drawn(97, 419, 8), 6);
    EXPECT_EQ(digit_drawn(107, 419, 8), 0);
}

TEST_F(DrawHud, ThreeDigitValuesBombsMessagesAndShift) {
    // 1234 splits into 12, 3 and 4 for places at x 75, 89 and 103. The 12 takes two digits 12
    // pixels apart, so its 2 lands at 87 and overlaps the next place.
    player.tension = 1234;   // v/100 may have several digits
    player.shot_power = 57;
    // Zero power against a base of 10 turns the row red, seen as green 0 in the draw brightness,
    // while the defense row keeps green at 255.
    player.blade_power = 0;
    player.blade_base = 10;
    // Shown in hundredths without a point: 1.25 becomes 1, 2, 5.
    player.defense = 1.25;
    player.bombs = 3;
    // Two frames left: the line is drawn this frame and the count drops to 1.
    player.msg_time[0] = 2;
    std::strcpy(player.msg[0], "■ボム追加 100%");
    stage_moving = 1;
    gl.count = 30;
    graph_hud();
    EXPECT_EQ(digit_drawn(75, 439, 12), 1);
    EXPECT_EQ(digit_drawn(87, 439, 12), 2);   // 12 in the first place
    EXPECT_EQ(digit_drawn(89, 439, 12), 3);
    EXPECT_EQ(digit_drawn(103, 439, 12), 4);
    EXPECT_EQ(digit_drawn(580, 383, 12), 5);
    EXPECT_EQ(digit_drawn(594, 383, 12), 7);
    EXPECT_EQ(digit_drawn(566, 439, 12), 1);
    EXPECT_EQ(digit_drawn(580, 439, 12), 2);
    EXPECT_EQ(digit_drawn(594, 439, 12), 5);
    const auto blade = calls_where([](const DrawCall& c) { return c.y == 411 && c.kind == DrawKind::Graphic; });
    ASSERT_EQ(blade.size(), 3u);
    EXPECT_EQ(blade[0].g, 0);   // spent blade in red
    EXPECT_EQ(calls_where([](const DrawCall& c) { return c.y == 439 && c.x == 566; })[0].g, 255);
    const auto bombs = calls_of(st_bom_graph);
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_EQ(bombs[2].x, 95);
    EXPECT_EQ(bombs[2].y, 400);
    const auto text = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Text; });
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].x, 140);
    EXPECT_EQ(text[0].y, 416);
    EXPECT_EQ(text[0].text, "■ボム追加 100%");   // drawn as "%s", never as a format
    EXPECT_EQ(text[0].color, static_cast<unsigned>(color_table[6]));
    EXPECT_EQ(player.msg_time[0], 1);
    ASSERT_EQ(calls_of(shift_graph).size(), 1u);
    EXPECT_EQ(calls_of(shift_graph)[0].kind, DrawKind::Rotated);
    EXPECT_EQ(calls_of(shift_graph)[0].x, 530);
    draw_log_clear();
    gl.count = 20;   // the arrow blinks off
    graph_hud();
    EXPECT_TRUE(calls_of(shift_graph).empty());
}

// The gauge is drawn as one-pixel columns for i below 627.2 times the filled share, so a fraction
// adds a column: a full gauge gives 628. The barrier at 500 of 1000 stops below 313.6, which gives
// 314.
TEST_F(DrawHud, BossGaugesFillInAndShowTheBarrierOfKindNine) {
    boss.hp = boss.hp_max = 5000;
    boss.state = 2;
    boss.kind = 9;
    boss.gauge = 500;
    boss.gauge_max = 1000;
    boss.phase2 = 1;
    gl.count = 3;
    graph_hud();
    const auto hp = calls_of(hp_boss_graph);
    ASSERT_EQ(hp.size(), 628u);   // i < 627.2
    EXPECT_EQ(hp.front().x, 3);
    EXPECT_EQ(hp.front().y, 5);
    EXPECT_EQ(calls_of(hp_barrier_graph).size(), 314u);
    EXPECT_EQ(calls_of(hp_barrier_graph).front().y, 10);
    const auto outline = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Box && c.y == 4; });
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].x2, 4 + 628);
    EXPECT_EQ(outline[0].fill, 0);

    draw_log_clear();
    boss.kind = 3;   // any other kind: the HP gauge only
    boss.state = 1;
    // While the boss enters, the gauge grows with enter_cnt although HP is full: half of 627.2 is
    // 313.6, again 314 columns.
    boss.enter_cnt = 170;   // half filled in
    graph_hud();
    EXPECT_EQ(calls_of(hp_boss_graph).size(), 314u);
    EXPECT_TRUE(calls_of(hp_barrier_graph).empty());
    EXPECT_EQ(se_request[16], 0);
    // The sound is requested at enter_cnt 120 but was not at 170, so it is tied to the moment in
    // the entrance, not to the whole of it. The log is not cleared here because only the request
    // is checked.
    boss.enter_cnt = 120;
    graph_hud();
    EXPECT_EQ(se_request[16], 1);

    // An unset maximum draws nothing instead of dividing by zero.
    draw_log_clear();
    boss.state = 2;
    boss.hp_max = 0;
    graph_hud();
    EXPECT_TRUE(calls_of(hp_boss_graph).empty());
}

// The drawing itself advances boss.charging, so its speed follows drawn frames. The blend value of
// 27 comes from 99, the count before the step, although charging already reads 100 after the call.
TEST_F(DrawHud, ChargeDisplayCountsOncePerDrawnFrame) {
    boss.charges = 12;
    boss.charging = 99;
    graph_hud();
    EXPECT_EQ(boss.charging, 100);
    const int big = digit_sheet_for_width(25);
    const auto ones = calls_of(digit_graph[big][2]);
    ASSERT_EQ(ones.size(), 1u);
    EXPECT_EQ(ones[0].x, 327);   // 317 + 10 at scale 1
    EXPECT_EQ(ones[0].blend, 1);
    EXPECT_EQ(ones[0].blend_param, 27);   // 1215 - 12 * 99
    graph_hud();
    EXPECT_EQ(boss.charging, 0);   // back to 0 after 100
    // The countdown needs the charge schedule, which reports no limit yet.
    EXPECT_TRUE(calls_where([&](const DrawCall& c) { return c.y == 15; }).empty());
}

// The upper two icons are centred 12 pixels into 24-pixel cells (463 + 12, 406 + 12) at scale 0.5.
// The lower three start 24 pixels further down, 16 pixels apart: the third is at 463 + 8 and the
// fifth at 463 + 40.
TEST_F(DrawHud, FiveEquippedItemsTwoAboveAndThreeSmallBelow) {
    const int ids[5] = {1, 2, 20, 4, 5};
    // Item 20 is the heal kit. With one used its icon is drawn at brightness 100, and the icon of
    // item 5 after it must be back at 255.
    heal_kit_used = 1;
    gl.func_state = 100;
    graph_equip(1, ids, 463, 406);
    const auto icon = [](int id) { return calls_of(equip_icon[id]); };
    ASSERT_EQ(icon(1).size(), 1u);
    EXPECT_EQ(icon(1)[0].x, 475);
    EXPECT_EQ(icon(1)[0].y, 418);
    EXPECT_EQ(icon(1)[0].scale, 0.5);
    EXPECT_EQ(icon(1)[0].filter, 0);
    EXPECT_EQ(icon(20)[0].x, 471);
    EXPECT_EQ(icon(20)[0].y, 442);
    EXPECT_EQ(icon(20)[0].scale, 0.34);
    EXPECT_EQ(icon(20)[0].r, 100);   // the used heal kit dims
    EXPECT_EQ(icon(5)[0].x, 503);
    EXPECT_EQ(icon(5)[0].r, 255);
    const auto frames = calls_of(waku_graph);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2].kind, DrawKind::Quad);
    EXPECT_EQ(frames[2].qx[0], 463);
    EXPECT_EQ(frames[2].qy[0], 430);
    EXPECT_EQ(frames[4].qx[1], 463 + 48);
    EXPECT_EQ(frames[4].qy[2], 430 + 23);
    // The filter is global draw state as well, so it has to be back at 0 after the icons.
    EXPECT_EQ(get_draw_filter_mode(), 0);

    draw_log_clear();
    // A single item is drawn at full size whichever slot holds it, centred at x 24 (half of 48),
    // with filtering on and without a frame.
    const int one[5] = {0, 0, 9, 0, 0};
    graph_equip(2, one, 0, 0);
    ASSERT_EQ(calls_of(equip_icon[9]).size(), 1u);
    EXPECT_EQ(calls_of(equip_icon[9])[0].x, 24);
    EXPECT_EQ(calls_of(equip_icon[9])[0].scale, 1);
    EXPECT_EQ(calls_of(equip_icon[9])[0].filter, 1);
    EXPECT_TRUE(calls_of(waku_graph).empty());
}

// A bar needs hp_max of at least 7000, so 6999 gives none. Half HP fills 15 pixels, the shake
// offset of 2 is added to both ends, and the backing box lies one pixel outside the bar: x 110
// against 111, bottom 175 against 174.
TEST_F(DrawHud, EnemyBarsAndOffscreenMarks) {
    enemy[0].active = 1;
    enemy[0].grade = 3;
    enemy[0].hp = 3500;
    enemy[0].hp_max = 7000;
    enemy[0].x = 100.7;
    enemy[0].y = 200.2;
    enemy[1].active = 1;   // weak: no bar
    enemy[1].grade = 3;
    enemy[1].hp = enemy[1].hp_max = 6999;
    enemy[1].x = -10;
    enemy[1].y = 400;
    shake.dx = 2;
    graph_enemy_hp();
    const auto bar = calls_of(hp_boss_graph);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].qx[0], 109 + 2);
    EXPECT_EQ(bar[0].qx[1], 108 + 15 + 2);
    EXPECT_EQ(bar[0].qy[0], 169);
    EXPECT_EQ(bar[0].qy[2], 174);
    const auto back = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Box; });
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].x, 110);
    EXPECT_EQ(back[0].y2, 175);

    draw_log_clear();
    shake.dx = 0;
    boss.active = 1;
    boss.state = 2;
    boss.x = 700;
    boss.y = 100;
    // The enemy inside the screen gets no mark. Marks stay 8 pixels, half their size, from the
    // side edges, so x -10 becomes 8 and x 700 becomes 632. The enemy at y 400 is held at 344 too,
    // so its arrow points diagonally, while the boss is out on one side only and its arrow points
    // straight right.
    graph_offscreen_mark();
    const auto marks = calls_of(enemy_mark_graph);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x, 8);
    EXPECT_EQ(marks[0].y, 344);
    EXPECT_EQ(marks[0].angle, -3 * PI / 4);
    EXPECT_EQ(marks[1].x, 632);
    EXPECT_EQ(marks[1].y, 100);
    EXPECT_EQ(marks[1].angle, PI / 2);
}

// Each call advances gl.wait_flag by one, and the call that reaches 220 sets it to 0. The limit of
// 1000 calls keeps a broken release from hanging the test.
TEST_F(DrawHud, CaptionReleasesTheWaveClockAt220) {
    gl.wait_flag = 1;
    int drawn = 0;
    int calls = 0;
    while (gl.wait_flag != 0 && calls < 1000) {
        draw_log_clear();
        graph_stage_caption();
        ++calls;
        const auto d = calls_where([](const DrawCall& c) { return c.kind == DrawKind::Rotated; });
        if (!d.empty()) {
            ++drawn;
            EXPECT_EQ(d[0].x, 320);
            EXPECT_EQ(d[0].y, 200);
            EXPECT_EQ(d[0].filter, 1);
            // Read after the call, so it is the already advanced count that the picture was chosen
            // by.
            const int count = gl.wait_flag;
            // Pictures change every three counts. Steps 0 to 7 show pictures 0 to 7 enlarged,
            // steps 8 to 19 hold picture 8 at scale 1, and steps 20 to 25 show 8 to 13 enlarged.
            // For example, count 74 gives t 8 and picture 8, and count 127 gives t 25 and picture
            // 13.
            const int t = (count - 50) / 3;
            const int want = t <= 7 ? t : (t <= 19 ? 8 : t - 12);
            EXPECT_EQ(d[0].handle, caption_graph[want]) << count;
            EXPECT_EQ(d[0].scale, (t >= 8 && t <= 19) ? 1.0 : 2.5) << count;
        }
    }
    EXPECT_EQ(calls, 219);   // from 1 up to 220, then 0
    EXPECT_EQ(drawn, 127 - 51 + 1);   // counts 51..127 (t 0..25)
    EXPECT_EQ(get_draw_filter_mode(), 0);
    // With the flag at 0 the caption is idle and must not start the count again.
    graph_stage_caption();
    EXPECT_EQ(gl.wait_flag, 0);
}

// A strength above 255 is drawn at 255 but still counts down from its real value, so 300 stays at
// full cover until it falls below 255. At strength 0 nothing is drawn.
TEST_F(DrawHud, FlashRunsDownOnePerFrame) {
    flash.strength = 300;
    flash.colour = 2;
    graph_flash();
    const auto& log = draw_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, DrawKind::Box);
    EXPECT_EQ(log[0].x2, 640);
    EXPECT_EQ(log[0].y2, 480);
    EXPECT_EQ(log[0].blend, 2);
    EXPECT_EQ(log[0].blend_param, 255);
    EXPECT_EQ(log[0].color, make_color(255, 0, 0));
    EXPECT_EQ(flash.strength, 299);
    flash.strength = 255;
    int frames = 0;
    while (flash.strength != 0 && frames < 1000) {
        graph_flash();
        ++frames;
    }
    EXPECT_EQ(frames, 255);
    draw_log_clear();
    graph_flash();
    EXPECT_TRUE(draw_log().empty());
}

}  // namespace
