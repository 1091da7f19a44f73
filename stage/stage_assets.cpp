// The per-stage asset tables: which boss sheets, bullet kinds, backgrounds,
// enemy-set replacements and boss sounds each stage, route and mode loads.
// Rows are data; later bosses only add files here.
#include "stage/stage_setup.h"

#include "action/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/chara_assets.h"
#include "stage/scenario_load.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "stage/text_engine.h"

#include <cstdio>
#include <cstring>

namespace {

// A cut of load_graphic_grid: cells, across x down, cell size.
struct Cut {
    // Relative to IMG, and may hold "%d" for image_path to fill. A null file makes load_cut do
    // nothing, which is how an enemy step without a second sheet works.
    const char* file;
    int cells, across, down, w, h;
};

// run_steps gives each code its effect, so a new code needs a case there and, as a rule, a builder
// function below.
enum class Op : uint8_t {
    End,
    Boss,       // a: sheet, b: first cell
    Standard,   // stop sheet s1 (its cell size), dash and shot overrides in alt1, alt2
    Kind,       // a: kind; s1 the sheet; range, flag
    KindSheet,  // a: kind; the sheet alone
    KindRow,    // a: kind; the row alone (s1's size and cell count)
    Enemy,      // a: pattern, b: variant; s1 then s2 after it
    Scene,      // alt1 background, alt2 strip, a: strip offset; the plain haze
    Back,       // a: index
    Haze,
    Front,
    Offset,     // a
    Shelter,
    Se,         // a: k (se_handle[90 + k])
    BossEff,    // a: row
    Loader,
    Include,    // set; b: the value its names take, -1 the caller's
    ClearedSpecial,   // battle.special when the mission was cleared before
};

// One flat record serves all operations, and each reads only the fields it needs. The builders
// below fill it by position, so moving or inserting a field means changing them as well.
struct Step {
    Op op;
    int a = 0;
    int b = 0;
    Cut s1{};
    Cut s2{};
    const char* alt1 = nullptr;
    const char* alt2 = nullptr;
    double range = 0;
    int flag = 0;
    void (*loader)() = nullptr;
    // Points to a static array that ends with END; the step does not own it.
    const Step* set = nullptr;
};

// Sets carry no length: run_steps walks until it meets this step, so each array must finish with
// it.
constexpr Step END{Op::End};

// first lets several images share one sheet row: kcyan_set fills sheet 0 in three parts, from
// cells 12, 18 and 0.
constexpr Step boss(int sheet, const char* f, int cells, int across, int down, int w, int h, int first = 0) {
    return {Op::Boss, sheet, first, {f, cells, across, down, w, h}};
}
// The cell counts stay 0 because load_standard supplies its own. A null dash or shot means that
// the name is derived from the stop sheet.
constexpr Step standard(const char* stop, int w = 96, int h = 96, const char* dash = nullptr,
                        const char* shot = nullptr) {
    return {Op::Standard, 0, 0, {stop, 0, 0, 0, w, h}, {}, dash, shot};
}
constexpr Step kind(int k, const char* f, int cells, int across, int down, int w, int h, double range, int flag) {
    return {Op::Kind, k, 0, {f, cells, across, down, w, h}, {}, nullptr, nullptr, range, flag};
}
// Leaves the bullet_kind row untouched, so the set needs a kind_row step for the size, frame count
// and hit range.
constexpr Step kind_sheet(int k, const char* f, int cells, int across, int down, int w, int h) {
    return {Op::KindSheet, k, 0, {f, cells, across, down, w, h}};
}
// Takes flag before range, the reverse of kind(): kind_row(20, 32, 32, 8, 1, 4) sets flag 1 and
// range 4.
constexpr Step kind_row(int k, int w, int h, int cells, int flag, double range) {
    return {Op::KindRow, k, 0, {nullptr, cells, 0, 0, w, h}, {}, nullptr, nullptr, range, flag};
}
// The frames of the second sheet follow those of the first. Leaving it out gives a null file, and
// only the first sheet is loaded.
constexpr Step enemy(int p, int v, Cut first, Cut second = {}) { return {Op::Enemy, p, v, first, second}; }
// Short for a background at index 0, the plain haze, the front strip and its offset. Sets that
// need another haze or none use the single steps instead.
constexpr Step scene(const char* back, const char* strip, int offset) {
    return {Op::Scene, offset, 0, {}, {}, back, strip};
}
constexpr Step back(int index, const char* f) { return {Op::Back, index, 0, {}, {}, f}; }
constexpr Step haze(const char* f) { return {Op::Haze, 0, 0, {}, {}, f}; }
constexpr Step front(const char* f) { return {Op::Front, 0, 0, {}, {}, f}; }
constexpr Step offset(int n) { return {Op::Offset, n}; }
constexpr Step shelter() { return {Op::Shelter}; }
// k counts from se_handle[90], so se(2, ...) fills entry 92; run_steps accepts 0 to 9.
constexpr Step se(int k, const char* f) { return {Op::Se, k, 0, {}, {}, f}; }
constexpr Step boss_eff(int row, const char* f, int cells, int across, int down, int w, int h) {
    return {Op::BossEff, row, 0, {f, cells, across, down, w, h}};
}
// For assets that a function loads instead of steps. It gets no arguments, so neither the value
// nor the stage reaches it.
constexpr Step loader(void (*fn)()) { return {Op::Loader, 0, 0, {}, {}, nullptr, nullptr, 0, 0, fn}; }
// Lets sets be nested. A value of 0 or more replaces the caller's number in the names of the
// included set only.
constexpr Step include(const Step* set, int value = -1) {
    return {Op::Include, 0, value, {}, {}, nullptr, nullptr, 0, 0, nullptr, set};
}
constexpr Step cleared_special() { return {Op::ClearedSpecial}; }

// ---- Named sets -------------------------------------------------------------------

#define JEY_BULLETS(RANGE29)                                                   \
    kind(20, "bullet/b_jey0.png", 3, 3, 1, 192, 192, 32, 0),                   \
    kind(21, "bullet/b_jey1.png", 10, 10, 1, 192, 192, 32, 0),                 \
    kind(22, "bullet/b_jey2.png", 10, 10, 1, 192, 192, 32, 0),                 \
    kind(28, "bullet/b_jey_cn.png", 5, 5, 1, 192, 192, 80, 0),                 \
    kind(29, "bullet/b_jey_cn2.png", 10, 10, 1, 192, 192, RANGE29, 0)

// A macro because it stands for several steps inside an initializer list. It ends without a comma,
// so the user writes one before the next step. The bullet always takes kind 20 and the sound entry
// 90.
#define TACKLE(STOP, SHEET)                                                    \
    standard(STOP), se(0, "etc/data/se/temp_tackle.ogg"),                      \
    kind(20, SHEET, 8, 8, 1, 32, 32, 4, 1)

// The two sets differ only in the hit range of kind 29, 80 here and 60 in the next.
const Step jey_bullets_80[] = {JEY_BULLETS(80), END};
const Step jey_bullets_60[] = {JEY_BULLETS(60), END};

const Step anglay_set[] = {
    standard("enemy/anglay_stop.png"),
    kind(20, "bullet/b_anglay.png", 8, 8, 1, 35, 32, 4, 1),
    END,
};
const Step sumire_bullets[] = {
    kind(20, "bullet/bb4.png", 8, 8, 1, 32, 32, 3, 1),
    kind(21, "bullet/bb1.png", 8, 8, 1, 32, 32, 3, 1),
    END,
};
// The dash sheet is named outright; otherwise load_standard would look for "enemy/jey_dash.png".
// The cells are 112 high instead of the usual 96.
const Step jey10_set[] = {
    standard("enemy/jey_stop.png", 96, 112, "enemy/jey_dash10.png"),
    JEY_BULLETS(60),
    END,
};
// Sheets and bullets together. The training sets call the same loader themselves, because they use
// other boss sheets.
const Step win_set[] = {standard("enemy/win_stop.png"), loader(load_boss_bullets_win), END};
const Step kiichi_set[] = {standard("enemy/kiichi_stop.png"), loader(load_boss_bullets_kiichi), END};
// Kept apart from kinds 21 and 22 so that a set can join those two with a kind 20 of its own, as
// b12_r5 does.
const Step luna_kind20[] = {kind(20, "bullet/b_luna0.png", 4, 4, 1, 128, 128, 30, 1), END};
// The sheet of kind 21 is one column of eight cells, that of kind 22 one row of eight, hence the
// swapped across and down.
const Step luna_kinds2122[] = {
    kind(21, "bullet/b_luna1.png", 8, 1, 8, 33, 64, 10, 0),
    kind(22, "bullet/b_luna2.png", 8, 8, 1, 32, 49, 6, 0),
    END,
};
// Kinds 21 to 24 and 26 to 28 of the ice fight.
const Step ice_kinds[] = {
    kind(21, "bullet/bko1f1.png", 4, 4, 1, 32, 32, 6, 1),
    kind(22, "bullet/bko1f2.png", 4, 4, 1, 32, 32, 6, 1),
    kind(23, "bullet/bko1f3.png", 4, 4, 1, 32, 32, 6, 0),
    kind(24, "bullet/bko2f1.png", 8, 8, 1, 16, 64, 4, 0),
    kind(26, "bullet/bko1f1_dark.png", 4, 4, 1, 32, 32, 6, 1),
    kind(27, "bullet/bko1f2_dark.png", 4, 4, 1, 32, 32, 6, 1),
    kind(28, "bullet/bko1f3_dark.png", 4, 4, 1, 32, 32, 6, 0),
    END,
};
// Fills sound entries 90 to 92, so a set that includes this must not place another sound in slots
// 0 to 2.
const Step freeze_sounds[] = {
    se(0, "etc/data/se/temp_freeze02.wav"),
    se(1, "etc/data/se/temp_freeze03.wav"),
    se(2, "etc/data/se/temp_freeze07.wav"),
    END,
};
// Replaces variants 0 to 3 of enemy pattern 45, each with a single sheet of eight frames.
const Step piyogami_set[] = {
    enemy(45, 0, {"enemy/piyogami0.png", 8, 4, 2, 64, 64}),
    enemy(45, 1, {"enemy/piyogami1.png", 8, 4, 2, 64, 64}),
    enemy(45, 2, {"enemy/piyogami2.png", 8, 4, 2, 64, 64}),
    enemy(45, 3, {"enemy/piyogami3.png", 8, 4, 2, 64, 64}),
    END,
};

// NAME must be a string literal, as it is joined with its neighbours at compile time. The sheets
// have 12 cells of 112 by 96, so standard(), which cuts stop and dash into 24, does not fit. The
// ko sheet is the same for each NAME.
#define WENO_SHEETS(NAME)                                                      \
    boss(0, "enemy/" NAME "_stop.png", 12, 6, 2, 112, 96),                     \
    boss(1, "enemy/" NAME "_dash.png", 12, 6, 2, 112, 96),                     \
    boss(3, "enemy/" NAME "_shot.png", 16, 8, 2, 112, 96),                     \
    boss(5, "enemy/weno_ko.png", 6, 3, 2, 112, 96),                            \
    boss_eff(0, "enemy/" NAME "_shot_eff.png", 16, 8, 2, 112, 96),             \
    boss_eff(1, "enemy/" NAME "_shot_eff_blue.png", 16, 8, 2, 112, 96),        \
    boss_eff(2, "enemy/" NAME "_shot_eff_green.png", 16, 8, 2, 112, 96)

// Replaces variants 0 to 3 of enemy pattern 46; the images are parameters because weno3_set uses a
// series of its own.
#define WENOGAMI(P0, P1, P2, P3)                                               \
    enemy(46, 0, {P0, 8, 4, 2, 64, 64}), enemy(46, 1, {P1, 8, 4, 2, 64, 64}),  \
    enemy(46, 2, {P2, 8, 4, 2, 64, 64}), enemy(46, 3, {P3, 8, 4, 2, 64, 64})

const Step weno_set[] = {
    WENO_SHEETS("weno"),
    loader(load_boss_bullets_weno),
    WENOGAMI("enemy/wenogami0.png", "enemy/wenogami1.png", "enemy/wenogami2.png", "enemy/wenogami3.png"),
    END,
};
const Step weno2_set[] = {
    WENO_SHEETS("weno2"),
    loader(load_boss_bullets_weno),
    WENOGAMI("enemy/wenogami0.png", "enemy/wenogami1.png", "enemy/wenogami2.png", "enemy/wenogami3.png"),
    END,
};
// The only one of the three sets with a fourth effect row, row 3.
const Step weno3_set[] = {
    WENO_SHEETS("weno3"),
    boss_eff(3, "enemy/weno3_shot_eff_pink.png", 16, 8, 2, 112, 96),
    loader(load_boss_bullets_weno),
    WENOGAMI("enemy/wenogami_s_0.png", "enemy/wenogami_s_1.png", "enemy/wenogami_s_2.png", "enemy/wenogami_s_3.png"),
    END,
};

// The final boss; its names take the folder 1, 2 or 3.
const Step kcyan_set[] = {
    boss(0, "enemy/kcyan0/kcyan1_teisi_efb_l.png", 6, 6, 1, 192, 128, 12),
    boss(0, "enemy/kcyan0/kcyan2_c0_henka_efb_l.png", 13, 13, 1, 192, 128, 18),
    boss(4, "enemy/kcyan%d/kcyan2_c%d_colcange_efb.png", 5, 5, 1, 192, 128),
    boss(0, "enemy/kcyan%d/kcyan2_c%d_teisi_efb192.png", 12, 6, 2, 192, 128),
    boss(1, "enemy/kcyan%d/kcyan2_c%d_idou_efb192.png", 12, 6, 2, 192, 128),
    boss(1, "enemy/kcyan%d/kcyan2_c%d_back_efb192.png", 12, 6, 2, 192, 128, 12),
    boss(2, "enemy/kcyan%d/kcyan2_c%d_jkougeki_efb.png", 16, 8, 2, 192, 128),
    boss(3, "enemy/kcyan%d/kcyan2_c%d_kkougeki_efb.png", 16, 8, 2, 192, 128),
    boss(5, "enemy/kcyan%d/kcyan2_c%d_damage_efb192.png", 2, 1, 2, 192, 128, 18),
    boss_eff(0, "enemy/kcyan%d/kcyan_wa_c%d_efb.png", 16, 4, 4, 192, 128),
    kind(27, "enemy/kcyan%d/lbcyan_eb_c%d_efb.png", 5, 5, 1, 64, 48, 20, 0),
    kind(28, "enemy/kcyan%d/lbcyan_eb_c%d_efb_h.png", 5, 5, 1, 64, 48, 20, 0),
    loader(load_boss_bullets_kcyan),
    END,
};

// ---- Table A: story routes 0-2 and training category 0; names take the version ----

const Step a1[] = {
    boss(0, "enemy/gagami%d.png", 12, 6, 2, 96, 96),
    boss(1, "enemy/gagami%d_shot.png", 12, 6, 2, 96, 96),
    scene("back/action_map00.jpg", "back/bill_top0.png", 0),
    END,
};
// The "%d" takes the version, so hard training loads "enemy/lyagami2_stop.png" and the story
// "enemy/lyagami0_stop.png". Background and strip match a1, but the strip offset is 800.
const Step a2[] = {
    boss(0, "enemy/lyagami%d_stop.png", 8, 4, 2, 160, 96),
    boss(1, "enemy/lyagami%d_walk.png", 8, 4, 2, 160, 96),
    boss(2, "enemy/lyagami%d_shot.png", 8, 4, 2, 160, 96),
    scene("back/action_map00.jpg", "back/bill_top0.png", 800),
    END,
};
const Step a3[] = {
    boss(0, "enemy/hebigami%d.png", 12, 6, 2, 200, 172),
    boss(1, "enemy/hebigami%d_shot.png", 12, 6, 2, 200, 172),
    scene("back/action_map01.jpg", "back/bill_top1.png", 0),
    END,
};
// Serves the story and plain training alike. Pattern 5 gets its 4 stop frames at 0 to 3 and its 12
// walk frames at 4 to 15.
const Step a4_story[] = {
    boss(0, "enemy/kagami%d.png", 14, 7, 2, 128, 128),
    boss(1, "enemy/kagami%d_shot.png", 14, 7, 2, 128, 128),
    enemy(5, 0, {"enemy/tsugami0_stop.png", 4, 2, 2, 112, 128}, {"enemy/tsugami0_walk.png", 12, 6, 2, 112, 128}),
    scene("back/action_map03.jpg", "back/bill_top3.png", 0),
    END,
};
// As a4_story but without the enemy replacement, so pattern 5 keeps the graphics it already has.
const Step a4_hard[] = {
    boss(0, "enemy/kagami%d.png", 14, 7, 2, 128, 128),
    boss(1, "enemy/kagami%d_shot.png", 14, 7, 2, 128, 128),
    scene("back/action_map03.jpg", "back/bill_top3.png", 0),
    END,
};
const Step a5_story[] = {
    boss(0, "enemy/lkawakami%d_stop.png", 8, 4, 2, 160, 100),
    boss(1, "enemy/lkawakami%d_walk.png", 12, 6, 2, 160, 100),
    boss(2, "enemy/lkawakami%d_shot.png", 8, 4, 2, 160, 100),
    boss(3, "enemy/lkawakami%d_walkshot.png", 12, 6, 2, 160, 100),
    enemy(8, 0, {"enemy/kawakami0_stop.png", 8, 4, 2, 128, 80}, {"enemy/kawakami0_walk.png", 12, 6, 2, 128, 80}),
    scene("back/action_map03.jpg", "back/bill_top2.png", 0),
    END,
};
// Other sheets than a5_story, not just another number: the names have no "%d" and the cells are
// 128 by 80. Pattern 8 is not replaced.
const Step a5_hard[] = {
    boss(0, "enemy/tsuchikawa_stop.png", 8, 4, 2, 128, 80),
    boss(1, "enemy/tsuchikawa_walk.png", 12, 6, 2, 128, 80),
    boss(2, "enemy/tsuchikawa_shot.png", 8, 4, 2, 128, 80),
    boss(3, "enemy/tsuchikawa_walkshot.png", 12, 6, 2, 128, 80),
    scene("back/action_map03.jpg", "back/bill_top2.png", 0),
    END,
};

// Fills all of sheets 0 to 5, including 2 and 4, which standard() leaves out. PREFIX has to be a
// string literal.
#define TIAL(PREFIX)                                                           \
    boss(0, "enemy/" PREFIX "_stop.png", 24, 6, 4, 80, 80),                    \
    boss(1, "enemy/" PREFIX "_dash.png", 24, 6, 4, 80, 80),                    \
    boss(2, "enemy/" PREFIX "_back.png", 24, 6, 4, 80, 80),                    \
    boss(3, "enemy/" PREFIX "_shot.png", 16, 8, 2, 80, 80),                    \
    boss(4, "enemy/" PREFIX "_walk.png", 20, 5, 4, 80, 80),                    \
    boss(5, "enemy/" PREFIX "_ko.png", 6, 3, 2, 80, 80),                       \
    scene("back/action_map03.jpg", "back/bill_top3.png", 700)

// The three versions differ by a prefix in the file name, not by a number, so \"%d\" cannot select
// them and each has its own set.
const Step a6_v0[] = {TIAL("tial"), END};
const Step a6_v1[] = {TIAL("t_tial"), END};
const Step a6_v2[] = {TIAL("h_tial"), END};
const Step a7[] = {
    boss(0, "enemy/okugami%d_stop.png", 10, 5, 2, 160, 160),
    boss(1, "enemy/okugami%d_walk.png", 10, 5, 2, 160, 160),
    boss(2, "enemy/okugami%d_shot.png", 10, 5, 2, 160, 160),
    boss(3, "enemy/okugami%d_walkshot.png", 10, 5, 2, 160, 160),
    scene("back/action_map03.jpg", "back/bill_top4.png", 0),
    END,
};

// Stage 8 is fought in the shelter: no haze.
#define A8(STOP)                                                               \
    standard(STOP),                                                            \
    enemy(12, 0, {"enemy/ikegami0_stop.png", 8, 4, 2, 120, 76},                \
          {"enemy/ikegami0_walk.png", 8, 4, 2, 120, 76}),                      \
    back(0, "back/action_map_s.jpg"), front("back/shelter_wall.png"), offset(0), shelter()

// The story sheet has no number in its name while the training sheets have 1 and 2, so the names
// are written out instead of using "%d".
const Step a8_v0[] = {A8("enemy/every_stop.png"), END};
const Step a8_v1[] = {A8("enemy/every1_stop.png"), END};
const Step a8_v2[] = {A8("enemy/every2_stop.png"), END};

// Has the same effect as scene() with this background, "back/bill_top3.png" and offset 300, and
// adds the bullets with the wider range for kind 29.
#define A9_SCENE(BACK)                                                         \
    back(0, BACK), haze("back/eff/moya.png"), front("back/bill_top3.png"), offset(300), include(jey_bullets_80)

// Only version 0 holds cleared_special(), so of the table A sets just the story fight can turn
// battle.special on.
const Step a9_v0[] = {
    standard("enemy/jey_stop.png", 96, 112, "enemy/jey_dash9.png"),
    cleared_special(),
    A9_SCENE("back/action_map03.jpg"),
    END,
};
const Step a9_v1[] = {standard("enemy/boy_stop.png"), A9_SCENE("back/action_map04.jpg"), END};
const Step a9_v2[] = {standard("enemy/h_boy_stop.png"), A9_SCENE("back/action_map03.jpg"), END};

// Shared by the three versions; it takes the bullet set in which kind 29 has range 60, unlike
// stage 9 with 80.
#define A10_SCENE scene("back/action_map06.jpg", "back/bill_top4.png", 0), include(jey_bullets_60)

// Only this version names its dash sheet. The other two get theirs from the stop name, such as
// "enemy/t_jey_dash.png".
const Step a10_v0[] = {standard("enemy/jey_stop.png", 96, 112, "enemy/jey_dash10.png"), A10_SCENE, END};
const Step a10_v1[] = {standard("enemy/t_jey_stop.png", 96, 112), A10_SCENE, END};
const Step a10_v2[] = {standard("enemy/h_jey_stop.png", 96, 112), A10_SCENE, END};

// Same background and strip as A10_SCENE, but the strip is shifted by 896.
#define A11_SCENE                                                              \
    scene("back/action_map06.jpg", "back/bill_top4.png", 896),                 \
    kind(20, "bullet/b_ai0.png", 6, 6, 1, 16, 76, 8, 0)

const Step a11_v0[] = {standard("enemy/ai_stop.png"), A11_SCENE, END};
const Step a11_v1[] = {standard("enemy/t_ai_stop.png"), A11_SCENE, END};
const Step a11_v2[] = {standard("enemy/h_ai_stop.png"), A11_SCENE, END};

// [stage][version]: 0 story, 1 training, 2 hard training.
const Step* const table_a[12][3] = {
    {nullptr, nullptr, nullptr},
    {a1, a1, a1},
    {a2, a2, a2},
    {a3, a3, a3},
    {a4_story, a4_story, a4_hard},
    {a5_story, a5_story, a5_hard},
    {a6_v0, a6_v1, a6_v2},
    {a7, a7, a7},
    {a8_v0, a8_v1, a8_v2},
    {a9_v0, a9_v1, a9_v2},
    {a10_v0, a10_v1, a10_v2},
    {a11_v0, a11_v1, a11_v2},
};

// ---- Table B: story, second-year routes 3 to 5 -------------------------------------

const Step b7[] = {standard("enemy/kei_stop.png"), END};
// Cells are 70 by 70 here, and load_standard uses that size for all four sheets. Like the rest of
// table B this set has no haze, front or offset step, so those keep their earlier values.
const Step b8_r3[] = {
    standard("enemy/kumita_stop.png", 70, 70),
    kind(20, "bullet/bka4f.png", 8, 8, 1, 35, 32, 4, 0),
    se(0, "etc/data/se/temp_tackle.ogg"),
    END,
};
const Step b8_r4[] = {include(anglay_set), END};
const Step b8_r5[] = {standard("enemy/luna_stop.png"), include(luna_kind20), include(luna_kinds2122), END};
const Step b9_r3[] = {include(anglay_set), END};
const Step b9_r4[] = {include(jey10_set), END};
// Stands in table B three times: stage 9 on route 5, stage 10 on route 4 and stage 15 on route 3.
// A change here reaches all of them.
const Step b_sumire[] = {standard("enemy/sumire_stop.png"), include(sumire_bullets), END};
const Step b10_r3[] = {include(jey10_set), END};
const Step b11_flor[] = {TACKLE("enemy/flor_stop.png", "bullet/bb8.png"), END};
// Used for stage 11 on route 5 and for stage 12 on routes 3 and 4.
const Step b_win[] = {include(win_set), END};
// The rod goes to sheet 4, which standard() does not fill. Kind 20 is the set's own, and only
// kinds 21 and 22 come from the luna bullets.
const Step b12_r5[] = {
    standard("enemy/kotori_stop.png"),
    boss(4, "enemy/kotori_rod.png", 16, 8, 2, 96, 96),
    include(piyogami_set),
    kind(20, "bullet/bb13.png", 8, 8, 1, 32, 32, 4, 1),
    include(luna_kinds2122),
    END,
};
// The picture goes to background index 1; index 0 is left as it is. The red and blue sets differ
// in this image alone.
const Step b13_red[] = {include(weno_set), back(1, "back/enobg13_red.jpg"), END};
const Step b13_blue[] = {include(weno_set), back(1, "back/enobg13_blue.jpg"), END};
const Step b14_r3[] = {include(kiichi_set), END};
// Not built on anglay_set, because kind 20 needs the ice sheet with cells 32 wide instead of 35.
// The ice kinds start at 21, so they do not collide with it.
const Step b14_r4[] = {
    standard("enemy/anglay_stop.png"),
    kind(20, "bullet/b_anglay_ice.png", 8, 8, 1, 32, 32, 4, 1),
    include(ice_kinds),
    include(freeze_sounds),
    END,
};
// Used on route 5 for both stage 14 and stage 17.
const Step b_every_tackle[] = {TACKLE("enemy/every_stop.png", "bullet/bb9.png"), END};
const Step b15_r4[] = {standard("enemy/calm_stop.png"), loader(load_boss_bullets_calm), END};
const Step b15_r5[] = {
    standard("enemy/ai_stop.png"),
    kind(20, "bullet/b_ai0.png", 6, 6, 1, 16, 76, 8, 0),
    kind(21, "bullet/bka6f.png", 8, 8, 1, 35, 32, 4, 0),
    END,
};
const Step b16_red[] = {include(weno2_set), back(1, "back/action_map_sp0_red.jpg"), END};
const Step b16_blue[] = {include(weno2_set), back(1, "back/action_map_sp0_blue.jpg"), END};
// Written out instead of including kiichi_set because the shot sheet is replaced. The null before
// it keeps the derived dash name.
const Step b17_r3[] = {
    standard("enemy/kiichi_stop.png", 96, 96, nullptr, "enemy/kiichi_shot_e3.png"),
    loader(load_boss_bullets_kiichi),
    END,
};
const Step b17_r4[] = {standard("enemy/sumire2_stop.png"), include(sumire_bullets), END};
// Adds kind 23 to the jey bullets, which use 20 to 22, 28 and 29, so nothing is overwritten.
const Step b18[] = {
    standard("enemy/jey_stop.png", 96, 112, "enemy/jey_dash10.png", "enemy/jey_shot_5.png"),
    include(jey_bullets_60),
    kind(23, "bullet/b_jey_cn0.png", 20, 20, 1, 200, 200, 32, 0),
    END,
};
const Step b19_r3[] = {include(weno3_set), back(1, "back/weno/enobg_fp1.jpg"), END};
const Step b19_r4[] = {include(weno3_set), back(1, "back/weno/enobg_fp2.jpg"), END};
const Step b19_r5[] = {include(weno3_set), back(1, "back/weno/enobg_fp3.jpg"), END};
// The value 1 fills both places in the names, giving for example
// "enemy/kcyan1/kcyan2_c1_teisi_efb192.png". Routes 3, 4 and 5 take the values 1, 3 and 2, whereas
// the numbers in the background names follow the route order.
const Step b20_r3[] = {include(kcyan_set, 1), back(1, "back/kcyan2/kcybg21_1.jpg"), END};
const Step b20_r4[] = {include(kcyan_set, 3), back(1, "back/kcyan2/kcybg22_1.jpg"), END};
const Step b20_r5[] = {include(kcyan_set, 2), back(1, "back/kcyan2/kcybg23_1.jpg"), END};
// Stage 21 repeats the boss sets of stage 20 with the same values; only the background at index 1
// changes.
const Step b21_r3[] = {include(kcyan_set, 1), back(1, "back/kcyan3/kcybg31_1.jpg"), END};
const Step b21_r4[] = {include(kcyan_set, 3), back(1, "back/kcyan3/kcybg32_1.jpg"), END};
const Step b21_r5[] = {include(kcyan_set, 2), back(1, "back/kcyan3/kcybg33_1.jpg"), END};

// [stage][route - 3]
const Step* const table_b[22][3] = {
    {}, {}, {}, {}, {}, {}, {},
    {b7, b7, b7},
    {b8_r3, b8_r4, b8_r5},
    {b9_r3, b9_r4, b_sumire},
    {b10_r3, b_sumire, b10_r3},
    {b11_flor, b11_flor, b_win},
    {b_win, b_win, b12_r5},
    {b13_red, b13_red, b13_blue},
    {b14_r3, b14_r4, b_every_tackle},
    {b_sumire, b15_r4, b15_r5},
    {b16_red, b16_red, b16_blue},
    {b17_r3, b17_r4, b_every_tackle},
    {b18, b18, b18},
    {b19_r3, b19_r4, b19_r5},
    {b20_r3, b20_r4, b20_r5},
    {b21_r3, b21_r4, b21_r5},
};

// ---- Table C: training category 1, by row; t training, h hard training -------------

#define C_SCENE scene("back/action_map03.jpg", "back/bill_top3.png", 300)

// The training sets of this table choose their boss by a "t_" or "h_" name where such sheets are
// used, and take the bullets from the sets shared with the story.
const Step c1_t[] = {standard("enemy/t_sumire_stop.png"), include(sumire_bullets), C_SCENE, END};
const Step c1_h[] = {standard("enemy/h_sumire_stop.png"), include(sumire_bullets), C_SCENE, END};

// Leaves out the haze and the bullet sheet, which differ between the two versions. The row says 32
// by 32 for both, though the training sheet is cut into cells 35 wide.
#define C2_BOTH                                                                \
    kind_row(20, 32, 32, 8, 1, 4), back(0, "back/action_map03.jpg"), front("back/bill_top3.png"), offset(300)

const Step c2_t[] = {
    standard("enemy/t_anglay_stop.png"),
    haze("back/eff/moya.png"),
    kind_sheet(20, "bullet/b_anglay.png", 8, 8, 1, 35, 32),
    C2_BOTH,
    END,
};
// Adds kind 25, which ice_kinds skips, and uses the white haze in place of the plain one.
const Step c2_h[] = {
    standard("enemy/h_anglay_stop.png"),
    include(ice_kinds),
    kind(25, "bullet/ice_anime.png", 8, 8, 1, 192, 144, 32, 0),
    include(freeze_sounds),
    haze("back/eff/moya_white.png"),
    kind_sheet(20, "bullet/b_anglay_ice.png", 8, 8, 1, 32, 32),
    C2_BOTH,
    END,
};
const Step c4_t[] = {standard("enemy/t_calm_stop.png"), loader(load_boss_bullets_calm), C_SCENE, END};
const Step c4_h[] = {standard("enemy/h_calm_stop.png"), loader(load_boss_bullets_calm), C_SCENE, END};

// Kind 20 and the sound are the same as in b8_r3; the scene is added because this table also sets
// the background.
#define C5_REST                                                                \
    kind(20, "bullet/bka4f.png", 8, 8, 1, 35, 32, 4, 0), se(0, "etc/data/se/temp_tackle.ogg"), C_SCENE

const Step c5_t[] = {standard("enemy/t_kumita_stop.png", 70, 70), C5_REST, END};
const Step c5_h[] = {standard("enemy/h_kumita_stop.png", 70, 70), C5_REST, END};
const Step c7_t[] = {TACKLE("enemy/t_flor_stop.png", "bullet/bb8.png"), C_SCENE, END};
const Step c7_h[] = {TACKLE("enemy/h_flor_stop.png", "bullet/bb8.png"), C_SCENE, END};

// Takes kind 21 alone, so luna_kinds2122 is not included, as that would load kind 22 as well.
#define C8_BOTH                                                                \
    include(piyogami_set), kind(20, "bullet/bb13.png", 8, 8, 1, 32, 32, 4, 1), \
    kind(21, "bullet/b_luna1.png", 8, 1, 8, 33, 64, 10, 0), C_SCENE

// Also replaces variants of patterns 4, 34, 32 and 11, which c8_h does not. For pattern 4 the stop
// sheet gives frames 0 to 3 and the walk sheet 4 to 15.
const Step c8_t[] = {
    standard("enemy/t_kotori_stop.png"),
    boss(4, "enemy/t_kotori_rod.png", 16, 8, 2, 96, 96),
    enemy(4, 0, {"enemy/hatogami0_stop.png", 4, 2, 2, 80, 80}, {"enemy/hatogami0_walk.png", 12, 6, 2, 80, 80}),
    enemy(4, 3, {"enemy/hatogami3_stop.png", 4, 2, 2, 80, 80}, {"enemy/hatogami3_walk.png", 12, 6, 2, 80, 80}),
    enemy(34, 0, {"enemy/anogami0.png", 16, 8, 2, 96, 72}),
    enemy(34, 3, {"enemy/anogami3.png", 16, 8, 2, 96, 72}),
    enemy(32, 0, {"enemy/ikagami0.png", 10, 5, 2, 112, 120}),
    enemy(32, 3, {"enemy/ikagami3.png", 10, 5, 2, 112, 120}),
    enemy(11, 0, {"enemy/nukogami0.png", 8, 4, 2, 96, 64}),
    enemy(11, 2, {"enemy/nukogami2.png", 8, 4, 2, 96, 64}),
    C8_BOTH,
    END,
};
const Step c8_h[] = {
    standard("enemy/h_kotori_stop.png"),
    boss(4, "enemy/h_kotori_rod.png", 16, 8, 2, 96, 96),
    C8_BOTH,
    END,
};
// Calls the bullet loader directly; including win_set would load the story's boss sheets over the
// training ones.
const Step c9_t[] = {standard("enemy/t_win_stop.png"), loader(load_boss_bullets_win), C_SCENE, END};
const Step c9_h[] = {standard("enemy/h_win_stop.png"), loader(load_boss_bullets_win), C_SCENE, END};
const Step c10_t[] = {standard("enemy/t_luna_stop.png"), include(luna_kind20), include(luna_kinds2122), C_SCENE, END};
const Step c10_h[] = {standard("enemy/h_luna_stop.png"), include(luna_kind20), include(luna_kinds2122), C_SCENE, END};
const Step c11_t[] = {TACKLE("enemy/every1_stop.png", "bullet/bb9.png"), C_SCENE, END};
const Step c11_h[] = {TACKLE("enemy/every2_stop.png", "bullet/bb9.png"), C_SCENE, END};
const Step c12_t[] = {standard("enemy/kiichi_stop.png"), loader(load_boss_bullets_kiichi), C_SCENE, END};
const Step c12_h[] = {standard("enemy/h_kiichi_stop.png"), loader(load_boss_bullets_kiichi), C_SCENE, END};

// Leaves the background to the two sets, which use different images. Kind 20 comes from the tackle
// sheet, but no sound is loaded with it.
#define C14_BOTH                                                               \
    kind(20, "bullet/bb8.png", 8, 8, 1, 32, 32, 4, 1), haze("back/eff/moya.png"), front("back/bill_top3.png"), \
    offset(300)

const Step c14_t[] = {standard("enemy/boy_stop.png"), back(0, "back/action_map04.jpg"), C14_BOTH, END};
const Step c14_h[] = {standard("enemy/h_boy_stop.png"), back(0, "back/action_map03.jpg"), C14_BOTH, END};

// Uses another strip than C_SCENE and offset 0 instead of 300.
#define C15_REST scene("back/action_map03.jpg", "back/bill_top4.png", 0), include(jey_bullets_60)

const Step c15_t[] = {standard("enemy/t_jey_stop.png", 96, 112), C15_REST, END};
const Step c15_h[] = {standard("enemy/h_jey_stop.png", 96, 112), C15_REST, END};

// Loads two backgrounds, index 0 and index 1, so scene(), which knows only index 0, would not be
// enough.
#define C16_REST                                                               \
    kind(20, "bullet/b_ai0.png", 6, 6, 1, 16, 76, 8, 0), kind(21, "bullet/bka6f.png", 8, 8, 1, 35, 32, 4, 0), \
    back(0, "back/action_map06.jpg"), back(1, "back/action_map_sp1.jpg"), haze("back/eff/moya.png"),        \
    front("back/bill_top3.png"), offset(300)

const Step c16_t[] = {standard("enemy/ai_stop.png"), C16_REST, END};
const Step c16_h[] = {standard("enemy/h_ai_stop.png"), C16_REST, END};
// Both training versions share this set. It takes the weno sheets without the effect rows, and its
// ko sheet has cells of 96 by 96 where the others have 112 by 96.
const Step c17[] = {
    boss(0, "enemy/weno_stop.png", 12, 6, 2, 112, 96),
    boss(1, "enemy/weno_dash.png", 12, 6, 2, 112, 96),
    boss(3, "enemy/weno_shot.png", 16, 8, 2, 112, 96),
    boss(5, "enemy/t_kotori_ko.png", 6, 3, 2, 96, 96),
    loader(load_boss_bullets_weno),
    C_SCENE,
    END,
};

// [row][0 training, 1 hard training]; rows 3, 6 and 13 have no fight here.
const Step* const table_c[18][2] = {
    {},
    {c1_t, c1_h},
    {c2_t, c2_h},
    {},
    {c4_t, c4_h},
    {c5_t, c5_h},
    {},
    {c7_t, c7_h},
    {c8_t, c8_h},
    {c9_t, c9_h},
    {c10_t, c10_h},
    {c11_t, c11_h},
    {c12_t, c12_h},
    {},
    {c14_t, c14_h},
    {c15_t, c15_h},
    {c16_t, c16_h},
    {c17, c17},
};

// ---- Loading ------------------------------------------------------------------------

constexpr char IMG[] = "etc/data/img/";

// The image name with the row's value in place of its "%d".
void image_path(char* out, size_t size, const char* name, int value) {
    char formatted[256];
    // The value is passed twice because the kcyan names hold two "%d"; a name with one ignores the
    // second. So "enemy/lyagami%d_stop.png" with 2 becomes "etc/data/img/enemy/lyagami2_stop.png".
    if (std::strchr(name, '%') != nullptr) {
        std::snprintf(formatted, sizeof formatted, name, value, value);
    } else {
        std::snprintf(formatted, sizeof formatted, "%s", name);
    }
    std::snprintf(out, size, "%s%s", IMG, formatted);
}

// Cuts a sheet into `dest` from cell `first` on; cells past the end of the
// table are freed (a sheet may run on into the next row of the table).
void load_cut(const Cut& c, int value, int* dest, int first, int capacity) {
    // capacity is the size of the whole table behind dest, not of one row, so first is an index
    // into the flat table and capacity - first is the room left.
    if (c.file == nullptr || first < 0 || first >= capacity) return;
    char path[320];
    image_path(path, sizeof path, c.file, value);
    load_sheet_into(path, c.cells, c.across, c.down, c.w, c.h, dest + first, capacity - first);
}

// For single images. The name must not be null, as image_path searches it at once.
int load_image(const char* name, int value) {
    char path[320];
    image_path(path, sizeof path, name, value);
    return load_graphic(path);
}

// Treats boss_graph as one flat array: cell first of a sheet lies at sheet * BOSS_CELLS + first.
// Where a long sheet runs into the next row, a later step for that row overwrites it, so the order
// of boss steps counts.
void load_boss_cut(int sheet, int first, const Cut& c, int value) {
    if (sheet < 0 || sheet >= BOSS_SHEETS) return;
    load_cut(c, value, &boss_graph[0][0], sheet * BOSS_CELLS + first, BOSS_SHEETS * BOSS_CELLS);
}

// "_stop.png" of a stop sheet's name replaced by another ending.
void sibling(char* out, size_t size, const char* stop, const char* ending) {
    // For "enemy/jey_stop.png" and "_ko.png" the first 9 characters are kept, giving
    // "enemy/jey_ko.png". A name without "_stop.png" is kept whole and the ending added to it.
    const char* at = std::strstr(stop, "_stop.png");
    const size_t keep = at != nullptr ? static_cast<size_t>(at - stop) : std::strlen(stop);
    std::snprintf(out, size, "%.*s%s", static_cast<int>(keep), stop, ending);
}

// Fills sheets 0, 1, 3 and 5 from one stop name, with fixed counts of 24, 24, 16 and 6 cells.
// Sheets 2 and 4 stay free for separate boss() steps such as the kotori rod. The ko name is always
// derived.
void load_standard(const Step& s, int value) {
    const char* stop = s.s1.file;
    char dash[160], shot[160], ko[160];
    sibling(dash, sizeof dash, stop, "_dash.png");
    sibling(shot, sizeof shot, stop, "_shot.png");
    sibling(ko, sizeof ko, stop, "_ko.png");
    const int w = s.s1.w, h = s.s1.h;
    load_boss_cut(0, 0, {stop, 24, 6, 4, w, h}, value);
    load_boss_cut(1, 0, {s.alt1 != nullptr ? s.alt1 : dash, 24, 6, 4, w, h}, value);
    load_boss_cut(3, 0, {s.alt2 != nullptr ? s.alt2 : shot, 16, 8, 2, w, h}, value);
    load_boss_cut(5, 0, {ko, 6, 3, 2, w, h}, value);
}

// k is not checked here, unlike the range test in load_cut, so a step must name a kind below
// BULLET_KINDS. The frame count is the number of cells in the cut.
void set_kind_row(int k, const Cut& c, int flag, double range) {
    bullet_kind[k].w = c.w;
    bullet_kind[k].h = c.h;
    bullet_kind[k].frames = c.cells;
    bullet_kind[k].flag = flag;
    bullet_kind[k].range = range;
}

// Each kind owns BULLET_COLOURS cells of the flat table, and its sheet starts at the first of
// them.
void load_kind_sheet(int k, const Cut& c, int value) {
    load_cut(c, value, &bullet_graph[0][0], k * BULLET_COLOURS, BULLET_KINDS * BULLET_COLOURS);
}

// Every grid the story reader loaded for the set goes, not only the first one.
void replace_enemy_set(const Step& s, int value) {
    if (s.a < 0 || s.a >= ENEMY_PATTERNS || s.b < 0 || s.b >= ENEMY_VARIANTS) return;
    int* frames = enemy_graph[s.a][s.b];
    for (int i = 0; i < ENEMY_FRAMES; ++i) delete_graphic(frames[i]);
    load_cut(s.s1, value, frames, 0, ENEMY_FRAMES);
    // Starts right after the first sheet: with 4 cells there, a 12-cell sheet takes frames 4 to
    // 15. If s2 has no file, load_cut returns at once.
    load_cut(s.s2, value, frames, s.s1.cells, ENEMY_FRAMES);
}

// Carries out a set in array order, so of two steps for the same slot the later one stays. value
// fills the names; stage and route are only handed on for ClearedSpecial.
void run_steps(const Step* steps, int value, int stage, int route) {
    for (const Step* s = steps; s->op != Op::End; ++s) {
        switch (s->op) {
        // Never reached, as the loop stops at End; it lets the switch name every code.
        case Op::End: break;
        case Op::Boss: load_boss_cut(s->a, s->b, s->s1, value); break;
        case Op::Standard: load_standard(*s, value); break;
        case Op::Kind:
            load_kind_sheet(s->a, s->s1, value);
            set_kind_row(s->a, s->s1, s->flag, s->range);
            break;
        case Op::KindSheet: load_kind_sheet(s->a, s->s1, value); break;
        case Op::KindRow: set_kind_row(s->a, s->s1, s->flag, s->range); break;
        case Op::Enemy: replace_enemy_set(*s, value); break;
        case Op::Scene:
            back_graph[0] = load_image(s->alt1, value);
            // The haze is fixed here; a set that wants another one must use single steps, as c2_h
            // does with the white haze.
            haze_graph[0] = load_image("back/eff/moya.png", value);
            front_graph = load_image(s->alt2, value);
            front_offset = s->a;
            break;
        case Op::Back:
            if (s->a >= 0 && s->a < 5) back_graph[s->a] = load_image(s->alt1, value);
            break;
        case Op::Haze: haze_graph[0] = load_image(s->alt1, value); break;
        case Op::Front: front_graph = load_image(s->alt1, value); break;
        case Op::Offset: front_offset = s->a; break;
        case Op::Shelter: shelter_flag = 1; break;
        case Op::Se:
            if (s->a >= 0 && s->a < 10) se_handle[90 + s->a] = load_sound(s->alt1, 3);
            break;
        case Op::BossEff:
            // An effect row holds 16 cells, and this capacity keeps a sheet from running into the
            // next row.
            if (s->a >= 0 && s->a < 4) load_cut(s->s1, value, boss_eff_graph[s->a], 0, 16);
            break;
        case Op::Loader: s->loader(); break;
        // The nested call stops at the END of the included set, and the walk then goes on with the
        // caller's next step and the caller's own value.
        case Op::Include: run_steps(s->set, s->b >= 0 ? s->b : value, stage, route); break;
        case Op::ClearedSpecial:
            // With replay.state at 0 the current result is stored in route_flag, 2 for cleared and
            // 1 for not. Otherwise the flag already there is kept, and the test below follows it
            // instead of the present progress.
            if (replay.state == 0) replay.route_flag = progress.mission_clear[stage][route] == 1 ? 2 : 1;
            if (stage_route_cleared(stage, route)) battle.special = 1;
            break;
        }
    }
}

// Returns void so that load_stage_assets can report and leave in one return statement.
void unknown_stage() { print_debug_overlay("不明なinit\n"); }

}  // namespace

// route_flag at 2 or 1 decides before the progress record is asked; any other value falls through
// to mission_clear, where stage and route must be valid indexes.
bool stage_route_cleared(int stage, int route) {
    if (replay.route_flag == 2) return true;
    if (replay.route_flag == 1) return false;
    return progress.mission_clear[stage][route] == 1;
}

// Clears the bullet kinds from 20 up, then picks one set by mode, category and route and runs it.
// A combination that fits no branch loads nothing and reports nothing, but the kinds are cleared
// all the same.
void load_stage_assets(int stage, int route) {
    // A row the stage does not load never keeps the hit radius of an earlier stage.
    for (int k = 20; k < BULLET_KINDS; ++k) bullet_kind[k] = BulletKind{};
    const bool training = gl.mode == 1 || gl.mode == 2;
    // Training of category 0 takes this table whatever the route is; only the story has to be on
    // route 0 to 2.
    if ((gl.mode == 0 && route >= 0 && route <= 2) || (training && gl.category == 0)) {
        // The version is both the column of table_a and the number put into the names: 0 for the
        // story, 1 or 2 for training by mode.
        const int version = training ? gl.mode : 0;
        if (stage < 1 || stage > 11) return unknown_stage();
        run_steps(table_a[stage][version], version, stage, route);
    } else if (gl.mode == 0 && route >= 3 && route <= 5) {
        // Rows 0 to 6 of table_b hold null pointers, which run_steps would follow without a check.
        if (stage < 7 || stage > 21) return unknown_stage();
        // The 0 reaches no file name: in this table only kcyan_set has "%d", and its include
        // brings a value of its own.
        run_steps(table_b[stage][route - 3], 0, stage, route);
    } else if (training && gl.category == 1) {
        // Testing column 0 is enough, because the two columns of a row are either both filled or
        // both empty.
        if (stage < 1 || stage > 17 || table_c[stage][0] == nullptr) return unknown_stage();
        // Mode 1 gives column 0 and mode 2 column 1.
        run_steps(table_c[stage][gl.mode - 1], 0, stage, route);
    }
}
