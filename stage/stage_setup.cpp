// Scene 99, in one frame: every battle record emptied, the player built for
// the chosen character (the replay's during playback), the companion put in
// place, the stage's sprites, waves, boss assets, opening text and blocks
// loaded, and the action scene left ready with its opening text.
#include "stage/stage_setup.h"

#include "player/player.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "menu/records.h"
#include "online/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/chara_assets.h"
#include "stage/scenario_load.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "stage/text_engine.h"

#include <algorithm>
#include <iterator>

namespace {

void story_flags_of_final_chapter(int stage, int route) {
    if (stage != 17 || gl.mode != 0) return;
    auto raise = [](int i) {
        if (progress.story_flag[i] == 0) progress.story_flag[i] = 1;
    };
    raise(0);
    if (route == 3 || route == 4) raise(1);
    if (route == 5) raise(3);
}

void reset_gl() {
    gl.road_time = 1;
    gl.boss_time = 1;
    gl.play_time = 1;
    gl.spawn_count = 0;
    gl.kill_count = 0;
    gl.screen_enemies = 0;
    gl.active_point = 0;
    gl.section = 0;
    gl.back_num = 0;
    gl.backG_eff = 0;
    gl.action_on = 0;
    gl.frame = 0;
    gl.count = 1;
    gl.skip_request = 0;
    gl.skip_count = 0;
    gl.exit_request = 0;
    gl.ending = 0;
    gl.replay_ending = 0;
}

// In this order; every slot whole, so that nothing of the last run is left.
void empty_records() {
    clear_player();
    for (Shot& s : shot) clear_shot(s);
    clear_blade_combo();
    heal_kit_used = 0;
    // Last stage's slot-3 hold and slot-5 sets count as none on the first frame.
    riel_held = 0;
    aim_pose = 0;
    aim_prev_pose = 0;
    // The blade-hit angles turn from the stage's start, so a playback turns them alike.
    blade_hit_count = 0;
    clear_special();
    for (Companion& c : companion) clear_companion(c);
    for (Enemy& e : enemy) clear_enemy(e);
    for (Wave& w : wave) clear_wave(w);
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    for (Barrage& b : barrage) clear_barrage(b);
    for (Blade& b : blade) clear_blade(b);
    for (Effect& e : effect) clear_effect(e);
    for (Emitter& e : emitter) clear_emitter(e);
    back_bright = 0;
    fade_bright = 0;
    flash.strength = 0;
    flash.colour = 0;
    clear_shake();
    clear_boss();
    for (Block& b : block) clear_block(b);
    clear_scroll();
    for (int32_t& v : back_size) v = 0;
    front_offset = 0;
    shelter_flag = 0;
    for (Pickup& p : pickup) clear_pickup(p);
    for (Item& it : item) clear_item(it);
    battle = Battle{};
    // The sprite rules' kept idle draws start every stage afresh, so that a
    // replay meets the values its recording met.
    tial_idle_variant = 0;
    jey_idle_variant = 0;
    ai_idle_variant = 0;
    kei_idle_variant = 0;
    kotori_idle_variant = 0;
    kcyan_idle_pick = 0;
    anglay_idle_pick = 0;
    calm_idle_pick = 0;
    flor_idle_pick = 0;
    weno_idle_variant = 0;
    luna_idle_roll = 0;
    sumire_idle_roll = 0;
    win_idle_roll = 0;
    // Written before the fight reads them, but hashed: a stale value from an
    // earlier fight would tell a playback apart from its recording.
    yagami_wings_step = 0;
    weno_wind_on = weno_vortex_on = weno_escorts_on = weno_ghost_on = 0;
    rush_curve_start = 0;
    rush_turn_sign = 0;
    every2_form2_start = 0;
    replay.route_flag = 0;   // a playback takes the file's after these resets
}

void force_character(int stage, int route) {
    if (stage == 17 && route == 5) progress.sortie_chara = 3;
    if (stage == 19 && route >= 3 && route <= 5) progress.sortie_chara = 5;
    player.chara = progress.sortie_chara;
}

// Playback: the replay's character, mode, stage and build; the player's own
// build goes aside until the playback ends.
void take_replay(int* stage, int* route) {
    replay.state = 1;
    replay_read(replay.play_folder, replay.play_slot);
    *stage = gl.stage;
    *route = gl.route;
    progress.sortie_chara = player.chara;
    replay_keep[0] = progress.active_point;
    replay_keep[1] = progress.material_point;
    replay_keep[2] = progress.temp_stock[2];
    replay_keep[3] = progress.temp_item[2];
    save_build();
    restore_build(replay_build, player.chara);
}

void take_build(int* stage, int* route) {
    if (replay.state == 2) {
        take_replay(stage, route);
    } else if (replay.state == 0 && mode_cursor == 3) {
        save_build();
        if (player.chara != 8 && event_run == 1) {
            fixed_build();
            if (player.chara >= 0 && player.chara < EQUIP_ROWS) progress.equip[player.chara][4] = event_info.rule;
        }
    }
}

void player_values() {
    player_stats(player.chara);
    player.hp = player.hp_max;
    player.shot_power = player.shot_base;
    player.blade_power = player.blade_base;
    player.bomb_power = player.bomb_base;
    player.healer_at_start = progress.temp_item[2];
    std::copy(std::begin(progress.orbs), std::end(progress.orbs), std::begin(player.orbs_at_start));
}

void load_character() {
    switch (player.chara) {
    case 0: load_ao(); break;
    case 1: load_bisq(); break;
    case 2: load_cyan(); break;
    case 3: load_riel(); break;
    case 4: load_sepia(); break;
    case 5: load_aim(); break;
    case 8:
        load_graphic_grid("etc/data/img/char/ac/auto/vuzuriv.png", 8, 4, 2, 64, 64, chara_graph[8][1]);
        load_graphic_grid("etc/data/img/char/ac/auto/vuzuriv_bust.png", 8, 4, 2, 64, 64, chara_bust_graph[8][1]);
        break;
    default: break;   // 6 and 7 have no sprites
    }
}

}  // namespace

void stage_setup(int stage, int route) {
    clear_debug_overlay();
    clamp_status();
    if (progress.player_id == 0) save_data();
    story_flags_of_final_chapter(stage, route);
    reset_gl();
    empty_records();
    free_stage_graph();
    for (int i = 90; i < SE_COUNT; ++i) delete_graphic(se_handle[i]);
    player.x = 160.0;
    player.y = 176.0;
    player.angle = PI / 2;
    player.frame = 4;
    force_character(stage, route);
    if (progress.vuzuriv_open == 1) vuzuriv_load_active();
    replay_reset_input();
    take_build(&stage, &route);
    vuzuriv_setup();
    vuzuriv_reset();
    player_values();
    load_character();
    for (int u = 0; u < COMPANION_COUNT; ++u) {
        if (companion[u].present != 0) {
            load_vuzuriv_graph(companion[u].record.type, companion[u].record.variant, vuzuriv_graph[u]);
        }
    }
    shelter_flag = 0;
    load_story(stage);
    load_stage_assets(stage, route);
    apply_volume();
    scenario_clear();
    if (gl.mode == 0) load_text(stage, route, 0);
    load_stage(stage);
    get_graphic_size(back_graph[0], &back_size[0], &back_size[1]);
    get_graphic_size(front_graph, &back_size[2], &back_size[3]);
    text_mode = 1;
    back_bright = 255;
}

void scene_stage_setup() { stage_setup(gl.stage, gl.route); }
