// The save scene (95), the save prompt after a mission (30) and the quit dialog (15).
#pragma once

void save_menu();     // scene 95
void save_prompt();   // scene 30
void quit_menu();     // scene 15

// Index into save_hint of the hint the prompt shows, -1 when none applies.
int choose_save_hint();

constexpr int SAVE_FRAMES = 120;   // frames of the bar before the save is written
