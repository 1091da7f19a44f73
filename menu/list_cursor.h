// The cursor step of the menu lists that repeat while a direction is held.
#pragma once

#include <cstdint>

// One direction key with hold count `count`: a press, or a hold past 10 frames,
// moves `cursor` by `step` (-1 or 1) inside first..last; a fresh press at the
// end wraps to the other end, a hold stops there. True when the cursor moved.
bool list_cursor_step(int32_t& cursor, int count, int step, int first, int last);
