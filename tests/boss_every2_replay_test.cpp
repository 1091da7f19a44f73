// Every's second-year fights: stage 14 and training until every attack act
// ran, and stage 17 through its three forms, each played back in step.
#include "tests/boss_second_closing.h"

#include "boss/second/records.h"
#include "player/records.h"

using second_fight::record_and_play;

namespace {
const std::set<int> first_attacks = {6, 16, 21, 36, 46, 56, 66};
const std::vector<std::pair<int, int>> first_moves = {{6, 1},   {16, 11}, {21, 21}, {36, 31},
                                                      {46, 41}, {56, 51}, {66, 61}};
const std::vector<std::pair<int, int>> later_moves = {{6, 1},   {16, 11}, {21, 21}, {36, 31}, {46, 41},
                                                      {56, 51}, {66, 61}, {76, 71}, {86, 81}};
}  // namespace

TEST(Every2Replay, StageFourteenPlaysBackInStep) {
    record_and_play({"every2 stage 14", 14, 0, 5, 0, 8, 6000, first_attacks, first_moves});
}

TEST(Every2Replay, TrainingPlaysBackInStep) {
    record_and_play({"every2 training", 11, 1, 0, 1, 8, 6000, first_attacks, first_moves});
}

// Form 1 falls below half HP at frame 600 and shifts; form 2 runs every
// attack act, then its clock is put past 7200 frames so that it shifts too;
// form 3 falls to a defeat, fought by character 0.
TEST(Every2Replay, StageSeventeenPlaysBackInStepThroughThreeForms) {
    constexpr int LATER_SHIFT = 5600, DEFEAT_AFTER = 150;
    int chara_in_form3 = -1, form3_frames = 0;
    const auto steer = [&](ScriptedRun& r) {
        r.sp_flag = 1;
        second_fight::top_section = 0;
        second_fight::forms.clear();
        form3_frames = 0;
        auto inner = r.after_world_frame;
        r.after_world_frame = [inner, &chara_in_form3, &form3_frames](int n) {
            inner(n);
            if (gl.section > second_fight::top_section) second_fight::top_section = gl.section;
            if (boss.kind != 8 || boss.state != 2) return;
            second_fight::forms.insert(boss.form);
            if (boss.form == 2 && second_fight::fought == LATER_SHIFT) gl.boss_time = every2_form2_start + 7201;
            if (boss.form == 3) {
                chara_in_form3 = player.chara;
                if (++form3_frames >= DEFEAT_AFTER) boss.hp = 0;
            }
        };
        // The chapter's end stops the recording. The file keeps the character
        // the stage was set up with, as the game writes no replay of a
        // chapter that changes it.
        auto stop = r.stop;
        r.stop = [stop](int n) {
            if (!stop(n) && gl.func_state != 25 && gl.func_state != 110) return false;
            player.chara = 3;
            return true;
        };
    };
    std::set<int> attacks = first_attacks;
    attacks.insert({76, 86, 200});
    record_and_play({"every2 stage 17", 17, 0, 5, 0, 8, 8000, attacks, later_moves}, steer);
    EXPECT_EQ(second_fight::forms, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(second_fight::top_section, 3);
    EXPECT_EQ(chara_in_form3, 0);
}
