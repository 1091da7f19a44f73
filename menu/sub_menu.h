// The small window menu of the replay and companion scenes: items under each
// other, BACK last, fading in, with the wrapping cursor and its blinking marker.
#pragma once

#include <cstdint>

// One frame of the window at (270, top) with `items` items and BACK. Gives the
// item chosen by shot this frame, or -1; BACK or blade start the closing.
int sub_menu_window(int32_t& cursor, int32_t& closing, int items, int top);
// While closing: the fade-out, then the mode menu with the cursor back on 0.
void sub_menu_closing(int32_t& closing, int32_t& cursor);
