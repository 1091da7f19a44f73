// Kiichi's fights recorded until every attack act of the driver ran, and
// played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
const std::vector<std::pair<int, int>> moves = {{86, 81}, {6, 1},   {16, 11}, {26, 21}, {36, 31},
                                                {46, 41}, {56, 51}, {66, 61}, {76, 71}};
const std::set<int> attacks = {6, 16, 26, 36, 46, 56, 66, 76, 86};
}  // namespace

TEST(KiichiReplay, TrainingPlaysBackInStep) {
    record_and_play({"kiichi training", 12, 1, 0, 1, 24, 5400, attacks, moves});
}

TEST(KiichiReplay, StageSeventeenPlaysBackInStep) {
    record_and_play({"kiichi stage 17", 17, 0, 3, 0, 24, 5400, attacks, moves});
}

// Stage 14 holds her at 1 HP: the part ends when the reflected damage of the
// second phase knocks the player down.
TEST(KiichiReplay, StageFourteenRunsToTheKnockDown) {
    record_and_play({"kiichi stage 14", 14, 0, 3, 0, 24, 3000, {6, 16, 36}, moves});
    EXPECT_GT(second_fight::knocked_at, 0) << "the player was knocked down";
    EXPECT_EQ(gl.section, 1) << "and the part ended";
}
