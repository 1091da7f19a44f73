// The online calls of the free-time lobby and its special shop. Each reports
// its own failures on the notice line.
#pragma once

bool get_event();         // fills event_texts
bool get_daily_event();   // fills daily_texts
bool register_account();  // progress.online_id and online_pass
bool register_change_account(const char* old_id, const char* old_pass);
bool judge_special(int kind);   // the service confirms the condition of a special good
bool get_lot();                 // the daily lottery; true when a prize was drawn
// The event challenge (lobby sub-screen 4); sets lobby_screen 1 to return.
int event_challenge();
