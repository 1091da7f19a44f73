// Steers for the second-part recordings: a story fight brought to its closing
// act by holding the boss at 1 HP from a given fighting frame, with the parts
// and forms the run went through.
#pragma once

#include "action/records.h"
#include "boss/records.h"
#include "shell/gl.h"
#include "tests/boss_second_replay.h"

#include <set>

namespace second_fight {

inline int top_section = 0;
inline std::set<int> forms;

// From fighting frame `from` on the boss stands at 1 HP (the hold's floor),
// so the next choice takes the closing act.
inline std::function<void(ScriptedRun&)> close_from(int from, int kind) {
    return [from, kind](ScriptedRun& r) {
        top_section = 0;
        forms.clear();
        auto inner = r.after_world_frame;
        r.after_world_frame = [inner, from, kind](int n) {
            inner(n);
            if (gl.section > top_section) top_section = gl.section;
            if (boss.kind == kind && boss.state == 2) {
                forms.insert(boss.form);
                if (fought >= from) boss.hp = 1;
            }
        };
    };
}

}  // namespace second_fight
