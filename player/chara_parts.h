// What every character slot shares: its keys, its facing and the
// shot placement of the three-way and five-step patterns.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/constants.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace chara {

inline int key(int32_t KeyConfig::*field) { return CheckStatePad(key_config.*field); }

inline bool horizontal_facing() { return player.angle == PI / 2 || player.angle == 3 * PI / 2; }

// Column of the animation tables by facing: right, left, down, up.
inline int facing_column() {
    if (player.angle == PI / 2) return 0;
    if (player.angle == 3 * PI / 2) return 1;
    if (player.angle == PI) return 2;
    return 3;
}

// Every action routine rests through the first second and while knocked down.
inline bool action_resting() { return gl.count <= 60 || player.anim == 7; }

// A shot at `forward` ahead and `side` across, turned by T across the facing f.
inline void place_shot(double f, double T, double forward, double side, double* x, double* y) {
    if (horizontal_facing()) {
        *x = player.x + std::sin(f) * forward;
        *y = player.y - std::cos(f + T) * side;
    } else {
        *x = player.x + std::sin(f + T) * side;
        *y = player.y - std::cos(f) * forward;
    }
}

// Side turns of the three-way pattern (j = 0..2) and of the five steps (q = 0..4).
inline constexpr double THREE_SIDE[3] = {-PI / 2, 0, PI / 2};
inline constexpr double FIVE_SIDE[5] = {-PI / 2, PI / 2, 0, -PI / 2, PI / 2};

// Heading of five-step q: the odd steps turn by PI/60 (q 3 the other way).
inline double five_step_heading(double f, int q) {
    if (q == 1) return f + PI / 60;
    if (q == 3) return f - PI / 60;
    return f;
}

// The shot counter once the shot is let go: on by one, back to 0 on a multiple
// of 3 (of 2 in tension-up).
inline void shot_count_release() {
    if (player.shot_cnt > 0) {
        player.shot_cnt += 1;
        if (player.shot_cnt % (player.tension_up > 0 ? 2 : 3) == 0) player.shot_cnt = 0;
    }
}

inline void firing_option_rule() {
    if (progress.option[1] == 1) player.firing = 1;
}

// One pattern shot at (x, y) with heading a, radius 6, speed 20 and the
// slot's attributes, with sound 2; -1 when the table is full.
int pattern_shot(double a, double x, double y);
// The start every swing shares: the dash and hit marks cleared, the swing
// circle 32 px ahead along the facing, combo state n.
void swing_common(int n);
// A half-angle with the sub-weapon 17 additions of the current character.
double widened(double half);
// special.active 1, its counter and step 0.
void begin_special();

// Standing frames by facing column.
inline constexpr int STAND[4] = {4, 2, 0, 6};

// Pose 7 (knocked down): held until a part reset; true when it applied.
bool knocked_down_pose();
// The running (or back-step) frames of slot 0's table, which most slots share.
void run_pose(int col, double old_x, double old_y);
// Set 0 standing, the idle frames after 120 still frames.
void stand_pose(int col);
// Support pressed with nothing else held, in state 0, and a dash to take.
void dash_rule(int shot_k, int blade_k, int bomb_k);
// State 5's timer and the dash invincibility; 0 when the dash ended this frame.
int dash_timer();

}  // namespace chara
