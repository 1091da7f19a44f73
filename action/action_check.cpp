// The per-frame action check: defeat, retire, retry and pause of the action
// scene, the pause menu while paused, and the capture of the finished frame
// that fades and pauses show.
#include "action/action_check.h"

#include "action/pause.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

int pause_wait;
int pause_return_state;
int pause_cursor;
int pause_skip_count;
int stage_end_count;

namespace {

void clear_action_world() {
    const int32_t chara = player.chara;
    clear_player();
    player.chara = chara;
    for (Shot& s : shot) clear_shot(s);
    clear_blade_combo();
    heal_kit_used = 0;
    clear_special();
    for (Enemy& e : enemy) clear_enemy(e);
    for (Wave& w : wave) clear_wave(w);
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    for (Blade& b : blade) clear_blade(b);
    for (Effect& e : effect) clear_effect(e);
    for (Emitter& e : emitter) clear_emitter(e);
    clear_flash();
    fade_bright = 0;
    for (Barrage& b : barrage) clear_barrage(b);
    clear_shake();
}

// Defeat, retire or retry; false when a playback went out of step and the
// check ends at once.
bool leave_action() {
    stop_bgm();
    if (replay.state == 1) {
        print_debug_overlay("リプレイずれが起きています。");
        gl.func_state = 25;
        return false;
    }
    if (player.healer_at_start == 1) {
        progress.temp_item[2] = 1;
        progress.temp_stock[2] = 1;   // the kit comes back
    }
    clear_action_world();
    if (gl.mode == 0 || gl.mode == 2) {
        clear_boss();
    } else if (gl.exit_request == 0) {
        gl.result_stage = gl.stage;
    }
    progress.fail_points += 5;
    gl.func_state = 20;
    return true;
}

}  // namespace

void check_action_state() {
    // Every step reads the scene found here: the press that opens the pause
    // must not also reach the pause menu, which would take it as "resume".
    const int scene = gl.func_state;
    if (scene % 100 == 0 && gl.action_on == 1) {
        if (player.hp <= 0 || gl.exit_request == 1 || gl.exit_request == 2) {
            if (!leave_action()) return;
        } else if (CheckStatePad(key_config.start) == 1 && pause_wait == 60) {
            pause_return_state = scene;
            gl.capture = 1;
            gl.func_state = 10;
            pause_wait = 0;
        }
    }
    if (scene == 10) {
        pause_menu();
        if (CheckStatePad(key_config.start) == 1) gl.func_state = pause_return_state;
    }
    if (gl.capture == 1) {
        delete_graphic(capture_graphic);
        capture_graphic = create_graphic(SCREEN_W, SCREEN_H);
        capture_screen_to_graphic(0, 0, SCREEN_W, SCREEN_H, capture_graphic);
        gl.capture = 0;
    }
    if (pause_wait < 60 && scene != 10) pause_wait += 1;
}
