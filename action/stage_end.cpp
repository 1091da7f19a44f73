// The stage end. Its counter is left at 1 by every stage end, so each later
// one plays its sound on its first frame.
#include "action/stage_end.h"

#include "action/action_check.h"
#include "action/blocks.h"
#include "action/draw_prims.h"
#include "menu/replay_end.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

#include <cmath>

namespace {

// The copies stand w apart, so when x is negative the second fills the strip the first leaves open
// on the right.
void draw_twice(int graph, int x, int w, int y, int transparent) {
    draw_graphic(x, y, graph, transparent);
    draw_graphic(x + w, y, graph, transparent);
}

void draw_block(const Block& b) {
    if (b.state != 1 || b.type < 0 || b.type >= BLOCK_TYPES || b.frame < 0 || b.frame >= BLOCK_FRAMES) return;
    draw_rota_graph_shake(b.x, b.y, 1, b.angle, block_graph[b.type][b.frame], 0);
}

void empty_extra_slots() {
    for (auto& row : progress.equip) row[4] = 0;
}

bool event_run() { return mode_cursor == 3; }

// Every way out: music and sound effects stop and the counter restarts.
void leave() {
    stop_bgm();
    stop_se_all();
    stage_end_count = 0;
    set_draw_brightness(252, 252, 252);
}

// An exit request is tested first, so it wins even when gl.mode is 1. A live run pays 1 fail point
// for it and 5 on the gl.mode branch; a playback pays neither.
void finish() {
    const bool live = replay.state == 0;
    if (gl.exit_request == 1 || gl.exit_request == 2) {
        leave();
        if (live) progress.fail_points += 1;
        if (event_run()) restore_after_replay();
        gl.func_state = gl.exit_request == 1 ? 60 : 99;
        empty_extra_slots();
    } else if (gl.mode == 1) {
        leave();
        if (live) progress.fail_points += 5;
        gl.func_state = 25;
    } else {
        leave();
        if (event_run()) restore_after_replay();
        empty_extra_slots();
        gl.next_state = 60;
        gl.capture = 1;
        gl.func_state = 12;
        delete_graphic(capture_graphic);
    }
}

}  // namespace

void draw_stage_still() {
    const int w = back_size[0];
    // The minus binds before %, and the remainder keeps its sign: with w 640 and scroll_pos 700, x
    // is -60 and the copies start at -60 and 580.
    if (w > 0) draw_twice(back_graph[0], -scroll_pos % w, w, 0, 0);   // opaque
    const int n = blocks_in_use();
    // Blocks from n upward go first, so the first n lie on top of them.
    for (int i = n; i < BLOCK_COUNT; ++i) draw_block(block[i]);
    for (int i = 0; i < n; ++i) draw_block(block[i]);
    const int fw = back_size[2];
    if (fw > 0 && front_graph != 0) {
        // The strip moves 1.3 times as fast as the background: scroll_pos 101 with no offset gives
        // 131.3, cut to 131, so x is -131 for an fw of 640.
        const int x = (-front_offset - static_cast<int>(std::trunc(scroll_pos * 1.3))) % fw;
        draw_twice(front_graph, x, fw, 322, 1);
    }
}

void stage_end() {
    if (stage_end_count == 1) se_request[56] = 1;
    const int b = 252 - stage_end_count;
    set_draw_brightness(b, b, b);
    draw_stage_still();
    // finish() sets the counter to 0 through leave(), so the code below still runs in this call,
    // skips the box and leaves the counter at 1.
    if (stage_end_count == 252) finish();
    const int c = stage_end_count;
    if (c < 252) {
        if (c != 0) {
            set_blend_mode(1, 252 - c);
            draw_box(0, 0, 640, 480, make_color(255, 255, 255), 1);
            set_blend_mode(0, 0);
        }
        stage_end_count = c + 1;
    }
}
