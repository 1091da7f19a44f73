/*
 * Storage for the online client's shared records; everything starts at zero except event_cursor,
 * which begins on row 1.
 */
#include "online/records.h"

#include <cstring>

int32_t event_run;
int32_t event_team;

HttpRequest http_request;

int32_t event_loaded;
EventInfo event_info;
DailyInfo daily_info;
int32_t event_cursor = 1;
int32_t event_cursor_prev;

char event_texts[EVENT_TEXTS][LIST_TEXT_BYTES];
char daily_texts[DAILY_TEXTS][LIST_TEXT_BYTES];

int32_t judge_retry_frame[JUDGE_CONDITIONS];

void clear_http_request(HttpRequest& r) { std::memset(&r, 0, sizeof r); }
