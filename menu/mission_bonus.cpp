#include "menu/mission_bonus.h"

int32_t check_mission_bonus(int, int, int) {
    // TODO(owner: menu) the Extra Mission judge; until it lands no condition counts as met.
    return 0;
}
