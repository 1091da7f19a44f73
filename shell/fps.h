// Frame pacing against the millisecond timer.
#pragma once

extern int fps_frame;            // 0..59 within the 60-frame cycle
extern int fps_base;             // timer at the start of the cycle
extern int fps_last;             // timer at the end of the previous frame, 0 before the first
extern int fps_frame_ms[60];     // measured duration of each frame of the cycle
extern double fps_average_ms;    // mean of the last complete cycle, 0 until one completed

// The clock and the sleep fps_wait uses; tests replace them.
extern int (*fps_clock)();
extern void (*fps_sleep)(int ms);

void fps_wait();   // once per main-loop frame, after drawing, before presenting
void draw_fps();   // the rate in the corner; adds it to replay.fps_sum
