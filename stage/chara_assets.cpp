// Character sheets, boss bullet sets, haze replacements and the stage release.
#include "stage/chara_assets.h"

#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/records.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Fills the global handle tables for a stage and releases the images again afterwards. The load
// functions name files and grids, and helpers such as sheet and boss_bullet turn these into a
// path, a place in a table and the room left there, which load_sheet_into respects. Body and bust
// sheets share slot, sheet and cell numbers, so both layers can be indexed alike. Character and
// bullet loaders overwrite cells without deleting what they held, so free_stage_graph or, for
// characters, free_chara_graph has to run before the same cells are loaded again.
int load_sheet_into(const char* path, int cells, int across, int down, int w, int h, int* out, int capacity) {
    if (cells <= 0 || capacity <= 0) return -1;
    // Starts at -1, so a cell the platform call leaves unwritten does not pass on a stray number.
    std::vector<int> handles(static_cast<size_t>(cells), -1);
    const int result = load_graphic_grid(path, cells, across, down, w, h, handles.data());
    for (int i = 0; i < cells; ++i) {
        if (i < capacity) {
            out[i] = handles[static_cast<size_t>(i)];
        } else {
            // No table keeps this handle, so nothing could release it later; it has to go now.
            // With 44 cells and room for 32, the last 12 end here.
            delete_graphic(handles[static_cast<size_t>(i)]);
        }
    }
    return result;
}

namespace {

constexpr int SLOT_CELLS = CHARA_SHEETS * CHARA_CELLS;

// A sheet with more than 32 cells runs on into the next sheets of the slot.
int* chara_cell(int (*table)[CHARA_SHEETS][CHARA_CELLS], int slot, int sheet, int cell) {
    // The slot is treated as one flat run: with 32 cells to a sheet, sheet 11 cell 32 is the same
    // place as sheet 12 cell 0.
    return &table[slot][0][0] + sheet * CHARA_CELLS + cell;
}
// Cells from here to the end of the slot, so a long sheet can reach the slot's next sheets but
// never the next character.
int room(int sheet, int cell) { return SLOT_CELLS - (sheet * CHARA_CELLS + cell); }

void sheet_to(int (*table)[CHARA_SHEETS][CHARA_CELLS], int slot, int sheet, int cell, const char* file, int cells,
              int across, int down, int w, int h) {
    char path[160];
    snprintf(path, sizeof path, "etc/data/img/char/ac/%s", file);
    load_sheet_into(path, cells, across, down, w, h, chara_cell(table, slot, sheet, cell), room(sheet, cell));
}

// "x/x_stop.png" -> "x/x_stop_bust.png"
void bust_name(const char* file, char* out, size_t size) {
    const char* dot = strrchr(file, '.');
    // The last dot ends the stem, and a name without one just gets _bust appended. The casts are
    // there because the printf precision takes an int.
    const int stem = dot ? static_cast<int>(dot - file) : static_cast<int>(strlen(file));
    snprintf(out, size, "%.*s_bust%s", stem, file, dot ? dot : "");
}

// The body sheet and its bust twin at the same place.
void sheet(int slot, int sheet_index, const char* file, int cells, int across, int down, int w, int h) {
    sheet_to(chara_graph, slot, sheet_index, 0, file, cells, across, down, w, h);
    char bust[128];
    bust_name(file, bust, sizeof bust);
    sheet_to(chara_bust_graph, slot, sheet_index, 0, bust, cells, across, down, w, h);
}

// For sheets without a bust twin; the matching cells of chara_bust_graph stay as they were.
void body_only(int slot, int sheet_index, const char* file, int cells, int across, int down, int w, int h) {
    sheet_to(chara_graph, slot, sheet_index, 0, file, cells, across, down, w, h);
}

// Slot 0's three blade swings: body and bust each put together from four sheets.
void ao_swing(int swing) {
    const int sheet_index = 3 + swing;
    const int w = swing == 1 ? 140 : 100;
    const int side = swing == 0 ? 6 : 5;       // cells of the down and up sheets
    // Right after the down cells, which begin at 10: 10 + 6 = 16 for swing 0, 10 + 5 = 15 for the
    // others. Changing the number of down cells means changing this too.
    const int up_cell = swing == 0 ? 16 : 15;
    char name[96];
    snprintf(name, sizeof name, "ao/ao_blade%d.png", swing);
    sheet_to(chara_graph, 0, sheet_index, 0, name, 10, 5, 2, w, 100);
    snprintf(name, sizeof name, "ao/ao_blade%d_down.png", swing);
    sheet_to(chara_graph, 0, sheet_index, 10, name, side, side, 1, 100, 100);
    snprintf(name, sizeof name, "ao/ao_blade%d_up.png", swing);
    sheet_to(chara_graph, 0, sheet_index, up_cell, name, side, side, 1, 100, 100);

    // The bust comes as two files of five where the body has one of ten; cells 0..4 and 5..9 keep
    // the two layouts in step.
    snprintf(name, sizeof name, "ao/ao_blade%d_left_bust.png", swing);
    sheet_to(chara_bust_graph, 0, sheet_index, 0, name, 5, 5, 1, w, 100);
    snprintf(name, sizeof name, "ao/ao_blade%d_right_bust.png", swing);
    sheet_to(chara_bust_graph, 0, sheet_index, 5, name, 5, 5, 1, w, 100);
    snprintf(name, sizeof name, "ao/ao_blade%d_down_bust.png", swing);
    sheet_to(chara_bust_graph, 0, sheet_index, 10, name, side, side, 1, 100, 100);
    snprintf(name, sizeof name, "ao/ao_blade%d_up_bust.png", swing);
    sheet_to(chara_bust_graph, 0, sheet_index, up_cell, name, side, side, 1, 100, 100);
}

}  // namespace

void load_ao() {
    // In these calls the cell count equals across times down, here 2 x 4 = 8, and the last two
    // numbers are the size of one cell.
    sheet(0, 0, "ao/ao_stop.png", 8, 2, 4, 70, 70);
    sheet(0, 1, "ao/ao_run.png", 32, 8, 4, 70, 70);
    sheet(0, 2, "ao/ao_back.png", 12, 6, 2, 70, 70);
    for (int swing = 0; swing < 3; ++swing) ao_swing(swing);
    sheet(0, 6, "ao/ao_shot.png", 8, 2, 4, 70, 70);
    body_only(0, 7, "ao/ao_ko.png", 2, 1, 2, 70, 70);
    sheet(0, 10, "ao/ao_dash.png", 24, 6, 4, 70, 70);
}

void load_bisq() {
    sheet(1, 0, "bisq/bisq_stop.png", 8, 2, 4, 70, 70);
    sheet(1, 1, "bisq/bisq_run.png", 32, 8, 4, 70, 70);
    sheet(1, 2, "bisq/bisq_back.png", 12, 6, 2, 70, 70);
    sheet(1, 6, "bisq/bisq_shot.png", 8, 2, 4, 70, 70);
    body_only(1, 7, "bisq/bisq_ko.png", 2, 1, 2, 70, 70);
    sheet(1, 8, "bisq/bisq_shot2.png", 8, 2, 4, 70, 70);
    sheet(1, 10, "bisq/bisq_dash.png", 32, 8, 4, 70, 70);
}

void load_cyan() {
    sheet(2, 0, "cyan/cyan_stop.png", 8, 2, 4, 70, 70);
    sheet(2, 1, "cyan/cyan_run.png", 32, 8, 4, 70, 70);
    sheet(2, 2, "cyan/cyan_back.png", 12, 6, 2, 70, 70);
    sheet(2, 3, "cyan/cyan_gs.png", 8, 2, 4, 70, 70);
    sheet(2, 4, "cyan/cyan_gs_run.png", 32, 8, 4, 70, 70);
    sheet(2, 5, "cyan/cyan_gs_back.png", 12, 6, 2, 70, 70);
    sheet(2, 6, "cyan/cyan_shot.png", 8, 2, 4, 70, 70);
    body_only(2, 7, "cyan/cyan_ko.png", 2, 1, 2, 70, 70);
    sheet(2, 8, "cyan/cyan_bomset.png", 4, 2, 2, 70, 70);
    sheet(2, 10, "cyan/cyan_dash.png", 24, 6, 4, 70, 70);
}

void load_riel() {
    sheet(3, 0, "riel/riel_stop.png", 8, 2, 4, 90, 90);
    sheet(3, 1, "riel/riel_run.png", 32, 8, 4, 90, 90);
    char name[64];
    for (int i = 0; i < 4; ++i) {
        snprintf(name, sizeof name, "riel/riel_blade%d.png", i);
        sheet(3, 3 + i, name, 20, 5, 4, 150, 150);
    }
    body_only(3, 7, "riel/riel_ko.png", 2, 1, 2, 90, 90);
    sheet(3, 8, "riel/riel_charge_stop.png", 8, 2, 4, 90, 90);
    sheet(3, 9, "riel/riel_charge_run.png", 32, 8, 4, 90, 90);
    sheet(3, 10, "riel/riel_dash.png", 24, 6, 4, 90, 90);
    // Sheet 12 has to stay free in this slot, since loading anything there would overwrite the
    // last twelve cells of the jump, in the bust table as well.
    sheet(3, 11, "riel/riel_jump.png", 44, 11, 4, 160, 160);   // cells 32..43 are sheet 12's 0..11
}

void load_sepia() {
    sheet(4, 0, "sepia/sepia_stop.png", 8, 2, 4, 80, 80);
    sheet(4, 1, "sepia/sepia_run.png", 32, 8, 4, 80, 80);
    sheet(4, 3, "sepia/sepia_blade0.png", 20, 5, 4, 96, 96);
    sheet(4, 4, "sepia/sepia_blade1.png", 28, 7, 4, 96, 96);
    sheet(4, 5, "sepia/sepia_blade2.png", 32, 8, 4, 96, 96);
    sheet(4, 6, "sepia/sepia_blade3.png", 28, 7, 4, 96, 96);
    body_only(4, 7, "sepia/sepia_ko.png", 2, 1, 2, 90, 90);
    body_only(4, 8, "sepia/sepia_blade4.png", 32, 8, 4, 128, 128);
    // These go straight to the platform call without the capacity check, so each sonic_graph row
    // must hold at least ten handles.
    load_graphic_grid("etc/data/img/char/bl_sonic1.png", 10, 10, 1, 256, 128, sonic_graph[0]);
    load_graphic_grid("etc/data/img/char/bl_sonic2.png", 10, 10, 1, 128, 128, sonic_graph[1]);
    load_graphic_grid("etc/data/img/char/bl_sonic3.png", 10, 10, 1, 256, 128, sonic_graph[2]);
}

void load_aim() {
    sheet(5, 0, "aim/aim_stop.png", 16, 4, 4, 80, 80);
    sheet(5, 1, "aim/aim_run.png", 8, 2, 4, 80, 80);
    sheet(5, 2, "aim/aim_back.png", 8, 2, 4, 80, 80);
    sheet(5, 3, "aim/aim_to_run.png", 4, 1, 4, 80, 80);
    sheet(5, 4, "aim/aim_to_back.png", 4, 1, 4, 80, 80);
    sheet(5, 5, "aim/aim_to_shot.png", 8, 2, 4, 80, 80);
    sheet(5, 6, "aim/aim_shot.png", 8, 2, 4, 80, 80);
    body_only(5, 7, "aim/aim_ko.png", 2, 1, 2, 80, 80);
    sheet(5, 8, "aim/aim_run_shot.png", 8, 2, 4, 80, 80);
    sheet(5, 9, "aim/aim_to_run_shot.png", 8, 2, 4, 80, 80);
    sheet(5, 10, "aim/aim_dash.png", 16, 4, 4, 80, 80);
    // No punch bust file: the body sheet serves both layers.
    sheet_to(chara_graph, 5, 11, 0, "aim/aim_punch.png", 16, 4, 4, 80, 80);
    // Loaded a second time instead of copying the handles, because free_chara_graph deletes body
    // and bust cells separately and a shared handle would be deleted twice.
    sheet_to(chara_bust_graph, 5, 11, 0, "aim/aim_punch.png", 16, 4, 4, 80, 80);
    sheet(5, 12, "aim/aim_bom.png", 8, 2, 4, 80, 80);
}

// ---------------------------------------------------------------- boss bullet sets

namespace {

// Kind k's sheet and its bullet_kind row; a sheet of more than ten cells runs on
// into the next rows, as far as the table reaches.
void boss_bullet(int kind, const char* file, int cells, int across, int down, int w, int h, double range, int flag) {
    if (kind < 0 || kind >= BULLET_KINDS) return;
    char path[128];
    snprintf(path, sizeof path, "etc/data/img/bullet/%s", file);
    load_sheet_into(path, cells, across, down, w, h, &bullet_graph[0][0] + kind * BULLET_COLOURS,
                    (BULLET_KINDS - kind) * BULLET_COLOURS);
    // Only the first row gets an entry, even when the cells run on, and the cell count is the
    // number asked for, not the number stored. The range comes last here, after the flag.
    bullet_kind[kind] = {w, h, cells, flag, range};
}

// The sets below use k from 0 to 9, so indices 90..99. play_se_requests never cuts short an effect
// from 97 on, so a k of 7 or 9 gets that treatment and the lower ones do not.
void boss_sound(int k, const char* file) {
    char path[128];
    snprintf(path, sizeof path, "etc/data/se/%s", file);
    se_handle[90 + k] = load_sound(path, 3);
}

}  // namespace

// Kinds are spaced by sheet size: 20 cells at kind 23 also fill row 24, and 15 at kind 25 reach
// into row 26, so neither 24 nor 26 is free for a sheet here.
void load_boss_bullets_kcyan() {
    boss_bullet(20, "b_win0.png", 10, 10, 1, 192, 192, 60, 0);
    boss_bullet(21, "bb8.png", 8, 8, 1, 32, 32, 4, 1);
    boss_bullet(22, "bka8f.png", 8, 8, 1, 35, 32, 4, 0);
    boss_bullet(23, "b_kcyan_gh.png", 20, 5, 4, 128, 128, 32, 0);
    boss_bullet(25, "b_weno3.png", 15, 5, 3, 192, 192, 32, 0);
    boss_bullet(29, "b_invi.png", 1, 1, 1, 8, 8, 4, 0);
    boss_sound(1, "1.ogg");
    boss_sound(3, "temp_weno_heal.wav");
    boss_sound(4, "4.wav");
    boss_sound(5, "5.wav");
    boss_sound(6, "6.wav");
    boss_sound(7, "7.wav");
    boss_sound(9, "don08.ogg");
}

void load_boss_bullets_weno() {
    boss_bullet(20, "b_win0.png", 10, 10, 1, 192, 192, 60, 0);
    boss_bullet(21, "bb13.png", 8, 8, 1, 32, 32, 4, 1);
    boss_bullet(22, "bka4f.png", 8, 8, 1, 35, 32, 4, 0);
    boss_bullet(23, "b_weno2.png", 20, 5, 4, 128, 128, 32, 0);
    boss_bullet(25, "b_weno3.png", 15, 5, 3, 192, 192, 32, 0);
    boss_bullet(27, "b_weno.png", 20, 5, 4, 192, 192, 64, 0);
    boss_sound(1, "temp_weno_shot.ogg");
    boss_sound(3, "temp_weno_heal.wav");
}

void load_boss_bullets_win() {
    boss_bullet(20, "b_win0.png", 10, 10, 1, 192, 192, 60, 0);
    boss_bullet(21, "bb11.png", 8, 8, 1, 32, 32, 4, 1);
    boss_bullet(22, "bb14.png", 8, 8, 1, 32, 32, 2.5, 0);
}

void load_boss_bullets_calm() {
    boss_bullet(20, "b_calm0.png", 10, 10, 1, 192, 192, 60, 0);
    boss_bullet(21, "bb2.png", 8, 8, 1, 32, 32, 4, 1);
    boss_bullet(22, "bb14.png", 8, 8, 1, 32, 32, 2.5, 0);
}

void load_boss_bullets_kiichi() {
    // Row 50 is the first effect row that free_stage_graph releases; it would leave a lower one
    // loaded.
    load_graphic_grid("etc/data/img/effect/eff_kiich.png", 5, 5, 1, 64, 64, effect_graph[50]);
    boss_bullet(20, "bb4.png", 8, 8, 1, 32, 32, 3, 1);
    boss_bullet(21, "bb8.png", 8, 8, 1, 32, 32, 3, 1);
    boss_bullet(24, "bko2f1.png", 8, 8, 1, 16, 64, 4, 0);
    boss_sound(0, "temp_kiichi0.wav");
    boss_sound(1, "temp_kiichi1.ogg");
}

// ---------------------------------------------------------------- haze

void load_moya_white() {
    // The old image goes first, as its handle in the table is about to be overwritten.
    delete_graphic(haze_graph[0]);
    haze_graph[0] = load_graphic("etc/data/img/back/eff/moya_white.png");
}

void load_moya_heavy() {
    delete_graphic(haze_graph[0]);
    haze_graph[0] = load_graphic("etc/data/img/back/eff/moya_heavy.png");
}

// ---------------------------------------------------------------- release

void free_chara_graph() {
    const int* body = &chara_graph[0][0][0];
    const int* bust = &chara_bust_graph[0][0][0];
    for (int i = 0; i < CHARA_SLOTS * SLOT_CELLS; ++i) {
        delete_graphic(body[i]);
        delete_graphic(bust[i]);
    }
}

namespace {
// Takes the table itself by reference, so that sizeof sees the whole array; a pointer would count
// only its own bytes. The table may hold nothing but int handles: 3 rows of 10 give 30 deletes.
template <class T>
void delete_all(const T& table) {
    const int* p = reinterpret_cast<const int*>(&table);
    for (size_t i = 0; i < sizeof table / sizeof(int); ++i) delete_graphic(p[i]);
}
}  // namespace

void free_stage_graph() {
    free_chara_graph();
    for (int s = 0; s < BOSS_SHEETS; ++s) {
        for (int c = 0; c < BOSS_CELLS; ++c) {
            delete_graphic(boss_graph[s][c]);
            delete_graphic(boss_upper_graph[s][c]);
        }
    }
    delete_all(enemy_graph);
    delete_all(block_graph);
    delete_all(picture_graph);
    delete_all(back_graph);
    delete_all(haze_graph);
    delete_graphic(front_graph);
    delete_all(face_graph);
    delete_all(body_graph);
    // Bullet rows below 20 are left loaded; the boss sets start at kind 20, and a set using a
    // lower kind would not be released here.
    for (int k = 20; k < BULLET_KINDS; ++k) {
        for (int h : bullet_graph[k]) delete_graphic(h);
    }
    delete_all(sonic_graph);
    for (int r = 50; r < EFFECT_GRAPH_ROWS; ++r) {
        for (int h : effect_graph[r]) delete_graphic(h);
    }
    delete_all(vuzuriv_graph);
}

void scenario_clear() {
    clear_scenario();
    // Set after clear_scenario so that these values stand whatever it leaves behind.
    scenario.left_chara = -1;
    scenario.right_chara = -1;
    scenario.speaker_side = 2;
    gl.action_on = 0;
}
