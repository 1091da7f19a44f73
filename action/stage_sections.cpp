// The special chapters (stages 10, 11, 17, 19, 20 and 21): boss fights in
// several forms, each form ended by a text, with the character, the boss
// sheets or the background changed between forms and, on stages 11 and 20,
// the ending branch chosen on the way.
#include "action/action_scene.h"

#include "boss/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/chara_assets.h"
#include "stage/records.h"
#include "stage/scenario_load.h"
#include "stage/text_engine.h"

#include <cstdio>

namespace {

constexpr int PART_DELAY = 220;   // frames from a form's fall to its text
constexpr int LONG_DELAY = 500;   // the last forms of stages 20 and 21
constexpr int BGM_AI = 13;
constexpr int BGM_AI_LAST = 14;
constexpr int BGM_WENO = 29;
constexpr int BGM_KCYAN = 40;
constexpr int BGM_KCYAN_21 = 43;

// The seed of the k-th fighting part: drawn from the clock in live play only.
void seed_part(int k) {
    // A playback skips this block and reseeds from the stored replay.seed[k], which repeats the
    // random sequence of the recorded part. Part 0 also restarts the frame rate sum.
    if (replay.state == 0) {
        replay.seed[k] = now_ms();
        if (k == 0) replay.fps_sum = 0;
    }
    seed_random(replay.seed[k]);
}

// A form's fight starts: nothing between the seed and its first frame draws.
void begin_form(int form, int k) {
    // The form number and the seed index k are passed apart because they do not line up across
    // stages: stage 11 starts form 1 with seed 0, stage 17 starts it with seed 1. The seed is set
    // before reset_for_boss(), so whatever that call draws comes from the new sequence.
    end_text_shake();
    gl.action_on = 1;
    gl.frame = 0;
    boss.form = form;
    seed_part(k);
    reset_for_boss();
    pad_clear_request = 1;
}

bool chapter_over = false;   // set by the last section start

void fade_out(int next) {
    // section_start() turns this flag into its false result, which makes action_main_sp() return
    // before the drivers and the action update run again.
    chapter_over = true;
    stop_bgm();
    stop_se_all();
    gl.func_state = next;
    start_fade();
}

// Each handle is zeroed after it is freed, so a shorter sheet loaded later leaves zeros in the
// cells it does not fill, not handles of deleted pictures.
void delete_row(int row) {
    for (int& h : boss_graph[row]) {
        delete_graphic(h);
        h = 0;
    }
}

// Loads into the row from cell `from` on and passes the room left as the limit, so two sheets can
// share a row. The callers empty the row with delete_row() first.
void reload_row(int row, int from, const char* path, int cells, int across, int down, int w, int h) {
    load_sheet_into(path, cells, across, down, w, h, &boss_graph[row][from], BOSS_CELLS - from);
}

void switch_character(int c, bool full_hp) {
    player.chara = c;
    // The health is read before player_stats() sets up the new character and written back
    // afterwards, unless the form is to start at the new maximum.
    const int hp = player.hp;
    player_stats(c);
    player.hp = full_hp ? player.hp_max : hp;
    free_chara_graph();
    if (c == 0) load_ao();
    if (c == 1) load_bisq();
    if (c == 3) load_riel();
}

void replace_back(const char* path) {
    // The old picture is freed before its handle is overwritten; after that nothing here could
    // reach it.
    delete_graphic(back_graph[1]);
    back_graph[1] = load_graphic(path);
}

// Kcyan's second form: the route's eight sheets, stand in row 0, move and
// back in row 1, the attacks in rows 2 to 4, transformation and damage in 5.
void load_kcyan_second(int route) {
    // Routes 4 and 5 cross over: route 4 takes kcyan3 and route 5 takes kcyan2. With another route
    // nothing is loaded, and the rows stay as the caller left them.
    const char* folder = route == 3 ? "kcyan1" : route == 4 ? "kcyan3" : route == 5 ? "kcyan2" : nullptr;
    if (folder == nullptr) return;
    // The digit at the end of the folder name is also part of the file names: route 4 gives c = 3
    // and paths such as kcyan3/kcyan2p_c3_make_efb.png.
    const int c = folder[5] - '0';
    // The last two numbers are the row and the first cell. Row 1 holds the move in cells 0 to 11
    // and the back in 12 to 23; row 5 holds the transformation in 0 to 17 and the damage in 18 and
    // 19. Ranges within a row must not overlap.
    struct Sheet {
        const char* name;
        int cells, across, down, row, from;
    } const sheets[] = {
        {"teisi_efb192", 12, 6, 2, 0, 0},    {"idou_efb192", 12, 6, 2, 1, 0},   {"back_efb192", 12, 6, 2, 1, 12},
        {"jkougeki_efb", 16, 8, 2, 2, 0},    {"kkougeki_efb", 16, 8, 2, 3, 0},  {"skougeki_efb", 16, 8, 2, 4, 0},
        {"damage_efb192", 2, 1, 2, 5, 18},   {"make_efb", 18, 9, 2, 5, 0},
    };
    for (const Sheet& s : sheets) {
        char path[128];
        std::snprintf(path, sizeof path, "etc/data/img/enemy/%s/kcyan2p_c%d_%s.png", folder, c, s.name);
        reload_row(s.row, s.from, path, s.cells, s.across, s.down, 192, 128);
    }
}

void kcyan_back(int stage, int route, int look) {
    // Unlike the sheet folders, the backgrounds follow the route in order, as route - 2. Stage 20,
    // route 4, look 3 gives kcyan2/kcybg22_3.jpg. For other routes the current background stays.
    if (route < 3 || route > 5) return;
    char path[96];
    std::snprintf(path, sizeof path, "etc/data/img/back/kcyan%d/kcybg%d%d_%d.jpg", stage == 20 ? 2 : 3,
                  stage == 20 ? 2 : 3, route - 2, look);
    replace_back(path);
}

// ---- section starts: once when a text has ended -----------------------------------

void sp_start_10(int stage) {
    // Section 0 covers two texts, told apart by the kill count: 0 after the opening text,
    // required_kills after the one before the boss. Later sections are named after the form that
    // has just fallen.
    if (gl.section == 0 && gl.kill_count == 0) {
        start_road_part(stage, true);
    } else if (gl.section == 0 && gl.kill_count == required_kills) {
        start_boss_part(stage);
    } else if (gl.section == 1) {
        stage_bgm(stage);
        begin_form(2, 2);
        player.stop_cycle = 1;
        // The second form starts with at least three quarters of full health: with hp_max 1000, a
        // player at 400 is raised to 750 and one at 900 keeps 900.
        if (player.hp < player.hp_max * 0.25 * 3) player.hp = static_cast<int32_t>(player.hp_max * 0.25 * 3);
    } else if (gl.section == 2) {
        fade_out(25);
    }
}

void sp_start_11() {
    if (gl.section == 0 && gl.kill_count == 0) {
        stop_se_all();
        play_bgm(BGM_AI, BGM_RESTART);
        begin_form(1, 0);
    } else if (gl.section == 1) {
        begin_form(2, 1);
    } else if (gl.section == 2) {
        stop_se_all();
        play_bgm(BGM_AI_LAST, BGM_RESTART);
        begin_form(3, 2);
        delete_row(3);
        reload_row(3, 0, "etc/data/img/enemy/ai_shot_pain.png", 16, 8, 2, 96, 96);
    } else if (gl.section == 3) {
        fade_out(25);
        return;
    } else {
        return;
    }
    // Reached by the three form starts alone; the two returns above keep the flag untouched when
    // the chapter ends or no section matches.
    player.stop_cycle = 1;
}

void sp_start_17(int stage) {
    if (gl.section == 0 && gl.kill_count == 0) {
        start_road_part(stage, false);
    } else if (gl.section == 0 && gl.kill_count == required_kills) {
        stage_bgm(stage);
        begin_form(1, 1);
    } else if (gl.section == 1) {
        stage_bgm(stage);
        begin_form(2, 2);
        // Row 2 is left out, so its pictures stay in use for the later forms. The other rows are
        // emptied here before their new sheets go in.
        for (int row : {0, 1, 3, 4, 5}) delete_row(row);
        reload_row(0, 0, "etc/data/img/enemy/y_every_stop.png", 24, 6, 4, 96, 96);
        reload_row(1, 0, "etc/data/img/enemy/y_every_dash.png", 24, 6, 4, 96, 96);
        reload_row(3, 0, "etc/data/img/enemy/y_every_shot.png", 16, 8, 2, 96, 96);
        reload_row(5, 0, "etc/data/img/enemy/y_every_ko.png", 6, 3, 2, 96, 96);
        // Row 4 takes two sheets: the start effect in cells 0 to 8 and the loop from cell 9 on, so
        // the second offset must follow the first sheet's cell count.
        reload_row(4, 0, "etc/data/img/enemy/y_every_effect_start.png", 9, 9, 1, 200, 200);
        reload_row(4, 9, "etc/data/img/enemy/y_every_effect_loop.png", 10, 10, 1, 200, 200);
    } else if (gl.section == 2) {
        stage_bgm(stage);
        begin_form(3, 3);
        switch_character(0, true);
    } else if (gl.section == 3) {
        fade_out(25);
    }
}

void sp_start_19(int route) {
    if (gl.section == 0 && gl.kill_count == 0) {
        stop_se_all();
        play_bgm(BGM_WENO, BGM_RESTART);
        begin_form(1, 0);
    } else if (gl.section == 1) {
        play_bgm(BGM_WENO, BGM_RESTART);
        begin_form(2, 1);
        // Routes 3 and 4 hand the fight to character 1, other routes to character 3. The health
        // carries over, and again when the next section returns to character 0.
        switch_character(route == 3 || route == 4 ? 1 : 3, false);
    } else if (gl.section == 2) {
        stop_se_all();
        begin_form(3, 2);
        switch_character(0, false);
    } else if (gl.section == 3) {
        fade_out(25);
    }
}

// Stages 20 and 21.
void sp_start_20(int stage, int route) {
    if (gl.section == 0 && gl.kill_count == 0) {
        stop_se_all();
        begin_form(1, 0);
    } else if (gl.section == 1) {
        begin_form(2, 1);
    } else if (gl.section == 2) {
        stop_se_all();
        load_moya_heavy();
        for (auto& type : block_graph) {
            for (int h : type) delete_graphic(h);
        }
        begin_form(3, 2);
        // All rows are emptied, not just those the new sheets use, so no picture of the earlier
        // forms remains in a cell that load_kcyan_second() leaves unfilled.
        for (int row = 0; row < BOSS_SHEETS; ++row) delete_row(row);
        load_kcyan_second(route);
        kcyan_back(stage, route, 3);
    } else if (gl.section == 3) {
        stop_se_all();
        play_bgm(stage == 20 ? BGM_KCYAN : BGM_KCYAN_21, BGM_RESTART);
        load_moya_heavy();
        begin_form(4, 3);
        // The choice made in the text counts on stage 20 alone. The ending set here is read by
        // sp_sections_20(), which then waits 500 frames instead of 220 and shows text 5 instead of
        // 4.
        if (stage == 20 && scenario.chosen == 1) {
            gl.ending = 1;
            battle.special = 1;
        }
        kcyan_back(stage, route, 4);
    } else if (gl.section == 4) {
        fade_out(110);
    }
}

// Returns false when the chapter ended and the fade leaves the stage.
bool section_start(int stage, int route) {
    chapter_over = false;
    switch (stage) {
    case 10: sp_start_10(stage); break;
    case 11: sp_start_11(); break;
    case 17: sp_start_17(stage); break;
    case 19: sp_start_19(route); break;
    case 20: case 21: sp_start_20(stage, route); break;
    default: break;
    }
    // Cleared after the section starts, because they read the kill count to tell the opening text
    // from the one before the boss.
    gl.kill_count = 0;
    return !chapter_over;
}

// ---- section drivers: every action frame ---------------------------------------------

// The text after form n: `delay` frames after the form fell, or on the frame
// after a skip. Returns true on the frame the text is due; the caller loads it.
bool form_fell(int form, int delay, bool clear_skip) {
    // A driver asks about each form in turn; the form test lets one of them through, and once its
    // text is up text_mode stops the others.
    if (text_mode != 0 || boss.form != form) return false;
    if (gl.section != form && !(boss.active == 1 && gl.skip_request == 1)) return false;
    // The clock must stand at 0 when the form falls. With a delay of 220 the blades are cleared at
    // 1 and the text is due at 220; the test is for equality, so it passes on that one frame.
    scenario.part_clock += 1;
    if (scenario.part_clock == 1) clear_blades();
    if (scenario.part_clock != delay) return false;
    // A skip can come while the section still names the earlier form. Setting it here makes
    // section_start() choose the part after this form once the text ends.
    gl.section = form;
    if (clear_skip) gl.skip_request = 0;
    reset_for_end_text();
    scenario_clear();
    stop_bgm();
    return true;
}

void show_text(int stage, int route, int part) {
    load_text(stage, route, part);
    text_mode = 1;
}

void last_text(int stage, int route, int part) {
    show_text(stage, route, part);
    gl.result_stage = stage;
}

void set_ending() {
    gl.ending = 1;
    battle.special = 1;
}

// Stage 11's branch, taken as the text after the second form loads.
void decide_ending_11(int route) {
    if (route != 1 && route != 2) return;
    // A playback takes the branch from the recording. The progress record read below belongs to
    // the player and may have changed since the run was made.
    if (replay.state != 0) {
        if (gl.replay_ending == 1) set_ending();
        return;
    }
    bool any_bond = false;
    for (int b : progress.bond) any_bond = any_bond || b != 0;
    // On route 1 any one reason is enough: affinity[5] of 26 or more, no bond at all, or story
    // flag 13. On route 2 affinity[3] of 31 and bond[5] of 21 are needed together, unless story
    // flag 14 is set.
    if (route == 1 && (progress.affinity[5] > 25 || !any_bond || progress.story_flag[13] == 1)) set_ending();
    if (route == 2 && ((progress.affinity[3] > 30 && progress.bond[5] > 20) || progress.story_flag[14] == 1)) {
        set_ending();
    }
}

void sp_sections_10(int stage, int route) {
    story_mid_text(stage, route);
    // The texts after forms are numbered one higher than the form here and on stage 17; on stages
    // 11 and 19 the first form's text is part 1.
    if (form_fell(1, PART_DELAY, true)) show_text(stage, route, 2);
    if (form_fell(2, PART_DELAY, false)) last_text(stage, route, 3);
}

void sp_sections_11(int stage, int route) {
    if (form_fell(1, PART_DELAY, true)) show_text(stage, route, 1);
    if (form_fell(2, PART_DELAY, true)) {
        show_text(stage, route, 2);
        decide_ending_11(route);
    }
    if (form_fell(3, PART_DELAY, false)) {
        // gl.ending was settled when the second form's text loaded, so part 4 belongs to the
        // ending branch and part 3 to the ordinary one.
        if (route == 1 || route == 2) load_text(stage, route, gl.ending == 1 ? 4 : 3);
        text_mode = 1;
        gl.result_stage = stage;
    }
}

void sp_sections_17(int stage, int route) {
    story_mid_text(stage, route);
    if (form_fell(1, PART_DELAY, true)) show_text(stage, route, 2);
    if (form_fell(2, PART_DELAY, true)) show_text(stage, route, 3);
    if (form_fell(3, PART_DELAY, true)) last_text(stage, route, 4);
}

void sp_sections_19(int stage, int route) {
    if (form_fell(1, PART_DELAY, true)) show_text(stage, route, 1);
    if (form_fell(2, PART_DELAY, true)) show_text(stage, route, 2);
    if (form_fell(3, PART_DELAY, false)) last_text(stage, route, 3);
}

// Stages 20 and 21: the texts after the first three forms.
void kcyan_forms(int stage, int route) {
    for (int form = 1; form <= 3; ++form) {
        if (form_fell(form, PART_DELAY, true)) show_text(stage, route, form);
    }
}

void sp_sections_20(int stage, int route) {
    kcyan_forms(stage, route);
    // Read on each call, as the value is set when the fourth form starts, well after the first
    // forms have been handled.
    const bool second = gl.ending == 1;
    if (form_fell(4, second ? LONG_DELAY : PART_DELAY, false)) last_text(stage, route, second ? 5 : 4);
}

void sp_sections_21(int stage, int route) {
    kcyan_forms(stage, route);
    if (form_fell(4, LONG_DELAY, false)) last_text(stage, route, 4);
}

}  // namespace

void action_main_sp(int stage, int route) {
    if (gl.mode != 0) {
        print_debug_overlay("action_main_spでトレーニングフラグが1");
        action_update(stage);
        return;
    }
    if (scenario.end == 1 && text_mode == 1) {
        // The clock spreads the change over two frames: the fade starts on the first, and on the
        // second the text is released and the next section begins. Since the test is for exactly
        // 2, a section starts once per text.
        if (scenario.end_clock == 0) start_fade();
        scenario.end_clock += 1;
        if (scenario.end_clock == 2) {
            text_mode = 0;
            release_stage_texts();
            // The stage handed over to the result screen or the end roll.
            if (!section_start(stage, route)) return;
        }
    }
    // The driver runs before action_update(), so when a text falls due, text_mode is already 1 for
    // that frame's update.
    switch (stage) {
    case 10: sp_sections_10(stage, route); break;
    case 11: sp_sections_11(stage, route); break;
    case 17: sp_sections_17(stage, route); break;
    case 19: sp_sections_19(stage, route); break;
    case 20: sp_sections_20(stage, route); break;
    case 21: sp_sections_21(stage, route); break;
    default: break;
    }
    action_update(stage);
}
