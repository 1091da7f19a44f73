// Scene 110: which roll runs, the light roll's particles and captions, the actor
// roll's list, layers and caption blur, the skip, the fall-back for a state with
// no roll, and both rolls ending by themselves with their generated music.
#include "menu/ending.h"
#include "menu/ending_actors.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

// Makes a throwaway 1x1 graphic and counts the Graphic handles numbered below it, so the probe
// itself is left out and a handle above it would not be seen. Tests take the value before and
// after a roll and compare the two; the number has no use alone.
int live_graphics() {
    const int probe = create_graphic(1, 1);
    int n = 0;
    for (int h = 1; h < probe; ++h) n += handle_kind(h) == HandleKind::Graphic;
    delete_graphic(probe);
    return n;
}

// Every test starts from a loaded common sheet set and state 110 with stage 20 and ending 0, which
// is the light roll. Tests that want the actor roll set gl.ending or gl.stage themselves.
class EndRoll : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before any field is changed, so TearDown can hand the next test the gl this one
        // found.
        saved_ = gl;
        gl.func_state = 110;
        gl.stage = 20;
        gl.ending = 0;
        gl.route = 1;
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        // pad holds the number of frames each key has been held. A count left over from another
        // test could end the roll on its first frame.
        std::memset(pad, 0, sizeof pad);
        companion[0].present = 0;
        config.volume = 2;
        load_common();
        apply_volume();
    }
    void TearDown() override {
        // A test that stopped inside a roll leaves nothing for the next one.
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        // Uses the skip to make the roll free its own things. It has to run before gl is restored,
        // because ending_main acts on the state, stage and ending held there. With both counters
        // at 0 no roll is running, and a call would set one up instead of clearing one.
        if (gl.func_state == 110 && (light_count != 0 || actor_roll_count != 0)) ending_main();
        std::memset(pad, 0, sizeof pad);
        gl = saved_;
    }
    // One main-loop frame of the scene.
    void frame() {
        process_messages();   // mixes the frame's samples headless
        clear_draw_target();
        ending_main();
        bgm_update();
        present_frame();
        ++gl.frame;
    }
    GameState saved_{};
    // Members are destroyed in reverse order, so the platform goes before the directory whose path
    // it was given.
    TempRoot root;
    HeadlessPlatform platform{root.path, false};
};

// Keeps draw order. The pointers lead to the log's own entries, not to copies, so read them before
// logging is started again.
std::vector<const DrawCall*> calls(DrawKind kind) {
    std::vector<const DrawCall*> out;
    for (const DrawCall& d : draw_log()) {
        if (d.kind == kind) out.push_back(&d);
    }
    return out;
}

// ---- which roll ----------------------------------------------------------------------------------------

TEST_F(EndRoll, AStateWithNoRollGoesOnToTheResultScreen) {
    struct State {
        int stage, ending;
    };
    // Stage 5, 0 and 22 have no roll whatever the ending, with 22 just past the last stage that
    // has one. Stage 20 is tried with endings on both sides of its valid 0 and 1.
    for (const State& st : {State{5, 0}, State{20, 2}, State{20, -1}, State{0, 0}, State{22, 1}}) {
        gl.func_state = 110;
        gl.stage = st.stage;
        gl.ending = st.ending;
        const int before = live_graphics();
        // One call is enough: the state moves to 25 in the same frame, with neither counter
        // started and no graphic left behind.
        ending_main();
        EXPECT_EQ(gl.func_state, 25) << st.stage << " " << st.ending;
        EXPECT_EQ(light_count, 0);
        EXPECT_EQ(actor_roll_count, 0);
        EXPECT_EQ(live_graphics(), before);
    }
}

TEST_F(EndRoll, StageAndEndingPickTheRoll) {
    struct Pick {
        int stage, ending;
        bool light;
    };
    // The light roll belongs to stage 20 with ending 0 alone; the other three pairs give the actor
    // roll. Exactly one of the two counters may be running after the set-up call.
    for (const Pick& p : {Pick{20, 0, true}, Pick{20, 1, false}, Pick{21, 0, false}, Pick{21, 1, false}}) {
        gl.func_state = 110;
        gl.stage = p.stage;
        gl.ending = p.ending;
        ending_main();
        EXPECT_EQ(light_count > 0, p.light) << p.stage << " " << p.ending;
        EXPECT_EQ(actor_roll_count > 0, !p.light) << p.stage << " " << p.ending;
        // Ends this roll so that the next pair is set up afresh. The count goes back to 0
        // afterwards, or the next roll would be skipped on its set-up frame.
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        ending_main();
        pad[key_config.shot] = 0;
        EXPECT_EQ(gl.func_state, 25);
    }
}

// ---- the skip ------------------------------------------------------------------------------------------

// The hint from the first held frame; the end on the 90th, also on the set-up
// frame, with every graphic, actor and effect made since then gone again.
TEST_F(EndRoll, HoldingShotShowsTheHintAndSkipsCleanly) {
    for (int ending : {0, 1}) {
        gl.func_state = 110;
        gl.ending = ending;
        const int before = live_graphics();
        // The call with 0 is also the set-up frame. 1 is the first count that shows the hint, and
        // 89 is the last that does not end the roll.
        for (int held : {0, 1, 89}) {
            pad[key_config.shot] = held;
            draw_log_start();
            ending_main();
            draw_log_stop();
            bool hint = false;
            for (const DrawCall* d : calls(DrawKind::Text)) {
                hint = hint || (d->x == 500 && d->y == 458 && d->text == "長押しでスキップ");
            }
            EXPECT_EQ(hint, held >= 1) << ending << " held " << held;
            EXPECT_EQ(gl.func_state, 110);
        }
        // Shows that the roll really made graphics; without this the equal counts after the skip
        // would prove nothing.
        EXPECT_GT(live_graphics(), before);
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        ending_main();
        EXPECT_EQ(gl.func_state, 25) << ending;
        EXPECT_EQ(live_graphics(), before) << ending;
        EXPECT_EQ(light_count, 0);
        EXPECT_EQ(light_graph, 0);
        EXPECT_EQ(actor_roll_count, 0);
        EXPECT_EQ(actor_count, 0);
        EXPECT_EQ(bgm_channel[bgm_current].state, 0);
    }
    // Skipped on its set-up frame: set up, drawn once, and ended.
    for (int ending : {0, 1}) {
        gl.func_state = 110;
        gl.ending = ending;
        const int before = live_graphics();
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        draw_log_start();
        ending_main();
        draw_log_stop();
        EXPECT_EQ(gl.func_state, 25) << ending;
        // The skip is acted on after drawing, so the log of this single call must still hold a
        // full picture.
        EXPECT_GT(calls(DrawKind::Rotated).size(), 20u) << ending;
        EXPECT_EQ(live_graphics(), before) << ending;
    }
}

// ---- the light roll ------------------------------------------------------------------------------------

TEST_F(EndRoll, LightParticlesStartFromTheDrawsInTheirOrder) {
    // The same seed is used twice: first to record the raw draws here, then to let the set-up take
    // the same ones. Five draws per particle, one particle at a time, in this order; a swapped or
    // added draw in the set-up shifts all later values.
    seed_random(4321);
    struct Drawn {
        int x, y, scale, drift, phase;
    };
    std::vector<Drawn> drawn;
    for (int i = 0; i < LIGHT_PARTICLES; ++i) {
        Drawn d{};
        d.x = random_int(320);
        d.y = random_int(10);
        d.scale = random_int(10000);
        d.drift = random_int(10000);
        d.phase = random_int(100);
        drawn.push_back(d);
    }
    seed_random(4321);
    endroll_light();   // set-up, then one move
    for (int i = 0; i < LIGHT_PARTICLES; ++i) {
        const Drawn& d = drawn[static_cast<size_t>(i)];
        const LightParticle& p = light_particle[i];
        // Integer division makes the draw 0 to 3, and the rest folds that into 3 to 5. A draw of
        // 1234 gives 0, then -2, then 2 + 3 = 5; a draw of 5000 gives 2, then 0, then 3.
        const float scale = static_cast<float>(std::abs(d.scale * 4 / 10000 - 2) + 3);
        // Spreads the draw from -0.1 up to just under 0.1; 5000 gives no drift. The cast to float
        // matters, since the comparison below is exact.
        const float drift = static_cast<float>(d.drift * 0.2 / 10000 - 0.1);
        EXPECT_EQ(p.scale, scale) << i;
        EXPECT_GE(p.scale, 3);
        EXPECT_LE(p.scale, 5);
        EXPECT_EQ(p.drift, drift) << i;
        EXPECT_EQ(p.phase, d.phase + 1) << i;
        const float x0 = static_cast<float>(d.x + 160);
        // The sideways step uses the phase from before this move, although the phase has already
        // gone up by one when it is checked.
        EXPECT_EQ(p.x, static_cast<float>(x0 + std::sin(d.phase * PI / 200) * drift)) << i;
        // Lights start below y 480 in rows 24 apart, so they come into view one after another.
        // Larger lights rise faster: scale 3 moves 0.6 a frame and scale 5 moves 0.8.
        const float y0 = static_cast<float>(d.y + 480 + 24 * i);
        EXPECT_EQ(p.y, static_cast<float>(y0 - (scale * 0.1 + 0.3))) << i;
    }
}

// A light that leaves the top comes back from below only before roll time 9300.
TEST_F(EndRoll, LightsReenterOnlyBeforeTheLastMinutes) {
    for (int time : {9299, 9300}) {
        // A move lifts a light by at least 0.3, so from -24.9 all of them cross the -25 limit in
        // this one call.
        for (LightParticle& p : light_particle) p = LightParticle{300, -24.9f, 0, 3, 0};
        roll_time = time;
        seed_random(7);
        move_lights();
        // The next random number serves as a fingerprint of how many draws move_lights took. It
        // must match the one that follows exactly one draw per light, at 9300 too: the new x is
        // still drawn then, and only the return to y 500 is withheld.
        const int next = random_int(1000);
        seed_random(7);
        for (int i = 0; i < LIGHT_PARTICLES; ++i) random_int(320);   // one draw per light that left
        EXPECT_EQ(random_int(1000), next) << time;
        for (const LightParticle& p : light_particle) {
            EXPECT_GE(p.x, 160);
            EXPECT_LT(p.x, 480);
            if (time < LIGHT_RESPAWN_END) {
                EXPECT_EQ(p.y, 500);
            } else {
                EXPECT_LT(p.y, -25);
            }
        }
    }
}

TEST_F(EndRoll, LightCaptionsShowForTheLastTwoThirdsOfTheirSlot) {
    struct Slot {
        int time;
        std::vector<std::pair<int, std::string>> lines;   // y and text
    };
    // Each slot is 600 long and its caption shows from offset 201. Time 5100 is offset 300 of slot
    // 8, and 11393 is offset 593 of slot 18, which has no caption.
    const Slot slots[] = {
        {200, {}},
        {201, {{200, "-ACT CG1-"}, {224, "Quorveth sheet generator"}}},
        {599, {{200, "-ACT CG1-"}, {224, "Quorveth sheet generator"}}},
        {600 * 8 + 300, {{200, "-testplay-"}, {224, ""}, {252, ""}, {280, ""}, {308, ""}}},
        {600 * 10 + 201, {{200, "-ＥＲ～ＨＲまでの協力-"}}},
        {600 * 15 + 201, {{200, "-Special Thanks-"}, {224, "and you..."}}},
        {600 * 16 + 201, {{200, "-制作-"}, {224, "Brindlecast"}}},
        {600 * 17 + 201, {{200, "-NORMAL END-"}}},
        {600 * 18 + 201, {}},
        {11393, {}},
    };
    for (const Slot& s : slots) {
        draw_log_start();
        light_caption(s.time);
        draw_log_stop();
        const auto texts = calls(DrawKind::Text);
        // Stops the test on a wrong count, since the loop indexes both lists together.
        ASSERT_EQ(texts.size(), s.lines.size()) << s.time;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->y, s.lines[i].first) << s.time;
            if (!s.lines[i].second.empty()) {
                EXPECT_EQ(texts[i]->text, s.lines[i].second) << s.time;
            }
            // Centred on x 320 by its measured width.
            EXPECT_EQ(texts[i]->x, 320 - measure_text_format_font(texts[i]->handle, "%s", texts[i]->text.c_str()) / 2);
        }
    }
}

// ---- the actor roll ------------------------------------------------------------------------------------

std::vector<std::type_index> actor_types() {
    std::vector<std::type_index> out;
    // typeid of the dereferenced pointer gives the class the actor was created as, not the base
    // class of the list.
    for (int i = 0; i < actor_count; ++i) out.emplace_back(typeid(*actor_list[i]));
    return out;
}

TEST_F(EndRoll, TheParadeListByStageAndRoute) {
    // The 27 actors common to all four lists, in order. Vuzuriv's index 12 is relied on by the
    // partner figure test below.
    const std::vector<std::type_index> base = {
        typeid(Gagami), typeid(Yagami), typeid(Hebigami), typeid(Kagami), typeid(Kawakami), typeid(Okugami),
        typeid(Sumire), typeid(Anglay), typeid(Tial),     typeid(Calm),   typeid(Luna),     typeid(Kotori),
        typeid(Vuzuriv), typeid(Win),   typeid(Flor),     typeid(Kumita), typeid(Kiichi),   typeid(Jey),
        typeid(Kei),    typeid(Ai),     typeid(Weno),     typeid(Every),  typeid(Kcyan),    typeid(Bisq),
        typeid(Sepia),  typeid(Riel),   typeid(AiM),
    };
    struct List {
        int stage, route;
        std::vector<std::type_index> tail;
    };
    // Stage 21 adds Cyan, route 4 adds Sumire2 after it, and Ao closes the list each time.
    const List lists[] = {
        {20, 1, {typeid(Ao)}},
        {21, 3, {typeid(Cyan), typeid(Ao)}},
        {20, 4, {typeid(Sumire2), typeid(Ao)}},
        {21, 4, {typeid(Cyan), typeid(Sumire2), typeid(Ao)}},
    };
    for (const List& l : lists) {
        gl.func_state = 110;
        gl.stage = l.stage;
        gl.ending = 1;
        gl.route = l.route;
        ending_main();
        std::vector<std::type_index> want = base;
        want.insert(want.end(), l.tail.begin(), l.tail.end());
        EXPECT_EQ(actor_types(), want) << l.stage << " route " << l.route;
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        ending_main();
        pad[key_config.shot] = 0;
    }
}

TEST_F(EndRoll, LayersRepeatEvery1125PixelsAndTheScrollStartsAndStands) {
    struct Layer {
        int s;
        double rate;
        int x;
    };
    // The offset is s times rate, wrapped by 1125 and kept from -1124 to 0. With s 4000 and rate
    // -0.3 that is -1200, which becomes -75; with s 8400 and rate -0.5 it is -4200, which becomes
    // -825.
    for (const Layer& l : {Layer{0, -0.05, 0}, Layer{100, -0.05, -5}, Layer{8400, -0.05, -420},
                           Layer{3000, -0.3, -900}, Layer{4000, -0.3, -75}, Layer{8400, -0.5, -825},
                           Layer{8400, -1, -525}, Layer{1125, -1, 0}, Layer{1124, -1, -1124}}) {
        EXPECT_EQ(layer_x(l.s, l.rate), l.x) << l.s << " " << l.rate;
    }
    struct Scroll {
        int count, s;
    };
    // The scroll is the count less 250 and does not go below 0: 251 gives 1 and 8650 gives 8400.
    for (const Scroll& c : {Scroll{0, 0}, Scroll{249, 0}, Scroll{250, 0}, Scroll{251, 1}, Scroll{8650, 8400}}) {
        EXPECT_EQ(actor_roll_scroll(c.count), c.s) << c.count;
    }
    // The set-up frame draws every layer at s 0, each repeating one 1125 to the right.
    gl.ending = 1;
    draw_log_start();
    ending_main();
    draw_log_stop();
    std::vector<std::pair<int, int>> layers;
    for (const DrawCall* d : calls(DrawKind::Graphic)) layers.emplace_back(static_cast<int>(d->x), static_cast<int>(d->y));
    // Nine draws in paint order: one pair at y 0, three pairs at y 25, and a last single draw at y
    // 25.
    const std::vector<std::pair<int, int>> want = {{0, 0}, {1125, 0}, {0, 25}, {1125, 25}, {0, 25},
                                                   {1125, 25}, {0, 25}, {1125, 25}, {0, 25}};
    EXPECT_EQ(layers, want);
}

TEST_F(EndRoll, ActorCaptionsComeIntoFocusAndBlurAway) {
    struct Blur {
        int d, strength;
    };
    // -1 means no caption. The strength falls from 100 at 351 to 31 at 489, about half a point a
    // step, is 35 at both 490 and 860, then climbs one a step from 36 at 861 to 174 at 999.
    for (const Blur& b : {Blur{0, -1}, Blur{350, -1}, Blur{351, 100}, Blur{489, 31}, Blur{490, 35}, Blur{860, 35},
                          Blur{861, 36}, Blur{999, 174}}) {
        EXPECT_EQ(credit_blur(b.d), b.strength) << b.d;
    }
    struct Slot {
        int stage, time;
        std::vector<int> ys;
        const char* role;
    };
    // Slots here are 1000 long and stay empty up to offset 350, so 1351 is the first time slot 1
    // shows. Slot 18 takes its title from the stage, and stage 5 has none.
    const Slot slots[] = {
        {20, 1350, {}, nullptr},
        {20, 1351, {200, 224}, "-ACT CG2-"},
        {20, 8999, {200, 224, 252, 280, 308}, "-test play-"},
        {20, 10500, {200}, "-ＥＲ～ＨＲまでの協力-"},
        {20, 16400, {200, 224}, "-Special Thanks-"},
        {20, 18400, {200}, "-TRUE END(JUSTICE)-"},
        {21, 18400, {200}, "-TRUE END(EGOIST)-"},
        {5, 18400, {}, nullptr},
        {21, 19351, {}, nullptr},
    };
    for (const Slot& s : slots) {
        gl.stage = s.stage;
        draw_log_start();
        actor_caption(s.time);
        draw_log_stop();
        std::vector<int> ys;
        for (const DrawCall* d : calls(DrawKind::Graphic)) {
            // Each line is drawn into a work graphic that is then placed at x 0, so the line's
            // height on screen comes from the graphic and not from the text.
            EXPECT_EQ(d->x, 0);
            ys.push_back(static_cast<int>(d->y));
        }
        EXPECT_EQ(ys, s.ys) << s.time;
        const auto texts = calls(DrawKind::Text);
        ASSERT_EQ(texts.size(), s.ys.size()) << s.time;
        if (s.role != nullptr) {
            EXPECT_EQ(texts[0]->text, s.role);
            EXPECT_EQ(texts[0]->y, 0);   // drawn at the top of its work graphic
        }
    }
}

// The work graphic cannot be made: the line is skipped and the back buffer stays the target.
TEST_F(EndRoll, ACreditWithoutItsWorkGraphicDrawsNothing) {
    const int before = live_graphics();
    draw_log_start();
    draw_credit("-ACT CG1-", 200, 35);
    draw_log_stop();
    // The normal case first: the work graphic is drawn once and deleted again within the call.
    EXPECT_EQ(calls(DrawKind::Graphic).size(), 1u);
    EXPECT_EQ(live_graphics(), before);
    // No roll is running in this test, so TearDown does not call ending_main on the ended
    // platform.
    platform_end();   // nothing can be made now
    draw_log_start();
    draw_credit("-ACT CG1-", 200, 35);
    draw_log_stop();
    EXPECT_TRUE(calls(DrawKind::Graphic).empty());
    EXPECT_TRUE(calls(DrawKind::Text).empty());
}

// The companion figure with no unit, or with a sheet that will not load, draws
// nothing and the parade goes on.
TEST_F(EndRoll, ThePartnerFigureWithoutASheetLetsTheRollGoOn) {
    gl.ending = 1;
    // First no companion at all, then one whose type and variant have no sheet to load.
    for (int present : {0, 1}) {
        gl.func_state = 110;
        companion[0].present = present;
        companion[0].record.type = 98;
        companion[0].record.variant = 7;
        for (int i = 0; i < 5; ++i) ending_main();
        EXPECT_EQ(gl.func_state, 110);
        // Index 12 is Vuzuriv's place in the parade; the type is checked before its graphics are
        // read, so a changed order fails clearly.
        const EndingObject* v = actor_list[12];
        ASSERT_EQ(typeid(*v), typeid(Vuzuriv));
        // No handle above 0 means that no graphic was loaded, whether the load failed or was not
        // tried.
        for (int h : v->graph[1]) EXPECT_LE(h, 0);
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        ending_main();
        pad[key_config.shot] = 0;
    }
}

// ---- the whole rolls with their music --------------------------------------------------------------------

class EndRollPath : public EndRoll {};

// Headless the mixer plays 1/60 s of samples a frame, so the roll ends on the
// frame its music reaches the end time, and not before.
TEST_F(EndRollPath, BothRollsEndByThemselvesWithTheirMusic) {
    struct Roll {
        int stage, ending, end;
    };
    for (const Roll& r : {Roll{20, 0, LIGHT_ROLL_END}, Roll{21, 0, ACTOR_ROLL_END}}) {
        gl.func_state = 110;
        gl.stage = r.stage;
        gl.ending = r.ending;
        gl.bgm_count = 0;
        int frames = 0, last_time = 0, scroll_start = -1, scroll_stop = -1, prev_count = 0;
        // The cap keeps a roll that never reaches its end time from hanging the test; the state
        // check after the loop then fails.
        while (gl.func_state == 110 && frames < 21000) {
            // Keeps the time from before the frame. After the loop it is the time one frame before
            // the end, which must still be short of r.end.
            last_time = roll_time;
            frame();
            ++frames;
            if (r.ending == 0 && r.stage == 21) {
                if (actor_roll_count == 252 && scroll_start < 0) scroll_start = frames;
                // Finds the first frame on which the counter no longer rises. The test for 0 keeps
                // the cleared counter from being taken for a standstill.
                if (actor_roll_count != 0 && actor_roll_count == prev_count && scroll_stop < 0) scroll_stop = frames;
                prev_count = actor_roll_count;
            }
        }
        EXPECT_EQ(gl.func_state, 25) << r.stage;
        EXPECT_GE(roll_time, r.end) << r.stage;
        EXPECT_LT(last_time, r.end) << r.stage;
        // 360 sample frames a unit at 22050 Hz, 367.5 a frame, after the 10-frame start.
        const int expected = static_cast<int>(std::ceil(r.end * 360 / 367.5)) + 11;
        EXPECT_NEAR(frames, expected, 2) << r.stage;
        if (r.stage == 20) {
            // The particle array still holds its last positions after the roll has ended. Lights
            // stop returning at LIGHT_RESPAWN_END, so by the end time each has risen out of the
            // top.
            for (const LightParticle& p : light_particle) EXPECT_LT(p.y, -25);   // none came back at the end
        } else {
            EXPECT_EQ(scroll_start, 252);   // the frame that counts 252 draws s = 1
            EXPECT_EQ(scroll_stop, 8651);   // s stands at 8400 from then on
            EXPECT_EQ(actor_count, 0);
        }
    }
}

}  // namespace
