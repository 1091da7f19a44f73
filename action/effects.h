// Effects of the action scene (the table lives in action/records.h).
#pragma once

// The first free effect record, or -1 when the table is full.
int effect_find_slot();
