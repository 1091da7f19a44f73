/*
 * Tells a fresh press, a repeat and a wrap apart by the hold count alone, keeping no state.
 */
#include "menu/list_cursor.h"

bool list_cursor_step(int32_t& cursor, int count, int step, int first, int last) {
    if (count != 1 && count <= 10) return false;
    const int end = step < 0 ? first : last;
    if (cursor != end) {
        cursor += step;
        return true;
    }
    if (count != 1) return false;
    cursor = step < 0 ? last : first;
    return true;
}
