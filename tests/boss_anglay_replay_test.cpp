// Anglay's four fights recorded until every attack act of the driver ran, and
// played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
// Act 41 waits for the second phase and act 51 for its seventh choice.
const std::vector<std::pair<int, int>> STEER = {{6, 1}, {16, 11}, {26, 21}, {36, 31}, {46, 41}, {56, 51}};
const std::set<int> ACTS = {6, 16, 26, 36, 46, 56};
}  // namespace

TEST(AnglayReplay, StoryPlaysBackInStep) { record_and_play({"anglay story", 8, 0, 4, 0, 15, 4200, ACTS, STEER}); }

TEST(AnglayReplay, IceStoryPlaysBackInStep) { record_and_play({"anglay ice", 14, 0, 4, 0, 15, 4200, ACTS, STEER}); }

TEST(AnglayReplay, TrainingPlaysBackInStep) { record_and_play({"anglay training", 2, 1, 0, 1, 15, 4200, ACTS, STEER}); }

TEST(AnglayReplay, HardTrainingPlaysBackInStep) { record_and_play({"anglay hard", 2, 2, 0, 1, 15, 4400, ACTS, STEER}); }
