// Weno's six fights recorded from the stage set-up until every attack act of
// the driver ran and the fight reached its end (the withdrawal, the knock-down,
// or on stage 19 the yield of forms 1 and 2 and the defeat of form 3), and
// played back in step at x1, x2, x5 and x9, her escorts taking her orders.
#include "tests/boss_second_replay.h"

#include "enemy/records.h"
#include "player/records.h"
#include "shell/gl.h"

using second_fight::record_and_play;

namespace {

// The attack acts to start, in order, by form (index 1..3), each once the boss
// waits at act 0; then the end: the HP below the closing rule (form 1), left as
// carried (form 2), or 0 (form 3 and the one-form fights, where the hold keeps 1).
struct Plan {
    std::vector<int> starts[4];
};

Plan plan;
std::set<int> started;
int ended_at = 0;   // world frame the fight's end was first seen, 0 = not yet
int last_frame = 0;
int sections_seen = 0;    // the highest gl.section while she fought
bool form3_defeated = false;
bool escort_ordered = false;   // an escort of slot 0 or 1 left its wait for one of her codes 1..10

void steer(int n) {
    last_frame = n;
    if (n == 1) {
        started.clear();
        ended_at = 0;
        sections_seen = 0;
        form3_defeated = false;
        escort_ordered = false;
    }
    for (int i = 0; i < 2; ++i) {
        const Enemy& e = enemy[i];
        if (e.active == 1 && e.pattern == 46 && e.act >= 1 && e.act <= 10) escort_ordered = true;
    }
    if (boss.kind == 29 && boss.state == 3 && boss.form == 3) form3_defeated = true;
    if (boss.kind == 29 && gl.section > sections_seen) sections_seen = gl.section;
    if (ended_at == 0 && (boss.state == 3 || (boss.act == 200 && boss.form != 1 && boss.form != 2))) ended_at = n;
    if (ended_at == 0 && gl.stage != 19 && boss.act == 200) ended_at = n;
    if (boss.kind != 29 || boss.state != 2 || boss.act != 0) return;
    const int form = boss.form < 1 ? 1 : boss.form > 3 ? 3 : boss.form;
    for (int a : plan.starts[form]) {
        if (started.count(a * 10 + form) != 0) continue;
        started.insert(a * 10 + form);
        boss.act = a;
        boss.cnt = 1;
        return;
    }
    if (form == 1 && gl.stage == 19) {
        boss.hp = boss.hp_max * 0.3;
    } else if (form != 2) {
        boss.hp = gl.stage == 19 ? 0 : 1;
    }
}

// The closing acts and the stage's own ending run on for a while.
bool done() { return ended_at > 0 && last_frame >= ended_at + 500; }

SecondFight weno(const char* name, int stage, int route, std::set<int> attacks, Plan p, int frames) {
    plan = std::move(p);
    SecondFight f{name, stage, 0, route, 0, 29, frames, std::move(attacks)};
    f.wound_at = 1 << 30;   // the plan wounds her
    f.sp_flag = stage == 19 ? 1 : 0;
    f.also = steer;
    f.done = done;
    return f;
}

}  // namespace

TEST(WenoReplay, Stage13PlaysBackInStepToTheWithdrawal) {
    const std::vector<int> acts = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 111};
    record_and_play(weno("weno 13", 13, 3, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 106, 111, 200},
                         {{{}, acts, {}, {}}}, 9000));
    EXPECT_EQ(battle.special, 1) << "the fight reached act 200 with her HP below 2";
}

TEST(WenoReplay, Stage13RouteFivePlaysBackInStepToTheWithdrawal) {
    const std::vector<int> acts = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101};
    record_and_play(weno("weno 13 rir", 13, 5, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 200},
                         {{{}, acts, {}, {}}}, 8000));
    EXPECT_TRUE(escort_ordered);
}

TEST(WenoReplay, Stage16PlaysBackInStepToTheKnockDown) {
    const std::vector<int> acts = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 111, 190};
    record_and_play(weno("weno 16", 16, 4, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 106, 111, 190, 200},
                         {{{}, acts, {}, {}}}, 10000));
    EXPECT_GT(second_fight::knocked_at, 0) << "the scripted knock-down";
}

TEST(WenoReplay, Stage16RouteFivePlaysBackInStepToTheKnockDown) {
    const std::vector<int> acts = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 121, 190};
    record_and_play(weno("weno 16 rir", 16, 5, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 126, 190, 200},
                         {{{}, acts, {}, {}}}, 10000));
    EXPECT_GT(second_fight::knocked_at, 0) << "the scripted knock-down";
    EXPECT_TRUE(escort_ordered);
}

TEST(WenoReplay, Stage19PlaysBackInStepThroughItsThreeForms) {
    // Form 1 runs the first patterns of acts 6, 36 and 66, form 3 (phase 2) the second.
    const std::vector<int> first = {6, 36, 66};
    const std::vector<int> last = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 111, 190};
    record_and_play(weno("weno 19", 19, 3, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 106, 111, 190, 200},
                         {{{}, first, {}, last}}, 16000));
    EXPECT_TRUE(form3_defeated) << "form 3 is defeated";
    EXPECT_EQ(sections_seen, 3) << "the section rose once per form";
}

TEST(WenoReplay, Stage19RouteFivePlaysBackInStepThroughItsThreeForms) {
    const std::vector<int> first = {6, 66};
    const std::vector<int> last = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 111, 121, 190};
    record_and_play(weno("weno 19 rir", 19, 5, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 101, 111, 126, 190, 200},
                         {{{}, first, {}, last}}, 16000));
    EXPECT_TRUE(form3_defeated) << "form 3 is defeated";
    EXPECT_EQ(sections_seen, 3) << "the section rose once per form";
}
