#pragma once

extern int pause_wait;           // frames since the last pause, up to 60
extern int pause_return_state;   // scene the pause returns to
extern int pause_cursor;         // selected pause entry, 0 when the pause opens
extern int pause_skip_count;     // 0, or the frame count of a running skip (1..100)
extern int stage_end_count;      // the stage end's frame counter

void check_action_state();       // once per frame after the scene
