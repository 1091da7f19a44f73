// Per-stage sheets outside the stage tables: the playable characters, the shared
// boss bullet sets, the haze replacements, and the stage release.
#pragma once

void load_ao();      // character slot 0
void load_bisq();    // 1
void load_cyan();    // 2
void load_riel();    // 3
void load_sepia();   // 4
void load_aim();     // 5

void load_boss_bullets_kcyan();
void load_boss_bullets_weno();
void load_boss_bullets_win();
void load_boss_bullets_calm();
void load_boss_bullets_kiichi();

void load_moya_white();   // haze_graph[0] becomes back/eff/moya_white.png
void load_moya_heavy();   // haze_graph[0] becomes back/eff/moya_heavy.png

void free_chara_graph();
// Deletes everything a stage loaded; the tables keep the deleted handles.
void free_stage_graph();
// The scenario record cleared for a new text: no portraits, the right side speaks.
void scenario_clear();

// Cuts a sheet into `capacity` consecutive handles from `out`; cells past the
// room are freed, never written. Returns the load's result.
int load_sheet_into(const char* path, int cells, int across, int down, int w, int h, int* out, int capacity);
