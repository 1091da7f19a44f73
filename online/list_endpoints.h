// The list endpoints: the current and daily events, the team character and the
// replay ranking, plus the number text of the account and reward endpoints.
#pragma once

#include <string>

#include "action/records.h"
#include "online/records.h"

constexpr const char* EVENT_PATH = "/zizeza/game/get_event.php";
constexpr const char* DAILY_EVENT_PATH = "/zizeza/game/get_daily_event.php";
constexpr const char* TEAM_CHARA_PATH = "/zizeza/game/get_my_team_chara.php";
constexpr const char* RANKING_PATH = "/zizeza/game/get_replay_ranking_list.php";

// True: the reply's strings, in order, from the first entry on; entries past the
// reply keep their contents, surplus strings are dropped. False: a notice, and
// the table exactly as it was.
bool get_event(char (&table)[EVENT_TEXTS][LIST_TEXT_BYTES]);
bool get_daily_event(char (&table)[DAILY_TEXTS][LIST_TEXT_BYTES]);
// The character id the player's team assigned (0..9), or -1.
int get_my_team_chara();
// Row r of the reply into entries 6r..6r+5, ten rows at most; like get_event otherwise.
bool get_replay_ranking_list(char (&table)[RANKING_ROWS * RANKING_COLUMNS][RANKING_TEXT_BYTES]);

std::string int_to_str(int value);
// The C run-time's text-to-integer reading, saturated to the int range.
int text_to_int(const std::string& text);
