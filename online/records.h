// Online client records.
#pragma once

#include <cstdint>
#include <iterator>

// Event-challenge values read by the replay writer, the stage end and the stage set-up.
// Whether a run came from the event challenge at all is the mode menu's
// mode_cursor (menu/records.h) standing on 3.
extern int32_t event_run;    // 1 for the three online events, 0 for the daily event: fixed build and the upload's event flag
extern int32_t event_team;   // 1 for the team event: the upload's team flag

// ---- Request record ------------------------------------------------------------------

constexpr int HTTP_AGENT_BYTES = 64;
constexpr int HTTP_URL_BYTES = 4096;      // as large as the split host and path buffers
constexpr int HTTP_METHOD_BYTES = 8;
constexpr int HTTP_PARAMS_BYTES = 4096;
constexpr int HTTP_SAVE_PATH_BYTES = 260;

// One request: zero-terminated CP932 texts, passed by value to send_request.
// A text that does not fit its field is refused by whoever builds the record.
struct HttpRequest {
    char agent[HTTP_AGENT_BYTES];        // "HttpRequest" for every endpoint
    char url[HTTP_URL_BYTES];            // base URL + endpoint path; empty is refused
    char method[HTTP_METHOD_BYTES];      // "GET" or "POST"
    char params[HTTP_PARAMS_BYTES];      // name=value pairs, values percent-encoded; may be empty
    char save_path[HTTP_SAVE_PATH_BYTES];   // empty: reply as text; else the file to create
};

extern HttpRequest http_request;

void clear_http_request(HttpRequest& r);

// ---- Event data ------------------------------------------------------------------------

constexpr int EVENT_EQUIP_SLOTS = 4;

// The online event, filled once per run by the lobby from get_event and read by
// the event screen and the stage set-up; the values come from the service and
// are checked before use. The event's fixed equipment is held here only:
// equip[0..3] for slots 0..3 and rule for the fifth slot.
struct EventInfo {
    int32_t mode;       // 1 training, 2 hard training
    int32_t category;   // 0 levels, 1 bosses
    int32_t stage;      // level number, or boss code index in category 1
    int32_t equip[EVENT_EQUIP_SLOTS];   // prescribed ids of the first four slots, 0 = none
    int32_t rule;       // special-rule item id 40..54, 0 = none
    int32_t chara;      // character id, -1 = free
};

struct DailyInfo {
    int32_t mode;
    int32_t category;
    int32_t stage;
    int32_t chara;
};

extern int32_t event_loaded;   // 1 once the event data are present
extern EventInfo event_info;
static_assert(std::size(event_info.equip) == 4);
extern DailyInfo daily_info;
extern int32_t event_cursor;        // 1 single, 2 team, 3 companion race, 4 daily, 5 BACK
extern int32_t event_cursor_prev;   // row of the previous frame, for the cursor sound

// ---- List replies ----------------------------------------------------------------------

// Texts of the list endpoints. The ranking list fills ranking_table (action/records.h).
constexpr int EVENT_TEXTS = 9;
constexpr int DAILY_TEXTS = 4;
constexpr int LIST_TEXT_BYTES = 256;

extern char event_texts[EVENT_TEXTS][LIST_TEXT_BYTES];   // get_event: mode, category, stage, equip x4, rule, chara
extern char daily_texts[DAILY_TEXTS][LIST_TEXT_BYTES];   // get_daily_event: mode, category, stage, chara
static_assert(std::size(event_texts) == 9 && std::size(daily_texts) == 4);

// ---- Rewards and version ---------------------------------------------------------------

constexpr int JUDGE_CONDITIONS = 30;

// gl.frame of the last refused or failed attempt per condition number, 0 none.
extern int32_t judge_retry_frame[JUDGE_CONDITIONS];
static_assert(std::size(judge_retry_frame) == 30);

// The game's own version, compared with the service's as decimal text.
constexpr int32_t GAME_VERSION = 400;
