// The end-roll figures: the shared base, the look of every class as a table,
// and each class's walk and animation rules.
#include "menu/ending_actors.h"

#include "action/geometry.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- the base ----------------------------------------------------------------------------------------

EndingObject::EndingObject(int32_t start)
    : graph{}, row(0), frame(0), reset_at{}, width(0), height(0), counter(0), state(0), flip(0),
      x(start), y(0), start_x(start), shadow_dx(0), shadow_dy(0), shadow_scale(1.0) {}

// Frees whatever handles the figure holds. Entries start at 0 and stay 0 for rows its look leaves
// empty, so the test for a positive handle skips them. The row that Vuzuriv loads separately sits
// in the same array and is freed here too.
EndingObject::~EndingObject() {
    for (auto& r : graph) {
        for (int h : r) {
            if (h > 0) delete_graphic(h);
        }
    }
}

// Advances the animation clock and restarts it on every cue, so that a pose's wind-up begins at
// frame 0. It has to run before animate in a frame, as drive_effect does for the effects;
// otherwise the first frame of a new pose would still use the old count.
void EndingObject::update(int32_t s) {
    ++counter;
    for (int k = 0; k < ENDING_CUES; ++k) {
        // This is an exact match, so a scroll that jumps over a cue leaves the counter running.
        // Entries without a cue stay 0 and match c0 itself. build never fills the last entry, so
        // every figure it sets up also restarts at c0.
        if (static_cast<double>(s) == start_x - 700 + reset_at[k]) counter = 0;
    }
}

// The offset changes sign with flip. A shadow_dx of 4 unflipped and one of -4 flipped both draw 4
// pixels to the left, which is why several move methods negate shadow_dx when they turn a figure
// round. shadow_dy grows downward while y grows upward, so raising y alone would lift the shadow
// as well.
void EndingObject::draw_shadow(int32_t s) {
    const double d = flip != 0 ? shadow_dx : -shadow_dx;
    draw_graphic_rotated_f(static_cast<float>(x - s + d), static_cast<float>(ENDING_GROUND_Y - y + shadow_dy),
                           static_cast<float>(shadow_scale), 0.0, shadow_graph, 1, 0);
}

namespace {

// Returns handle 0 when row or frame lies outside the table. An unloaded row also gives 0, so a
// pose without an image needs no check in the callers.
int cell(const EndingObject& o) {
    if (o.row < 0 || o.row >= ENDING_ROWS || o.frame < 0 || o.frame >= ENDING_FRAMES) return 0;
    return o.graph[o.row][o.frame];
}

// The body centred on its place, feet on the ground line raised by y.
void draw_body(const EndingObject& o, int32_t s, double angle, int flip) {
    // The picture is placed by its centre, so half the height is taken off to put its lower edge
    // on the line. Gagami, with height 96 and y 20, is centred at 465 - 48 - 20 = 397. The height
    // comes from one row and is used for all rows.
    draw_graphic_rotated(trunc_to_int(o.x - s), trunc_to_int(ENDING_GROUND_Y - o.height / 2 - o.y), 1.0, angle,
                         cell(o), 1, flip);
}

}  // namespace

// state picks one of two drawing passes: 0 is drawn here, 1 in draw_front. A figure that changes
// state during the roll moves to the other pass without being drawn twice.
void EndingObject::draw_back(int32_t s) {
    if (state == 0) draw_body(*this, s, 0.0, flip);
}

void EndingObject::draw_front(int32_t s) {
    if (state == 1) draw_body(*this, s, 0.0, flip);
}

// Standing loop of 32 counts read from a table, because its frames last unequal times: frame 1 is
// held for 4 counts on the way up and 4 on the way back, frames 2 and 4 for 8 each.
void EndingObject::pose_row0() {
    static constexpr int8_t STEPS[32] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,
                                         1, 1, 0, 0, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    row = 0;
    frame = STEPS[counter % 32];
}

// Frames 0 and 1 play once as a start-up, then 2 and 3 alternate every 4 counts. Counter 5 gives
// 1, 8 gives 2, 13 gives 3. The start-up plays again after each counter restart.
void EndingObject::pose_row1() {
    row = 1;
    frame = counter <= 7 ? counter / 4 : 2 + (counter % 8) / 4;
}

// Like pose_row1 with a longer start: frames 0 to 3 over the first 16 counts, then 4 and 5 in
// turn.
void EndingObject::pose_row2() {
    row = 2;
    frame = counter <= 15 ? counter / 4 : 4 + (counter % 8) / 4;
}

// k counts from 1 for the stored offsets, so cue k reads entry k - 1. Calm starts at 3700 with
// offsets 100 and 250, which gives c0 = 3000, c1 = 3100 and c2 = 3250. At c0 a figure that has not
// moved stands at screen x 700.
double ending_cue(const EndingObject& o, int k) {
    const double c0 = o.start_x - 700;
    return k <= 0 ? c0 : c0 + o.reset_at[k - 1];
}

namespace {

// ---- the look of every class -------------------------------------------------------------------------

struct Sheet {
    const char* file;   // under etc/data/img/; nullptr: the row holds no image
    int across, down, w, h;
};

// One row of sheets per pose, followed by the placement values that build copies. start_x is not
// copied by build; the constructors hand it to the base class, which needs it for both x and the
// cues.
struct Look {
    int32_t start_x;
    // The index is the row number the pose methods select: 0 to 2 for pose_row0 to pose_row2, with
    // 3 set directly by the classes that use it. An empty entry keeps the later rows in place.
    Sheet rows[ENDING_ROWS];
    double y;
    double shadow_dx, shadow_dy, shadow_scale;
    int32_t state;
    // Offsets from c0 in scroll units, in ascending order. Trailing zeros mean no cue.
    int32_t cues[ENDING_CUES - 1];
};

constexpr int BACK = 0, FRONT = 1;

// Shorthand for a strip of cells in a single line.
constexpr Sheet fight(const char* f, int across, int w = 96, int h = 96) { return {f, across, 1, w, h}; }

constexpr Look AO = {-50, {{"endroll/ao_run.png", 8, 1, 70, 70}}, 0, -4, 0, 1.2, BACK, {}};
constexpr Look CYAN = {8335, {{"char/ac/cyan/cyan_stop.png", 2, 2, 70, 70}}, 5, 0, -2, 1.0, BACK, {400}};
constexpr Look SEPIA = {8200, {{"char/ac/sepia/sepia_stop.png", 2, 2, 80, 80}}, -6, 0, -12, 1.0, BACK, {400}};
constexpr Look BISQ = {8150,
                       {{"char/ac/bisq/bisq_stop.png", 2, 2, 70, 70}, {"endroll/bisq_run.png", 8, 1, 70, 70}},
                       4, 0, -2, 1.0, BACK, {400, 560}};
constexpr Look RIEL = {8240,
                       {{"char/ac/riel/riel_stop.png", 2, 2, 90, 90}, {"endroll/riel_run.png", 8, 1, 90, 90}},
                       -6, 0, -12, 1.0, BACK, {400, 550}};
constexpr Look AIM = {8285,
                      {{"char/ac/aim/aim_stop.png", 4, 2, 80, 80}, {"char/ac/aim/aim_run.png", 2, 2, 80, 80}},
                      -3, 0, -9, 1.0, BACK, {400, 550}};
constexpr Look GAGAMI = {1750, {fight("enemy/gagami0.png", 6)}, 20, 0, 20, 1.2, BACK, {}};
constexpr Look YAGAMI = {2000, {fight("enemy/lyagami0_walk.png", 4, 160, 96)}, -10, -10, 0, 2.5, FRONT, {}};
constexpr Look HEBIGAMI = {2200, {fight("enemy/hebigami0.png", 6, 200, 172)}, 50, 0, 35, 2.5, BACK, {}};
constexpr Look KAGAMI = {2450, {fight("enemy/kagami0.png", 7, 128, 128)}, 50, 0, 35, 1.8, BACK, {}};
constexpr Look KAWAKAMI = {2650, {fight("enemy/tsuchikawa_stop.png", 4, 128, 80)}, -40, 10, -30, 1.4, FRONT, {}};
constexpr Look OKUGAMI = {2850, {fight("enemy/okugami0_walk.png", 5, 160, 160)}, -40, 10, -25, 3.5, FRONT, {}};
constexpr Look SUMIRE = {3300,
                         {fight("enemy/sumire_stop.png", 6), fight("enemy/sumire_dash.png", 6),
                          fight("enemy/sumire_shot.png", 8)},
                         -15, 4, -10, 1.0, FRONT, {100, 250}};
constexpr Look SUMIRE_R4 = {3300,
                            {fight("enemy/sumire2_stop.png", 6), fight("enemy/sumire2_dash.png", 6),
                             fight("enemy/sumire2_shot.png", 8)},
                            -15, 4, -10, 1.0, FRONT, {100, 250}};
constexpr Look SUMIRE2 = {8935,
                          {fight("enemy/sumire2_stop.png", 6), fight("enemy/sumire2_dash.png", 6),
                           fight("enemy/sumire2_shot.png", 8)},
                          -15, 4, -10, 1.0, BACK, {100, 150}};
constexpr Look ANGLAY = {3400, {fight("enemy/anglay_stop.png", 6), fight("enemy/anglay_dash.png", 6)},
                         -15, 4, -10, 1.0, FRONT, {100, 270}};
// The empty third entry keeps the last sheet at row 3, where animate looks for it. KUMITA and
// EVERY do the same.
constexpr Look TIAL = {3550,
                       {fight("enemy/tial_stop.png", 6, 80, 80), fight("enemy/tial_dash.png", 6, 80, 80), {},
                        fight("enemy/tial_ko.png", 3, 80, 80)},
                       -5, 4, 0, 1.0, FRONT, {100, 400}};
constexpr Look CALM = {3700,
                       {fight("enemy/calm_stop.png", 6), fight("enemy/calm_dash.png", 6),
                        fight("enemy/calm_shot.png", 8), fight("enemy/calm_ko.png", 3)},
                       -20, 3, -14, 1.0, FRONT, {100, 250}};
constexpr Look LUNA = {4100,
                       {fight("enemy/luna_stop.png", 6), fight("enemy/luna_dash.png", 6),
                        fight("enemy/luna_shot.png", 8)},
                       -15, 4, -10, 1.0, FRONT, {100, 200, 350}};
// Row 1 has 64-pixel cells while the others have 96, but the height measured from row 0 still
// places it.
constexpr Look KOTORI = {4400,
                         {fight("enemy/kotori_stop.png", 6), fight("vuzuriv/22_0.png", 4, 64, 64),
                          fight("enemy/kotori_shot.png", 8), fight("enemy/kotori_ko.png", 3)},
                         -15, 4, -10, 1.0, FRONT, {150, 300, 310}};
// No sheets here: the constructor fills row 1 from the companion's own graphics.
constexpr Look VUZURIV = {4650, {}, 40, 4, 30, 1.0, BACK, {}};
constexpr Look WIN = {4700, {fight("enemy/win_stop.png", 6), fight("enemy/win_dash.png", 6)},
                      -15, 4, -10, 1.0, FRONT, {100, 400}};
constexpr Look FLOR = {5000, {fight("enemy/flor_stop.png", 6), fight("enemy/flor_dash.png", 6)},
                       -15, 4, -12, 1.0, FRONT, {100, 400}};
constexpr Look KUMITA = {5300,
                         {fight("enemy/kumita_stop.png", 6, 70, 70), fight("enemy/kumita_dash.png", 6, 70, 70), {},
                          fight("enemy/kumita_ko.png", 3, 70, 70)},
                         -5, 0, 0, 1.0, FRONT, {400, 460}};
constexpr Look KIICHI = {5600, {fight("enemy/kiichi_stop.png", 6), fight("enemy/kiichi_dash.png", 6)},
                         -15, 0, -10, 1.0, BACK, {50, 150}};
constexpr Look JEY = {6000,
                      {fight("enemy/jey_stop.png", 6, 96, 112), fight("enemy/jey_dash9.png", 6, 96, 112),
                       fight("enemy/jey_shot.png", 6, 96, 112)},
                      -15, 4, -12, 1.2, FRONT, {100, 250}};
constexpr Look KEI = {6300,
                      {fight("enemy/kei_stop.png", 6), fight("enemy/kei_dash.png", 6), fight("enemy/kei_shot.png", 6)},
                      -15, 2, -10, 1.0, FRONT, {200, 350, 470}};
constexpr Look AI = {6700,
                     {fight("enemy/ai_stop.png", 6), fight("enemy/ai_dash.png", 6), fight("enemy/ai_shot.png", 8)},
                     -15, 2, -12, 1.0, BACK, {100, 200, 250}};
constexpr Look WENO = {7100,
                       {fight("enemy/weno2_stop.png", 6, 112, 96), fight("enemy/weno2_dash.png", 6, 112, 96),
                        fight("enemy/weno2_shot_eff_blue.png", 8, 112, 96)},
                       -15, 2, -8, 1.3, FRONT, {100, 250, 300}};
constexpr Look EVERY = {7150,
                        {fight("enemy/every_stop.png", 6), fight("enemy/every_dash.png", 6), {},
                         fight("enemy/every_ko.png", 3)},
                        -15, 2, -10, 1.0, FRONT, {50, 250}};
constexpr Look EVERY_R5 = {7150,
                           {fight("enemy/y_every_stop.png", 6), fight("enemy/y_every_dash.png", 6), {},
                            fight("enemy/y_every_ko.png", 3)},
                           -15, 2, -10, 1.0, FRONT, {50, 250}};

// Kcyan: the route picks the form's sheets, the stage the last two cues.
#define KCYAN_LOOK(DIR, C, C3, C4)                                                                    \
    {7600,                                                                                            \
     {{"enemy/" DIR "/kcyan2p_" C "_teisi_efb192.png", 6, 2, 192, 128},                                \
      {"enemy/" DIR "/kcyan2p_" C "_idou_efb192.png", 6, 2, 192, 128},                                 \
      {"enemy/" DIR "/kcyan2p_" C "_skougeki_efb.png", 8, 2, 192, 128}},                               \
     -25, 2, -20, 1.5, FRONT, {70, 150, C3, C4}}
// First index: 0 for stage 20, 1 for stage 21. Second index: route 3, 4, 5 as 0, 1, 2. The stages
// differ in the third and fourth cue, 350 and 400 against 250 and 300, so the shot is 100 scroll
// units shorter on stage 21.
constexpr Look KCYAN_LOOKS[2][3] = {
    {KCYAN_LOOK("kcyan1", "c1", 350, 400), KCYAN_LOOK("kcyan3", "c3", 350, 400), KCYAN_LOOK("kcyan2", "c2", 350, 400)},
    {KCYAN_LOOK("kcyan1", "c1", 250, 300), KCYAN_LOOK("kcyan3", "c3", 250, 300), KCYAN_LOOK("kcyan2", "c2", 250, 300)},
};
#undef KCYAN_LOOK
// For routes without a sheet set: no images, but the same placement and cues as the other looks of
// that stage.
constexpr Look KCYAN_NONE_20 = {7600, {}, -25, 2, -20, 1.5, FRONT, {70, 150, 350, 400}};
constexpr Look KCYAN_NONE_21 = {7600, {}, -25, 2, -20, 1.5, FRONT, {70, 150, 250, 300}};

constexpr Sheet WIND_SHEET = {"bullet/b_calm0.png", 10, 1, 192, 192};
constexpr Sheet EXP_SHEET = {"bullet/b_jey1.png", 10, 1, 192, 192};
constexpr Sheet WARP_SHEET = {"effect/eff_warp.png", 4, 1, 56, 256};

// Loads one sheet into a row of handles. A row without a file keeps its zeros, which cell passes
// on as "no image".
void load_row(EndingObject& o, int r, const Sheet& sheet) {
    if (sheet.file == nullptr) return;
    char path[160];
    std::snprintf(path, sizeof path, "etc/data/img/%s", sheet.file);
    // The cap keeps the load within the row's array when a sheet has more cells than a row can
    // hold.
    const int cells = std::min(sheet.across * sheet.down, ENDING_FRAMES);
    load_graphic_grid(path, cells, sheet.across, sheet.down, sheet.w, sheet.h, o.graph[r]);
}

// Measures the first cell of a row; draw_body uses this height for every pose of the figure.
void take_size(EndingObject& o, int r) { get_graphic_size(o.graph[r][0], &o.width, &o.height); }

// Applies a look to a figure whose base is already constructed. The sheets must be loaded before
// take_size, which measures a handle of row 0.
void build(EndingObject& o, const Look& look) {
    for (int r = 0; r < ENDING_ROWS; ++r) load_row(o, r, look.rows[r]);
    take_size(o, 0);
    o.y = look.y;
    o.shadow_dx = look.shadow_dx;
    o.shadow_dy = look.shadow_dy;
    o.shadow_scale = look.shadow_scale;
    o.state = look.state;
    for (int k = 0; k < ENDING_CUES - 1; ++k) o.reset_at[k] = look.cues[k];
}

// Effects have no look of their own. y = -50 puts the lower edge 50 pixels below the ground line,
// so a 192-pixel cell is centred at 465 - 96 + 50 = 419. Scale 0 leaves no shadow.
void build_effect(EndingObject& o, const Sheet& sheet) {
    load_row(o, 0, sheet);
    take_size(o, 0);
    o.y = -50;
    o.shadow_scale = 0;
}

// Speed of the runners who leave with Ao: they keep pace, and run off once the camera stands.
double run_speed(int32_t s) { return s > 8399 ? 2 : 1; }

// All cues worked out at once. A cue the look does not set equals c0, so a class may test only the
// cues it has: a test of s >= c3 without a third offset would already hold at c0.
struct Cues {
    double c0, c1, c2, c3, c4;
};
Cues cues(const EndingObject& o) {
    return {ending_cue(o, 0), ending_cue(o, 1), ending_cue(o, 2), ending_cue(o, 3), ending_cue(o, 4)};
}

// The standing characters' idle: frames 0, 1 once settled, 2 + (0, 1) before.
void stand_idle(EndingObject& o, int32_t s, int settled_base, int before_base) {
    // The row is left alone, so callers must still be on row 0. Each frame lasts 10 counts. Cyan's
    // c0 is 7635 and c1 is 8035: frames 2 and 3 alternate between them, 0 and 1 from 8035 on.
    const Cues c = cues(o);
    if (s >= c.c1) {
        o.frame = (o.counter % 20) / 10 + settled_base;
    } else if (s > c.c0) {
        o.frame = (o.counter % 20) / 10 + before_base;
    }
}

// s >= c2: pose 1; s >= c1: pose 0; s > c0: pose 1.
void walk_stand_walk(EndingObject& o, int32_t s) {
    // The tests run from the latest cue to the earliest, because a scroll past c2 is also past c1
    // and c0. The other cue chains here depend on the same order.
    const Cues c = cues(o);
    if (s >= c.c2) {
        o.pose_row1();
    } else if (s >= c.c1) {
        o.pose_row0();
    } else if (s > c.c0) {
        o.pose_row1();
    }
}

// s >= c2: pose 1; s >= c1: pose 2; s > c0: pose 0.
void stand_shoot_walk(EndingObject& o, int32_t s) {
    const Cues c = cues(o);
    if (s >= c.c2) {
        o.pose_row1();
    } else if (s >= c.c1) {
        o.pose_row2();
    } else if (s > c.c0) {
        o.pose_row0();
    }
}

// An enemy that walks left from its first cue on, its frame from the counter.
void walk_left(EndingObject& o, int32_t s, double speed) {
    // The step is taken per frame, not per scroll unit, so walking goes on even while the scroll
    // stands still.
    if (s > ending_cue(o, 0)) o.x -= speed;
}

// Walks left before the first cue and from the cue `from` on.
void walk_around_stop(EndingObject& o, int32_t s, int from, double speed) {
    const Cues c = cues(o);
    // Between c1 and the cue `from` the figure stands. `from` has to be the cue at which the
    // class's animation starts walking again, 2 with walk_stand_walk and 3 with shoot_then_leave,
    // or the figure would slide or walk on the spot.
    if (s >= ending_cue(o, from) || (c.c0 < s && s < c.c1)) o.x -= speed;
}

// A long shot: the wind-up, `base` + (0, 1) in turn up to `hold_end`, frame 1 up to
// `recover_end`, then frame 0.
void shot_pose(EndingObject& o, int base, int hold_end, int recover_end) {
    // The limits are counts since the shot's cue. Ai passes 5, 89, 94: frames 0 to 3 up to count
    // 15, 5 and 6 in turn up to 89, frame 1 up to 94, then frame 0.
    o.row = 2;
    if (o.counter <= 15) {
        o.frame = o.counter / 4;
    } else if (o.counter <= hold_end) {
        o.frame = base + (o.counter % 8) / 4;
    } else {
        o.frame = o.counter <= recover_end ? 1 : 0;
    }
}

// s >= c3: pose 1; s >= c2: pose 0; s >= c1: the shot; s > c0: pose 1.
template <class Shot>
void shoot_then_leave(EndingObject& o, int32_t s, Shot shot) {
    const Cues c = cues(o);
    if (s >= c.c3) {
        o.pose_row1();
    } else if (s >= c.c2) {
        o.pose_row0();
    } else if (s >= c.c1) {
        shot();
    } else if (s > c.c0) {
        o.pose_row1();
    }
}

// The owned effect: made on its cue, driven until c0 + 500 of the owner.
template <class Effect>
void drive_effect(EndingObject& owner, EndingObject*& child, int32_t s, int cue_entry, double at) {
    const double c0 = ending_cue(owner, 0);
    // cue_entry indexes reset_at directly, so entry 0 is cue 1. The 20 extra units let the owner's
    // wind-up play first. Calm's effect is made at 3000 + 100 + 20 = 3120.
    const double made = c0 + owner.reset_at[cue_entry] + 20;
    if (s == made) {
        // Frees an earlier effect in case the scroll stays on this value for more than one frame.
        delete child;
        child = new Effect(trunc_to_int(at));
    }
    // The effect is driven from the frame it is made, so its counter is already 1 when first
    // drawn. Its own restart cue, 700 before its start, lies behind the scroll by then and does
    // not disturb the count. After c0 + 500 it is no longer drawn but stays allocated until the
    // owner is destroyed.
    if (child != nullptr && made <= s && s < c0 + 500) {
        child->update(s);
        child->move(s);
        child->animate(s);
        child->draw_back(s);
    }
}

}  // namespace

// ---- the player characters ---------------------------------------------------------------------------

Ao::Ao() : EndingObject(AO.start_x) { build(*this, AO); }
// Same steps as run_speed, so the runners keep their distance from Ao for the rest of the roll.
void Ao::move(int32_t s) { x += 1 + (s > 8399 ? 1 : 0); }
void Ao::animate(int32_t) {
    row = 0;
    // Eight frames of 6 counts each.
    frame = (counter % 48) / 6;
}

Cyan::Cyan() : EndingObject(CYAN.start_x) { build(*this, CYAN); }
void Cyan::animate(int32_t s) { stand_idle(*this, s, 0, 2); }

Sepia::Sepia() : EndingObject(SEPIA.start_x) { build(*this, SEPIA); }
void Sepia::animate(int32_t s) { stand_idle(*this, s, 0, 2); }

namespace {

// Bisq and Riel run beside Ao from their second cue, on their own route only.
void runner_move(EndingObject& o, int32_t s, int route) {
    if (s >= ending_cue(o, 2) && gl.route == route) {
        // Brings the runner into the front pass; the shadow values become those of Ao's look.
        o.state = 1;
        o.x += run_speed(s);
        o.shadow_scale = 1.2;
        o.shadow_dx = -4;
    }
}
// Tests the same cue and route as runner_move, so the run and its animation start together. On
// other routes the figure keeps its standing idle to the end.
void runner_animate(EndingObject& o, int32_t s, int route) {
    if (s >= ending_cue(o, 2) && gl.route == route) {
        o.row = 1;
        o.frame = (o.counter % 48) / 6;
    } else {
        stand_idle(o, s, 0, 2);
    }
}

}  // namespace

Bisq::Bisq() : EndingObject(BISQ.start_x) { build(*this, BISQ); }
void Bisq::move(int32_t s) { runner_move(*this, s, 4); }
void Bisq::animate(int32_t s) { runner_animate(*this, s, 4); }

Riel::Riel() : EndingObject(RIEL.start_x) { build(*this, RIEL); }
void Riel::move(int32_t s) { runner_move(*this, s, 5); }
void Riel::animate(int32_t s) { runner_animate(*this, s, 5); }

AiM::AiM() : EndingObject(AIM.start_x) { build(*this, AIM); }
void AiM::move(int32_t s) {
    if (s >= ending_cue(*this, 2) && gl.route == 3) {
        // These are plain assignments repeated each frame, so only x accumulates. With flip set,
        // the shadow is drawn 8 pixels to the left.
        shadow_dy = -6;
        flip = 1;
        shadow_dx = -8;
        state = 1;
        x += run_speed(s);
    }
}
void AiM::animate(int32_t s) {
    if (s >= ending_cue(*this, 2) && gl.route == 3) {
        row = 1;
        // Uses the second pair of cells, 2 and 3, for 3 counts each.
        frame = (counter % 6) / 3 + 2;
    } else {
        // The standing sheet has eight cells; the pair shown before settling starts at 4, not at
        // 2.
        stand_idle(*this, s, 0, 4);
    }
}

// ---- the enemies of the first stages -----------------------------------------------------------------

Gagami::Gagami() : EndingObject(GAGAMI.start_x) { build(*this, GAGAMI); }
void Gagami::move(int32_t s) { walk_left(*this, s, 0.8); }
void Gagami::animate(int32_t) { frame = (counter % 24) / 4; }

Yagami::Yagami() : EndingObject(YAGAMI.start_x) { build(*this, YAGAMI); }
void Yagami::move(int32_t s) { walk_left(*this, s, 1); }
void Yagami::animate(int32_t) { frame = (counter % 24) / 6; }

Hebigami::Hebigami() : EndingObject(HEBIGAMI.start_x) { build(*this, HEBIGAMI); }
void Hebigami::move(int32_t s) { walk_left(*this, s, 0.6); }
void Hebigami::animate(int32_t) { frame = (counter % 24) / 6; }

Kagami::Kagami() : EndingObject(KAGAMI.start_x) { build(*this, KAGAMI); }
void Kagami::move(int32_t s) { walk_left(*this, s, 0.6); }
void Kagami::animate(int32_t) { frame = (counter % 28) / 4; }

Kawakami::Kawakami() : EndingObject(KAWAKAMI.start_x) { build(*this, KAWAKAMI); }
void Kawakami::move(int32_t s) { walk_left(*this, s, 0.3); }
void Kawakami::animate(int32_t) { frame = (counter % 16) / 4; }

Okugami::Okugami() : EndingObject(OKUGAMI.start_x) { build(*this, OKUGAMI); }
void Okugami::move(int32_t s) { walk_left(*this, s, 0.5); }
void Okugami::animate(int32_t) {
    // The holds are uneven, so the frames come from a table of 45 counts rather than from a
    // division.
    static constexpr int8_t STEPS[45] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0,
                                         0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3};
    frame = STEPS[counter % 45];
}

// ---- the bosses --------------------------------------------------------------------------------------

Sumire::Sumire() : EndingObject(SUMIRE.start_x) { build(*this, gl.route == 4 ? SUMIRE_R4 : SUMIRE); }
void Sumire::move(int32_t s) {
    if (s < ending_cue(*this, 2)) return;
    // On route 4 she turns and runs off to the right; otherwise she walks on to the left. The
    // negated shadow_dx cancels the flip and keeps the shadow on the same side.
    if (gl.route == 4) {
        flip = 1;
        x += 2;
        shadow_dx = -4;
    } else {
        x -= 0.5;
    }
}
void Sumire::animate(int32_t s) { stand_shoot_walk(*this, s); }

Sumire2::Sumire2() : EndingObject(SUMIRE2.start_x) { build(*this, SUMIRE2); }
void Sumire2::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        flip = 1;
        // The sign change keeps the shadow on the left of the turned figure.
        shadow_dx = -4;
        x += 1;
    } else if (c.c0 < s && s < c.c1) {
        x -= 1;
    }
}
void Sumire2::animate(int32_t s) { walk_stand_walk(*this, s); }

Anglay::Anglay() : EndingObject(ANGLAY.start_x) { build(*this, ANGLAY); }
void Anglay::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        x -= 0.6;
    } else if (c.c0 < s && s < c.c1) {
        x -= 0.4;
    }
}
void Anglay::animate(int32_t s) { walk_stand_walk(*this, s); }

Tial::Tial() : EndingObject(TIAL.start_x) { build(*this, TIAL); }
void Tial::move(int32_t s) {
    const Cues c = cues(*this);
    // The one stretch of walking matches pose_row1 in animate. From c2 on the figure lies where it
    // stopped.
    if (c.c1 <= s && s < c.c2) x -= 0.5;
}
void Tial::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        if (s == c.c2) {   // knocked down: it drops onto the ground and its shadow goes
            // Must happen once, hence the exact test: y goes from -5 to -15. This needs the scroll
            // to show c2 = 3250 in a single frame, since each repeat would sink the figure
            // further.
            y -= 10;
            shadow_scale = 0;
        }
        row = 3;
        frame = counter > 11 ? 2 : counter / 6;
    } else if (s >= c.c1) {
        pose_row1();
    } else if (s > c.c0) {
        pose_row0();
    }
}

WindEffect::WindEffect(int32_t start) : EndingObject(start) { build_effect(*this, WIND_SHEET); }
void WindEffect::move(int32_t) { x -= 2; }
// Plays 0 to 4 once, then loops 4 to 8 with 2 counts per frame.
void WindEffect::animate(int32_t) { frame = counter <= 9 ? counter / 2 : 4 + (counter % 10) / 2; }
// Draws the sheet turned by a quarter turn and ignores state and flip, since drive_effect calls
// this one drawing method.
void WindEffect::draw_back(int32_t s) { draw_body(*this, s, -HALF_PI, 0); }

Calm::Calm() : EndingObject(CALM.start_x) { build(*this, CALM); }
Calm::~Calm() { delete child; }
void Calm::move(int32_t s) {
    if (s >= ending_cue(*this, 2)) x -= 1;
}
void Calm::animate(int32_t s) { stand_shoot_walk(*this, s); }
// Calm does not move before c2, so the effect starts at x 3700.
void Calm::act(int32_t s) { drive_effect<WindEffect>(*this, child, s, 0, x); }

Luna::Luna() : EndingObject(LUNA.start_x) { build(*this, LUNA); }
void Luna::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c3) {
        x -= 0.6;
    } else if (c.c0 < s && s < c.c1) {
        x -= 0.4;
    }
}
void Luna::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c3) {
        pose_row1();
    } else if (s >= c.c2) {
        pose_row0();
    } else if (s >= c.c1) {
        pose_row2();
    } else if (s > c.c0) {
        pose_row1();
    }
}

Kotori::Kotori() : EndingObject(KOTORI.start_x) { build(*this, KOTORI); }
void Kotori::move(int32_t s) {
    const double c3 = ending_cue(*this, 3);
    if (s < c3) return;
    if (s == c3) {   // lifted off on the bird
        // y and shadow_dy rise by the same 30, so the figure lifts while its shadow stays put: 465
        // + 15 - 10 = 470 before and 465 - 15 + 20 = 470 after. Both add to the old value and so
        // must run once.
        y += 30;
        shadow_dy += 30;
        shadow_dx = 0;
    }
    x -= 0.6;
}
void Kotori::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c3) {
        row = 1;
        frame = (counter % 16) / 4;
    } else if (s >= c.c2) {
        row = 3;
        frame = 0;
    } else if (s >= c.c1) {
        pose_row2();
    } else if (s > c.c0) {
        pose_row0();
    }
}

Vuzuriv::Vuzuriv() : EndingObject(VUZURIV.start_x) {
    // Without a companion no graphics are loaded. move and animate still run, but draw handle 0,
    // and the zero scale removes the shadow.
    if (companion[0].present == 0) {
        shadow_scale = 0;
        return;
    }
    build(*this, VUZURIV);
    load_vuzuriv_graph(companion[0].record.type, companion[0].record.variant, graph[1]);
    // build measured the empty row 0, so the size has to be taken again from the row just loaded.
    take_size(*this, 1);
}
void Vuzuriv::move(int32_t s) { walk_left(*this, s, 0.7); }
void Vuzuriv::animate(int32_t s) {
    if (s > ending_cue(*this, 0)) {
        row = 1;
        frame = (counter % 24) / 6;
    }
}

Win::Win() : EndingObject(WIN.start_x) { build(*this, WIN); }
void Win::move(int32_t s) { walk_around_stop(*this, s, 2, 0.4); }
void Win::animate(int32_t s) { walk_stand_walk(*this, s); }

Flor::Flor() : EndingObject(FLOR.start_x) { build(*this, FLOR); }
void Flor::move(int32_t s) { walk_around_stop(*this, s, 2, 0.4); }
void Flor::animate(int32_t s) { walk_stand_walk(*this, s); }

namespace {

// Flor shows only in the middle of the screen, brightest at screen x 350.
template <class Draw>
void flor_faded(const EndingObject& o, int32_t s, Draw draw) {
    const double sx = o.x - s;
    if (!(-100 < sx && sx < 740)) return;
    // A half sine over screen x 150 to 550: 0 at both ends, 180 at 250 and 255 at 350. Outside
    // that span the strength is 0.
    const int a = sx >= 150 && sx <= 550 ? trunc_to_int(std::fabs(std::sin((sx - 550) * PI / 400)) * 255) : 0;
    set_blend_mode(1, a);
    draw();
    // Restores the normal mode, or everything drawn afterwards would be faded too.
    set_blend_mode(0, 0);
}

}  // namespace

void Flor::draw_shadow(int32_t s) {
    // The qualified call reaches the base drawing; an unqualified one would come back here without
    // end.
    flor_faded(*this, s, [&] { EndingObject::draw_shadow(s); });
}
void Flor::draw_front(int32_t s) {
    flor_faded(*this, s, [&] { EndingObject::draw_front(s); });
}

Kumita::Kumita() : EndingObject(KUMITA.start_x) { build(*this, KUMITA); }
void Kumita::move(int32_t s) {
    const Cues c = cues(*this);
    // Movement ends at c1 with a turn on the spot, and flip stays set for the final pose from c2
    // on.
    if (s >= c.c2) return;
    if (s >= c.c1) {
        flip = 1;
    } else if (s > c.c0) {
        x -= 0.4;
    }
}
void Kumita::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        row = 3;
        frame = 0;
    } else if (s >= c.c1) {
        row = 0;
        frame = (counter % 36) / 6;
    } else if (s > c.c0) {
        pose_row1();
    }
}

Kiichi::Kiichi() : EndingObject(KIICHI.start_x) { build(*this, KIICHI); }
void Kiichi::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        flip = 1;
        x += 2.5;
    } else if (c.c0 < s && s < c.c1) {
        x -= 0.4;
    }
}
void Kiichi::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        pose_row1();
    } else if (s >= c.c1) {
        row = 0;
        frame = (counter % 36) / 6;
    } else if (s > c.c0) {
        pose_row1();
    }
}

ExpEffect::ExpEffect(int32_t start) : EndingObject(start) { build_effect(*this, EXP_SHEET); }
// Each frame lasts 8 counts and the count is not wrapped, so the animation plays once.
void ExpEffect::animate(int32_t) { frame = counter / 8; }
void ExpEffect::draw_back(int32_t s) {
    // Stops drawing after the tenth cell, from count 80 on, while the owner may still be driving
    // the effect.
    if (frame < 10) draw_body(*this, s, 0.0, 0);
}

Jey::Jey() : EndingObject(JEY.start_x) { build(*this, JEY); }
Jey::~Jey() { delete child; }
void Jey::move(int32_t s) {
    if (s >= ending_cue(*this, 2)) x -= 0.5;
}
void Jey::animate(int32_t s) { stand_shoot_walk(*this, s); }
// Placed 200 pixels to the left of Jey, who is still at 6000, so at 5800.
void Jey::act(int32_t s) { drive_effect<ExpEffect>(*this, child, s, 0, x - 200); }

WarpEffect::WarpEffect(int32_t start) : EndingObject(start) { build_effect(*this, WARP_SHEET); }
void WarpEffect::animate(int32_t) { frame = counter / 4; }
void WarpEffect::draw_back(int32_t s) {
    // The sheet has four cells of 4 counts each, so nothing is drawn from count 16 on.
    if (frame < 4) draw_body(*this, s, 0.0, 0);
}

Kei::Kei() : EndingObject(KEI.start_x) { build(*this, KEI); }
Kei::~Kei() { delete child; }
void Kei::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c3) {
        // c3 is 6070; the effect is made at 6090 and this jump comes at 6091. The exact test makes
        // it a single jump.
        if (s == c.c3 + 21) x -= 640;   // warps away, a frame after the warp shows
    } else if (c.c1 <= s && s < c.c2) {
        x -= 0.5;
    }
}
void Kei::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        // c3 has no branch of its own, but it restarts the counter, so the shot's wind-up plays a
        // second time before the warp.
        pose_row2();
    } else if (s >= c.c1) {
        pose_row1();
    } else if (s > c.c0) {
        pose_row0();
    }
}
// Entry 2 is the third cue. The effect takes Kei's position before the jump and stays there.
void Kei::act(int32_t s) { drive_effect<WarpEffect>(*this, child, s, 2, x); }

Ai::Ai() : EndingObject(AI.start_x) { build(*this, AI); }
void Ai::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c3) {
        if (s == c.c3) shadow_dx = -4;
        flip = 1;
        x += 2.5;
    } else if (c.c0 < s && s < c.c1) {
        x -= 0.5;
    }
}
void Ai::pose_shot() { shot_pose(*this, 5, 89, 94); }
void Ai::animate(int32_t s) { shoot_then_leave(*this, s, [this] { pose_shot(); }); }

Weno::Weno() : EndingObject(WENO.start_x) { build(*this, WENO); }
void Weno::move(int32_t s) { walk_around_stop(*this, s, 3, 0.5); }
// Holds frames 6 and 7, the last two of the eight-cell sheet, up to count 137.
void Weno::pose_shot() { shot_pose(*this, 6, 137, 143); }
void Weno::animate(int32_t s) { shoot_then_leave(*this, s, [this] { pose_shot(); }); }

Every::Every() : EndingObject(EVERY.start_x) { build(*this, gl.route == 5 ? EVERY_R5 : EVERY); }
void Every::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        x -= 0.5;
    } else if (s >= c.c1) {
        // The shadow sits 4 pixels lower while standing than while walking in, and keeps this
        // value when walking resumes at c2.
        shadow_dy = -6;
    } else if (s > c.c0) {
        shadow_dy = -10;
        x -= 0.5;
    }
}
void Every::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c2) {
        pose_row1();
    } else if (s >= c.c1) {
        row = 3;
        frame = counter > 4 ? 1 : 0;
    } else if (s > c.c0) {
        pose_row1();
    }
}

namespace {

// Returns a reference into constant tables, so it stays valid. Stages other than 21 use the stage
// 20 set.
const Look& kcyan_look() {
    const int st = gl.stage == 21 ? 1 : 0;
    switch (gl.route) {
    case 3: return KCYAN_LOOKS[st][0];
    case 4: return KCYAN_LOOKS[st][1];
    case 5: return KCYAN_LOOKS[st][2];
    default: return st == 1 ? KCYAN_NONE_21 : KCYAN_NONE_20;
    }
}

}  // namespace

// The start is written out because the look is chosen by a function; each look it can return also
// has 7600.
Kcyan::Kcyan() : EndingObject(7600) { build(*this, kcyan_look()); }
void Kcyan::move(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c4) {
        // The exit depends on the stage: a slow walk to the left on 20, a turn and a run to the
        // right on 21.
        if (gl.stage == 20) {
            x -= 0.5;
        } else if (gl.stage == 21) {
            flip = 1;
            x += 2.5;
        }
    } else if (c.c0 < s && s < c.c1) {
        x -= 0.4;
    }
}
void Kcyan::pose_shot() {
    // Length of the shot, from c2 to c3: 200 on stage 20 and 100 on stage 21. The recovery is
    // counted back from it. With 200, frames 6 and 7 alternate up to count 183, frame 1 shows from
    // 184 to 191 and frame 0 from 192.
    const int32_t span = reset_at[2] - reset_at[1];
    row = 2;
    if (counter <= 15) {
        frame = counter / 4;
    } else if (counter < span - 16) {
        frame = 6 + (counter % 12) / 6;
    } else {
        frame = counter < span - 8 ? 1 : 0;
    }
}
void Kcyan::animate(int32_t s) {
    const Cues c = cues(*this);
    if (s >= c.c4) {
        pose_row1();
    } else if (s >= c.c3) {
        pose_row0();
    } else if (s >= c.c2) {
        pose_shot();
    } else if (s >= c.c1) {
        pose_row0();
    } else if (s > c.c0) {
        pose_row1();
    }
}
