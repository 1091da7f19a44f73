// The end rolls through the real main loop, headless: a child process starts the
// game, and on the title menu sets what the last special chapter leaves (stage,
// ending, route) and fades into scene 110, as the chapter does. The roll then
// runs on its own: screenshots of the light roll and of the parade with blurred
// captions, the skip, the natural end with the generated music, and the result
// screen after it.
#include "menu/ending.h"
#include "menu/ending_actors.h"
#include "menu/records.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "action/backdrop.h"
#include "stage/common_assets.h"
#include "stage/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <typeinfo>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_SHOTS = 4;

struct Shot {
    int roll_frame;    // frames into scene 110
    const char* name;
};

struct Plan {
    int stage = 20, ending = 0, route = 1;
    bool pixels = true;
    std::vector<Shot> shots;
    int skip_at = -1;         // roll frame from which shot is held
    int result_frames = 150;   // frames of the result screen before the game quits
    int max_frames = 25000;
};

struct Report {
    int entered = 0;          // main-loop frame of the first frame in scene 110
    int roll_frames = 0;      // frames run in scene 110
    int ended_time = 0;       // roll_time on the last frame of the roll
    int result_frames = 0;    // frames of scene 25 after the roll
    int after_light = -1, after_actors = -1, after_count = -1;
    int shot_time[MAX_SHOTS] = {};
    int shot_scroll[MAX_SHOTS] = {};
    int quit_clean = 0;
};

struct Pilot {
    Plan plan;
    Report report;
    std::string dir;
    int frame = 0;
    bool entered = false;
    std::string pending;
    int pending_index = -1;
};
Pilot pilot;

void pilot_begin() {
    ++pilot.frame;
    Report& r = pilot.report;
    if (!pilot.entered && gl.func_state == 50) {
        gl.stage = pilot.plan.stage;
        gl.result_stage = pilot.plan.stage;
        gl.ending = pilot.plan.ending;
        gl.route = pilot.plan.route;
        gl.func_state = 110;
        start_fade();
        pilot.entered = true;
    }
    bool hold = false;
    if (gl.func_state == 110) {
        if (r.roll_frames == 0) r.entered = pilot.frame;
        for (size_t i = 0; i < pilot.plan.shots.size() && i < MAX_SHOTS; ++i) {
            if (pilot.plan.shots[i].roll_frame == r.roll_frames && !pilot.dir.empty()) {
                pilot.pending = pilot.dir + "/" + pilot.plan.shots[i].name + ".png";
                pilot.pending_index = static_cast<int>(i);
            }
        }
        hold = pilot.plan.skip_at >= 0 && r.roll_frames >= pilot.plan.skip_at;
        ++r.roll_frames;
    } else if (gl.func_state == 25 && r.roll_frames > 0) {
        if (r.result_frames == 0) {
            r.after_light = light_count;
            r.after_actors = actor_roll_count;
            r.after_count = actor_count;
        }
        if (r.result_frames == pilot.plan.result_frames && !pilot.dir.empty()) {
            pilot.pending = pilot.dir + "/" + std::to_string(pilot.plan.stage) + "_" +
                            std::to_string(pilot.plan.ending) + "_result.png";
        }
        if (++r.result_frames > pilot.plan.result_frames + 1) gl.quit = 1;   // the shot's frame is presented first
    }
    if (pilot.frame > pilot.plan.max_frames) gl.quit = 1;
    input_set_key(KEY_Z, hold);
}

void pilot_presented() {
    if (gl.func_state == 110 || (gl.func_state == 25 && pilot.report.result_frames == 1)) {
        pilot.report.ended_time = roll_time;
    }
    if (pilot.pending.empty()) return;
    if (pilot.pending_index >= 0) {
        pilot.report.shot_time[pilot.pending_index] = roll_time;
        pilot.report.shot_scroll[pilot.pending_index] = actor_roll_scroll(actor_roll_count - 1);
    }
    if (!harness_write_screenshot(pilot.pending)) std::fprintf(stderr, "no screenshot %s\n", pilot.pending.c_str());
    pilot.pending.clear();
    pilot.pending_index = -1;
}

std::string screens_dir() { return std::string(QV_BINARY_DIR) + "/endroll_screens"; }

// Runs the game in a child with the plan; the child's report comes back.
Report run_game_with(const Plan& plan) {
    TempRoot root;
    const std::string report_file = root.path + "/report.bin";
    fs::create_directories(screens_dir());
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open((root.path + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformOptions options;
        options.headless = true;
        options.no_pixels = !plan.pixels;
        options.root = root.path;
        platform_set_options(options);
        pilot.plan = plan;
        pilot.dir = plan.pixels ? screens_dir() : "";
        FrameHooks hooks;
        hooks.frame_begin = pilot_begin;
        hooks.frame_presented = pilot_presented;
        video_set_frame_hooks(hooks);
        const int code = game_main();
        pilot.report.quit_clean = code == 0;
        std::ofstream(report_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(&pilot.report), sizeof pilot.report);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Report r;
    std::ifstream(report_file, std::ios::binary).read(reinterpret_cast<char*>(&r), sizeof r);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return r;
}

Image shot(const std::string& name) {
    Image image;
    EXPECT_TRUE(read_png(screens_dir() + "/" + name + ".png", &image)) << name;
    return image;
}

// Pixels brighter than `level` in every channel inside the rectangle.
int bright_pixels(const Image& image, int x1, int y1, int x2, int y2, int level = 200) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            const uint8_t* p = image.at(x, y);
            n += p[0] > level && p[1] > level && p[2] > level;
        }
    }
    return n;
}

// The light roll: a caption over the lights, then held shot skips to the result screen.
TEST(EndRollScreens, LightRollWithACaptionThenTheSkip) {
    Plan plan;
    plan.shots = {{60, "light_bare"}, {330, "light_caption"}};
    plan.skip_at = 400;
    const Report r = run_game_with(plan);
    EXPECT_GT(r.entered, 0);
    EXPECT_EQ(r.roll_frames, 400 + 90);   // the 90th held frame ends it
    EXPECT_EQ(r.after_light, 0);
    EXPECT_EQ(r.result_frames, plan.result_frames + 2);
    EXPECT_GT(r.shot_time[1] % 600, 200);
    EXPECT_LT(r.shot_time[1], 600);
    const Image bare = shot("light_bare");
    const Image caption = shot("light_caption");
    // White caption lines where the bare frame has none.
    EXPECT_GT(bright_pixels(caption, 100, 200, 540, 250), bright_pixels(bare, 100, 200, 540, 250) + 100);
    EXPECT_GT(bare.mean_brightness(), 10);
    shot("20_0_result");
}

// The parade at three scroll values with blurred captions; route 4 brings Sumire2.
TEST(EndRollScreens, ActorRollAtThreeScrollValuesThenTheSkip) {
    Plan plan;
    plan.ending = 1;
    plan.route = 4;
    plan.shots = {{380, "actors_1"}, {1390, "actors_2"}, {2420, "actors_3"}};
    plan.skip_at = 2450;
    const Report r = run_game_with(plan);
    EXPECT_EQ(r.roll_frames, 2450 + 90);
    EXPECT_EQ(r.after_actors, 0);
    EXPECT_EQ(r.after_count, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.shot_scroll[i], plan.shots[static_cast<size_t>(i)].roll_frame - 250) << i;
        const int blur = credit_blur(r.shot_time[i] % 1000);
        EXPECT_GT(blur, 35) << i << " at roll time " << r.shot_time[i];   // a blurred caption in each
        const Image image = shot(plan.shots[static_cast<size_t>(i)].name);
        EXPECT_GT(image.mean_brightness(), 20) << i;
    }
    shot("20_1_result");
}

// Stage 21 late in the parade: Cyan among the player characters and the last
// caption naming the stage's end. The music is stopped after the set-up so that
// the roll draws no caption of its own, and the caption of slot 18 is drawn over it.
TEST(EndRollScreens, StageTwentyOneCyanAndItsTrueEnd) {
    TempRoot root;
    HeadlessPlatform platform(root.path, true);
    const GameState saved = gl;
    gl.func_state = 110;
    gl.stage = 21;
    gl.ending = 0;
    gl.route = 3;
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    std::memset(pad, 0, sizeof pad);
    load_common();
    ending_main();
    stop_bgm();
    actor_roll_count = 8200;   // s = 7950: Cyan, Sepia and Bisq stand on the screen
    clear_draw_target();
    graph_menu_back();
    draw_log_start();
    ending_main();
    actor_caption(18600);
    draw_log_stop();
    present_frame();
    fs::create_directories(screens_dir());
    ASSERT_TRUE(harness_write_screenshot(screens_dir() + "/actors_21_true_end.png"));
    const EndingObject* cyan = actor_list[27];
    ASSERT_EQ(typeid(*cyan), typeid(Cyan));
    bool cyan_drawn = false, caption = false;
    for (const DrawCall& d : draw_log()) {
        cyan_drawn = cyan_drawn || (d.kind == DrawKind::Rotated && d.handle == cyan->graph[cyan->row][cyan->frame] &&
                                    d.x == 8335 - 7950);
        caption = caption || (d.kind == DrawKind::Text && d.text == "-TRUE END(EGOIST)-");
    }
    EXPECT_TRUE(cyan_drawn);
    EXPECT_TRUE(caption);
    const Image image = shot("actors_21_true_end");
    EXPECT_GT(bright_pixels(image, 150, 200, 490, 248, 120), 20);   // the caption band
    pad[key_config.shot] = ROLL_SKIP_FRAMES;
    ending_main();
    EXPECT_EQ(gl.func_state, 25);
    std::memset(pad, 0, sizeof pad);
    gl = saved;
}

}  // namespace
