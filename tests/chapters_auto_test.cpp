// Stage 10's chapter on routes 1 and 2 played by the computer-driven player
// (character 8) from the set-up through the road part and its mid text into
// the first form; the live run plays back with equal world-state hashes.
#include "boss/records.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/auto_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct RoadSeen {
    int road_frames = 0;      // world frames before the first form
    int required = 0;         // the road's required kills
    int kills = 0;            // at its end
    int chara = -1;
    int form_frames = 0;      // world frames of the first form
};
RoadSeen road;

void watch(int) {
    if (boss.form == 0) {
        road.road_frames += 1;
        road.required = required_kills;
        road.kills = gl.kill_count;
        road.chara = player.chara;
    } else if (boss.form == 1) {
        road.form_frames += 1;
    }
}

// The live run seeds its parts from the headless clock, which counts every
// frame the process ran before: each case starts from its own fixed time, far
// past what the other tests of a process reach, so that its road is the same
// in every order.
void set_clock(int ms) {
    while (now_ms() < ms) system_advance_virtual_clock();
}

TEST(ChapterAutoRun, StageTenRoadByCharacterEightPlaysBack) {
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    struct Case {
        int route;
        int clock_ms;
        std::vector<int> speeds;   // route 2's road is long: one fast playback
    } cases[] = {{1, 1000000000, {1, 9}}, {2, 1200000000, {9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route " << c.route);
        road = RoadSeen{};
        set_clock(c.clock_ms);
        AutoRun run;
        run.stage = 10;
        run.route = c.route;
        run.max_frames = 14000;
        run.after_world_frame = watch;
        // A fresh player's record, whatever the tests before left in it.
        run.progress_setup = [] { std::memset(&progress, 0, sizeof progress); };
        run.stop = [](int) { return road.form_frames >= 60; };
        const AutoResult live = auto_record(run);
        ASSERT_GT(live.run.slot, 0);
        ASSERT_EQ(road.form_frames, 60) << "the road part ended after " << road.road_frames << " world frames with "
                                        << road.kills << " of " << road.required << " kills";
        EXPECT_EQ(road.chara, 8);
        EXPECT_GE(road.kills, road.required);
        EXPECT_EQ(gl.sp_flag, 1);
        for (int speed : c.speeds) {
            const RunResult back = auto_play(run, live.run.slot, speed);
            ASSERT_EQ(back.hashes.size(), live.run.hashes.size()) << "x" << speed;
            for (size_t i = 0; i < back.hashes.size(); ++i) {
                ASSERT_EQ(back.hashes[i], live.run.hashes[i]) << "x" << speed << " world frame " << i + 1;
            }
        }
    }
}

}  // namespace
