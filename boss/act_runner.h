// The act tables of the direct-style drivers: each row casts, opens its
// barrage at a fixed boss.cnt and steps its pattern on the later frames; a
// move act (open_at 0) steps every frame.
#pragma once

#include <cstddef>

struct BossActRow {
    int act;
    int windup, end;   // boss_pose_cast every frame of the act; windup 0 = no cast pose
    int open_at;       // 0 = stepped every frame, no barrage
    void (*step)();
};

const BossActRow* boss_find_row(const BossActRow* rows, size_t n, int act);
// One frame of the act; a missing row logs the unknown act.
void boss_run_row(const BossActRow* row);

// One frame of a driver: the entrance, then in the fight boss_update, the
// optional per-frame hook, the choice (act 0), a recovery act or the table's
// act, barrage_move and the 600-frame cut; in every state the sprite routine
// and the frame count.
struct BossDriverSpec {
    const BossActRow* rows;
    size_t count;
    void (*choose)();
    void (*sprite)();
    void (*before_switch)();   // may be nullptr
};
void boss_drive(const BossDriverSpec& d);

// The common start of every act-0 choice of these drivers: the choice count,
// the pose given back to the sprite routine, and the roll kept in boss.roll.
int boss_choice_start();

// The tens-band 0..9 of a roll 1..100, as the band tables index it (a roll
// outside clamps to the nearer end).
int boss_roll_band(int r);

// Stuck (-3) or off the field (-1), else 0.
int boss_stuck_or_off();
