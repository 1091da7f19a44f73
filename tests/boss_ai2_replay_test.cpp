// Ai's second-year fights: training until every attack act ran, the story
// fight to its closing act, each played back in step.
#include "tests/boss_second_closing.h"

using second_fight::record_and_play;

namespace {
const std::set<int> attacks = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 106};
const std::vector<std::pair<int, int>> moves = {{6, 1},   {16, 11}, {26, 21}, {36, 31}, {46, 41}, {56, 51},
                                                {66, 61}, {76, 71}, {86, 81}, {96, 91}, {106, 101}};
}  // namespace

TEST(Ai2Replay, TrainingPlaysBackInStep) {
    record_and_play({"ai2 training", 16, 1, 0, 1, 9, 8400, attacks, moves});
}

// Unsteered, so that her own choices run: held at 1 HP she takes act 200 at
// the next choice, with the special condition met, and the part ends once.
TEST(Ai2Replay, StoryPlaysBackInStepToItsClosing) {
    record_and_play({"ai2 story", 15, 0, 5, 0, 9, 2400, {200}}, second_fight::close_from(900, 9));
    EXPECT_EQ(second_fight::top_section, 1);
    EXPECT_EQ(battle.special, 1);
}
