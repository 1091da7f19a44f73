// The stage end (scene 20): 252 frames of darkening after a defeat, retire or
// retry, then the mode menu, the stage set-up again or the result screen.
#pragma once

void stage_end();
// The stage background, its blocks and the foreground strip as the stage end
// shows them (gimmicks from gl.block_num first).
void draw_stage_still();
