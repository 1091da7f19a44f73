// Kcyan's HP held just past the end of her current form, as the player's shots
// would bring it in a long fight (her 30,000,000 HP would take a scripted player
// hours); her own act-0 choice then ends the form. Kept there each frame, against
// her regeneration, until the section rises. Her last form on stage 20 before the
// second ending ends below 2 HP; elsewhere it ends in her defeat, the killing
// blow taken back by her HP hold while she stands outside the centre.
#pragma once

#include "boss/records.h"
#include "shell/gl.h"

inline void kcyan_hold_past_form_end() {
    const double m = boss.hp_max;
    const double end = boss.form == 1   ? m * 29 / 30 - 1
                       : boss.form == 2 ? m * 28 / 30 - 1
                       : boss.form == 3 ? m * 115 / 200 - 1
                       : gl.stage == 20 && gl.ending == 0 ? 1
                                                          : 0;
    if (boss.hp > end) boss.hp = end;
}
