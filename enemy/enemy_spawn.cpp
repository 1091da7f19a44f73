// Enemy slots and spawners. Every spawner takes a slot, clears it and fills it
// by the same steps; only the HP and power rules and a few fields differ.
#include "enemy/enemy_spawn.h"

#include "action/effects.h"
#include "action/damage.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/enemy_table.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/gl.h"
#include "stage/records.h"

namespace {

bool owns_group(int i) {
    for (const BulletGroup& g : bullet_group) {
        if (g.state != 0 && g.owner == i) return true;
    }
    return false;
}

// Step 1: the kind, with a variant outside 0..3 taken as 0.
void fill_kind(int i, int p, int v) {
    Enemy& e = enemy[i];
    clear_enemy(e);
    e.active = 1;
    e.pattern = p;
    e.variant = (v < 0 || v > 3) ? 0 : v;
}

// Step 2: HP from the table, with the hard-training factor.
int table_hp(int p, int v) {
    const int h = enemy_hp_table[p][v];
    int hp = h;
    if (gl.mode == 2 && h <= 8000) hp = static_cast<int>(h * 1.5);
    if (hp == 0) hp = 500;
    return hp;
}

// Step 3: power by mode and route; a negative power stays negative.
int table_power(int p, int v) {
    int a = enemy_power_table[p][v];
    if (gl.mode == 2) a *= 2;
    if (gl.mode == 0 && gl.route >= 3) a *= 4;
    if (a == 0) a = 3;
    return a;
}

void set_hp(int i, int hp) {
    enemy[i].hp = hp;
    enemy[i].hp_max = hp;
    battle.enemy_hp_total += hp;
}

// Steps 4 to 6 (and 7 when `drops` is set); the HP must be in place.
void fill_rest(int i, bool attributes) {
    Enemy& e = enemy[i];
    const int p = e.pattern;
    e.grade = enemy_grade_table[p][e.variant];
    e.radius = enemy_radius_table[p];
    e.act = 0;
    e.through = enemy_through_table[p];
    const int n = e.hp <= 5000 ? 3 : (e.hp <= 10000 ? 4 : 6);
    for (int k = 0; k < ENEMY_DROPS; ++k) e.drops[k] = k < n ? 0 : -1;
    if (attributes) {
        e.attribute = enemy_attribute_table[p];
        e.drop_kind = enemy_drop_kind_table[p];
        e.drop_chance = enemy_drop_chance_table[p];
    }
}

// The spawners with table HP and power: wave, screen and child.
void fill_from_tables(int i) {
    Enemy& e = enemy[i];
    set_hp(i, table_hp(e.pattern, e.variant));
    e.power = table_power(e.pattern, e.variant);
    fill_rest(i, true);
}

// With the "lucky" item nukogami may turn up as its rare variant, whose sheet
// is loaded here in place of whatever the loader put in that set.
void nukogami_swap(int i) {
    if (enemy[i].pattern != 11 || item_level(4) != 1) return;
    const int r = random_int(10);
    if (r < 3 && gl.mode == 0) {
        delete_graphic_set(enemy_graph[11][3][0]);
        load_graphic_grid("etc/data/img/enemy/nukogami3.png", 8, 4, 2, 96, 64, &enemy_graph[11][3][0]);
        enemy[i].variant = 3;
    }
}

void place_wave_enemy(int i, int j) {
    Enemy& e = enemy[i];
    const Wave& w = wave[j];
    if (w.x != 0) {
        e.x = w.x;
    } else if (j % 10 == 0 && j != 0) {
        const int r = random_int(20);
        e.x = -50 - r;
    } else {
        const int r = random_int(9);
        if (r >= 2 || w.y != 0) {
            const int dx = random_int(20);
            e.x = 690 + e.radius + dx;
        } else {
            e.x = 560;
            const int r2 = random_int(9);
            if (r2 >= 5) {
                const int dy = random_int(20);
                e.y = 402 + dy;
            } else {
                const int dy = random_int(20);
                e.y = -50 - dy;
            }
        }
    }
    if (w.y != 0) {
        e.y = w.y;
    } else if (e.y == 0) {
        e.y = random_int(352);
    }
}

// A marker row lets the stage scroll on once the screen is clear, and becomes
// an ordinary row when the screen has scrolled by.
void scroll_marker(Wave& w) {
    if (gl.screen_enemies == 0) {
        if (stage_moving == 0) enemy_spawn_screen();
        stage_moving = 1;
    }
    if (scroll_total >= 640) {
        scroll_pos += 640 - scroll_total;
        scroll_total = 0;
        stage_moving = 0;
        w.max_alive = 1;
    }
}

}  // namespace

// The act table is the one list of kinds: its empty rows have no enemy.
bool enemy_kind_usable(int p) { return p >= 0 && p < ENEMY_PATTERNS && enemyact_table[p][0] != nullptr; }

int enemy_alloc() {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        if (enemy[i].active == 0 && !owns_group(i)) return i;
    }
    return -1;
}

int enemy_count() {
    int n = 0;
    for (const Enemy& e : enemy) {
        if (e.active == 1 && e.screen_spawn == 0) ++n;
    }
    return n;
}

void enemy_spawn() {
    int c = enemy_count();
    if (boss.active != 0) return;
    bool ticked = false;
    for (int j = 0; j < WAVE_COUNT; ++j) {
        Wave& w = wave[j];
        const bool next = w.state == 1 && (j == 0 || wave[j - 1].state == 2);
        if ((c < w.max_alive && next) || (c == 0 && w.max_alive == 0)) {
            if (!ticked && gl.wait_flag == 0) gl.spawn_count += 1;
            ticked = true;
        }
        if (gl.spawn_count < w.time || !next || w.screen != 0) continue;
        if (c < w.max_alive) {
            if (!enemy_kind_usable(w.pattern)) {
                // The reader never stores such a row; one written otherwise is passed over.
                print_debug_overlay("enemy[i].patternの%d値が不正です。", w.pattern);
                w.state = 2;
                continue;
            }
            const int i = enemy_alloc();
            if (i < 0) continue;
            w.state = 2;
            fill_kind(i, w.pattern, w.variant);
            nukogami_swap(i);
            fill_from_tables(i);
            enemy[i].row = j;
            place_wave_enemy(i, j);
            c += 1;
        } else if (c == 0 && w.max_alive == 0) {
            scroll_marker(w);
        }
    }
}

void enemy_spawn_screen() {
    const int n = scroll_pos / 640 + 1;
    for (int j = 0; j < WAVE_COUNT; ++j) {
        const Wave& w = wave[j];
        if (w.screen != n) continue;
        if (!enemy_kind_usable(w.pattern)) continue;
        const int i = enemy_alloc();
        if (i < 0) continue;
        gl.screen_enemies += 1;
        required_kills += 1;
        fill_kind(i, w.pattern, w.variant);
        fill_from_tables(i);
        enemy[i].x = w.x + 640;
        enemy[i].y = w.y;
        enemy[i].screen_spawn = 1;
    }
}

void enemy_spawn_child(int pattern, double x, double y, int variant) {
    if (!enemy_kind_usable(pattern)) return;
    const int i = enemy_alloc();
    if (i < 0) return;
    required_kills += 1;
    fill_kind(i, pattern, variant);
    fill_from_tables(i);
    enemy[i].x = x;
    enemy[i].y = y;
}

void enemy_summon(int hp_threshold, int interval, int pattern) {
    // An interval below 1 would divide by zero; such a summon never comes.
    if (interval < 1 || !enemy_kind_usable(pattern)) return;
    if (!(boss.hp <= hp_threshold) || gl.boss_time % interval != 0) return;
    const int i = enemy_alloc();
    if (i < 0 || enemy_count() >= 5) return;
    const int unused1 = random_int(1);
    const int unused2 = random_int(1);
    (void)unused1;
    (void)unused2;
    fill_kind(i, pattern, 0);
    set_hp(i, table_hp(pattern, 0));
    enemy[i].power = table_power(pattern, 0);
    fill_rest(i, false);
    enemy[i].summoned = 1;
    const int r = random_int(10);
    if (r == 10) {
        const int dx = random_int(10);
        enemy[i].x = -50 - dx;
    } else {
        const int dx = random_int(10);
        enemy[i].x = 690 + dx;
    }
    enemy[i].y = random_int(352);
}

void enemy_summon_fixed(int pattern, int variant, int hp) {
    if (!enemy_kind_usable(pattern)) return;
    const int i = enemy_alloc();
    if (i < 0 || enemy_count() >= 10) return;
    fill_kind(i, pattern, variant);
    set_hp(i, hp);
    enemy[i].power = table_power(pattern, enemy[i].variant);
    fill_rest(i, false);
    enemy[i].summoned = 1;
    enemy[i].fixed_summon = 1;
    if (boss.kind == 26) {
        enemy[i].x = boss.x < 320 ? -60 : 700;
        enemy[i].y = 176;
    } else if (boss.kind == 29 && (i == 0 || i == 1)) {
        enemy[i].x = i == 0 ? boss.x + 100 : boss.x - 100;
        enemy[i].y = boss.y;
        se_request[44] = 1;
        effect_warp(enemy[i].x, enemy[i].y);
    }
}

void enemy_summon_at(int pattern, int variant, int hp, double x, double y) {
    if (!enemy_kind_usable(pattern)) return;
    const int i = enemy_alloc();
    if (i < 0 || enemy_count() >= 10) return;
    fill_kind(i, pattern, variant);
    set_hp(i, hp == 0 ? 500 : hp);
    enemy[i].power = table_power(pattern, enemy[i].variant);
    fill_rest(i, false);
    enemy[i].summoned = 1;
    enemy[i].x = x;
    enemy[i].y = y;
    se_request[44] = 1;
    effect_warp(x, y);
}
