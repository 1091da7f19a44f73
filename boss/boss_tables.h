// The boss tables: which driver runs a fight and of which kind the boss is, by
// game mode, bosspattern (the stage) and column (route or training category).
#pragma once

#include "boss/records.h"

// Copies size-table entry `kind` into the boss; a kind outside 0..39 copies nothing.
void boss_size_set(int kind);

// The driver of a cell, or nullptr for an empty cell, a row or column outside
// its table, or a mode outside 0..2.
BossDriver boss_table_cell(int mode, int row, int column);
// The kind of a cell with a driver; -1 when the cell holds none.
int boss_kind_cell(int mode, int row, int column);

// Row 0 of every table.
void bosspattern_error();
// Training category 2, row 17: a boss that never enters.
void bossact_empty();

// ---- Drivers held in the tables ----------------------------------------------------
// Gagami
void bossact_gagami();
void bossact_gagami_t();
void bossact_gagami_h();
// The other first-part bosses
void bossact_yagami();
void bossact_yagami_t();
void bossact_yagami_h();
void bossact_hebigami();
void bossact_hebigami_t();
void bossact_hebigami_h();
void bossact_kagami();
void bossact_kagami_t();
void bossact_kagami_h();
void bossact_kawakami();
void bossact_kawakami_t();
void bossact_tsuchikawa_h();
void bossact_tial();
void bossact_tial_t();
void bossact_tial_h();
void bossact_okugami();
void bossact_okugami_t();
void bossact_okugami_h();
void bossact_every();
void bossact_every_t();
void bossact_every_h();
void bossact_boy_t();
void bossact_boy_h();
void bossact_jey9();
void bossact_jey10();
void bossact_jey_t();
void bossact_jey_h();
void bossact_ai();
void bossact_ai_t();
void bossact_ai_h();
// The second-part and final bosses
void bossact_kei();
void bossact_kei_t();
void bossact_kei_h();
void bossact_kumita();
void bossact_kumita_t();
void bossact_kumita_h();
void bossact_anglay();
void bossact_anglay_t();
void bossact_anglay_h();
void bossact_anglay_ice();
void bossact_luna();
void bossact_luna_t();
void bossact_luna_h();
void bossact_sumire();
void bossact_sumire15();
void bossact_sumire17();
void bossact_jey2();
void bossact_jey2_t();
void bossact_jey18();
void bossact_flor();
void bossact_flor_t();
void bossact_flor_h();
void bossact_win();
void bossact_win12();
void bossact_win_t();
void bossact_win_h();
void bossact_kotori();
void bossact_kotori_t();
void bossact_kotori_h();
void bossact_weno13();
void bossact_weno13_rir();
void bossact_weno16();
void bossact_weno16_rir();
void bossact_weno19();
void bossact_weno19_rir();
void bossact_kiichi14();
void bossact_kiichi17();
void bossact_kiichi_t();
void bossact_every2();
void bossact_every2_t();
void bossact_every17();
void bossact_calm();
void bossact_calm_t();
void bossact_calm_h();
void bossact_ai2();
void bossact_ai2_t();
void bossact_kcyan_air();
void bossact_kcyan_bir();
void bossact_kcyan_rir();
