// Stage 20's chapter from its set-up through Kcyan's last form, its fade into
// scene 110, the end roll the chapter's choice leads to, and the result screen:
// each form falls by one raise of gl.section (what the boss code does), the
// texts are read, and in the roll shot is held until it skips.
#include "action/action_scene.h"
#include "action/backdrop.h"
#include "platform/internal.h"
#include "shell/main_loop.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "boss/records.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"
#include "stage/story_csv.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Seen {
    int form = -1, form_frames = 0;
    std::vector<int> forms;
    int roll_frames = 0;
    int light = 0, actors = 0;   // frames with each roll running
    int result_after_roll = 0;
};

ScriptedRun chapter_to_result(int choice, std::shared_ptr<Seen> seen) {
    ScriptedRun run;
    run.stage = 20;
    run.route = 4;
    run.sp_flag = 1;
    run.max_frames = 9000;
    run.keys = [](int f) {
        std::vector<int> k;
        if (f % 120 < 50) k.push_back(KEY_RIGHT);
        if (f % 120 >= 60 && f % 120 < 100) k.push_back(KEY_LEFT);
        return k;
    };
    auto reader = text_reader(4);
    run.before_frame = [reader, choice](int f) {
        // The third text ends in the choice of the ending.
        if (text_mode == 1 && gl.section == 3) scenario.chosen = choice;
        reader(f);
    };
    run.after_setup = [] { required_kills = 3; };
    run.after_world_frame = [seen](int) {
        if (gl.func_state != 100) return;
        if (boss.form != seen->form) {
            seen->form = boss.form;
            seen->form_frames = 0;
            seen->forms.push_back(boss.form);
        }
        seen->form_frames += 1;
        if (boss.form == 0 && seen->form_frames >= 40) gl.kill_count = required_kills;
        if (boss.form >= 1 && gl.section == boss.form - 1 && seen->form_frames == 60) gl.section += 1;
    };
    return run;
}

// The main loop's frame from the fade on: the scene table's own scene 110, then the result screen.
void play_on_to_the_result(Seen& seen) {
    for (int f = 0; f < 2000 && gl.func_state != 25; ++f) {
        input_set_key(KEY_Z, gl.func_state == 110 && seen.roll_frames >= 120);   // held into the skip
        process_messages();
        update_key();
        update_pad();
        clear_draw_target();
        if (gl.func_state == 110) {
            ++seen.roll_frames;
        }
        for (int32_t& r : se_request) r = 0;
        graph_menu_back();
        run_frame_scene();
        seen.light += light_count > 0;
        seen.actors += actor_roll_count > 0;
        bgm_update();
        play_se_requests();
        present_frame();
        advance_frame_counter();
    }
    release_all_keys();
    seen.result_after_roll = gl.func_state == 25 && seen.roll_frames > 0;
    for (int f = 0; f < 5 && gl.func_state == 25; ++f) run_frame_scene();   // the result screen runs on
}

TEST(EndRollChapterPath, StageTwentyThroughKcyanIntoEachRollAndTheResult) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    struct Choice {
        int chosen, ending;
        bool light;
    };
    for (const Choice& c : {Choice{0, 0, true}, Choice{1, 1, false}}) {
        auto seen = std::make_shared<Seen>();
        const RunResult r = record_run(chapter_to_result(c.chosen, seen));
        EXPECT_EQ(r.final_state, 110) << c.chosen;   // the chapter's fade ends in the end roll
        play_on_to_the_result(*seen);
        EXPECT_EQ(seen->forms, (std::vector<int>{1, 2, 3, 4})) << c.chosen;
        EXPECT_EQ(gl.ending, c.ending);
        EXPECT_EQ(seen->result_after_roll, 1);
        // Shot is held from the roll's 121st frame: the 90th held frame ends it.
        EXPECT_EQ(seen->roll_frames, 120 + 90) << c.chosen;
        EXPECT_GT(c.light ? seen->light : seen->actors, 200) << c.chosen;
        EXPECT_EQ(c.light ? seen->actors : seen->light, 0) << c.chosen;
        EXPECT_EQ(light_count, 0);
        EXPECT_EQ(actor_count, 0);
    }
}

}  // namespace
