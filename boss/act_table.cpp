// The direct-style driver frame shared by the first-part bosses.
#include "boss/act_table.h"

#include "action/geometry.h"
#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/records.h"
#include "platform/platform.h"

namespace {
constexpr int CUT = 600;
}  // namespace

// The bands must rise by upto, as the first that reaches r is taken, and n must be at least 1 for
// the fallback. With limits 30, 70 and 100 a roll of 45 takes the second. A mode outside 0 to 2
// reads as 0.
int boss_band_act(const BossBand* bands, size_t n, int mode, int r) {
    const int m = mode >= 0 && mode <= 2 ? mode : 0;
    for (size_t i = 0; i < n; ++i) {
        if (r <= bands[i].upto) return bands[i].act[m];
    }
    return bands[n - 1].act[m];
}

const BossAct* boss_find_act(const BossAct* acts, size_t n, int act) {
    for (size_t i = 0; i < n; ++i) {
        if (acts[i].act == act) return &acts[i];
    }
    return nullptr;
}

void boss_open_then(int at, void (*pattern)()) {
    // Frames before the opening do nothing, and the opening frame doesn't run the pattern yet.
    if (boss.cnt == at) {
        barrage_open();
    } else if (boss.cnt > at) {
        pattern();
    }
}

void boss_run_act(const BossAct* row) {
    if (row == nullptr) {
        print_debug_overlay("不明なboss.act\n");
        return;
    }
    if (row->open_at == 0) {
        row->step();
    } else {
        boss_open_then(row->open_at, row->step);
    }
}

bool boss_break_off(double dist, int rush_act) {
    if (dist_player_boss() >= dist) return false;
    boss.act = rush_act;
    boss.cnt = 1;
    return true;
}

int boss_choice_roll() {
    boss.act_count += 1;
    const int r = boss_pick_attack();
    boss.roll = r;
    return r;
}

void boss_phase2_test(double fraction) {
    // A one-way switch: healing above the limit doesn't take phase 2 back.
    if (boss.phase2 == 0 && boss.hp < fraction * boss.hp_max) boss.phase2 = 1;
}

int boss_recovery_act() {
    if (boss.stuck > 200) return -3;
    if (boss_off_field()) return -1;
    return 0;
}

void boss_direct_frame(const BossFrame& f) {
    if (boss.state == 1) boss_enter();
    if (boss.state == 2) {
        if (f.before_update != nullptr) f.before_update();
        boss_update();
        if (f.after_update != nullptr) f.after_update();
        if (boss.act == 0) {
            f.choose();
        } else {
            // Copied first because the step may change boss.act; after_step must get the act that
            // has just run.
            const int act = boss.act;
            boss_run_act(boss_find_act(f.acts, f.count, act));
            if (f.after_step != nullptr) f.after_step(act);
        }
        barrage_move();
        if (boss.cnt == CUT) {
            boss.act = 0;
            current_barrage().end = 1;
        }
    }
    f.sprite();
    boss.cnt += 1;
}

void boss_choose_forced(int band_act, int forced_act, int every) {
    int act = boss_recovery_act();
    if (act == 0) {
        act = band_act;
        if (act == forced_act) boss.act_count = 1;
    }
    // every must not be 0. With every at 5, choices 5 and 10 are forced. If the band itself gave
    // the forced act, the count is 1 again and the next forced one comes four choices later.
    if (boss.act_count % every == 0) act = forced_act;
    boss.act = act;
    boss.cnt = 1;
}
