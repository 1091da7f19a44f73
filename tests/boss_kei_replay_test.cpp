// Kei's three fights recorded until every attack act of the driver ran, and
// played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

// Story forces act 61 only after twenty choices, training the approach only
// after ten; acts the rolls left out are steered.
TEST(KeiReplay, StoryPlaysBackInStep) {
    record_and_play({"kei story", 7, 0, 3, 0, 10, 3600, {1, 6, 16, 26, 31, 46, 51, 61}, {{61, 61}, {16, 11}, {6, 1}, {26, 21}, {31, 31}, {46, 41}, {51, 51}}});
}

TEST(KeiReplay, TrainingPlaysBackInStep) {
    record_and_play({"kei training", 14, 1, 0, 1, 10, 3600, {1, 6, 11, 16, 26, 28, 31, 46, 56, 61}, {{6, 1}, {16, 11}, {26, 21}, {31, 31}, {46, 41}, {56, 51}, {61, 61}}});
}

TEST(KeiReplay, HardTrainingPlaysBackInStep) {
    record_and_play({"kei hard", 14, 2, 0, 1, 10, 3600, {16, 26, 28, 31, 46, 56, 61}, {{16, 11}, {26, 21}, {31, 31}, {46, 41}, {56, 51}, {61, 61}}});
}
