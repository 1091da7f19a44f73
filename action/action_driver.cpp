// Scene 100: the stage driver decides which part of the stage runs, starts
// parts when texts end (reseeding the generator so that replays reproduce),
// starts the mid and closing texts, and runs one world frame in fixed order.
#include "action/action_scene.h"

#include "action/action_layers.h"
#include "action/blocks.h"
#include "action/boss_hp_hold.h"
#include "action/effects.h"
#include "action/hit_passes.h"
#include "action/items.h"
#include "action/backdrop.h"
#include "action/draw_prims.h"
#include "action/emitters.h"
#include "action/geometry.h"
#include "action/hud.h"
#include "player/player.h"
#include "boss/boss.h"
#include "boss/records.h"
#include "enemy/enemy.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/chara_assets.h"
#include "stage/scenario_load.h"
#include "stage/stage_csv.h"
#include "stage/story_csv.h"
#include "stage/text_engine.h"

void (*action_pass_observer)() = nullptr;

namespace {

constexpr int PLAY_TIME_MAX = 360000;
constexpr int COUNT_WRAP = 36000000;
constexpr int TEXT_FRAMES_MAX = 1000;
constexpr int PART_DELAY = 220;       // frames from a part's end to its text
constexpr int TRAINING_END = 150;     // frames from the boss's fall to the result
constexpr int CPU_SEED = 856047;      // the computer-driven character always fights the same run

void clear_shots() {
    for (Shot& s : shot) clear_shot(s);
}

void clear_effects() {
    for (Effect& e : effect) clear_effect(e);
}

void clear_emitters() {
    for (Emitter& e : emitter) clear_emitter(e);
}


void restart_auras() {
    effect_player(11);
    effect_player(17);
}

void world_step(int stage) {
    block_main();
    player_status();
    player_main(player.chara);
    item_main();
    if (player.freeze == 0) {
        enemy_spawn();
        enemy_main();
        boss_main(stage);
        bullet_group_main();
        blade_update(0);
    } else {
        boss_hp_charge();
    }
    blade_update(1);
    hit_shot();
    hit_blade();
    hit_bullet();
    hit_wall();
    pickup_main();
    item_collect();
    boss_hp_hold();
    shake_main();
    emitter_main();
    effect_main();
}

void advance_clocks() {
    if (gl.play_time < PLAY_TIME_MAX) {
        if (boss.active == 0 && boss.state == 0 && gl.wait_flag == 0) {
            gl.road_time += 1;
            gl.play_time += 1;
        } else if (boss.active == 1) {
            gl.boss_time += 1;
            gl.play_time += 1;
        }
    }
    gl.count = gl.count < COUNT_WRAP ? gl.count + 1 : 60;
}

}  // namespace

void clear_blades() {
    for (Blade& b : blade) clear_blade(b);
}

// A shake that a script started (@N) runs as long as the reader paced the text,
// and shake_main draws while it runs: every part after a text starts without it.
void end_text_shake() { clear_shake(); }

// The opening text ended: the road part starts.
void start_road_part(int stage, bool music) {
    end_text_shake();
    action_start();
    if (music) stage_bgm(stage);
    if (replay.state == 0) {
        replay.seed[0] = now_ms();
        replay.fps_sum = 0;
    }
    seed_random(replay.seed[0]);
    pad_clear_request = 1;
}

// The mid text ended: the boss part starts.
void start_boss_part(int stage) {
    end_text_shake();
    gl.action_on = 1;
    gl.frame = 0;
    boss.form = 1;
    stage_bgm(stage);
    if (replay.state == 0) replay.seed[1] = now_ms();
    seed_random(replay.seed[1]);
    reset_for_boss();
    pad_clear_request = 1;
}

void story_mid_text(int stage, int route) {
    if (text_mode != 0) return;
    const bool skipping = gl.skip_request == 1 && boss.active == 0;
    if (gl.kill_count != required_kills && !skipping) return;
    scenario.part_clock += 1;
    if (scenario.part_clock != PART_DELAY) return;
    if (gl.skip_request == 1) {
        // The stage stands where the road part would have ended.
        for (const Wave& w : wave) {
            if (w.state == 1 && w.screen == 0 && w.max_alive == 0) scroll_pos += 640;
        }
    }
    reset_for_mid_text();
    scenario_clear();
    stop_bgm();
    gl.kill_count = required_kills;
    load_text(stage, route, 1);
    text_mode = 1;
}

namespace {

// Returns false when the driver hands over to the result screen this frame.
bool story_text_end(int stage) {
    if (scenario.end != 1 || text_mode != 1) return true;
    if (scenario.end_clock == 0) start_fade();
    scenario.end_clock += 1;
    if (scenario.end_clock != 1) return true;
    text_mode = 0;
    release_stage_texts();
    if (gl.section == 0 && gl.kill_count == 0) {
        start_road_part(stage, true);
    } else if (gl.section == 0 && gl.kill_count == required_kills) {
        start_boss_part(stage);
    } else if (gl.section == 1) {
        stop_bgm();
        gl.func_state = 25;
        start_fade();
        return false;
    }
    if (gl.section == 0) gl.kill_count = 0;
    return true;
}

void story_closing_text(int stage, int route) {
    if (text_mode != 0) return;
    if (gl.section != 1 && !(boss.active == 1 && gl.skip_request == 1)) return;
    scenario.part_clock += 1;
    if (scenario.part_clock == 1) clear_blades();
    if (scenario.part_clock != PART_DELAY) return;
    gl.section = 1;
    reset_for_end_text();
    scenario_clear();
    stop_bgm();
    load_text(stage, route, 2);
    text_mode = 1;
    gl.result_stage = stage;
}

void action_story(int stage, int route) {
    if (!story_text_end(stage)) return;
    story_mid_text(stage, route);
    story_closing_text(stage, route);
    action_update(stage);
}

// The opening text of a training course ended: its one seeded part starts.
void begin_training_part() {
    text_mode = 0;
    end_text_shake();
    seed_stage();
    gl.action_on = 1;
    gl.frame = 0;
}

void action_training(int stage) {
    if (text_mode == 1) {
        begin_training_part();
        boss.form = 1;
        for (Enemy& e : enemy) clear_enemy(e);
        for (Wave& w : wave) clear_wave(w);
        stage_bgm(stage);
        reset_for_boss();
        pad_clear_request = 1;
    }
    if (gl.section == 1) {
        scenario.part_clock += 1;
        if (scenario.part_clock == TRAINING_END) {
            stop_bgm();
            gl.result_stage = stage;
            gl.next_state = 25;
            gl.capture = 1;
            gl.func_state = 12;
        }
    }
    action_update(stage);
}

void action_hard_training(int stage) {
    if (text_mode == 1) {
        begin_training_part();
        if (gl.section == 0 && gl.kill_count == 0) {
            action_start();
            stage_bgm(stage);
        }
        pad_clear_request = 1;
    }
    // The boss arrives without a text and without a new seed: no part start.
    if (gl.section == 0 && boss.form == 0 && gl.kill_count == required_kills) {
        gl.action_on = 1;
        boss.form = 1;
        stage_bgm(stage);
    }
    if (gl.section == 1) {
        scenario.part_clock += 1;
        if (scenario.part_clock == TRAINING_END) {
            stop_bgm();
            gl.result_stage = stage;
            gl.func_state = 25;
            start_fade();
        }
    }
    action_update(stage);
}

void run_driver() {
    if (gl.sp_flag == 1) {
        action_main_sp(gl.stage, gl.route);
    } else {
        action_main(gl.stage, gl.route);
    }
}

}  // namespace

void action_update(int stage) {
    if (text_mode == 1) {
        if (scenario.text_frames < TEXT_FRAMES_MAX) scenario.text_frames += 1;
        text_main();
    } else if (text_mode == 0 && gl.frame > 0) {
        world_step(stage);
        advance_clocks();
    }
    graph_action();
}

void action_main(int stage, int route) {
    switch (gl.mode) {
    case 0: action_story(stage, route); break;
    case 1: action_training(stage); break;
    case 2: action_hard_training(stage); break;
    default: action_update(stage); break;
    }
}

void seed_stage() {
    if (replay.state == 0) {
        replay.seed[0] = player.chara == 8 ? CPU_SEED : now_ms();
        replay.fps_sum = 0;
    }
    seed_random(replay.seed[0]);
}

void action_start() {
    gl.action_on = 1;
    gl.frame = 0;
    gl.count = 1;
    gl.wait_flag = 1;
}

void release_stage_texts() {
    for (auto& row : face_graph) {
        for (int h : row) delete_graphic(h);
    }
    for (auto& row : body_graph) {
        for (int h : row) delete_graphic(h);
    }
    for (int h : picture_graph) delete_graphic(h);
}

// Written out field by field: the player keeps its stats, HP, bombs, tension
// and timers across the part start.
void reset_for_boss() {
    clear_shots();
    clear_blade_combo();
    for (Blade& b : blade) {
        if (b.follow == 1) clear_blade(b);
    }
    player.x = 160.0;
    player.y = 176.0;
    player.angle = PI / 2;
    player.state = 0;
    player.invincible = 0;
    player.hurt = 0;
    player.hyper = 0;
    player.heal = 0;
    player.moved = 0;
    player.graze_flash = 0;
    player.frame = 0;
    player.anim = 0;
    player.hit_taken = 0;
    player.slow = 0;
    player.boost = 0;
    player.slow_request = 0;
    player.move_lock = 0;
    player.firing = 0;
    player.special_hold = 0;
    player.shot_cnt = 0;
    player.slash_cool = 0;
    player.aim_flag = 0;
    player.idle = 0;
    player.gauge = 0;
    player.dash_cnt = 0;
    player.dash_angle = 0;
    player.hit_cool = 0;
    player.boss_near = 0;
    player.stop_cycle = 0;
    player.freeze = 0;
    player.afterimage = 0;
    player.afterimage_x = 0;
    player.afterimage_y = 0;
    player.hit_dx = 0;
    player.hit_dy = 0;
    for (Afterimage& a : player.afterimages) a = Afterimage{};
    player.push_x = 0;
    player.stored_slashes = 0;
    player.stored_hits = 0;
    vuzuriv_reset();
    gl.wait_flag = 0;
}

void reset_for_mid_text() {
    clear_shots();
    clear_blade_combo();
    clear_special();
    for (Enemy& e : enemy) clear_enemy(e);
    for (Wave& w : wave) clear_wave(w);
    for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    clear_blades();
    clear_emitters();
    clear_effects();
    for (Item& it : item) clear_item(it);
    clear_shake();
    gl.count = 1;
    restart_auras();
    gl.skip_request = 0;
    stage_moving = 0;
}

void reset_for_end_text() {
    clear_shots();
    clear_blade_combo();
    clear_special();
    clear_shake();
    clear_effects();
    clear_emitters();
    restart_auras();
    for (Barrage& b : barrage) clear_barrage(b);
    player.boss_hp_saved = boss.hp;
    clear_boss();
    gl.count = 1;
    stop_se_all();
}

int fast_forward_passes() {
    if (progress.fast_forward != 1 || (replay.state != 1 && player.chara != 8)) return 1;
    if (key_count[KEY_2] > 0) return 2;
    if (key_count[KEY_5] > 0) return 5;
    if (key_count[KEY_9] > 0) return 9;
    return 1;
}

bool fast_forward_may_continue() {
    return gl.func_state == 100 && text_mode == 0 && player.hp > 0 && gl.exit_request == 0;
}

// Every extra pass runs only with its own input word and in the scene it was
// recorded in, so that a defeat or a text start is met on the pass it happens.
void scene_action() {
    const int passes = fast_forward_passes();
    for (int p = 0; p < passes; ++p) {
        if (p > 0) {
            if (!fast_forward_may_continue()) break;
            if (gl.func_state != 10) {
                gl.frame += 1;
                if (gl.frame > FRAME_WRAP) gl.frame = 1;
            }
            update_key();
            update_pad();
            if (!fast_forward_may_continue()) break;
        }
        run_driver();
        if (action_pass_observer != nullptr) action_pass_observer();
    }
}
