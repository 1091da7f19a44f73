/*
 * Draws a row of five icon places 48 pixels apart, skipping ids outside equip_icon before they
 * index it.
 */
#include "menu/replay_equip.h"

#include <iterator>

#include "platform/platform.h"
#include "stage/records.h"

void graph_replay_equip(const int32_t ids[5], int x, int y) {
    for (int i = 0; i < 5; ++i) {
        const int32_t id = ids[i];
        if (id <= 0 || id >= static_cast<int32_t>(std::size(equip_icon))) continue;
        draw_graphic(x + 48 * i, y, equip_icon[id], 1);
    }
}
