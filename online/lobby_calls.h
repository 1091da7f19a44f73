// The online calls of the free-time lobby and its special shop. Each reports
// its own failures on the notice line.
#pragma once

#include "menu/event_challenge.h"
#include "online/account_endpoints.h"
#include "online/list_endpoints.h"
#include "online/reward_endpoints.h"

bool get_event();         // fills event_texts
bool get_daily_event();   // fills daily_texts
