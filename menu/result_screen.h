// The result screen (scene 25): score and grade of a training run, the Extra
// Missions of a story stage, the replay, awards, settlement and rank.
#pragma once

#include <cstdint>

// The factors of a training score, from the values at the end of the fight.
struct ResultScore {
    double hit;       // 1.0 .. 2.0 by hits taken
    double hp;        // 1.0 .. 2.0 by HP tenths left
    double level;     // 1, or 2 + charges x 0.5
    int32_t velocity; // Damage Velocity
    int32_t bonus;    // level bonus
    int32_t score;    // 1 .. 9,999,999; 1 in story mode
};
ResultScore result_score();

// Grade of a score: 1 C, 2 B, 3 A, 4 S.
int grade_of(int32_t score);

// Player rank 0..13 from the rank count.
int rank_of(int count);
// The rank count of the progress record: clears, Extra Missions and grades.
int rank_count_now();

void result_main(int route, int stage);
void result_scene();   // scene 25: the result, the replay end or nothing, by replay.state
