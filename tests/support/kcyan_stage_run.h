// A stage-20 Kcyan fight from the stage set-up, the player circling and firing;
// the special chapters' stage flow is not in place here, so a test sets each
// next form up itself with kcyan_next_form, on the same frame in both runs.
#pragma once

#include "boss/records.h"
#include "boss/second/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"

#include <vector>

inline void kcyan_next_form(int form) {
    clear_boss();
    for (Barrage& b : barrage) clear_barrage(b);
    boss.form = form;
}

inline ScriptedRun kcyan_stage_run(int route) {
    ScriptedRun run;
    run.stage = 20;
    run.route = route;
    run.mode = 0;
    run.keys = [](int f) {
        std::vector<int> k{KEY_Z};
        const int leg = (f / 70) % 4;
        k.push_back(leg == 0 ? KEY_UP : leg == 1 ? KEY_LEFT : leg == 2 ? KEY_DOWN : KEY_RIGHT);
        return k;
    };
    run.after_setup = [] {
        required_kills = 1;
        // The idle pick outlives a fight: both runs start from the same one.
        kcyan_idle_pick = 0;
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    return run;
}
