// Replay end and the restore of the player's own build.
#include "menu/replay_end.h"

#include "menu/center_text.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

// The one restore of the action scene: it writes the equipment back into the
// row the build was taken from, whoever played in between.
void restore_after_replay() { restore_saved_build(); }

void replay_end() {
    if (replay_end_count == 0) {
        stop_bgm();
        replay_end_count = 1;
        return;
    }
    if (replay_end_count <= 100) {
        draw_center_text(1, "リプレイを終了します", 5, 150);
        replay_end_count += 1;
        return;
    }
    replay_end_count = 0;
    if (gl.result_stage != 0 && replay.pos != replay.frames) {
        print_debug_overlay("リプレイずれの可能性があります");
    }
    gl.result_stage = 0;
    replay.pos = 0;
    replay.state = 0;
    restore_after_replay();
    progress.active_point = replay_keep[0];
    progress.material_point = replay_keep[1];
    progress.temp_stock[2] = replay_keep[2];
    progress.temp_item[2] = replay_keep[3];
    gl.func_state = 89;
    stop_bgm();
    play_bgm(31, BGM_KEEP);
}
