// The free-time lobby's event challenge (its sub-screen 4): the service's
// events, their entry checks, and the start of an event run.
#pragma once

#include <cstdint>

// One frame of the screen while lobby_screen is 4. Always 0.
int event_challenge();

// The values of a row that pass the screen's checks: a course the training
// tables hold, a character slot a run can take (-1 free only where allowed),
// equipment ids 0..29 and a rule 0 or 40..54.
bool event_course_valid(int32_t mode, int32_t category, int32_t stage);
bool playable_chara(int32_t chara);
bool event_build_valid();

constexpr const char* LOCKED_COURSE_NOTICE = "対象ステージが未開放または未クリアです。";
constexpr const char* NO_TEAM_NOTICE = "チーム未所属または担当キャラ指定を行っていません。";
