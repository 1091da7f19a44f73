// The move and schedule acts the callback-style second-part bosses share in
// their act tables: each move walks with its pose to the attack act Next; each
// attack schedules its pattern with the windup 2.
#pragma once

#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/boss_move.h"

namespace callback_acts {

template <int Next>
void approach() {
    boss_approach_oblique(Next, 100);
    boss_pose_move(2, 92);
}
template <int Next>
void side_step() {
    boss_to_side(Next);
    boss_pose_move_n(2, 8);
}
template <int Next>
void side_walk() {
    boss_to_side(Next);
    boss_pose_move(60, 172);
}
template <int Next>
void centre_walk() {
    boss_to_center(Next);
    boss_pose_move(60, 172);
}
template <int Next>
void wander() {
    boss_wander_n(2, Next);
    boss_pose_move_n(60, 8);
}
template <barrage_fn F, int End, int Delay, int Extra = 0, int NextAct = 0>
void scheduled() {
    boss_schedule(2, End, NextAct, F, Delay, Extra);
}

// The usual hand-over: on the frame the counter meets the end frame.
inline void end_on(int counter, int next, int end) {
    if (counter == end) boss_end_act(next);
}

}  // namespace callback_acts
