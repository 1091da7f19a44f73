// One story fight of Anglay, Calm and Flor each, from the stage set-up through
// the fight's end to the start of its closing text, with the stage's own road,
// scene and boss files; recorded and played back in step at every speed.
// Anglay and Flor end in a defeat, Calm (held at 1 HP) through her act 200.
#include "tests/boss_second_replay.h"

#include "shell/gl.h"

namespace {

struct Closing {
    SecondFight fight;
    double wound;   // boss.hp / hp_max set at fighting frame 700; 0 = the defeat
    bool finish_act;
};

int fought_frames = 0;
bool finished = false;
bool defeated = false;

void reset_counts() {
    fought_frames = 0;
    second_fight::fought = 0;
    second_fight::acts.clear();
}

ScriptedRun closing_run(const Closing& c) {
    ScriptedRun run = second_fight::run_of(c.fight);
    const auto keep = run.after_world_frame;
    const int kind = c.fight.kind;
    run.after_world_frame = [keep, kind, c](int n) {
        keep(n);
        if (boss.kind == kind && boss.state == 3) defeated = true;
        if (boss.kind != kind || boss.state != 2) return;
        fought_frames += 1;
        if (boss.act == 200) finished = true;
        if (fought_frames == 700) boss.hp = boss.hp_max * c.wound;
    };
    run.max_frames = 4000;
    run.stop = [](int) { return gl.section == 1 && text_mode == 1; };
    return run;
}

void record_to_the_closing(const Closing& c) {
    SCOPED_TRACE(c.fight.name);
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    reset_counts();
    finished = false;
    defeated = false;
    clear_debug_overlay();
    const RunResult recorded = record_run(closing_run(c));
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(text_mode, 1) << "the closing text started";
    EXPECT_EQ(finished, c.finish_act);
    EXPECT_EQ(defeated, !c.finish_act) << "a defeat";
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        const std::string line = debug_overlay_line(i);
        EXPECT_EQ(line.find("\x83\x66\x83\x74\x83\x48"), std::string::npos) << "a default file or boss: " << line;
        EXPECT_EQ(line.find("\x95\x73\x96\xbe"), std::string::npos) << "an unknown act";
    }
    ASSERT_GT(recorded.slot, 0);
    for (int speed : {1, 2, 5, 9}) {
        reset_counts();
        const RunResult played = play_run(closing_run(c), recorded.slot, speed);
        ASSERT_GE(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

}  // namespace

TEST(SecondYearClosing, AnglayStageNineIsBeatenAndPlaysBack) {
    record_to_the_closing({{"anglay stage 9", 9, 0, 3, 0, 15, 0, {}}, 0, false});
}

TEST(SecondYearClosing, CalmFinishesThroughHerLastActAndPlaysBack) {
    record_to_the_closing({{"calm stage 15", 15, 0, 4, 0, 17, 0, {}}, 0.1, true});
}

TEST(SecondYearClosing, FlorStageElevenIsBeatenAndPlaysBack) {
    record_to_the_closing({{"flor stage 11", 11, 0, 4, 0, 25, 0, {}}, 0, false});
}
