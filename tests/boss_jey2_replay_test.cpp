// Jey's second-year fights recorded until every attack act ran, the stage-9
// fight to its scripted blast, each played back in step.
#include "tests/boss_second_closing.h"

using second_fight::record_and_play;

namespace {
using Steer = std::vector<std::pair<int, int>>;
const Steer training_moves = {{6, 1}, {11, 11}, {36, 31}, {41, 41}, {51, 51}, {86, 81}};
const Steer story_moves = {{6, 1}, {11, 11}, {26, 21}, {36, 31}, {41, 41}, {51, 51}, {86, 81}, {101, 101}};
const Steer stage18_moves = {{6, 1},   {11, 11}, {26, 21}, {36, 31}, {41, 41},
                             {51, 51}, {66, 61}, {76, 71}, {86, 81}, {101, 101}};
}  // namespace

TEST(Jey2Replay, TrainingPlaysBackInStep) {
    record_and_play({"jey2 training", 15, 1, 0, 1, 11, 5400, {6, 11, 36, 41, 51, 86}, training_moves});
}

TEST(Jey2Replay, StageEighteenPlaysBackInStep) {
    record_and_play({"jey18", 18, 0, 3, 0, 11, 7200, {6, 11, 26, 36, 41, 51, 66, 76, 86, 101}, stage18_moves});
}

// Stage 9 on the second route: after every attack (or once the player is low)
// she takes act 200, and the blast ends the part once.
TEST(Jey2Replay, StageNinePlaysBackInStepToItsBlast) {
    record_and_play({"jey2 stage 9", 9, 0, 4, 0, 11, 7200, {6, 11, 26, 36, 41, 51, 86, 101, 200}, story_moves},
                    second_fight::close_from(6400, 11));
    EXPECT_EQ(second_fight::top_section, 1);
}
