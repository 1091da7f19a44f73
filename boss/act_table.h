// The direct-style driver frame every first-part boss runs: its act table,
// the roll bands by mode, and the frame order of the skeleton.
#pragma once

#include <cstddef>

// One row of a driver's act table: the act, the boss.cnt at which it opens its
// barrage (0 = a move act, stepped every frame) and its step.
struct BossAct {
    int act;
    int open_at;
    void (*step)();
};

// Upper roll of a band and its act in story, training and hard training.
struct BossBand {
    int upto;
    int act[3];
};

// The act of roll r by the bands (the last band takes anything above it).
int boss_band_act(const BossBand* bands, size_t n, int mode, int r);

// A driver frame: act 0 runs `choose`, every other act its row of `acts`
// (an act without a row is logged), then `after_step` (break-offs); the
// hooks around boss_update run only while fighting, the sprite in every state.
struct BossFrame {
    const BossAct* acts;
    size_t count;
    void (*choose)();
    void (*sprite)();
    void (*after_step)(int act) = nullptr;
    void (*before_update)() = nullptr;
    void (*after_update)() = nullptr;
};

void boss_direct_frame(const BossFrame& f);

// The opening at the row's count, and the step on every later frame.
void boss_run_act(const BossAct* row);
// The same inside a step of its own: the opening at boss.cnt `at`, the
// pattern on every later frame.
void boss_open_then(int at, void (*pattern)());
const BossAct* boss_find_act(const BossAct* acts, size_t n, int act);

// The player nearer than `dist` turns the act into `rush_act` at count 1;
// its barrage flies on unended.
bool boss_break_off(double dist, int rush_act);

// act_count + 1 and the roll, kept in boss.roll and returned.
int boss_choice_roll();
// The phase-2 flag, once HP is below `fraction` of its maximum.
void boss_phase2_test(double fraction);
// Act -3 when stuck, -1 off the field, else the band's act; 0 for neither.
int boss_recovery_act();

// The choice with a forced act: the recovery acts, else the roll's band act
// (whose own forced act restarts boss.act_count); then every `every`th choice
// is the forced act, over -3 and -1 too; boss.cnt = 1.
void boss_choose_forced(int band_act, int forced_act, int every);

template <size_t N>
BossFrame boss_frame_of(const BossAct (&acts)[N], void (*choose)(), void (*sprite)()) {
    BossFrame f;
    f.acts = acts;
    f.count = N;
    f.choose = choose;
    f.sprite = sprite;
    return f;
}
