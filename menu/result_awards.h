// The awards of a won story stage and of a training course, and the numbered
// reward messages the result screen lists.
#pragma once

#include <cstdint>

#include "menu/records.h"

// Table S: Active Point, the clear mark and the stage's unlocks. Messages into `rewards`.
void apply_story_awards(int route, int stage, int32_t* rewards);
// Table H: hard boss courses opened by story progress; judged after every story result.
void apply_hard_course_unlocks(int32_t* rewards);

// The award table of a training mode (1, 2) and category (0, 1), nullptr for none.
const CourseAward* course_award_row(int mode, int category, int course);
// One unlock when its flag still allows it; its message into `rewards`.
void apply_unlock(const Unlock& u, int32_t* rewards);

// Lines of reward message j from line *n + 1 on (y = 130 + 24 x line); *n ends on its last line.
void draw_reward_message(int j, int* n);
