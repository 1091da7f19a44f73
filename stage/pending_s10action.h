// Temporary declarations of what the stage set-up and the action scene call
// before the stage-data work lands; the bodies are stand-ins.
#pragma once

// ---- Stage and character assets (PENDING: issue 9) ----
void load_ao();
void load_bisq();
void load_cyan();
void load_riel();
void load_sepia();
void load_aim();
void load_boss_bullets_kcyan();
void load_boss_bullets_weno();
void load_boss_bullets_win();
void load_boss_bullets_calm();
void load_boss_bullets_kiichi();
void free_stage_graph();
void scenario_clear();

// ---- Story and stage CSV (PENDING: issue 9) ----
void load_story(int stage);
void load_stage(int stage);

// ---- Scenario text (PENDING: issue 9) ----
void load_text(int stage, int route, int part);
void text_main();
void text_draw();
