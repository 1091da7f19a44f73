// Kei's three fights recorded until every attack act of the driver ran, and
// played back in step.
#include "tests/boss_second_replay.h"

using second_fight::record_and_play;

namespace {
// Story forces act 61 only after twenty choices: the count is raised once.
void force_spiral(int fought) {
    if (fought == 1500) boss.act_count = 21;
}
// Training: the forced approach after ten choices, and one centre act, which
// only a roll of 11 to 20 picks.
bool centred = false;
void force_approach_and_centre(int fought) {
    if (fought == 1) centred = false;
    if (fought == 1200) boss.act_count = 11;
    if (fought > 2400 && !centred && boss.act == 0) {
        boss.act = 11;
        boss.cnt = 1;
        centred = true;
    }
}
}  // namespace

TEST(KeiReplay, StoryPlaysBackInStep) {
    record_and_play({"kei story", 7, 0, 3, 0, 10, 3600, {1, 6, 16, 26, 31, 46, 51, 61}, 600, force_spiral});
}

TEST(KeiReplay, TrainingPlaysBackInStep) {
    record_and_play({"kei training", 14, 1, 0, 1, 10, 3600, {1, 6, 11, 16, 26, 28, 31, 46, 56, 61}, 600, force_approach_and_centre});
}

TEST(KeiReplay, HardTrainingPlaysBackInStep) {
    record_and_play({"kei hard", 14, 2, 0, 1, 10, 3600, {16, 26, 28, 31, 46, 56, 61}});
}
