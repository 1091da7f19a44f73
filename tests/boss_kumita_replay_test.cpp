// Kumita's three fights recorded until every attack act of the driver ran,
// and played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
const std::vector<std::pair<int, int>> moves = {{6, 1}, {16, 11}, {21, 21}, {36, 31}, {46, 41}, {56, 51}};
}

TEST(KumitaReplay, StoryPlaysBackInStep) {
    record_and_play({"kumita story", 8, 0, 3, 0, 23, 3600, {6, 16, 21, 36, 46, 56}, moves});
}

TEST(KumitaReplay, TrainingPlaysBackInStep) {
    record_and_play({"kumita training", 5, 1, 0, 1, 23, 3600, {6, 16, 21, 36, 46, 56}, moves});
}

TEST(KumitaReplay, HardTrainingPlaysBackInStep) {
    record_and_play({"kumita hard", 5, 2, 0, 1, 23, 3600, {6, 16, 21, 36, 46, 56}, moves});
}
