// Stand-in bodies; the real ones come with the stage-data work.
#include "player/pending_s10player.h"

#include <cmath>
#include <cstring>

#include "boss/records.h"
#include "platform/constants.h"
#include "player/records.h"

// PENDING: issue 9
double rad_normalize(double a) {
    if (!std::isfinite(a)) return a;
    if (a < 0) {
        while (a <= 0) a += 2 * PI;
    } else {
        while (a >= 2 * PI) a -= 2 * PI;
    }
    return a;
}

// PENDING: issue 9
double dist_player_boss() {
    return std::sqrt((player.x - boss.x) * (player.x - boss.x) + (player.y - boss.y) * (player.y - boss.y));
}

// PENDING: issue 9
void set_player_message(const char* text) {
    const int line = (player.msg_time[0] != 0 && player.msg_time[1] == 0) ? 1 : 0;
    std::strncpy(player.msg[line], text, PLAYER_MSG_BYTES - 1);
    player.msg[line][PLAYER_MSG_BYTES - 1] = 0;
    player.msg_time[line] = 200;
}

// PENDING: issue 9
void emitter_companion(int) {}
