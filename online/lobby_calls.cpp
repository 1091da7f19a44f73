// Until the online client is in, every call is a refused request.
#include "online/lobby_calls.h"

#include "menu/records.h"

bool get_event() { return false; }         // TODO(owner: online)
bool get_daily_event() { return false; }   // TODO(owner: online)
bool register_account() { return false; }  // TODO(owner: online)
bool register_change_account(const char*, const char*) { return false; }   // TODO(owner: online)
bool judge_special(int) { return false; }  // TODO(owner: online)
bool get_lot() { return false; }           // TODO(owner: online)
int event_challenge() {                    // TODO(owner: online)
    lobby_screen = 1;
    return 0;
}
