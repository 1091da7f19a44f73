// The per-frame action check: defeat, retire, retry and pause of the action
// scene, and the capture of the finished frame that fades and pauses show.
#include "action/action_check.h"

#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/gl.h"

int pause_wait;
int pause_return_state;
int pause_cursor;
int pause_skip_count;
int stage_end_count;

void check_action_state() {
    // TODO(owner: action frame) defeat, retire and retry of the action scene, the pause and its menu.
    if (gl.capture == 1) {
        delete_graphic(capture_graphic);
        capture_graphic = create_graphic(SCREEN_W, SCREEN_H);
        capture_screen_to_graphic(0, 0, SCREEN_W, SCREEN_H, capture_graphic);
        gl.capture = 0;
    }
    if (pause_wait < 60 && gl.func_state != 10) pause_wait += 1;
}
