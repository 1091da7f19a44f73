// Story stage awards, hard-course unlocks, course unlocks and the reward lines.
#include "menu/result_awards.h"

#include <cstdio>

#include "menu/center_text.h"
#include "menu/mission_bonus.h"
#include "shell/gl.h"
#include "shell/progress.h"

namespace {

// A null `rewards` or a number out of range is ignored, so the unlocks themselves still go through
// when no message can be listed.
void reward(int32_t* rewards, int j) {
    if (rewards != nullptr && j >= 0 && j < REWARD_FLAGS) rewards[j] = 1;
}

// Sets a flag that is still 0 and asks for its message.
void first(int32_t& flag, int32_t* rewards, int j) {
    // A flag that is already set keeps its value and asks for nothing, so a repeated win does not
    // announce the same unlock twice.
    if (flag != 0) return;
    flag = 1;
    reward(rewards, j);
}

// A course of 0 or less opens nothing, and one past the rows is dropped. The message number
// follows the course: course 14 asks for message 34.
void open_course(int course, int32_t* rewards) {
    if (course > 0 && course < COURSE_ROWS) first(progress.boss_course[0][course], rewards, 20 + course);
}

// A live view of the clear marks as [stage][route], not a copy: the conditions below see a mark as
// soon as apply_story_awards has set it.
const int32_t (&clear)[30][20] = progress.mission_clear;

bool all_met(int stage, int route) {
    for (int i = 0; i < 4; ++i) {
        if (progress.mission_record[stage][route][i] != 1) return false;
    }
    return true;
}

// The route's end is marked for any ending, but story_flag 13 or 14 and the matching ss_open entry
// need ending 1. Hard training opens once both flags are set, so both routes must have been
// finished that way.
void first_year_end(int route, int32_t* rewards) {
    progress.route_end[route] = 1;
    if (gl.ending == 1) {
        if (route == 1 && progress.story_flag[13] == 0) {
            progress.story_flag[13] = 1;
            progress.ss_open[0] = 1;
            reward(rewards, 12);
        }
        if (route == 2 && progress.story_flag[14] == 0) {
            progress.story_flag[14] = 1;
            progress.ss_open[1] = 1;
            reward(rewards, 13);
        }
    }
    if (progress.story_flag[13] == 1 && progress.story_flag[14] == 1) first(progress.hard_training_open, rewards, 11);
}

// Story stage 17 of a second-year route: the ability messages, judged before the clear mark.
void abilities(int route, int32_t* rewards) {
    // Nothing is unlocked here, only messages are asked for. With no route cleared yet, a win on
    // route 3 gives 330 and 331; a later one on route 4 gives 331 alone, because route 3's mark is
    // set by then.
    if (clear[17][3] == 0 && clear[17][4] == 0 && clear[17][5] == 0) reward(rewards, 330);
    if ((route == 3 || route == 4) && clear[17][route] == 0) reward(rewards, 331);
    if (route == 5 && clear[17][5] == 0) reward(rewards, 332);
}

struct HardCourse {
    int course;
    bool (*due)();
};

constexpr HardCourse HARD_COURSES[] = {
    {2, [] { return clear[15][3] == 1 && clear[14][4] == 1; }},
    {4, [] { return clear[16][3] == 1 && clear[16][4] == 1 && clear[16][5] == 1; }},
    {5, [] { return all_met(8, 3); }},
    {8, [] { return clear[12][5] == 1 && progress.cpu_reward != 0; }},
    {9, [] { return clear[12][3] == 1 && clear[12][4] == 1 && clear[11][5] == 1; }},
    {10, [] { return all_met(8, 5); }},
    {14, [] {
         return clear[7][3] == 1 && clear[7][4] == 1 && clear[7][5] == 1 &&
                (clear[11][3] == 1 || clear[11][4] == 1 || clear[11][5] == 1);
     }},
};

}  // namespace

// An entry of 0 AP returns before anything changes, so such a stage gets no clear mark either.
// Otherwise the AP is added again on a repeated win.
void apply_story_awards(int route, int stage, int32_t* rewards) {
    if (route < 0 || route >= STORY_ROUTES || stage < 1 || stage >= MISSION_STAGES) return;
    const int ap = story_stage_ap[stage][route];
    if (ap == 0) return;
    progress.active_point += ap;
    if (route == 0) {
        // item_flag[20] guards the whole group. item_flag[25] may already be set, so it goes
        // through first() and can stay silent.
        if (stage == 1 && progress.item_flag[20] == 0) {
            progress.item_flag[20] = 1;
            progress.item_flag[5] = 1;
            reward(rewards, 1);
            reward(rewards, 2);
            first(progress.item_flag[25], rewards, 3);
        }
        if (stage == 2) progress.still_seen[0] = 1;
        if (stage == 3) progress.still_seen[1] = 1;
        if (stage == 7) progress.still_seen[7] = 1;
    } else if (route <= 2) {
        if (stage == 11) first_year_end(route, rewards);
    } else {
        if (stage == 7 && progress.category1_open == 0) {
            progress.category1_open = 1;
            reward(rewards, 14);
            first(progress.boss_course[0][14], rewards, 34);
        }
        // The unlock table has columns for the second-year routes alone, hence route - 3.
        open_course(story_course_unlock[stage][route - 3], rewards);
        if (stage == 17) abilities(route, rewards);
        if (stage == 20) {
            // One flag serves all second-year routes, so message 335 comes once in total, while
            // choice is kept per route.
            if (progress.stage20_clear == 0) {
                reward(rewards, 335);
                progress.stage20_clear = 1;
            }
            if (gl.ending == 0) progress.choice[route - 3] = 1;
            if (gl.ending == 1) record_clear_kind(route, rewards);
        }
        if (stage == 21) record_clear_kind(route, rewards);
    }
    // This must stay last, since abilities() tests the old mark. apply_hard_course_unlocks, called
    // afterwards, needs the new one.
    progress.mission_clear[stage][route] = 1;
}

void apply_hard_course_unlocks(int32_t* rewards) {
    for (const HardCourse& h : HARD_COURSES) {
        if (progress.boss_course[1][h.course] == 0 && h.due()) {
            progress.boss_course[1][h.course] = 1;
            reward(rewards, 40 + h.course);
        }
    }
}

const CourseAward* course_award_row(int mode, int category, int course) {
    if (mode < 1 || mode > 2 || category < 0 || category > 1 || course < 0 || course >= COURSE_ROWS) return nullptr;
    // Mode 1 with category 0 is row 0, mode 2 with category 1 is row 3. An entry without AP counts
    // as no award.
    const CourseAward& row = course_award[2 * (mode - 1) + category][course];
    return row.ap > 0 ? &row : nullptr;
}

void apply_unlock(const Unlock& u, int32_t* rewards) {
    switch (u.kind) {
    case UNLOCK_BOMB_UP:
        // The two bomb kinds test no flag, so a repeated call adds 5 again; course_records applies
        // its `first` list on the first win alone.
        progress.status[3] += 5;
        reward(rewards, u.reward);
        break;
    case UNLOCK_BOMB_SET:
        progress.status[3] = 50;
        reward(rewards, u.reward);
        break;
    case UNLOCK_ITEM_LEVEL:
        if (progress.item_level[u.index] < u.value) {
            progress.item_level[u.index] = u.value;
            reward(rewards, u.reward);
        }
        break;
    case UNLOCK_ITEM_FLAG:
        first(progress.item_flag[u.index], rewards, u.reward);
        break;
    case UNLOCK_ITEM_FLAG_UP:
        // This kind is a step from 1 to 2; a flag still at 0 stays 0 and gives no message.
        if (progress.item_flag[u.index] == 1) {
            progress.item_flag[u.index] = 2;
            reward(rewards, u.reward);
        }
        break;
    case UNLOCK_STILL:
        // The message number comes from the index here, so u.reward is not read.
        first(progress.cg_open[u.index], rewards, 200 + u.index);
        break;
    case UNLOCK_MUSIC:
        first(progress.music_open[u.index], rewards, u.reward);
        break;
    case UNLOCK_CHARA:
        first(progress.chara_open[u.index], rewards, u.reward);
        break;
    default:
        break;
    }
}

void draw_reward_message(int j, int* n) {
    if (j < 0 || j >= REWARD_FLAGS) return;
    const RewardMessage& m = reward_message[j];
    if (m.line[0] == nullptr) {
        *n += 1;   // a number without a message still takes its line
        return;
    }
    for (const char* line : m.line) {
        if (line == nullptr) break;
        *n += 1;
        // The line of message 101 is a format for two numbers 5 apart, taken from the current
        // status[3]: a value of 5 gives 100 and 105.
        if (j == 101) {
            char text[128];
            std::snprintf(text, sizeof text, line, progress.status[3] + 95, progress.status[3] + 100);
            draw_center_text(0, text, m.colour, 130 + 24 * *n);
        } else {
            draw_center_text(0, line, m.colour, 130 + 24 * *n);
        }
    }
}
