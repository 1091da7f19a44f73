// The scene loop: start-up, the per-frame pass and the boot scenes.
#pragma once

using SceneFn = void (*)();
constexpr int SCENE_COUNT = 111;   // gl.func_state 0..110
// Scenes by gl.func_state; an empty entry logs "不明なgl.func_state\n".
extern SceneFn scene_table[SCENE_COUNT];

int game_main();        // start-up, the loop, shut-down: 0, or -1 when the library cannot start
void run_frame_scene(); // step 5 of the pass: the scene of gl.func_state
void advance_frame_counter();   // step 13: +1 except in the pause, 360000 wraps to 1
void start_fade();      // capture this frame and darken it before gl.func_state runs

void scene_logo();          // scene 1
void scene_startup_init();  // scene 2
void scene_fade();          // scene 12
