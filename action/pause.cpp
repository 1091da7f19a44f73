// The pause menu. The action world stands still while it runs: the action
// scene's function is not called and the frame counter does not advance.
#include "action/pause.h"

#include "action/action_check.h"
#include "menu/center_text.h"
#include "menu/mission_bonus.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

#include <cmath>

namespace {

// Runs a menu over a captured frame. Each frame pause_menu builds the entries, draws them while
// moving the shared cursor, then either continues a running skip fade or acts on the keys. Actions
// are chosen by cursor position alone, so the entry order in pause_menu and the cases in choose
// must stay in step. Leaving means setting func_state, resetting the cursor and releasing the
// captured frame; retire, retry and skip also leave a request in gl for the scene that takes over.
bool playback() { return replay.state == 1; }

bool mission_in_table(int stage, int route) {
    return stage >= 0 && stage < MISSION_STAGES && route >= 0 && route < MISSION_ROUTES;
}

// A mission outside the record counts as not cleared, which lets callers pass any pair.
int32_t cleared(int stage, int route) {
    if (stage < 0 || stage >= 30 || route < 0 || route >= 20) return 0;
    return progress.mission_clear[stage][route];
}

// The stage's shared-mission pair matches a mission that is cleared.
bool shared_mission_cleared(int stage, int route) {
    if (!mission_in_table(stage, route)) return false;
    const uint8_t* own = bonus_alias[stage][route];
    // A leading 0 means the mission shares with no other.
    if (own[0] == 0) return false;
    for (int s = 0; s < MISSION_STAGES; ++s) {
        for (int r = 0; r < MISSION_ROUTES; ++r) {
            // Only cleared missions are compared, and both numbers of the pair must match.
            if (cleared(s, r) == 0) continue;
            const uint8_t* other = bonus_alias[s][r];
            if (other[0] == own[0] && other[1] == own[1]) return true;
        }
    }
    return false;
}

void drop_capture() {
    delete_graphic(capture_graphic);
    // Zeroed so that the deleted handle is not drawn or deleted again.
    capture_graphic = 0;
}

void resume() {
    gl.func_state = pause_return_state;
    pause_cursor = 0;
    drop_capture();
    // Moves the pointer onto the player, so both continue from the same spot.
    if (config.mouse_mode == 0) set_mouse_point(static_cast<int>(player.x), static_cast<int>(player.y));
}

void draw_mission_window() {
    int ms = gl.stage, mr = gl.route;
    if (!mission_in_table(ms, mr)) return;
    const uint8_t* shared = bonus_alias[gl.stage][gl.route];
    // A shared mission shows the conditions and marks stored under its pair: an entry of 7, 3
    // reads stage 7, route 3.
    if (shared[0] != 0) {
        ms = shared[0];
        mr = shared[1];
    }
    // Checked again, because the pair from the table is now used as an index.
    if (!mission_in_table(ms, mr)) return;
    draw_graphic(120, 368, ex_win_graph, 1);
    for (int k = 0; k < 4; ++k) {
        const int y = 376 + 24 * k;
        const int32_t mark = progress.mission_record[ms][mr][k];
        // Gets the mission being played, not the shared one, since the wording of kind 19 depends
        // on it.
        const char* text = mission_condition_text(bonus_table[ms][mr][k], gl.stage, gl.route, mark);
        draw_text_format_font(208, y, static_cast<unsigned>(color_table[0]), font_handle[0], "%s", text);
        if (mark == 1) draw_graphic_rotated(152, y + 9, 0.8, 0, bullet_graph[4][4], 1, 0);
        // Evaluated afresh each paused frame and shown separately from the stored mark: one has
        // its own icon on the left, the other picks the OK or NG picture.
        const bool met = check_mission_bonus(mr, k, ms) != 0;
        if (met) battle.met_conditions += 1;
        draw_graphic(124, 378 + 24 * k, met ? ok_graph : ng_graph, 1);
    }
    // The tally lives only for this loop; without the reset it would grow with every paused frame.
    battle.met_conditions = 0;
}

void choose() {
    switch (pause_cursor) {
    case 0: resume(); break;
    case 1: {
        const char* text = nullptr;
        // Only starts the fade; run_skip does the actual skip on later frames.
        if (gl.mode == 0 && pause_skip_allowed(&text)) pause_skip_count = 1;
        break;
    }
    case 2: pause_retire(pause_return_state); break;
    case 3: pause_retry(pause_return_state); break;
    default: print_debug_overlay("不明なメニューが選択されました\n"); break;
    }
}

void run_skip() {
    pause_skip_count += 1;
    // The counter enters at 1, so brightness falls from 148 on the first call to 50 when it
    // reaches 100. The next call performs the skip.
    if (pause_skip_count <= 100) {
        const int b = 150 - pause_skip_count;
        set_draw_brightness(b, b, b);
        return;
    }
    gl.skip_count += 1;
    gl.skip_request = 1;
    pause_skip_count = 0;
    scenario.part_clock = 219;
    // Restores full brightness before leaving, or the following scene would be drawn dark.
    set_draw_brightness(255, 255, 255);
    gl.func_state = pause_return_state;
    pause_cursor = 0;
    drop_capture();
}

}  // namespace

void scene_pause() { draw_graphic(0, 0, capture_graphic, 0); }

bool pause_skip_allowed(const char** text) {
    const int32_t m = cleared(gl.stage, gl.route);
    bool allowed = false;
    // The rules run in order and later ones overwrite both text and result. This first group
    // always sets a text, so the caller never gets an empty pointer.
    if (m != 0 && gl.mode == 0 && stage_moving == 0) {
        *text = "スキップ（クリア済みMISSION）";
        allowed = true;
    } else if (gl.mode != 0) {
        *text = "スキップできません（TRAINING）";
    } else if (stage_moving != 0) {
        *text = "ステージ移動中はスキップできません";
    } else {
        *text = "スキップできません（未クリア）";
    }
    if (gl.mode == 0 && m == 0) {
        // An uncleared mission is refused from stage 19 on, before the shared pair is looked at.
        if (gl.stage >= 19) {
            *text = "スキップできません（ラストステージスキップ不可）";
            allowed = false;
        } else if (shared_mission_cleared(gl.stage, gl.route)) {
            *text = "スキップ（クリア済みSHARED MISSION）";
            allowed = true;
        }
    }
    // For cleared missions the limit starts one stage later: a cleared stage 19 can be skipped,
    // stage 20 cannot.
    if (gl.mode == 0 && m != 0 && gl.stage >= 20) {
        *text = "スキップできません（ラストステージスキップ不可）";
        allowed = false;
    }
    // Stands last so that playback overrides every permission above.
    if (playback()) {
        *text = "スキップできません（REPLAY）";
        allowed = false;
    }
    return allowed;
}

const char* mission_condition_text(int kind, int stage, int route, int32_t mark) {
    if (kind < 0 || kind >= BONUS_KINDS) return "";
    // Kind 19 has no fixed text; the rest of the function words it for each mission.
    if (kind != 19) return bonus_text[kind];
    // Until it is marked the condition stays hidden as question marks, except on stage 11, routes
    // 0 to 2.
    if (mark != 1) return (stage == 11 && route >= 0 && route <= 2) ? "アオ生存ルートクリア" : "？？？";
    if (route >= 0 && route <= 2) {
        if (stage == 9) return "クリア済みでもう一度クリア";
        if (stage == 10) return "一回目のボス戦で削りきる";
        if (stage == 11) return "アオ生存ルートクリア";
        return "";
    }
    if (route >= 3 && route <= 5) {
        const bool cut = (stage == 9 && route == 4) || (stage == 10 && (route == 3 || route == 5)) || stage == 13 ||
                         stage == 16 || (stage == 14 && route == 3) || (stage == 15 && route == 5) ||
                         (stage == 20 && route == 5);
        return cut ? "ボス戦で削りきる" : "";
    }
    return "";
}

void draw_pause_menu(const char* const* entries) {
    int n = 0;
    while (n < PAUSE_ENTRIES_MAX && entries[n] != nullptr) ++n;
    // An empty list has no valid cursor position, so it leaves before the wrap-around.
    if (n == 0) return;
    // A state of 1 is the first frame of a press, so holding the key moves the cursor once.
    if (CheckStatePad(key_config.up) == 1) {
        pause_cursor = pause_cursor <= 0 ? n - 1 : pause_cursor - 1;
        play_sound(se_handle[49], PLAY_BACK, 1);
    }
    if (CheckStatePad(key_config.down) == 1) {
        pause_cursor = pause_cursor >= n - 1 ? 0 : pause_cursor + 1;
        play_sound(se_handle[49], PLAY_BACK, 1);
    }
    set_blend_mode(1, 80);
    draw_box(0, 0, 640, 480, make_color(0, 0, 0), 1);
    set_blend_mode(0, 0);
    draw_center_text(1, "一時停止", 0, 70);
    // The bar is sized to the longest entry, so its width stays the same as the cursor moves.
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const int w = measure_text_format_font(font_handle[0], "%s", entries[i]);
        if (w > widest) widest = w;
    }
    set_blend_mode(1, 100);
    // Must use the same 20 px spacing as the text below: cursor 2 puts the bar at 140 to 158.
    const int top = 100 + 20 * pause_cursor;
    draw_box(320 - widest / 2 - 10, top, 320 + widest / 2 + 10, top + 18, make_color(255, 255, 0), 1);
    set_blend_mode(0, 0);
    for (int i = 0; i < n; ++i) draw_center_text(0, entries[i], 0, 100 + 20 * i);
}

void pause_menu() {
    // Room for four entries and the closing nullptr.
    const char* entries[5] = {};
    int n = 0;
    const char* skip_text = nullptr;
    // Called for its text only; choose asks again when the entry is picked.
    pause_skip_allowed(&skip_text);
    entries[n++] = "再開する";
    entries[n++] = skip_text;
    entries[n++] = playback() ? "リプレイ終了" : "リタイア";
    // Left out in playback, which makes the list three long and keeps the cursor off the retry
    // case.
    if (!playback()) entries[n++] = "リトライ";
    entries[n] = nullptr;
    draw_pause_menu(entries);

    set_draw_filter_mode(1);
    draw_graphic_rotated(320, 280, 0.8, 0, key_graph, 1, 0);
    set_draw_filter_mode(0);
    if (gl.mode == 0) draw_mission_window();

    // While the fade runs, confirm and quick retry are not read, so it cannot be interrupted by
    // another choice.
    if (pause_skip_count != 0) {
        run_skip();
        return;
    }
    if (CheckStatePad(key_config.shot) == 1) {
        choose();
    } else if (config.quick_retry == 1 && CheckStatePad(key_config.start) > 50) {
        if (playback()) {
            pause_retire(pause_return_state);
        } else {
            pause_retry(pause_return_state);
        }
    }
}

void pause_retire(int return_scene) {
    if (playback()) {
        // Playback goes straight to scene 25. A live run returns to its own scene with
        // exit_request 1, leaving that scene to carry out the exit.
        gl.func_state = 25;
        pause_cursor = 0;
    } else {
        pause_cursor = 0;
        gl.exit_request = 1;
        gl.func_state = return_scene;
    }
    drop_capture();
}

void pause_retry(int return_scene) {
    // Returns with everything untouched, so the pause simply continues.
    if (playback()) {
        print_debug_overlay("予期せぬエラー（リトライ）");
        return;
    }
    // Same route back as retiring, told apart by the value 2.
    gl.exit_request = 2;
    gl.func_state = return_scene;
    pause_cursor = 0;
    drop_capture();
}
