// The input screens the settings menu opens: the keyboard layout choice
// (scene 42), the free keyboard layout (43) and the joypad buttons (44).
#pragma once

void keyboard_type_screen();   // scene 42
void free_keyboard_screen();   // scene 43
void joypad_screen();          // scene 44

// The first pad index whose counter is 1, 0 when none; 0 also for a joypad
// index (4 and up) while a keyboard key is down, which feeds the pad too.
int pressed_pad_button();
// The lowest scan code held down; -1 when none is or when it may not be assigned.
int read_free_key();
