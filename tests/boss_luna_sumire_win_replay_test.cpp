// Luna's, Sumire's and Win's fights recorded from the stage set-up until every
// attack act of the driver ran, and played back in step at every speed.
#include "shell/gl.h"
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {

using Steer = std::vector<std::pair<int, int>>;

// Only acts the driver has: a steer into another would log the unknown act.
const Steer luna_story_moves = {{21, 21}, {6, 1}, {16, 11}, {36, 31}, {46, 41}, {56, 51}};
// The second number of a pair is the act to start from, the first the attack wanted out of it. A
// list has to cover the set it is used with, or the missing attack is left to the random choice.
const Steer luna_moves = {{21, 21}, {6, 1}, {16, 11}, {36, 31}, {46, 41}, {56, 51}, {66, 61}};
const Steer luna_ex_moves = {{21, 21}, {6, 1}, {16, 11}, {36, 31}, {46, 41}, {56, 51}, {66, 61}, {76, 71}};
const std::set<int> luna_story = {6, 16, 21, 36, 46, 56};
const std::set<int> luna_training = {6, 16, 21, 36, 46, 56, 66};
// Attack 76 comes from act 71, which only the item-50 fight has, so it stays out of the plain
// training set.
const std::set<int> luna_ex = {6, 16, 21, 36, 46, 56, 66, 76};

const Steer sumire_moves = {{11, 11}, {6, 1}, {26, 21}, {36, 31}, {46, 41}, {56, 51}};
const Steer sumire15_moves = {{11, 11}, {6, 1}, {26, 21}, {36, 31}, {46, 41}, {56, 51}, {66, 61}};
// Here the wanted act is 16, reached through 11, where the other two lists are content with 11
// itself.
const Steer sumire17_moves = {{16, 11}, {6, 1}, {26, 21}, {36, 31}, {46, 41}, {56, 51}, {66, 61}, {76, 71}};

const Steer win_moves = {{26, 21}, {6, 1}, {36, 31}, {46, 41}, {56, 51}, {66, 61}};
const Steer win_training_moves = {{26, 21}, {6, 1}, {36, 31}, {46, 41}, {47, 47}, {56, 51}, {66, 61}};
// Hard training alone adds 76 and 86; 47 is paired with itself, so the steer goes straight to it.
const Steer win_hard_moves = {{26, 21}, {6, 1}, {36, 31}, {46, 41}, {47, 47}, {56, 51}, {66, 61}, {76, 71}, {86, 81}};
const std::set<int> win_attacks = {6, 26, 36, 46, 56, 66};

// Far beyond any frame count used here, so the HP loss set for this frame does not come.
constexpr int NEVER = 1 << 30;

}  // namespace

TEST(LunaReplay, StoryPlaysBackInStep) {
    record_and_play({"luna story", 8, 0, 5, 0, 28, 3600, luna_story, luna_story_moves});
}

TEST(LunaReplay, TrainingPlaysBackInStep) {
    record_and_play({"luna training", 10, 1, 0, 1, 28, 3600, luna_training, luna_moves});
}

TEST(LunaReplay, TrainingWithItemFiftyPlaysBackInStep) {
    record_and_play({"luna training item 50", 10, 1, 0, 1, 28, 4200, luna_ex, luna_ex_moves, 600, true});
    EXPECT_EQ(boss.hp_max, 2400000) << "the item-50 fight";
}

TEST(LunaReplay, HardTrainingPlaysBackInStep) {
    record_and_play({"luna hard", 10, 2, 0, 1, 28, 3600, luna_training, luna_moves});
}

TEST(SumireReplay, StoryPlaysBackInStep) {
    record_and_play({"sumire story 9", 9, 0, 5, 0, 16, 3600, {6, 11, 26, 36, 46, 56}, sumire_moves});
}

TEST(SumireReplay, StageFifteenPlaysBackInStep) {
    record_and_play({"sumire story 15", 15, 0, 3, 0, 16, 5400, {6, 11, 26, 36, 46, 56, 66}, sumire15_moves});
}

// The endurance fight is kept whole (a lost HP would end it) and its boss time
// is wound on, so that the time-up act comes and ends the boss part.
TEST(SumireReplay, StageSeventeenToItsTimeUpPlaysBackInStep) {
    int section_at_time_up = -1;
    record_and_play({"sumire story 17", 17, 0, 4, 0, 16, 5200, {6, 16, 26, 36, 46, 56, 66, 76, 200}, sumire17_moves, NEVER},
                    [&section_at_time_up](ScriptedRun& run) {
                        // The hook already in place is kept and called first, so the helper's own
                        // work goes on. It is captured by value because this set-up function
                        // returns before the run starts.
                        const auto base = run.after_world_frame;
                        run.after_world_frame = [base, &section_at_time_up](int n) {
                            base(n);
                            if (boss.kind != 16) return;
                            // Put back every frame: one lost HP would set the player's HP to 0.
                            boss.hp = boss.hp_max;
                            // The choice gives act 200 only above 14400, so 14390 brings the
                            // time-up close and still lets the clock pass the limit by itself.
                            if (second_fight::fought == 2600) gl.boss_time = 14390;
                            // The test for a negative value keeps the first section seen; later
                            // frames of act 200 leave it alone.
                            if (boss.act == 200 && section_at_time_up < 0) section_at_time_up = gl.section;
                        };
                    });
    EXPECT_GE(section_at_time_up, 0) << "act 200 was reached after " << second_fight::fought << " fighting frames";
}

TEST(WinReplay, StoryPlaysBackInStep) {
    record_and_play({"win story 11", 11, 0, 5, 0, 27, 3600, win_attacks, win_moves});
}

TEST(WinReplay, StageTwelvePlaysBackInStep) {
    record_and_play({"win story 12", 12, 0, 3, 0, 27, 3600, win_attacks, win_moves});
}

TEST(WinReplay, TrainingPlaysBackInStep) {
    record_and_play({"win training", 9, 1, 0, 1, 27, 3600, {6, 26, 36, 46, 47, 56, 66}, win_training_moves});
}

TEST(WinReplay, HardTrainingPlaysBackInStep) {
    record_and_play({"win hard", 9, 2, 0, 1, 27, 4200, {6, 26, 36, 46, 47, 56, 66, 76, 86}, win_hard_moves});
}
