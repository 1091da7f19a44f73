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

// The places where a kind adds steps of its own to the skeleton; each is
// optional. `special` runs in place of the act switch and returns true when it
// handled the act (the kind's own acts 0, -1, -2 or -3); after_move gets the
// y the enemy had before the move.
struct EnemyActSteps {
    void (*before_flinch)(int i) = nullptr;
    void (*before_switch)(int i, int b) = nullptr;
    bool (*special)(int i, int& b) = nullptr;
    void (*after_switch)(int i) = nullptr;
    void (*after_move)(int i, double y_before) = nullptr;
    void (*after_frame)(int i) = nullptr;
    int restart = 600;
};

// One frame of an act function: flinch, the act switch, move, frames, restart.
void enemy_act_skeleton(int i, const EnemyEntryActs& entry, EnemyOwnActs acts, EnemyFrameRule frame);
void enemy_act_skeleton(int i, const EnemyEntryActs& entry, EnemyOwnActs acts, EnemyFrameRule frame,
                        const EnemyActSteps& steps);
// Act 0: the entry check and the first attack act by entry value; true when
// the enemy entered. The counter restarts at 1.
bool enemy_act_entry(int i, const EnemyEntryActs& entry);

// Steps of an act at its frame n (b is the counter at the start of the frame):
// a group start, with the owner's shot mode or flag set just before, and an exit.
void group_at(int i, int b, int n, int pattern, int kind);
void group_with_mode_at(int i, int b, int n, int mode, int pattern, int kind);
void group_with_flag_at(int i, int b, int n, int flag, int pattern, int kind);
void act_at(int i, int b, int n, int act);
// The group of the enemy's variant: {pattern, bullet kind} for variants 0 to 3.
void group_of_variant_at(int i, int b, int n, const int (&by_variant)[4][2]);
// A rush of the given mode and, in the same frame, its companion group; the
// rush takes the lower group and is served first.
void rush_with_companion_at(int i, int b, int n, int mode, int companion, int kind);
// Cell index of a cycle position by step bounds: the first bound above it.
int step_of(int pos, const int* ends, int count);

// The value at pos of a list given as runs {value, frames}, the runs filling
// one cycle in order.
int run_value(int pos, const int (*runs)[2], int count);
