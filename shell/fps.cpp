#include "shell/fps.h"

#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"

#include <cstdint>

int fps_frame;
int fps_base;
int fps_last;
int fps_frame_ms[60];
double fps_average_ms;

int (*fps_clock)() = now_ms;
void (*fps_sleep)(int ms) = sleep_ms;

namespace {
// The frame measured across a lost cycle (entry 0 of the current one) is left
// out of the average.
bool first_frame_out = false;
}  // namespace

void fps_wait() {
    int n = fps_frame;
    int64_t wait = 0;
    const int now = fps_clock();
    if (n != 0) {
        // Frame n is due n/60 s after the cycle started; the sum is truncated in
        // double (near the clock's end it may pass the int range, hence 64 bits).
        wait = static_cast<int64_t>(n * 16.666666666666668 + fps_base) - now;
    } else if (fps_last != 0) {
        wait = static_cast<int64_t>(fps_base) - now + 1000;
    }
    // The 31-bit clock wraps after 24.8 days: a wait beyond one second, or a clock
    // that went back, can only come from that, and starts a new cycle at once.
    bool lost = wait > 1000 || now < fps_last;
    if (!lost && wait > 0) fps_sleep(static_cast<int>(wait));
    const int t = fps_clock();
    if (t < now) lost = true;   // it wrapped during the sleep
    if (lost) {
        n = 0;
        first_frame_out = true;
    }
    if (n == 0) fps_base = t;   // a late cycle is not carried over
    fps_frame_ms[n] = lost ? 0 : t - fps_last;
    fps_last = t;
    if (n == 59) {
        int sum = 0;
        for (int ms : fps_frame_ms) sum += ms;
        fps_average_ms = first_frame_out ? sum / 59.0 : sum / 60.0;
        first_frame_out = false;
    }
    fps_frame = (n + 1) % 60;
}

void draw_fps() {
    if (fps_average_ms == 0) return;
    const double rate = 1000.0 / fps_average_ms;
    draw_text_format_font(0, 468, color_table[0], font_handle[3], "fps[%.1f]", rate);
    replay.fps_sum += rate;
}
