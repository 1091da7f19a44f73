#pragma once

extern int pause_wait;           // frames since the last pause, up to 60
extern int pause_return_state;   // scene the pause returns to

void check_action_state();       // once per frame after the scene
