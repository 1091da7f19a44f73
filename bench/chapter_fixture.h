// The frame before a special chapter's next fighting part: the text after the
// previous form has ended and its fade has returned, so the next
// action_main_sp call runs the section start.
#pragma once

#include "action/action_scene.h"
#include "boss/records.h"
#include "shell/gl.h"
#include "stage/records.h"

inline void bench_before_part(int stage, int route, int section) {
    gl.mode = 0;
    gl.stage = stage;
    gl.route = route;
    gl.section = section;
    gl.frame = 0;
    gl.func_state = 100;
    scenario = Scenario{};
    text_mode = 1;
    scenario.end = 1;
    boss.form = section;
    action_main_sp(stage, route);
    gl.func_state = 100;
}
