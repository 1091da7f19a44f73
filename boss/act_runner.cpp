// The shared runner of the direct-style act tables.
#include "boss/act_runner.h"

#include "boss/barrages.h"
#include "boss/boss_act.h"
#include "boss/records.h"
#include "platform/platform.h"

namespace {
constexpr int CUT = 600;
}

// The first row with the act wins, so a repeated act further down is not reached.
const BossActRow* boss_find_row(const BossActRow* rows, size_t n, int act) {
    for (size_t i = 0; i < n; ++i) {
        if (rows[i].act == act) return &rows[i];
    }
    return nullptr;
}

void boss_run_row(const BossActRow* row) {
    if (row == nullptr) {
        print_debug_overlay("不明なboss.act\n");
        return;
    }
    // The pose comes before the opening test, so it also runs on the frames before the barrage
    // opens, when nothing else happens.
    if (row->windup != 0) boss_pose_cast(row->windup, row->end);
    if (row->open_at == 0) {
        row->step();
    } else if (boss.cnt == row->open_at) {
        barrage_open();
    } else if (boss.cnt > row->open_at) {
        row->step();
    }
}

void boss_drive(const BossDriverSpec& d) {
    if (boss.state == 1) boss_enter();
    // A second if and not an else: should boss_enter set state 2, the fight begins on the same
    // frame.
    if (boss.state == 2) {
        boss_update();
        if (d.before_switch != nullptr) d.before_switch();
        if (boss.act == 0) {
            d.choose();
        } else if (boss.act < 0) {
            boss_act_negative(boss.act);
        } else {
            boss_run_row(boss_find_row(d.rows, d.count, boss.act));
        }
        barrage_move();
        if (boss.cnt == CUT) {
            boss.act = 0;
            current_barrage().end = 1;
        }
    }
    d.sprite();
    // Runs after a choice too: a chooser that sets cnt to 1 leaves 2 for the act's first frame.
    boss.cnt += 1;
}

int boss_choice_start() {
    boss.act_count += 1;
    boss.pose = 0;
    const int r = boss_pick_attack();
    boss.roll = r;
    return r;
}

// Rolls 1 to 10 give 0, 11 gives 1 and 100 gives 9; 0 and 101 clamp to 0 and 9.
int boss_roll_band(int r) { return r < 1 ? 0 : r > 100 ? 9 : (r - 1) / 10; }

int boss_stuck_or_off() {
    if (boss.stuck > 200) return -3;
    if (boss_off_field()) return -1;
    return 0;
}
