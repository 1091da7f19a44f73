#include "shell/fps.h"

#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"

int fps_frame;
int fps_base;
int fps_last;
int fps_frame_ms[60];
double fps_average_ms;

int (*fps_clock)() = now_ms;
void (*fps_sleep)(int ms) = sleep_ms;

void fps_wait() {
    const int n = fps_frame;
    int wait = 0;
    if (n != 0) {
        // Frame n is due n/60 s after the cycle started; the sum is truncated in double.
        wait = static_cast<int>(n * 16.666666666666668 + fps_base) - fps_clock();
    } else if (fps_last != 0) {
        wait = fps_base - fps_clock() + 1000;
    }
    if (wait > 0) fps_sleep(wait);
    const int t = fps_clock();
    if (n == 0) fps_base = t;   // a late cycle is not carried over
    fps_frame_ms[n] = t - fps_last;
    fps_last = t;
    if (n == 59) {
        int sum = 0;
        for (int ms : fps_frame_ms) sum += ms;
        fps_average_ms = sum / 60.0;
    }
    fps_frame = (n + 1) % 60;
}

void draw_fps() {
    if (fps_average_ms == 0) return;
    const double rate = 1000.0 / fps_average_ms;
    draw_text_format_font(0, 468, color_table[0], font_handle[3], "fps[%.1f]", rate);
    replay.fps_sum += rate;
}
