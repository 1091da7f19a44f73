// The scene loop: start-up, the per-frame pass and the boot scenes.
#pragma once

using SceneFn = void (*)();
constexpr int SCENE_COUNT = 111;   // gl.func_state 0..110
constexpr int SCENE_STAYS = -1;    // SceneRow::next of a scene that moves on by itself

// One row of the scene table (shell/scene_table.cpp).
struct SceneRow {
    int state;     // gl.func_state
    SceneFn run;   // the scene, with its arguments bound in the row
    int next;      // state the loop sets once the scene ran, or SCENE_STAYS
};
// The row of a state; nullptr above 110, below 0 or without a row.
const SceneRow* scene_row(int state);

int game_main();        // start-up, the loop, shut-down: 0, or -1 when the library cannot start
// Step 5 of the pass: the scene of gl.func_state, then the row's next state; a
// state without a row logs "不明なgl.func_state\n" and runs nothing.
void run_frame_scene();
// Step 6 is due once scene `ran` has run: from state 3 on, never after scene 0.
bool notice_line_due(int ran);
void advance_frame_counter();   // step 13: +1 except in the pause, 360000 wraps to 1
void start_fade();      // capture this frame and darken it before gl.func_state runs

void scene_logo();          // scene 1
void scene_startup_init();  // scene 2
void scene_fade();          // scene 12
