// The lobby's two list calls fill the shared event tables, fresh each time.
#include "online/lobby_calls.h"

#include <cstring>

#include "online/records.h"

bool get_event() {
    std::memset(event_texts, 0, sizeof event_texts);
    return get_event(event_texts);
}

bool get_daily_event() {
    std::memset(daily_texts, 0, sizeof daily_texts);
    return get_daily_event(daily_texts);
}
