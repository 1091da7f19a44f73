// Flor's three fights recorded until every attack act of the driver ran, and
// played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
const std::vector<std::pair<int, int>> STEER = {{6, 1}, {16, 11}, {26, 21}, {36, 31}, {46, 41}, {56, 51}};
// The training drivers alone have acts 61 and 71.
std::vector<std::pair<int, int>> steer_with(std::initializer_list<std::pair<int, int>> more) {
    std::vector<std::pair<int, int>> s = STEER;
    s.insert(s.end(), more);
    return s;
}
const std::set<int> ACTS = {6, 16, 26, 36, 46, 56};
}  // namespace

TEST(FlorReplay, StoryPlaysBackInStep) { record_and_play({"flor story", 11, 0, 3, 0, 25, 4200, ACTS, STEER}); }

TEST(FlorReplay, TrainingPlaysBackInStep) {
    std::set<int> acts = ACTS;
    acts.insert(66);
    record_and_play({"flor training", 7, 1, 0, 1, 25, 4600, acts, steer_with({{66, 61}})});
}

TEST(FlorReplay, HardTrainingPlaysBackInStep) {
    std::set<int> acts = ACTS;
    acts.insert({66, 76});
    record_and_play({"flor hard", 7, 2, 0, 1, 25, 5000, acts, steer_with({{66, 61}, {76, 71}})});
}
