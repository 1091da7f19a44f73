// Calm's three fights recorded until every attack act of the driver ran, and
// played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
// Act 61 only follows a ring or a flower on a coin, and act 71 hard
// training's second coin: the steer starts them.
const std::vector<std::pair<int, int>> STEER = {{6, 1},  {26, 21}, {36, 31}, {46, 41},
                                                {56, 51}, {66, 61}, {86, 81}, {96, 91}};
const std::set<int> ACTS = {6, 26, 36, 46, 56, 66, 86, 96};
}  // namespace

TEST(CalmReplay, StoryPlaysBackInStep) { record_and_play({"calm story", 15, 0, 4, 0, 17, 6400, ACTS, STEER}); }

TEST(CalmReplay, TrainingPlaysBackInStep) { record_and_play({"calm training", 4, 1, 0, 1, 17, 6400, ACTS, STEER}); }

TEST(CalmReplay, HardTrainingPlaysBackInStep) {
    std::set<int> acts = ACTS;
    acts.insert(76);
    std::vector<std::pair<int, int>> steer = STEER;
    steer.push_back({76, 71});
    record_and_play({"calm hard", 4, 2, 0, 1, 17, 6800, acts, steer});
}
