// Stand-in bodies of what the stage-data work builds.
#include "stage/pending_s10action.h"

#include "shell/records.h"

#include <cstdio>

// PENDING: issue 9
void load_ao() {}
// PENDING: issue 9
void load_bisq() {}
// PENDING: issue 9
void load_cyan() {}
// PENDING: issue 9
void load_riel() {}
// PENDING: issue 9
void load_sepia() {}
// PENDING: issue 9
void load_aim() {}
// PENDING: issue 9
void load_boss_bullets_kcyan() {}
// PENDING: issue 9
void load_boss_bullets_weno() {}
// PENDING: issue 9
void load_boss_bullets_win() {}
// PENDING: issue 9
void load_boss_bullets_calm() {}
// PENDING: issue 9
void load_boss_bullets_kiichi() {}
// PENDING: issue 9
void free_stage_graph() {}

// PENDING: issue 9
void scenario_clear() {
    clear_scenario();
    gl.action_on = 0;
}

// PENDING: issue 9
void load_story(int stage) { (void)stage; }
// PENDING: issue 9
void load_stage(int stage) { (void)stage; }

// PENDING: issue 9: an empty script that ends at once.
void load_text(int stage, int route, int part) {
    (void)stage;
    (void)route;
    (void)part;
    std::snprintf(scenario.lines[0], SCENARIO_LINE_BYTES, "@E");
    scenario.line = 0;
    scenario.pos = 0;
    scenario.end = 0;
}
// PENDING: issue 9
void text_main() {}
// PENDING: issue 9
void text_draw() {}
