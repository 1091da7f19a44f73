// Character slot 8, the computer-driven player: the autopilot steers, this
// slot fires without pause, rings blade shots around itself when a target
// comes close and drops a bomb every 1800 frames.
#include <cmath>

#include "action/geometry.h"
#include "action/records.h"
#include "player/chara_parts.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"

namespace {

constexpr int BOMB_PERIOD = 1800;
// The square root is about 70.7, so a target 50 across and 49 down (4901) is close and one at 50
// and 50 (5000) is not.
constexpr int RING_RANGE2 = 5000;   // squared distance of a target that brings the ring

int auto_make_shot(double a, double x, double y) { return chara::pattern_shot(a, x, y); }

bool target_close() {
    double tx = 0, ty = 0;
    // Without a target the coordinates stay at 0, so the answer has to be given here, before any
    // distance is taken.
    if (nearest_target(&tx, &ty, player.x, player.y) == 0) return false;
    const double dx = tx - player.x;
    const double dy = ty - player.y;
    return trunc_to_int(dx * dx + dy * dy) < RING_RANGE2;
}

}  // namespace

void auto_shot() {
    const double f = player.angle;
    const int cnt = player.shot_cnt;
    int i;
    if (player.tension_up < 1) {
        const int k = cnt % 8;
        if (k != 0 && k != 3 && k != 6) return;
        // Counts 0, 3 and 6 become j = 0, 1 and 2. Facing right, these start 15 above, level with
        // and 15 below the player.
        const int j = k / 3;
        const double T = chara::THREE_SIDE[j];
        i = auto_make_shot(f, player.x + std::sin(f) * (j == 1 ? 15 : 10), player.y - std::cos(f + T) * 15);
    } else {
        if (cnt % 2 != 0) return;
        // Every second count fires, so a round of ten gives q = 0 to 4. Facing right, q = 1 starts
        // 20 below and turns 3 degrees further down, and q = 3 mirrors it above.
        const int q = (cnt % 10) / 2;
        const bool odd = q % 2 == 1;
        const double T = chara::FIVE_SIDE[q];
        i = auto_make_shot(chara::five_step_heading(f, q), player.x + std::sin(f) * (q == 2 ? 15 : 10),
                           player.y - std::cos(f + T) * (odd ? 20 : 15));
    }
    if (i < 0) return;
    Shot& s = shot[i];
    if (player.weapon_time > 0) {
        s.cancel = 1;
        s.pierce = 1;
        s.graphic = 4;
    }
    if (player.tension_up >= 1) {
        if (player.hyper > 0) {
            s.radius = 10;
            s.cancel = 1;
            s.pierce = 1;
            s.power *= 2;
        }
        se_request[53] = 1;
    }
}

void auto_ring() {
    // Shares shot_cnt with auto_shot, so both must run before auto_action raises it.
    if (player.shot_cnt % 3 != 0) return;
    for (int n = 0; n < 3; ++n) {
        // The ring turns 22.5 degrees per volley and closes after 48 counts, with three shots 120
        // degrees apart. A count of 6 gives 45, 165 and 285 degrees, whatever the facing.
        const double d = ((player.shot_cnt % 48) / 3) * 0.3926990816987235 + n * 2.0943951023931917;
        const int i = auto_make_shot(d, player.x + std::sin(d) * 10, player.y - std::cos(d) * 10);
        if (i < 0) continue;
        se_request[8] = 1;
        Shot& s = shot[i];
        s.cancel = 1;
        s.graphic = 5;
        s.slash_fx = 1;
        s.power = player.blade_power * 4;
    }
}

void auto_bomb_shots() {
    const double f = player.angle;
    for (int n = 0; n < 3; ++n) {
        double x = 0, y = 0;
        const double T = chara::THREE_SIDE[n];
        if (chara::horizontal_facing()) {
            x = player.x + std::sin(f) * (n == 1 ? 35 : 20);
            y = player.y - std::cos(f + T) * 15;
        } else {
            x = player.x + std::sin(f + T) * 15;
            y = player.y - std::cos(f) * (n == 1 ? 70 : 40);
        }
        const int i = auto_make_shot(f, x, y);
        // A full table drops this shot along with its sound and shake, but auto_action has already
        // taken the bomb.
        if (i < 0) continue;
        Shot& s = shot[i];
        s.behaviour = 18;
        s.graphic = 18;
        s.radius = 30;
        s.cancel = 1;
        s.pierce = 1;
        s.power = player.bomb_power * 400;
        se_request[27] = 1;
        shake_screen(14, 5);
    }
}

void auto_action() {
    if (chara::action_resting()) return;
    // Spent directly: the computer's bomb is no bomb use of the player's.
    if (player.bombs > 0 && (player.cnt + 1) % BOMB_PERIOD == 0) {
        player.bombs -= 1;
        auto_bomb_shots();
    }
    if (player.state != 0) return;
    if (stage_moving != 1 && target_close()) auto_ring();
    auto_shot();
    player.shot_cnt += 1;
    chara::firing_option_rule();
}

void auto_upkeep() {
    shot_move();
    player.weapon_time -= 3;
    if (player.weapon_time < 0) player.weapon_time = 0;
    heal_update();
}

void auto_anim(double, double) {
    // Only an exact PI/2 counts as right; every other angle uses the other row.
    const bool right = player.angle == PI / 2;
    if (player.anim == 7) {
        player.hit_dy = 8;
        player.frame = right ? 1 : 0;
        return;
    }
    player.anim = 1;
    // Four frames of 6 counts each: cnt 13 gives frame 2, or 6 when facing right.
    player.frame = (player.cnt % 24) / 6 + (right ? 4 : 0);
}
