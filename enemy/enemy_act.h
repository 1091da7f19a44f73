// The act skeleton every enemy kind is built on: flinch, entry, return, the
// move step and the walk frames, and the small helpers the acts share.
#pragma once

#include <cstdint>

void enemy_flinch(int i);
// 1 when the enemy stands in the field and may start an attack; else 0 and act -1.
int enemy_enter(int i);
void enemy_return(int i);
void enemy_move(int i);
void enemy_walk_frame(int i);
// True while the enemy faces left (the walk-frame facing test on enemy.angle).
bool enemy_faces_left(int i);
// The message for an act the kind does not handle.
void enemy_act_invalid(int i);
// Frees the enemy's rush groups and sets its other groups ending.
void enemy_end_groups(int i);

int rand_sign();
double dabs(double x);
double rad_enemy_to_player(int i);
double enemy_dist_to(int i, double x, double y);

// A kind's own acts: runs act enemy.act with b, the counter at the start of
// the frame (an act may reset it); false for an act the kind does not have.
using EnemyOwnActs = bool (*)(int i, int& b);
using EnemyFrameRule = void (*)(int i);

// The first attack act by entry value 0, 25, 50, 75, 100.
struct EnemyEntryActs {
    int8_t act[5];
};

// One frame of an act function: flinch, the act switch, move, frames, restart.
void enemy_act_skeleton(int i, const EnemyEntryActs& entry, EnemyOwnActs acts, EnemyFrameRule frame);
