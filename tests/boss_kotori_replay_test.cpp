// Kotori's fights recorded until every attack act of the driver ran, and
// played back in step. Until the enemy kinds land her partner and guards stand
// in their neutral act; the orders reach them all the same.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
const std::vector<std::pair<int, int>> moves = {{21, 21}, {61, 61}, {6, 1},   {16, 11},
                                                {36, 31}, {46, 41}, {56, 51}};
const std::set<int> attacks = {6, 16, 21, 36, 46, 56, 61};
}  // namespace

TEST(KotoriReplay, StoryPlaysBackInStep) {
    record_and_play({"kotori story", 12, 0, 5, 0, 26, 3600, attacks, moves});
}

TEST(KotoriReplay, TrainingPlaysBackInStep) {
    record_and_play({"kotori training", 8, 1, 0, 1, 26, 3600, attacks, moves});
}

TEST(KotoriReplay, HardTrainingPlaysBackInStep) {
    record_and_play({"kotori hard", 8, 2, 0, 1, 26, 3600, attacks, moves});
}

TEST(KotoriReplay, TrainingWithItemFiftyPlaysBackInStep) {
    record_and_play({"kotori training item 50", 8, 1, 0, 1, 26, 3600, attacks, moves, 600, true});
    EXPECT_EQ(boss.hp_max, 2400000) << "the item-50 fight";
}
