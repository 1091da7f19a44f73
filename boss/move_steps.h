// The steps of the move acts as the act tables hold them: a movement routine
// toward the attack act Next, with the pose routine that goes with it.
#pragma once

#include "boss/boss_act.h"
#include "boss/boss_move.h"

template <int Next, int Start = 2>
void move_to_side() {
    boss_to_side(Next);
    boss_pose_move_n(Start, 8);
}
template <int Next, int Start = 2>
void move_to_center() {
    boss_to_center(Next);
    boss_pose_move_n(Start, 8);
}
template <int Next>
void move_to_center_wide() {
    boss_to_center(Next);
    boss_pose_move(60, 172);
}
template <int Next>
void move_approach_oblique() {
    boss_approach_oblique(Next, 100);
    boss_pose_move(2, 92);
}
