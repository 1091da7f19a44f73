// The end-roll figures over one whole scroll: counters restart on their cues,
// rows change only where a phase begins, the once-only events happen once and
// on their frame, the owned effects live as long as they should, Flor fades,
// and the runners join Ao on their own routes only.
#include "menu/ending_actors.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds end-roll figures under a chosen stage and route, drives them through the roll one scroll
// position at a time and compares the recorded states with the cues from ending_cue. The scroll
// helper does the driving and returns a Track, which the tests search for frames where something
// changed. Other tests call single methods such as move, draw_front or pose_shot directly. Stage
// and route are read from the global gl, so they have to be set before a figure is constructed.
constexpr int SCROLL_END = 8400;

using Make = std::function<EndingObject*()>;

// Holds a factory instead of a finished object, so that build can set gl first. Entries that name
// no stage or route get stage 20 and route 1.
struct Case {
    std::string name;
    Make make;
    int stage = 20, route = 1;
};

// The factory returns a plain new object, which the caller owns; build wraps it in a unique_ptr.
template <class T>
Make make() {
    return [] { return new T(); };
}

// What one frame of the roll left in an actor.
struct Step {
    int counter, row, frame;
    double x, y, shadow_dy, shadow_scale;
    int state;
};

// Exactly one step is added per scroll position from 0 on, so steps[s] is the state left by frame
// s.
struct Track {
    std::vector<Step> steps;   // by s
};

// One frame per s, as the roll drives the actor, effects included.
Track scroll(EndingObject& o, const std::function<void(int)>& after = {}) {
    Track t;
    // The end is included, which gives 8401 steps and one frame with the camera at its last
    // position.
    for (int s = 0; s <= SCROLL_END; ++s) {
        o.update(s);
        o.move(s);
        o.animate(s);
        o.act(s);
        // Recorded after all four calls, so a step shows the finished frame and not a state
        // halfway through.
        t.steps.push_back({o.counter, o.row, o.frame, o.x, o.y, o.shadow_dy, o.shadow_scale, o.state});
        // An empty std::function tests false, so callers that need no per-frame check can leave it
        // out.
        if (after) after(s);
    }
    return t;
}

// Restores gl and marks the companion as absent around every test, since both are globals that
// figures may read while being built.
class EndingActors : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gl;
        companion[0].present = 0;
    }
    void TearDown() override {
        gl = saved_;
        companion[0].present = 0;
    }
    std::unique_ptr<EndingObject> build(const Case& c) {
        // Must come before the factory runs, because the constructors depend on these values; some
        // figures have a sheet or a role only on certain routes.
        gl.stage = c.stage;
        gl.route = c.route;
        return std::unique_ptr<EndingObject>(c.make());
    }
    GameState saved_{};
    TempRoot root;
    // Declared after root because it is built from root.path; members are destroyed in reverse, so
    // the platform also goes first.
    HeadlessPlatform platform{root.path, false};
};

// A digit in a label tells the route, or for Kcyan the stage and the route. Classes whose
// behaviour depends on the route are listed more than once. The labels matter: the sheet check
// below compares them with the two entries that have none.
std::vector<Case> every_class() {
    return {
        {"Ao", make<Ao>()},           {"Cyan", make<Cyan>(), 21},   {"Sepia", make<Sepia>()},
        {"Bisq4", make<Bisq>(), 20, 4}, {"Bisq1", make<Bisq>()},    {"Riel5", make<Riel>(), 20, 5},
        {"AiM3", make<AiM>(), 20, 3}, {"AiM1", make<AiM>()},        {"Gagami", make<Gagami>()},
        {"Yagami", make<Yagami>()},   {"Hebigami", make<Hebigami>()}, {"Kagami", make<Kagami>()},
        {"Kawakami", make<Kawakami>()}, {"Okugami", make<Okugami>()}, {"Sumire", make<Sumire>()},
        {"Sumire4", make<Sumire>(), 20, 4}, {"Sumire2", make<Sumire2>(), 20, 4}, {"Anglay", make<Anglay>()},
        {"Tial", make<Tial>()},       {"Calm", make<Calm>()},       {"Luna", make<Luna>()},
        {"Kotori", make<Kotori>()},   {"Vuzuriv", make<Vuzuriv>()}, {"Win", make<Win>()},
        {"Flor", make<Flor>()},       {"Kumita", make<Kumita>()},   {"Kiichi", make<Kiichi>()},
        {"Jey", make<Jey>()},         {"Kei", make<Kei>()},         {"Ai", make<Ai>()},
        {"Weno", make<Weno>()},       {"Every", make<Every>()},     {"Every5", make<Every>(), 20, 5},
        {"Kcyan20r3", make<Kcyan>(), 20, 3}, {"Kcyan20r4", make<Kcyan>(), 20, 4},
        {"Kcyan21r5", make<Kcyan>(), 21, 5}, {"Kcyan21r1", make<Kcyan>(), 21, 1},
    };
}

TEST_F(EndingActors, CountersRestartOnTheCuesAndRowsChangeOnlyWhereAPhaseBegins) {
    for (const Case& c : every_class()) {
        auto o = build(c);
        // Every figure but the companion (row 1) and Kcyan off its routes stands on a loaded sheet.
        const bool sheetless = c.name == "Vuzuriv" || c.name == "Kcyan21r1";
        EXPECT_EQ(o->graph[0][0] > 0 && o->width > 0 && o->height > 0, !sheetless) << c.name;
        std::set<int> cue_frames;
        // A set is used because cues may fall on the same frame.
        for (int k = 0; k <= 4; ++k) cue_frames.insert(static_cast<int>(ending_cue(*o, k)));
        std::set<int> phase_starts = cue_frames;
        phase_starts.insert(static_cast<int>(ending_cue(*o, 0)) + 1);   // s > c0 is strict
        const Track t = scroll(*o);
        for (int cue : cue_frames) {
            // A cue may lie outside the roll, where steps has no entry to look up.
            if (cue >= 0 && cue <= SCROLL_END) {
                EXPECT_EQ(t.steps[cue].counter, 0) << c.name << " cue " << cue;
            }
        }
        // Starts at 1 because each frame is compared with the one before it.
        for (int s = 1; s <= SCROLL_END; ++s) {
            if (t.steps[s].row != t.steps[s - 1].row) {
                // Only this direction is checked: a row may change at a phase start but does not
                // have to, since neighbouring phases can share a row.
                EXPECT_TRUE(phase_starts.count(s)) << c.name << " row changed at s " << s;
            }
            EXPECT_GE(t.steps[s].frame, 0) << c.name;
            // The frame is kept within one row of ENDING_FRAMES pictures, on every frame of the
            // roll.
            EXPECT_LT(t.steps[s].frame, ENDING_FRAMES) << c.name;
        }
    }
}

// The frames at which a value of the track changed from the frame before.
template <class Get>
std::vector<int> changes(const Track& t, Get get) {
    std::vector<int> at;
    // Returns the later frame of each pair, the first one showing the new value. Comparing a whole
    // list against one expected frame proves both that the change happened there and that it never
    // happened again.
    for (int s = 1; s <= SCROLL_END; ++s) {
        if (get(t.steps[s]) != get(t.steps[s - 1])) at.push_back(s);
    }
    return at;
}

TEST_F(EndingActors, DropsLiftsAndTheWarpHappenOnceOnTheirFrames) {
    {
        auto tial = build({"Tial", make<Tial>()});
        const int c2 = static_cast<int>(ending_cue(*tial, 2));
        const Track t = scroll(*tial);
        // The lift and the loss of the shadow belong to the same frame: y goes to -15 exactly at
        // c2, and the shadow scale drops from 1 to 0 there.
        EXPECT_EQ(changes(t, [](const Step& p) { return p.y; }), std::vector<int>{c2});
        EXPECT_DOUBLE_EQ(t.steps[c2].y, -15);
        EXPECT_EQ(t.steps[c2 - 1].shadow_scale, 1.0);
        EXPECT_EQ(t.steps[c2].shadow_scale, 0.0);
        EXPECT_EQ(t.steps[c2].row, 3);
    }
    {
        auto kotori = build({"Kotori", make<Kotori>()});
        const int c3 = static_cast<int>(ending_cue(*kotori, 3));
        const Track t = scroll(*kotori);
        EXPECT_EQ(changes(t, [](const Step& p) { return p.y; }), std::vector<int>{c3});
        // The shadow offset moves together with the figure, in one step at the same cue.
        EXPECT_EQ(changes(t, [](const Step& p) { return p.shadow_dy; }), std::vector<int>{c3});
        EXPECT_DOUBLE_EQ(t.steps[c3].y, 15);
        EXPECT_DOUBLE_EQ(t.steps[c3].shadow_dy, 20);
    }
    {
        // Kei is built directly instead of through build, because the check needs its child
        // member; the stage therefore has to be set here.
        gl.stage = 20;
        auto kei = std::make_unique<Kei>();
        const int c3 = static_cast<int>(ending_cue(*kei, 3));
        int appeared = -1;
        const Track t = scroll(*kei, [&](int s) {
            if (appeared < 0 && kei->child != nullptr) appeared = s;
        });
        std::vector<int> jumps;
        for (int s = 1; s <= SCROLL_END; ++s) {
            // The limit of 100 tells the warp from ordinary walking. The jump itself is 640, one
            // screen width to the left.
            if (t.steps[s - 1].x - t.steps[s].x > 100) jumps.push_back(s);
        }
        EXPECT_EQ(jumps, std::vector<int>{c3 + 21});
        EXPECT_DOUBLE_EQ(t.steps[c3 + 20].x - t.steps[c3 + 21].x, 640);
        // The effect appears one frame before the figure jumps.
        EXPECT_EQ(appeared, c3 + 20);
    }
}

// Each owner makes its effect once, on c0 + entry + 20, and drives it up to c0 + 500.
TEST_F(EndingActors, OwnedEffectsAreMadeOnceAndDrivenForTheirSpan) {
    struct EffectCase {
        const char* name;
        std::function<EndingObject*()> make;
        std::function<EndingObject*(EndingObject&)> child;
        // entry selects the reset_at value that the effect is timed from, driven is the number of
        // frames it is advanced, and last_frame is the highest picture it reaches.
        int entry, driven, last_frame;
    };
    const EffectCase cases[] = {
        {"Calm", [] { return new Calm(); }, [](EndingObject& o) { return static_cast<Calm&>(o).child; }, 0, 380, 8},
        {"Jey", [] { return new Jey(); }, [](EndingObject& o) { return static_cast<Jey&>(o).child; }, 0, 380, 47},
        {"Kei", [] { return new Kei(); }, [](EndingObject& o) { return static_cast<Kei&>(o).child; }, 2, 10, 2},
    };
    for (const EffectCase& c : cases) {
        gl.stage = 20;
        std::unique_ptr<EndingObject> owner(c.make());
        // For Kei this is entry 2 and gives the same frame as c3 + 20 in the warp test.
        const int made = static_cast<int>(ending_cue(*owner, 0)) + owner->reset_at[c.entry] + 20;
        std::vector<int> new_children;
        EndingObject* last = nullptr;
        int driven = 0, prev_counter = -1, max_frame = -1;
        scroll(*owner, [&](int s) {
            EndingObject* ch = c.child(*owner);
            // Any change of the pointer is noted, a change back to null included. A list with only
            // the creation frame therefore also shows that the owner keeps the object to the end
            // of the roll.
            if (ch != last) {
                new_children.push_back(s);
                last = ch;
                prev_counter = -1;
            }
            // A frame counts as driven when the effect's counter has moved. Starting from -1 makes
            // the first frame count too, and once the owner stops driving it the counter stands
            // still and nothing is added.
            if (ch != nullptr && ch->counter != prev_counter) {
                ++driven;
                prev_counter = ch->counter;
                max_frame = std::max(max_frame, ch->frame);
            }
        });
        EXPECT_EQ(new_children, std::vector<int>{made}) << c.name;
        EXPECT_EQ(driven, c.driven) << c.name;
        EXPECT_EQ(max_frame, c.last_frame) << c.name;
    }
}

// The fade depends on the screen position, x minus s. The samples fit a rise of 1.8 per pixel from
// 150: 100 pixels in gives 180, and 200 pixels in would give 360, which is capped at 255. By 550
// it is back to 0.
TEST_F(EndingActors, FlorShowsOnlyInTheMiddleOfTheScreen) {
    gl.stage = 20;
    Flor flor;
    const int s = 4000;
    struct At {
        int screen_x, alpha;
    };
    for (const At& at : {At{149, 0}, At{150, 0}, At{250, 180}, At{350, 255}, At{550, 0}, At{551, 0}}) {
        flor.x = s + at.screen_x;
        draw_log_start();
        flor.draw_shadow(s);
        flor.draw_front(s);
        draw_log_stop();
        // Shadow and figure are both drawn even at alpha 0; only beyond the sides of the screen
        // are the calls left out.
        ASSERT_EQ(draw_log().size(), 2u) << at.screen_x;
        for (const DrawCall& d : draw_log()) {
            EXPECT_EQ(d.blend, 1) << at.screen_x;
            EXPECT_EQ(d.blend_param, at.alpha) << at.screen_x;
        }
        // Each draw has to put the blend mode back, or the next figure would fade along.
        int mode = -1, param = -1;
        get_draw_blend_mode(&mode, &param);
        EXPECT_EQ(mode, 0);
    }
    // Off the screen's sides nothing is drawn at all.
    for (int screen_x : {-100, 740}) {
        flor.x = s + screen_x;
        draw_log_start();
        flor.draw_shadow(s);
        flor.draw_front(s);
        draw_log_stop();
        EXPECT_TRUE(draw_log().empty()) << screen_x;
    }
}

// While the camera scrolls, Ao's x grows with s, so the place on screen shifts by only 1 pixel
// over the whole loop. Once s stays at 8400 each move adds 2, so two calls give 4.
TEST_F(EndingActors, AoKeepsItsScreenPlaceThenRunsOffWhenTheCameraStands) {
    gl.stage = 20;
    Ao ao;
    for (int frame = 0; frame < 250; ++frame) ao.move(0);   // the camera stands while Ao walks in
    const double screen = ao.x - 0;
    for (int s = 0; s <= 8399; ++s) ao.move(s);
    EXPECT_DOUBLE_EQ(ao.x - 8399, screen + 1);
    const double before = ao.x;
    ao.move(8400);
    ao.move(8400);
    EXPECT_DOUBLE_EQ(ao.x - before, 4);
}

// Bisq, Riel and AiM run beside Ao only on their own route; elsewhere they stay.
TEST_F(EndingActors, RunnersJoinAoOnlyOnTheirRoute) {
    struct Join {
        const char* name;
        Make make;
        int route;
        bool runs;
    };
    const Join joins[] = {
        {"Bisq", make<Bisq>(), 4, true},  {"Bisq", make<Bisq>(), 5, false}, {"Riel", make<Riel>(), 5, true},
        {"Riel", make<Riel>(), 3, false}, {"AiM", make<AiM>(), 3, true},    {"AiM", make<AiM>(), 4, false},
    };
    for (const Join& j : joins) {
        auto o = build({j.name, j.make, 20, j.route});
        const double start = o->x;
        scroll(*o);
        // scroll has already run a frame at this position, so this one repeats it with the camera
        // at rest.
        o->update(SCROLL_END);
        o->move(SCROLL_END);   // the camera stands: the runner leaves at 2 a frame
        // State 1 marks a runner that has joined. On any other route the state stays 0 and x is
        // exactly the starting value, so not even a small drift passes.
        if (j.runs) {
            EXPECT_EQ(o->state, 1) << j.name << j.route;
            EXPECT_GT(o->x, start + 200) << j.name << j.route;
        } else {
            EXPECT_EQ(o->state, 0) << j.name << j.route;
            EXPECT_DOUBLE_EQ(o->x, start) << j.name << j.route;
        }
    }
}

// The poses depend on the counter alone, so the test sets it directly instead of scrolling. The
// rows sit on both sides of the changes, as with 89 and 90 or 143 and 144. Row 0 repeats every 32
// counts, while rows 1 and 2 play a lead-in up to 15 and then alternate two pictures every 4
// counts.
TEST_F(EndingActors, PosesFollowTheirCounterTables) {
    gl.stage = 20;
    gl.route = 3;
    Ai ai;
    Weno weno;
    // Near its end the shot pose returns to rest: frame 1 from 200 - 16 = 184, and frame 0 from
    // 200 - 8 = 192.
    Kcyan kcyan;   // stage 20: the shot lasts L = 350 - 150 = 200
    struct Row {
        int counter, row0, row1, row2, ai, weno, kcyan;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 0},   {1, 0, 0, 0, 0, 0, 0},   {2, 1, 0, 0, 0, 0, 0},   {4, 1, 1, 1, 1, 1, 1},
        {6, 2, 1, 1, 1, 1, 1},   {7, 2, 1, 1, 1, 1, 1},   {8, 2, 2, 2, 2, 2, 2},   {12, 2, 3, 3, 3, 3, 3},
        {14, 1, 3, 3, 3, 3, 3},  {15, 1, 3, 3, 3, 3, 3},  {16, 1, 2, 4, 5, 6, 6},  {18, 0, 2, 4, 5, 6, 7},
        {20, 3, 3, 5, 6, 7, 7},  {22, 3, 3, 5, 6, 7, 7},  {24, 4, 2, 4, 5, 6, 6},  {31, 4, 3, 5, 6, 7, 7},
        {32, 0, 2, 4, 5, 6, 7},  {89, 4, 2, 4, 5, 6, 6},  {90, 4, 2, 4, 1, 6, 7},  {94, 4, 3, 5, 1, 7, 7},
        {95, 4, 3, 5, 0, 7, 7},  {137, 2, 2, 4, 0, 6, 6}, {138, 2, 2, 4, 0, 1, 7}, {143, 1, 3, 5, 0, 1, 7},
        {144, 1, 2, 4, 0, 0, 6}, {183, 3, 3, 5, 0, 0, 6}, {184, 4, 2, 4, 0, 0, 1}, {191, 4, 3, 5, 0, 0, 1},
        {192, 0, 2, 4, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ai.counter = weno.counter = kcyan.counter = r.counter;
        ai.pose_row0();
        EXPECT_EQ(ai.row, 0);
        EXPECT_EQ(ai.frame, r.row0) << "row 0 at " << r.counter;
        ai.pose_row1();
        EXPECT_EQ(ai.row, 1);
        EXPECT_EQ(ai.frame, r.row1) << "row 1 at " << r.counter;
        ai.pose_row2();
        EXPECT_EQ(ai.row, 2);
        EXPECT_EQ(ai.frame, r.row2) << "row 2 at " << r.counter;
        ai.pose_shot();
        EXPECT_EQ(ai.frame, r.ai) << "Ai at " << r.counter;
        weno.pose_shot();
        EXPECT_EQ(weno.frame, r.weno) << "Weno at " << r.counter;
        kcyan.pose_shot();
        EXPECT_EQ(kcyan.row, 2);
        EXPECT_EQ(kcyan.frame, r.kcyan) << "Kcyan at " << r.counter;
    }
}

// The companion figure: none present, present with a sheet that does not load,
// and present with its own sheet.
TEST_F(EndingActors, VuzurivDrawsItsCompanionOnlyWhenTheSheetLoads) {
    // The three cases separate presence from loading. The shadow follows present alone, so the
    // unit whose sheet is not found still has scale 1, whereas the width of 64 needs a loaded
    // sheet. The companion's pictures go into row 1, and row 0 stays empty in every case.
    gl.stage = 20;
    struct Unit {
        int present, type, variant;
        bool drawn;
        double shadow_scale;
    };
    for (const Unit& u : {Unit{0, 22, 0, false, 0.0}, Unit{1, 99, 99, false, 1.0}, Unit{1, 22, 0, true, 1.0}}) {
        companion[0].present = u.present;
        companion[0].record.type = u.type;
        companion[0].record.variant = u.variant;
        Vuzuriv v;
        EXPECT_EQ(v.graph[1][0] > 0, u.drawn) << u.type;
        EXPECT_EQ(v.graph[0][0], 0);
        EXPECT_EQ(v.shadow_scale, u.shadow_scale);
        EXPECT_EQ(v.width, u.drawn ? 64 : 0);
        scroll(v);   // runs its whole walk on handles that draw nothing
        // The walk is checked in every case, since the figure must keep moving whether or not it
        // can be drawn.
        EXPECT_LT(v.x, 4650);
    }
}

}  // namespace
