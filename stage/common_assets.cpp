// Scene 0: the assets that live for the whole run.
#include "stage/common_assets.h"

#include "action/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

#include <cstdio>
#include <vector>

namespace {

// Fills the program's shared handle tables with pictures, sounds, colours and fonts in one pass.
// load_common runs the group loaders in turn, and each writes straight into globals such as
// effect_graph, shot_graph or se_handle at fixed indexes that drawing and sound code must agree
// on. Pictures pass through img or grid, which put the etc/data/img/ folder before the given name.
// The configuration must be read beforehand, because the key picture and the decision to load
// sounds depend on it. load_common_font stands apart from the group loaders: it takes its path as
// an argument and reports success.
int img(const char* name) {
    char path[160];
    snprintf(path, sizeof path, "etc/data/img/%s", name);
    return load_graphic(path);
}

// Cuts one sheet into equal cells and puts their handles in a row from `out`. No capacity is
// passed, so `out` must have room for `cells` handles. The calls here keep cells equal to across
// times down, as in 24, 1, 24 for a sheet of one column.
int grid(const char* name, int cells, int across, int down, int w, int h, int* out) {
    char path[160];
    snprintf(path, sizeof path, "etc/data/img/%s", name);
    return load_graphic_grid(path, cells, across, down, w, h, out);
}

// Ties a slot of se_handle to a file under etc/data/se/. The id is written out because the
// numbering has gaps, so an entry's place in the table means nothing and entries may be reordered
// freely.
struct SoundFile {
    int id;
    const char* file;
};
// Ids 20, 40, 54, 64 and 69..89 have no sound of their own.
constexpr SoundFile COMMON_SOUNDS[] = {
    {0, "eneshot.ogg"},        {1, "enemy_death.ogg"},  {2, "cshot.ogg"},        {3, "hidan_heavy.ogg"},
    {4, "hidan_light.ogg"},    {5, "ene_hidan.ogg"},    {6, "boss_death.ogg"},   {7, "kezuri.ogg"},
    {8, "blade0.ogg"},         {9, "blade1.ogg"},       {10, "blade2.ogg"},      {11, "cshot2.ogg"},
    {12, "lazer.ogg"},         {13, "poin.ogg"},        {14, "unari.ogg"},       {15, "poison.wav"},
    {16, "boss_hp.ogg"},       {17, "charge00.ogg"},    {18, "charge01.ogg"},    {19, "suka.ogg"},
    {21, "decide.ogg"},        {22, "cancel.ogg"},      {23, "wear.ogg"},        {24, "remove.ogg"},
    {25, "explosion0.ogg"},    {26, "explosion1.ogg"},  {27, "cshot1.ogg"},      {28, "time.ogg"},
    {29, "ai_shot.ogg"},       {30, "ai_shot2.ogg"},    {31, "crash.ogg"},       {32, "lazer2.ogg"},
    {33, "dash.ogg"},          {34, "hold.ogg"},        {35, "material.ogg"},    {36, "intercept.ogg"},
    {37, "vanish.ogg"},        {38, "feel.ogg"},        {39, "coin.ogg"},        {41, "bvoice.ogg"},
    {42, "alarm.ogg"},         {43, "close.ogg"},       {44, "warp.ogg"},        {45, "clap.ogg"},
    {46, "getm.ogg"},          {47, "charged.ogg"},     {48, "status_up.ogg"},   {49, "cursor.ogg"},
    {50, "enemy_death2.ogg"},  {51, "material2.ogg"},   {52, "matedon.ogg"},     {53, "tenupshot.ogg"},
    {55, "arm_raise.ogg"},     {56, "ch_death.ogg"},    {57, "senritsu.ogg"},    {58, "kin.ogg"},
    {59, "wind.ogg"},          {60, "tenup.ogg"},       {61, "grazeup.ogg"},     {62, "enter_hyper.ogg"},
    {63, "hyper.ogg"},         {65, "bladehit0.ogg"},   {66, "bladehit1.ogg"},   {67, "bladehit2.ogg"},
    {68, "material_barrier.ogg"},
};

// Steps 3 and 4: the common bullet sheets and their kind rows.
void load_bullets() {
    // The index k is the bullet kind in both bullet_graph and bullet_kind, so the rows of
    // common_bullet_kind must stay in kind order.
    for (int k = 0; k < COMMON_BULLET_KINDS; ++k) {
        const BulletKindRow& r = common_bullet_kind[k];
        if (r.file != nullptr) {
            char name[64];
            snprintf(name, sizeof name, "bullet/%s", r.file);
            // The sheet is a single strip, so r.cells serves as both the cell count and the column
            // count. A row with 4 cells of 16 x 16 would need a picture 64 wide and 16 high, and
            // bullet_graph[k] must hold 4 handles.
            grid(name, r.cells, r.cells, 1, r.w, r.h, bullet_graph[k]);
        }
        // Stands outside the file test on purpose of the data: a kind without a sheet still gets
        // its size, frames, flag and range, while its row of bullet_graph is left as it was.
        bullet_kind[k] = {r.w, r.h, r.frames, r.flag, r.range};
    }
    grid("bullet/l0.png", 2, 2, 1, 30, 460, l0_graph);
}

// Step 5.
void load_effects() {
    // The first index picks the effect and the second its animation cell. An effect with one
    // picture uses cell 0. Rows 0, 1, 12, 16 and 18 are not written by this function.
    effect_graph[2][0] = img("effect/eff_circle.png");
    effect_graph[3][0] = img("effect/eff_impact.png");
    effect_graph[4][0] = img("effect/eff_graze.png");
    grid("effect/eff_dash.png", 4, 4, 1, 50, 50, effect_graph[5]);
    grid("effect/eff_charged.png", 5, 5, 1, 64, 64, effect_graph[6]);
    grid("effect/eff_iai.png", 3, 3, 1, 128, 256, effect_graph[7]);
    grid("effect/eff_explo.png", 10, 10, 1, 192, 192, effect_graph[8]);
    grid("effect/eff_charge.png", 5, 5, 1, 96, 96, effect_graph[9]);
    grid("effect/eff_heal.png", 5, 5, 1, 192, 192, effect_graph[10]);
    effect_graph[11][0] = img("effect/eff_atup.png");
    grid("effect/eff_blade.png", 5, 5, 1, 128, 128, effect_graph[13]);
    // Row 14 holds two strips: eff_hit in cells 0 to 3 and eff_hit_ene in cells 5 to 8. Cell 4
    // between them is not written, so a running index must not cross from one strip to the other.
    grid("effect/eff_hit.png", 4, 4, 1, 50, 50, &effect_graph[14][0]);
    grid("effect/eff_hit_ene.png", 4, 4, 1, 50, 50, &effect_graph[14][5]);
    grid("effect/eff_warp.png", 4, 4, 1, 56, 256, effect_graph[15]);
    effect_graph[17][0] = img("effect/eff_tenup.png");
    grid("effect/eff_para.png", 7, 7, 1, 96, 96, effect_graph[19]);
    grid("effect/eff_blast.png", 10, 10, 1, 256, 87, effect_graph[20]);
    grid("effect/eff_blast_up.png", 10, 10, 1, 105, 256, effect_graph[21]);
    // The longest strip in this table. With 15 cells it sets the least width a row of effect_graph
    // can have; a narrower row would let the handles spill into effect 23.
    grid("effect/eff_cyuka.png", 15, 15, 1, 90, 72, effect_graph[22]);
    effect_graph[23][0] = img("effect/eff_tackle.png");
    effect_graph[24][0] = img("effect/eff_d_charge.png");
    effect_graph[25][0] = img("effect/eff_barrier.png");
    grid("effect/eff_suka.png", 5, 5, 1, 32, 32, effect_graph[26]);
    grid("effect/eff_punch.png", 5, 5, 1, 64, 64, effect_graph[27]);
    grid("effect/eff_hit_etc.png", 5, 5, 1, 32, 32, effect_graph[28]);
    grid("effect/eff_hyper.png", 5, 5, 1, 64, 64, effect_graph[29]);
    grid("effect/del_effect.png", 3, 3, 1, 192, 128, particle_graph);
    grid("effect/barrier.png", 3, 3, 1, 128, 128, barrier_graph);
    effect_light_graph = img("effect/light.png");
}

// Steps 6 and 7.
void load_player_extras() {
    grid("char/poison.png", 2, 2, 1, 32, 32, poison_graph);
    mn_no_shot_graph = img("char/mn_no_shot.png");
    shadow_graph = img("char/shadow.png");
    grid("char/water_shadow.png", 3, 3, 1, 96, 96, water_shadow_graph);
    ability_graph = img("char/ability.png");
    grid("char/cyan_senmetsu_n.png", 8, 8, 1, 48, 48, cyan_senmetsu_n_graph);
    grid("char/cyan_senmetsu_s.png", 8, 8, 1, 48, 48, cyan_senmetsu_s_graph);
    // Both laser sheets are cut downwards, one cell across: 8 cells of 32 x 16 need a picture 32 x
    // 128, and the 24 cells of laser_bom need 32 x 384. Swapping across and down would cut outside
    // the picture.
    grid("char/laser.png", 8, 1, 8, 32, 16, laser_graph);
    grid("char/laser_bom.png", 24, 1, 24, 32, 16, laser_bom_graph);

    // Rows 0 to 4 share one layout: the strip fills cells 0 to 2, and single pictures go to cell 8
    // and, except in row 1, to cell 5. The strips stop at cell 2, so they never overwrite the
    // single pictures.
    grid("char/bl.png", 3, 3, 1, 15, 59, shot_graph[0]);
    shot_graph[0][5] = img("char/bl_ai.png");
    shot_graph[0][8] = img("char/bl_vuzuriv_0.png");
    grid("char/bl_homing.png", 3, 3, 1, 15, 59, shot_graph[1]);
    shot_graph[1][8] = img("char/bl_vuzuriv_1.png");
    grid("char/bl_pene.png", 3, 3, 1, 15, 59, shot_graph[2]);
    shot_graph[2][5] = img("char/bl_ai_pene.png");
    shot_graph[2][8] = img("char/bl_vuzuriv_2.png");
    grid("char/bl_para.png", 3, 3, 1, 19, 59, shot_graph[3]);
    shot_graph[3][5] = img("char/bl_ai_para.png");
    shot_graph[3][8] = img("char/bl_vuzuriv_3.png");
    grid("char/bl_heavy.png", 3, 3, 1, 15, 59, shot_graph[4]);
    shot_graph[4][5] = img("char/bl_ai_heavy.png");
    shot_graph[4][8] = img("char/bl_vuzuriv_4.png");
    // Row 5 has no strip: only cells 4 and 8 are set.
    shot_graph[5][4] = img("char/bl_sepia_5.png");
    shot_graph[5][8] = img("char/bl_vuzuriv_5.png");
    // From here on a row is one animation strip from cell 0. This one fills cells 0 to 7. Rows 6,
    // 8 to 12 and 14 are not written here.
    grid("char/bl_vuzuriv.png", 8, 8, 1, 16, 64, shot_graph[7]);
    grid("char/cyan_mb.png", 8, 8, 1, 48, 48, shot_graph[13]);
    grid("char/1.png", 5, 5, 1, 64, 128, shot_graph[15]);
    grid("char/ai_lazer.png", 8, 8, 1, 38, 38, shot_graph[16]);
    grid("char/ai_hyper.png", 8, 8, 1, 24, 24, shot_graph[17]);
    grid("char/charge_b18.png", 3, 3, 1, 96, 192, shot_graph[18]);
}

// Step 8. Digit sheets go by pen step: 8, 11, 12, 15, 16, 24, 25.
void load_hud() {
    st_hp_graph = img("etc/ST_HP.png");
    hp_damage_graph = img("etc/hp_damage.png");
    shift_graph = img("back/shift.png");
    save_bar_graph = img("etc/save_bar.png");
    hp_boss_graph = img("etc/hp_boss.png");
    st_bom_graph = img("etc/st_bom.png");
    select_icon_graph = img("etc/select_icon.png");
    title_b_graph = img("back/menu/title_b.png");
    title_flame_graph = img("back/menu/title_flame.png");
    hp_barrier_graph = img("etc/hp_barrier.png");
    kaisou_graph = img("back/kaisou.png");
    board_graph = img("etc/board.png");
    // The slot follows the pen step and not the cell width, and the two can differ. The cells of
    // num12_18 are 12 wide with a step of 11, so neighbours overlap by one pixel; those of num25
    // are 24 wide with a step of 25, which leaves a gap of one. The load order has no bearing on
    // the slots.
    grid("etc/num16.png", 10, 10, 1, 16, 16, digit_graph[4]);
    grid("etc/num12.png", 10, 10, 1, 12, 16, digit_graph[2]);
    grid("etc/num8.png", 10, 10, 1, 8, 12, digit_graph[0]);
    grid("etc/num24.png", 10, 10, 1, 24, 24, digit_graph[5]);
    grid("etc/num12_18.png", 10, 10, 1, 12, 18, digit_graph[1]);
    grid("etc/num16_24.png", 10, 10, 1, 16, 24, digit_graph[3]);
    grid("etc/num25.png", 10, 10, 1, 24, 36, digit_graph[6]);
    digit_dot_graph = img("etc/num12_dot.png");
    // Fills the second half of letter_graph: cell n of the sheet lands at LETTER_COUNT + n. The
    // array therefore needs 2 * LETTER_COUNT entries, and the first half is left alone here.
    grid("etc/ABC.png", LETTER_COUNT, LETTER_COUNT, 1, 13, 20, &letter_graph[LETTER_COUNT]);
    sc12_graph = img("etc/sc12.png");
    paren_open_graph = img("etc/(.png");
    paren_close_graph = img("etc/).png");
    comma_graph = img("etc/comma.png");
    enemy_mark_graph = img("etc/enemy_mark.png");
}

// Step 9.
void load_menus() {
    logo_graphic = img("back/still/logo.jpg");
    title_back5_graph = img("back/menu/title_back5.jpg");
    main_menu_back_graph = img("back/menu/MainMenu_back.jpg");
    config_back_graph = img("back/menu/config_back.jpg");
    result_graph = img("back/menu/result.png");
    active_point_graph = img("back/menu/active_point.png");
    triangle_graph = img("back/menu/triangle.png");
    char name[64];
    // Column 0 is the OFF picture and column 1 the ON picture, so a button's state can index its
    // row directly. The name buffer can be reused at once, since img builds its own path from it
    // before loading.
    for (int i = 0; i < 10; ++i) {
        snprintf(name, sizeof name, "back/menu/%d_OFF.png", i);
        menu_button_graph[i][0] = img(name);
        snprintf(name, sizeof name, "back/menu/%d_ON.png", i);
        menu_button_graph[i][1] = img(name);
    }
    // The slot keeps the number in the file name, so cs8.png goes to cs_graph[8], and slots 6 and
    // 7 are not written. The name pictures below use the same seven numbers, which keeps
    // cs_graph[c] and name_graph[c] a pair.
    for (int c : {0, 1, 2, 3, 4, 5, 8}) {
        snprintf(name, sizeof name, "back/menu/cs/cs%d.png", c);
        cs_graph[c] = img(name);
    }
    for (int c : {0, 1, 2, 3, 4, 5, 8}) {
        snprintf(name, sizeof name, "back/menu/cs/name%d.png", c);
        name_graph[c] = img(name);
    }
    back_png_graph = img("back/menu/back.png");
    // Slot 4 takes the picture of back_png_graph through a load of its own. The numbered loop
    // further down fills slots 0 to 3 only, so it does not replace this one.
    st_graph[4] = img("back/menu/back.png");
    fv_graph = img("back/menu/cs/fv.png");
    waku_graph = img("back/menu/cs/waku.png");
    sally_graph = img("back/menu/sally.png");
    for (int i = 0; i < 3; ++i) {
        snprintf(name, sizeof name, "back/menu/stage_icon%d.png", i);
        stage_icon_graph[i] = img(name);
    }
    map_graph = img("back/menu/ft/map.png");
    time_waku_graph = img("etc/time_waku.png");
    message_box_graph = img("etc/message_box.png");
    rank_graph = img("back/menu/rank/0.png");
    left_00_graph = img("back/menu/left_00.png");
    under_00_graph = img("back/menu/under_00.png");
    ex_win_graph = img("back/menu/ex_win.png");
    win4_graph = img("back/menu/cs/win4.png");
    for (int i = 0; i < 4; ++i) {
        snprintf(name, sizeof name, "back/menu/st/%d.png", i);
        st_graph[i] = img(name);
    }
    clear_graph = img("etc/clear.png");
    canskip_graph = img("etc/canskip.png");
    bg_graph = img("etc/bg.png");
    // Grades rise with the index, from C at 0 to S at 3, so a higher index is a better grade.
    grade_graph[0] = img("etc/C.png");
    grade_graph[1] = img("etc/B.png");
    grade_graph[2] = img("etc/A.png");
    grade_graph[3] = img("etc/S.png");
    result_window_graph = img("back/menu/result_window.png");
    mb0_graph = img("etc/mb0.png");
    on_graph = img("etc/on.png");
    off_graph = img("etc/off.png");
    // Shifted by one: auto0.png goes to slot 1 and auto3.png to slot 4. Slot 0 gets no picture
    // here, and auto_graph needs five entries.
    for (int i = 0; i < 4; ++i) {
        snprintf(name, sizeof name, "etc/auto%d.png", i);
        auto_graph[i + 1] = img(name);
    }
    st_window_graph = img("etc/st_window.png");
    grid("etc/jouge.png", 2, 2, 1, 20, 20, jouge_graph);
    finger_graph = img("etc/finger.png");
    ok_graph = img("etc/ok.png");
    ng_graph = img("etc/ng.png");
}

// Steps 10 to 16.
void load_screens_and_icons() {
    char name[64];
    for (int i = 0; i < 14; ++i) {
        snprintf(name, sizeof name, "etc/MS/%d.png", i);
        caption_graph[i] = img(name);
    }
    // The key picture is chosen once, from the setting as it stands during the load: a key_type of
    // 1 gives keyboard/key1.png. The value goes into the file name unchecked against a range, so
    // each key type needs a picture of that number.
    snprintf(name, sizeof name, "keyboard/key%d.png", static_cast<int>(config.key_type));
    key_graph = img(name);

    supp_window_graph[0] = img("supp/supp_window0_sp.png");
    supp_window_graph[1] = img("supp/supp_window1_sp.png");
    supp_window_graph[2] = img("supp/supp_window2.png");
    supp_window_graph[3] = img("supp/supp_window3.png");
    supp_select_graph = img("supp/supp_select.png");
    equip_graph = img("supp/equip.png");

    struct Icon {
        int id;
        const char* file;
    };
    // Ids are written out because they are neither dense nor in order: 3 and 7 do not appear, and
    // 0 and 15 both load "hazusu". A new entry needs an id inside equip_icon, and an id listed
    // twice would replace the first handle.
    static constexpr Icon EQUIP[] = {
        {0, "hazusu"},   {15, "hazusu"},  {1, "shot"},     {2, "para"},     {4, "heavy"},    {5, "pows"},
        {6, "lightb"},   {8, "snatural"}, {9, "graze"},    {10, "mega"},    {11, "kill"},    {12, "doesu"},
        {13, "softm"},   {14, "doemu"},   {16, "pene"},    {17, "wideb"},   {18, "burstb"},  {19, "bbom"},
        {20, "kaifuku"}, {21, "natural"}, {22, "ihai"},    {23, "pura"},    {24, "mate"},    {25, "kneeso"},
        {26, "baka"},    {27, "bacume"},
    };
    for (const Icon& icon : EQUIP) {
        snprintf(name, sizeof name, "supp/%s.png", icon.file);
        equip_icon[icon.id] = img(name);
    }
    // Loaded once and shared: slots 40 to 59 all hold the same handle. Deleting the picture
    // through one of those slots would take it from the other nineteen too, so it must be freed
    // once at most.
    const int rule = img("supp/rule.png");
    for (int id = 40; id < 60; ++id) equip_icon[id] = rule;

    // The position is the item id, so the order must not change: ITEM[9] is "enc", which puts
    // supp/enc.png in item_icon[9]. The size 25 and the loop bound must move together, since a
    // short list would end in null names that the path formatting cannot take.
    static constexpr const char* ITEM[25] = {
        "omaloli", "hikou",   "omajinai", "toushi",   "nekojarashi", "maruhi",  "kaihi",   "ana",    "katei",
        "enc",     "grazeup", "senmetsu", "houseki",  "vuzuriv",     "menyatra", "iikneeso", "ego",   "enegy",
        "sekka",   "after",   "chugyoku", "gyogyoku", "chogyoku",    "jagyoku", "jugyoku",
    };
    for (int i = 0; i < 25; ++i) {
        snprintf(name, sizeof name, "supp/%s.png", ITEM[i]);
        item_icon[i] = img(name);
    }
    // Again the position is the index into the icon table, here temp_icon, and the same holds for
    // OPTION below. Insert a name only at the end, or the icons after it move by one.
    static constexpr const char* TEMP[7] = {"all", "temp_shot", "kaihukukun", "temp_blade", "temp_hp", "temp_bom",
                                            "all_get"};
    for (int i = 0; i < 7; ++i) {
        snprintf(name, sizeof name, "supp/%s.png", TEMP[i]);
        temp_icon[i] = img(name);
    }
    static constexpr const char* OPTION[9] = {"atari", "lock", "safe", "temp", "mouse", "fukutsu", "boots",
                                              "steal", "confirm"};
    for (int i = 0; i < 9; ++i) {
        snprintf(name, sizeof name, "supp/%s.png", OPTION[i]);
        option_icon[i] = img(name);
    }
    hatena_graph = img("supp/hatena.png");

    for (int i = 0; i < 10; ++i) {
        snprintf(name, sizeof name, "back/item/item%d.png", i);
        pickup_graph[i] = img(name);
    }
    for (int j = 0; j < 15; ++j) {
        snprintf(name, sizeof name, "material/p%d.png", j);
        if (j <= 9) grid(name, 3, 3, 1, 64, 64, material_graph[j]);   // rows 10..14 stay empty
    }
}

// Each handle is stored under the entry's own id, so slots without an entry keep their earlier
// value. The volume is applied after the loop, when the whole table has its handles.
void load_sounds() {
    char path[96];
    for (const SoundFile& s : COMMON_SOUNDS) {
        snprintf(path, sizeof path, "etc/data/se/%s", s.file);
        se_handle[s.id] = load_sound(path, 3);
    }
    apply_volume();
}

// The index is the colour's name for drawing code: log_mode, for instance, draws its heading with
// color_table[2], which is red. make_color gives an unsigned value while the table holds int,
// hence the casts.
void make_colours() {
    color_table[0] = static_cast<int>(make_color(255, 255, 255));
    color_table[1] = static_cast<int>(make_color(0, 0, 0));
    color_table[2] = static_cast<int>(make_color(255, 0, 0));
    color_table[3] = static_cast<int>(make_color(0, 255, 0));
    color_table[4] = static_cast<int>(make_color(0, 0, 255));
    color_table[5] = static_cast<int>(make_color(255, 255, 0));
    color_table[6] = static_cast<int>(make_color(0, 255, 255));
    color_table[7] = static_cast<int>(make_color(255, 0, 255));
    color_table[8] = static_cast<int>(make_color(50, 50, 50));
}

}  // namespace

// Reads the whole file into memory and registers it before creating the fonts. That order matters
// because create_font asks for a family by name, and "IPA Pゴシック" need not be installed on the
// machine.
bool load_common_font(const char* path) {
    const long size = file_size(path);
    // An absent, empty or oversized file is never opened and falls through to the failure branch.
    // The upper bound exists because file_read takes its length as an int: 0x7fffffff is the
    // largest size the cast below can carry.
    const int file = (size > 0 && size <= 0x7fffffff) ? file_open(path) : 0;
    bool registered = false;
    if (file != 0) {
        // The block goes and the file closes on both paths.
        std::vector<unsigned char> block(static_cast<size_t>(size));
        const int got = file_read(block.data(), static_cast<int>(size), file);
        file_close(file);
        // A short read counts as failure, and && then keeps the partial block from being
        // registered. Registration itself must return more than 0.
        registered = got == size && register_font_memory(block.data(), block.size()) > 0;
    }
    if (!registered) {
        message_box("フォント読込失敗", "");
        return false;
    }
    // Slot 2 is not set here. Slot 4 asks for a font that does not come from the file, yet it too
    // is created only after the registration has succeeded.
    font_handle[0] = create_font("IPA Pゴシック", 16, 6, 0x13, -1, -1, 0);
    font_handle[1] = create_font("IPA Pゴシック", 20, 0, 0x13, -1, -1, 0);
    font_handle[3] = create_font("IPA Pゴシック", 12, 0, 0x13, -1, -1, 0);
    font_handle[4] = create_font("ＭＳ ゴシック", 16, 0, 0x13, -1, -1, 0);
    return true;
}

// The sound load mode is set first, so that it is in force before load_sounds runs. The picture
// loaders write to separate tables and do not read each other's results.
void load_common() {
    set_sound_load_mode(2);
    atari_graph = img("char/atari.png");
    load_bullets();
    load_effects();
    load_player_extras();
    load_hud();
    load_menus();
    load_screens_and_icons();
    if (config.volume != 2) load_sounds();   // with 2, no effect exists until the next start
    make_colours();
    load_common_font(COMMON_FONT_FILE);
}
