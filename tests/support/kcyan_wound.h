// Kcyan's HP held just past the end of her current form, as the player's shots
// would bring it in a long fight (her 30,000,000 HP would take a scripted player
// hours); her own act-0 choice then ends the form. Kept there each frame, against
// her regeneration, until the section rises.
#pragma once

#include "boss/records.h"

inline void kcyan_hold_past_form_end() {
    const double m = boss.hp_max;
    const double end = boss.form == 1   ? m * 29 / 30 - 1
                       : boss.form == 2 ? m * 28 / 30 - 1
                       : boss.form == 3 ? m * 115 / 200 - 1
                                        : 1;
    if (boss.hp > end) boss.hp = end;
}
