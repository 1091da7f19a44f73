// The boss's per-frame entry: set-up when none stands, else the dispatch that
// pays out the training charge, detects the defeat and runs the cell's driver.
#include "boss/boss_setup.h"

#include "action/emitters.h"
#include "action/geometry.h"
#include "action/records.h"
#include "boss/boss.h"
#include "boss/boss_tables.h"
#include "action/damage.h"
#include "action/items.h"
#include "boss/barrages.h"
#include "boss/gagami.h"
#include "enemy/enemy_act.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "player/player.h"
#include "player/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "stage/chara_assets.h"
#include "stage/records.h"

namespace {

void set_hp(double hp) { boss.hp = boss.hp_max = hp; }

// The HP of the form before, under a new maximum.
void carry(double hp_max) {
    boss.hp = player.boss_hp_saved;
    boss.hp_max = hp_max;
}

// Overwrites size, range, through, no_cast_pose and frame_count from the table, so a row's own
// changes to these have to come after it.
void size_again() { boss_size_set(boss.kind); }

void set_gauge(double g) { boss.gauge = boss.gauge_max = g; }

// Fallback for rows without a case. Only HP and through are set, so the attack rate stays whatever
// the caller chose before its switch.
void setup_default() {
    boss.through = 1;
    set_hp(60000);
    print_debug_overlay("デフォのボス");
}

// Form 0 starts with full HP; on the rows with several forms the later ones carry over the saved
// HP, so damage already dealt still counts.
void setup_story_first(int row, int form) {
    boss.atk_rate = 1;
    switch (row) {
    case 1: set_hp(60000); break;
    case 2:
        set_hp(70000);
        boss.box_w = 70;
        boss.box_h = 45;
        break;
    case 3: set_hp(80000); break;
    case 4: set_hp(90000); break;
    case 5: set_hp(110000); break;
    case 6: set_hp(130000); break;
    case 7: set_hp(170000); break;
    case 8: set_hp(150000); break;
    case 9: set_hp(400000); break;
    case 10:
        if (form == 0) {
            set_hp(550000);
        } else {
            size_again();
            carry(550000);
            boss.stun_lv = 1;
        }
        break;
    case 11:
        boss.atk_rate = 2;
        if (form == 0) {
            size_again();
            set_hp(1000000);
            set_gauge(10000);
        } else if (form == 1) {
            size_again();
            carry(1000000);
            boss.stun_lv = 1;
            set_gauge(10000);
        } else {
            boss.atk_rate = 3;
            size_again();
            boss.stun_lv = 2;
            carry(1000000);
            // Only the current gauge is emptied; gauge_max keeps its earlier value, unlike with
            // set_gauge.
            boss.gauge = 0;
        }
        break;
    default: setup_default(); break;
    }
}

// How many of the strengthening levels 17..19 are set.
int strengthening() {
    int b = 0;
    for (int id = 17; id <= 19; ++id) {
        if (progress.item_level[id] == 1) b += 1;
    }
    return b;
}

void setup_story_second(int row, int route, int form) {
    boss.atk_rate = 3;
    const int b = strengthening();
    // One level gives 1.5 times the HP, two or three give double: a row of 500000 becomes 750000
    // or 1000000. Rows that call set_hp or carry directly are not scaled by this factor.
    const double f = b == 1 ? 1.5 : b >= 2 ? 2 : 1;
    auto scaled = [f](double hp) { set_hp(hp * f); };
    switch (row) {
    case 7: scaled(500000); break;
    case 8: scaled(route == 4 ? 500000 : 450000); break;
    case 9:
        if (route == 4) {
            scaled(1000000);
            boss.atk_rate = 2;
        } else {
            scaled(500000);
        }
        break;
    case 10:
        if (route == 4) {
            scaled(500000);
        } else {
            scaled(1000000);
            boss.atk_rate = 2;
        }
        break;
    case 11: scaled(600000); break;
    case 12: scaled(650000); break;
    case 13:
        scaled(1500000);
        boss.stun_lv = 1;
        break;
    case 14:
        if (route == 3) {
            scaled(1500000);
        } else {
            if (route == 4) load_moya_white();
            scaled(700000);
        }
        break;
    case 15:
        if (route == 3) {
            scaled(700000);
        } else if (route == 4) {
            scaled(1000000);
        } else {
            scaled(2000000);
            boss.stun_lv = 3;
            set_gauge(10000);
        }
        break;
    case 16:
        // The one row that grows by a quarter and a half.
        set_hp(b == 0 ? 1800000 : b == 1 ? 2250000 : 2700000);
        boss.stun_lv = 2;
        break;
    case 17:
        if (route == 3) {
            set_hp(1500000);
        } else if (route == 4) {
            // Routes 3 and 4 have a single set-up here. Only route 5 looks at the form: the second
            // refills to a larger maximum, the third carries the saved HP under that same maximum.
            set_hp(1000000);
        } else if (form == 0) {
            size_again();
            set_hp(1000000);
        } else if (form == 1) {
            size_again();
            set_hp(1500000);
        } else {
            size_again();
            carry(1500000);
        }
        break;
    case 18: scaled(1500000); break;
    case 19: {
        // This row has its own steps instead of the common factor: 3, 4 or 5 million. The attack
        // rate is still multiplied at the end.
        const double hp_max = b == 0 ? 3000000 : b == 1 ? 4000000 : 5000000;
        size_again();
        if (form == 0) {
            set_hp(hp_max);
            boss.stun_lv = 2;
        } else {
            carry(hp_max);
            boss.stun_lv = form == 1 ? 4 : 6;
        }
        break;
    }
    case 20:
    case 21:
        size_again();
        if (form == 0) {
            set_hp(30000000);
            boss.stun_lv = 2;
            // Replaces the 740 that boss_init put there, which works because the position is set
            // before the set-up runs.
            boss.x = 560;
        } else if (form == 1) {
            carry(30000000);
            boss.stun_lv = 4;
        } else if (form == 2) {
            // The third form neither refills nor carries: it starts at 13 of 20 million. The form
            // after it carries the saved HP under that same maximum.
            boss.hp_max = 20000000;
            boss.hp = 13000000;
            boss.stun_lv = 6;
        } else {
            carry(20000000);
            boss.stun_lv = 8;
        }
        boss.boost = b;
        break;
    default: setup_default(); break;
    }
    // Applied after the switch because some rows replace the base rate: with two levels the usual
    // 3 becomes 6, and a row that set 2 ends at 4.
    if (b == 1) {
        boss.atk_rate *= 1.5;
    } else if (b >= 2) {
        boss.atk_rate *= 2;
    }
}

void setup_training_first(int row) {
    boss.atk_rate = 1;
    switch (row) {
    case 1:
        set_hp(170000);
        boss.through = 1;
        break;
    case 2:
        set_hp(200000);
        boss.box_w = 70;
        boss.box_h = 45;
        break;
    case 3: set_hp(225000); break;
    case 4: set_hp(250000); break;
    case 5: set_hp(270000); break;
    case 6:
    case 7: set_hp(300000); break;
    case 8: set_hp(350000); break;
    case 9: set_hp(360000); break;
    case 10: set_hp(380000); break;
    case 11:
        set_hp(380000);
        // Written after boss_init received its form index, so the present set-up is unaffected; if
        // form still holds 3 at a later set-up, boss_main passes index 2.
        boss.form = 3;
        break;
    default: setup_default(); break;
    }
}

void setup_training_second(int row) {
    boss.atk_rate = 2;
    switch (row) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 9: case 11: case 12:
    case 14: case 15: case 16: case 17:
        set_hp(800000);
        break;
    case 8:
    case 10:
        // A non-zero level of subweapon 50 makes these two rows three times as hard, in both HP
        // and attack rate.
        if (subweapon_level(player.chara, 50) != 0) {
            set_hp(2400000);
            boss.atk_rate = 6;
        } else {
            set_hp(800000);
        }
        break;
    default: setup_default(); break;
    }
}

void setup_hard_first(int row) {
    boss.atk_rate = 3;
    switch (row) {
    case 1:
        set_hp(250000);
        boss.through = 1;
        break;
    case 2:
        set_hp(250000);
        boss.box_w = 70;
        boss.box_h = 45;
        break;
    case 3:
    case 4: set_hp(275000); break;
    case 5:
        // Replaces the size copied from the table. This has to happen before rebuild_half_images,
        // which cuts the frames by boss.w and boss.h.
        set_hp(300000);
        boss.w = 128;
        boss.h = 80;
        boss.range = 16;
        break;
    case 6:
    case 7: set_hp(325000); break;
    case 8: set_hp(350000); break;
    case 9: set_hp(380000); break;
    case 10: set_hp(390000); break;
    case 11:
        set_hp(400000);
        boss.no_cast_pose = 1;
        boss.form = 3;
        break;
    default: setup_default(); break;
    }
}

void setup_hard_second(int row) {
    boss.atk_rate = 2.2;
    switch (row) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 10:
    case 14: case 15: case 16: case 17:
        set_hp(800000);
        break;
    default: setup_default(); break;
    }
}

// Mode 0 picks its table of values by route, 0..2 or 3..5; modes 1 and 2 pick by category. A route
// or category outside these gets the default boss.
void setup_by_mode(int row, int form) {
    switch (gl.mode) {
    case 0:
        if (gl.route >= 0 && gl.route <= 2) {
            setup_story_first(row, form);
        } else if (gl.route >= 3 && gl.route <= 5) {
            setup_story_second(row, gl.route, form);
        } else {
            setup_default();
        }
        break;
    case 1:
        if (gl.category == 0) {
            setup_training_first(row);
        } else if (gl.category == 1) {
            setup_training_second(row);
        } else {
            setup_default();
        }
        break;
    case 2:
        if (gl.category == 0) {
            setup_hard_first(row);
        } else if (gl.category == 1) {
            setup_hard_second(row);
        } else {
            setup_default();
        }
        break;
    default: break;   // no HP: no driver runs either
    }
}

// The driver and the kind are both looked up with this column, so the two agree on the cell.
int table_column() { return gl.mode == 0 ? gl.route : gl.category; }

// The boss drawing uses the top and bottom halves of every frame.
void rebuild_half_images() {
    // The old halves are released before new ones are derived, since each set-up cuts all cells
    // again and would otherwise pile up images. The -1 marks a cell as empty.
    for (int s = 0; s < BOSS_SHEETS; ++s) {
        for (int c = 0; c < BOSS_CELLS; ++c) {
            delete_graphic(boss_upper_graph[s][c]);
            delete_graphic(boss_lower_graph[s][c]);
            boss_upper_graph[s][c] = -1;
            boss_lower_graph[s][c] = -1;
        }
    }
    const int half = boss.h / 2;
    for (int s = 0; s < BOSS_SHEETS; ++s) {
        for (int c = 0; c < BOSS_CELLS; ++c) {
            const int frame = boss_graph[s][c];
            int fw = boss.w;
            int fh = boss.h;
            get_graphic_size(frame, &fw, &fh);
            boss_upper_graph[s][c] = derive_graphic(frame, 0, 0, boss.w, half);
            // The lower part takes whatever the frame has left, not another half: with boss.h 80
            // and a frame 84 high, the upper part is 40 and the lower 44.
            boss_lower_graph[s][c] = derive_graphic(frame, 0, half, boss.w, fh - half);
        }
    }
}

void clear_barrages() {
    for (Barrage& b : barrage) clear_barrage(b);
}

// Runs once per fight: it sets state 3, while boss_dispatch asks for state 2. State 3 also keeps
// boss_main dispatching although active is 0, so the driver can play the defeat, with cnt
// restarted at 0 for it.
void defeat() {
    boss.active = 0;
    boss.state = 3;
    shake.active = 1;
    shake.count = 0;
    shake.duration = 40;
    shake.amplitude = 10;
    se_request[6] = 1;
    emitter_boss();
    boss_drop_items(1);
    boss_drop_items(1);
    clear_barrages();
    // The boss's own blades only go out; their other fields stay as they were.
    for (Blade& b : blade) {
        if (b.active == 1 && b.follow == 0) b.active = 0;
    }
    gl.section += 1;
    boss.cnt = 0;
}

}  // namespace

// Set-up needs both active and state at 0, so a beaten boss in state 3 is not set up again until
// its state is cleared. boss_init sets active, so the driver already runs in the set-up frame.
void boss_main(int bosspattern) {
    if (boss.form >= 1 && boss.form <= 4 && boss.active == 0 && boss.state == 0) {
        boss_init(bosspattern, boss.form - 1);
    }
    if (boss.active == 1 || boss.state == 3) boss_dispatch(bosspattern);
}

// The order matters: the kind gives the size, the mode's set-up may then override size, position
// and HP, and the half images are cut last from the final size.
void boss_init(int bosspattern, int form_index) {
    if (gl.mode != 2) {
        for (Enemy& e : enemy) clear_enemy(e);
        for (BulletGroup& g : bullet_group) clear_bullet_group(g);
    }
    boss.active = 1;
    boss.state = 1;
    boss.cnt = 0;
    boss.no_hit = 0;
    boss.enter_cnt = 0;
    boss.roll = -1;
    boss.act = 0;
    // A cell without a driver names no kind: the filler kind stands in.
    const int kind = boss_kind_cell(gl.mode, bosspattern, table_column());
    // boss_size_set ignores a negative kind, which would leave the previous boss's size in place.
    boss.kind = kind < 0 ? 0 : kind;
    boss_size_set(boss.kind);
    boss.x = 740;
    boss.y = 176;
    boss.ang = HALF_PI;
    setup_by_mode(bosspattern, form_index);
    rebuild_half_images();
    clear_barrages();
}

void boss_dispatch(int bosspattern) {
    // Paid out before the defeat test, so a boss with HP still owed survives a killing hit: at
    // -2000 HP with 20000 owed it goes to 3000 with 15000 left, and no defeat follows.
    boss_hp_charge();
    if (boss.state == 2 && boss.hp <= 0 && boss.charge_hp <= 0) defeat();
    const BossDriver driver = boss_table_cell(gl.mode, bosspattern, table_column());
    // Also runs in the frame of the defeat, after the state has changed. Empty table cells are
    // skipped.
    if (driver != nullptr) driver();
}
