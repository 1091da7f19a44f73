// The action scene driver: part starts and their seeds, the clocks, the
// fast-forward passes with their stop rule; the layers that advance state;
// the bullets' drawing angle; the world-state hash.
#include "action/action_layers.h"
#include "action/action_scene.h"
#include "action/world_hash.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

int passes_seen = 0;
void count_pass() { passes_seen += 1; }

class ActionScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = new HeadlessPlatform(root_.path, pixels());
        replay_alloc_buffer();
        replay_reset_input();
        std::memset(&progress, 0, sizeof progress);
        gl = GameState{};
        gl.func_state = 100;
        gl.frame = 5;
        gl.count = 100;
        gl.action_on = 1;
        text_mode = 0;
        replay.state = 0;
        pad_clear_request = 0;
        clear_player();
        player.hp = 500;
        clear_boss();
        clear_scenario();
        required_kills = 3;
        for (Wave& w : wave) clear_wave(w);
        for (Blade& b : blade) clear_blade(b);
        for (Shot& s : shot) clear_shot(s);
        for (BulletGroup& g : bullet_group) clear_bullet_group(g);
        passes_seen = 0;
        for (int code = 1; code < 256; ++code) input_set_key(code, false);
        update_key();
    }
    void TearDown() override {
        action_pass_observer = nullptr;
        for (int code = 1; code < 256; ++code) input_set_key(code, false);
        delete platform_;
    }
    virtual bool pixels() const { return false; }

    TempRoot root_;
    HeadlessPlatform* platform_ = nullptr;
};

TEST_F(ActionScene, ClocksStandWhileTheCaptionWaitsAndTheCountWrapsTo60) {
    struct Case {
        int boss_active, boss_state, wait_flag, play_time, count;
        int road, boss_time, play, count_after;
    };
    const Case cases[] = {
        {0, 0, 0, 10, 100, 1, 0, 11, 101},
        {0, 0, 1, 10, 100, 0, 0, 10, 101},        // the caption still waits
        {0, 1, 0, 10, 100, 0, 0, 10, 101},        // a boss is entering
        {1, 2, 0, 10, 100, 0, 1, 11, 101},
        {1, 2, 0, 360000, 100, 0, 0, 360000, 101},
        {0, 0, 0, 10, 35999999, 1, 0, 11, 36000000},
        {0, 0, 0, 10, 36000000, 1, 0, 11, 60},
    };
    gl.mode = 1;
    for (const Case& c : cases) {
        boss.active = c.boss_active;
        boss.state = c.boss_state;
        boss.hp = boss.hp_max = 60000;   // a fighting boss, not one falling this frame
        gl.wait_flag = c.wait_flag;
        gl.play_time = c.play_time;
        gl.count = c.count;
        gl.road_time = 0;
        gl.boss_time = 0;
        action_update(1);
        EXPECT_EQ(gl.road_time, c.road);
        EXPECT_EQ(gl.boss_time, c.boss_time);
        EXPECT_EQ(gl.play_time, c.play);
        EXPECT_EQ(gl.count, c.count_after);
    }
    // A text over the scene: only the text runs (and is counted); the world and its clocks stand.
    text_mode = 1;
    gl.count = 5;
    scenario.text_frames = 999;
    action_update(1);
    action_update(1);
    EXPECT_EQ(scenario.text_frames, 1000);
    EXPECT_EQ(gl.count, 5);
    text_mode = 0;
    gl.frame = 0;
    action_update(1);
    EXPECT_EQ(gl.count, 5);
}

// The story's part starts: the fade on the text end's frame, the seed, the
// reset, and a pad that starts from released buttons after the fade.
TEST_F(ActionScene, StoryPartStartsSeedAndClearThePad) {
    gl.mode = 0;
    text_mode = 1;
    scenario.end = 1;
    replay.state = 1;   // playback: the seed comes from the file
    replay.seed[0] = 4321;
    replay.seed[1] = 8765;
    gl.kill_count = 0;
    gl.count = 77;
    // A script's shake still running when the reader ends the text.
    shake.active = 1;
    shake.duration = 100;
    action_main(1, 0);
    EXPECT_EQ(shake.active, 0);
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 100);
    EXPECT_EQ(text_mode, 0);
    EXPECT_EQ(gl.frame, 0);
    EXPECT_EQ(gl.count, 1);
    EXPECT_EQ(gl.wait_flag, 1);
    EXPECT_EQ(pad_clear_request, 1);
    seed_random(4321);
    const uint32_t expected = random_raw();
    seed_random(1);
    action_main(1, 0);   // the same text end does not start the part twice
    EXPECT_NE(random_raw(), expected);

    // The mid text ends: boss part, reseeded with the second seed, the player reset.
    seed_random(8765);
    const uint32_t expected_boss = random_raw();
    clear_scenario();
    scenario.end = 1;
    text_mode = 1;
    gl.func_state = 100;
    gl.kill_count = required_kills;
    pad_clear_request = 0;
    player.x = 10;
    player.freeze = 1;
    player.dash_angle = 2;
    player.stored_hits = 4;
    player.tension = 50;
    player.hp = 321;
    shake.active = 1;
    shake.duration = 100;
    action_main(1, 0);
    EXPECT_EQ(random_raw(), expected_boss) << "no shake draws after the reseed";
    EXPECT_EQ(boss.form, 1);
    EXPECT_EQ(gl.kill_count, 0);
    EXPECT_EQ(pad_clear_request, 1);
    EXPECT_EQ(player.x, 160);
    EXPECT_EQ(player.angle, PI / 2);
    EXPECT_EQ(player.freeze, 0);
    EXPECT_EQ(player.dash_angle, 0);
    EXPECT_EQ(player.stored_hits, 0);
    EXPECT_EQ(player.tension, 50);   // kept across the part start
    EXPECT_EQ(player.hp, 321);
}

TEST_F(ActionScene, TrainingSeedsOnceAndHardTrainingsBossArrivalIsNoPartStart) {
    gl.mode = 1;
    text_mode = 1;
    player.chara = 8;
    replay.state = 0;
    action_main(3, 0);
    EXPECT_EQ(replay.seed[0], 856047);
    EXPECT_EQ(pad_clear_request, 1);
    EXPECT_EQ(boss.form, 1);

    gl.mode = 2;
    text_mode = 0;
    pad_clear_request = 0;
    boss.form = 0;
    gl.section = 0;
    gl.kill_count = required_kills;
    seed_random(99);
    const uint32_t before = random_raw();
    seed_random(99);
    action_main(3, 0);
    EXPECT_EQ(boss.form, 1);
    EXPECT_EQ(pad_clear_request, 0);
    EXPECT_EQ(random_raw(), before);   // not reseeded

    // 150 frames after the boss fell: the fade to the result screen.
    gl.section = 1;
    scenario.part_clock = 148;
    action_main(3, 0);
    EXPECT_EQ(gl.func_state, 100);
    action_main(3, 0);
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 25);
    EXPECT_EQ(gl.result_stage, 3);
}

TEST_F(ActionScene, MidTextStartsExactly220FramesAfterTheKillsAndSkipsStandTheStageAtTheRoadsEnd) {
    gl.mode = 0;
    gl.kill_count = required_kills;
    for (int f = 1; f < 220; ++f) {
        action_main(1, 0);
        ASSERT_EQ(text_mode, 0) << f;
    }
    action_main(1, 0);
    EXPECT_EQ(text_mode, 1);
    EXPECT_EQ(gl.action_on, 0);
    EXPECT_EQ(scenario.part_clock, 0);   // cleared with the record before the text load

    // A skip: every scroll marker still waiting moves the stage on by a screen.
    text_mode = 0;
    gl.kill_count = 0;
    gl.skip_request = 1;
    scroll_pos = 100;
    wave[3] = Wave{1, 0, 0, 0, 0, 0, 0, 0};
    wave[4] = Wave{1, 0, 0, 0, 0, 0, 0, 5};    // a timed enemy, no marker
    wave[9] = Wave{1, 0, 0, 0, 0, 0, 0, 0};
    wave[10] = Wave{2, 0, 0, 0, 0, 0, 0, 0};   // already passed
    scenario.part_clock = 219;
    action_main(1, 0);
    EXPECT_EQ(scroll_pos, 100 + 2 * 640);
    EXPECT_EQ(gl.skip_request, 0);
    EXPECT_EQ(gl.kill_count, required_kills);
}

TEST_F(ActionScene, ClosingTextClearsTheBladesFirstAndHandsOverToTheResult) {
    gl.mode = 0;
    gl.section = 1;
    gl.kill_count = 1;
    blade[4].active = 1;
    action_main(7, 2);
    EXPECT_EQ(blade[4].active, 0);
    scenario.part_clock = 219;
    boss.hp = 40;
    action_main(7, 2);
    EXPECT_EQ(text_mode, 1);
    EXPECT_EQ(gl.result_stage, 7);
    EXPECT_EQ(player.boss_hp_saved, 40);
    // Its end: no world frame on the frame that goes to the result screen.
    scenario.end = 1;
    gl.count = 9;
    action_main(7, 2);
    EXPECT_EQ(gl.func_state, 12);
    EXPECT_EQ(gl.next_state, 25);
}

// Fast-forward: an extra pass runs only where its own recorded word exists.
TEST_F(ActionScene, FastForwardPassesEndAtATextStartADefeatOrTheEndOfTheWords) {
    progress.fast_forward = 1;
    replay.state = 1;
    gl.mode = 0;
    action_pass_observer = count_pass;
    input_set_key(KEY_9, true);
    update_key();
    ASSERT_EQ(fast_forward_passes(), 9);

    // Enough words for all nine passes: all nine run, each a frame later.
    replay.frames = 50;
    replay.pos = 1;
    gl.kill_count = 0;
    scene_action();
    EXPECT_EQ(passes_seen, 9);
    EXPECT_EQ(gl.frame, 5 + 8);
    EXPECT_EQ(replay.pos, 9);

    // The mid text starts on the second pass.
    passes_seen = 0;
    gl.kill_count = required_kills;
    scenario.part_clock = 218;
    scene_action();
    EXPECT_EQ(passes_seen, 2);
    EXPECT_EQ(text_mode, 1);

    // A defeat on the third pass.
    text_mode = 0;
    gl.kill_count = 0;
    passes_seen = 0;
    action_pass_observer = [] {
        passes_seen += 1;
        if (passes_seen == 3) player.hp = 0;
    };
    scene_action();
    EXPECT_EQ(passes_seen, 3);

    // Two words left: the playback ends between passes and no pass runs without a word.
    player.hp = 500;
    passes_seen = 0;
    action_pass_observer = count_pass;
    replay.frames = 2;
    replay.pos = 1;
    scene_action();
    EXPECT_EQ(passes_seen, 2);
    EXPECT_EQ(gl.func_state, 25);

    // A retire request, and live play without the computer-driven character: one pass.
    gl.func_state = 100;
    replay.frames = 50;
    replay.pos = 1;
    passes_seen = 0;
    gl.exit_request = 1;
    scene_action();
    EXPECT_EQ(passes_seen, 1);
    gl.exit_request = 0;
    replay.state = 0;
    EXPECT_EQ(fast_forward_passes(), 1);
    player.chara = 8;
    EXPECT_EQ(fast_forward_passes(), 9);
    progress.fast_forward = 0;
    EXPECT_EQ(fast_forward_passes(), 1);
}

TEST(BulletDrawAngle, SpinPeriodsAndFixedAngles) {
    struct Case {
        int spin, cnt, flag;
        double ang, draw_ang, expected;
    };
    const Case cases[] = {
        {0, 7, 0, 0.5, 1.25, 1.25},                       // a fixed angle wins
        {0, 7, 0, 0.5, 0, 0.5 + PI / 2},                  // the heading
        {0, 30, 1, 0.5, 0, 2 * PI * 30 / 120},            // a spinning kind
        {60, 1, 0, 0, 0, PI},                             // period 2
        {-40, 1, 0, 0, 0, -2 * PI / 3},                   // period 3 the other way
        {121, 5, 0, 0, 0, 0},                             // above 120: period 1, never a remainder by 0
        {-121, 5, 0, 0, 0, 0},
        {2147483647, 9, 0, 0, 0, 0},
        {-2147483647 - 1, 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(bullet_draw_angle(c.spin, c.cnt, c.flag, c.ang, c.draw_ang), c.expected) << c.spin;
    }
}

class ActionLayers : public ActionScene {
protected:
    bool pixels() const override { return true; }
    int solid(int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
        return gfx_create_from_rgba(rgba.data(), w, h);
    }
    bool lit(int x, int y) {
        std::vector<uint8_t> px(640 * 480 * 4);
        if (!video_read_target(px.data())) return false;
        const uint8_t* p = &px[(static_cast<size_t>(y) * 640 + x) * 4];
        return p[0] > 128;
    }
};

TEST_F(ActionLayers, BulletsOfAnyBoundedSpinAreDrawnAndOthersSkipped) {
    const int sheet = solid(8, 8);
    bullet_graph[3][2] = sheet;
    bullet_group[0].state = 1;
    Bullet& b = bullet_group[0].bullet[0];
    b = Bullet{};
    b.active = 1;
    b.kind = 3;
    b.col = 2;
    b.spin = 121;
    b.cnt = 17;
    b.scale = 1;
    b.x = 100;
    b.y = 100;
    Bullet& outside = bullet_group[0].bullet[1];
    outside = b;
    outside.kind = 30;   // past the sheet table
    outside.x = 200;
    Bullet& colour = bullet_group[0].bullet[2];
    colour = b;
    colour.col = 10;
    colour.x = 300;
    clear_draw_target();
    graph_bullet();
    gfx_flush();
    EXPECT_TRUE(lit(100, 100));
    EXPECT_FALSE(lit(200, 100));
    EXPECT_FALSE(lit(300, 100));
}

// Drawing advances state once per pass: ribbons age, one-frame flags clear.
TEST_F(ActionLayers, LayersAdvanceTheirStateOncePerDraw) {
    Shot& s = shot[0];
    s.active = 1;
    s.behaviour = 11;
    s.pierce = 0;
    s.cnt = 40;
    s.trail_max = 3;
    s.trail_count = 3;
    s.trail[0].cnt = 3;   // at the maximum: drawn a last time and removed
    s.trail[0].x = 1;
    s.trail[1].cnt = 2;
    s.trail[1].x = 2;
    s.trail[2].cnt = 0;   // new: counted, not drawn
    s.trail[2].x = 3;
    player.hit_dx = 4;
    player.hit_dy = -2;
    player.graze_flash = 2;
    player.afterimage = 1;
    player.afterimages[0] = Afterimage{1, 10, 10, 0, 0, 30};
    player.afterimages[1] = Afterimage{1, 10, 10, 0, 0, 20};
    boss.hit_flag = 1;
    boss.through = 0;
    enemy[2].active = 1;
    enemy[2].flash = 1;
    graph_action();
    EXPECT_EQ(s.trail_count, 2);
    EXPECT_EQ(s.trail[0].x, 2);
    EXPECT_EQ(s.trail[0].cnt, 3);
    EXPECT_EQ(s.trail[1].cnt, 1);
    EXPECT_EQ(player.hit_dx, 0);
    EXPECT_EQ(player.hit_dy, 0);
    EXPECT_EQ(player.graze_flash, 1);
    EXPECT_EQ(player.afterimage, 0);
    // The shadow layer shifted the ring first (the player stands: the newest stays empty).
    EXPECT_EQ(player.afterimages[0].active, 0);
    EXPECT_EQ(player.afterimages[1].alpha, 5);
    EXPECT_EQ(player.afterimages[1].active, 1);
    EXPECT_EQ(player.afterimages[2].active, 0);
    EXPECT_EQ(boss.hit_flag, 0);
    EXPECT_EQ(enemy[2].flash, 0);

    // The first frame of a stage draws the background only: nothing advances.
    gl.frame = 0;
    player.graze_flash = 2;
    enemy[2].flash = 1;
    graph_action();
    EXPECT_EQ(player.graze_flash, 2);
    EXPECT_EQ(enemy[2].flash, 1);
    enemy[2] = Enemy{};
}

TEST_F(ActionLayers, FieldShowsBlocksPlayerAndShots) {
    // What the stage and character loaders would have loaded.
    back_graph[0] = load_graphic("etc/data/img/back/action_map00.jpg");
    ASSERT_GT(back_graph[0], 0);
    const int body = solid(40, 60);
    chara_graph[0][0][0] = body;
    chara_bust_graph[0][0][0] = body;
    shot_graph[0][0] = solid(6, 20);
    block_graph[1][0] = solid(64, 64);
    gl.block_num = 1;
    block[0] = Block{};
    block[0].state = 1;
    block[0].type = 1;
    block[0].x = 480;
    block[0].y = 150;
    fade_bright = 255;
    back_bright = 255;
    player.chara = 0;
    player.x = 160;
    player.y = 176;
    for (int i = 0; i < 3; ++i) {
        shot[i].active = 1;
        shot[i].x = 160;
        shot[i].y = 120 - 40 * i;
    }
    clear_draw_target();
    graph_action();
    gfx_flush();
    EXPECT_TRUE(lit(160, 176));   // the player
    EXPECT_TRUE(lit(480, 150));   // the block
    EXPECT_TRUE(lit(160, 80));    // a shot
    // QUORVETH_SHOT_OUT=/tmp/field.png keeps the frame for looking at.
    present_frame();
    const char* out = getenv("QUORVETH_SHOT_OUT");
    EXPECT_TRUE(harness_write_screenshot(out != nullptr ? out : root_.file("field.png")));
    for (int i = 0; i < 3; ++i) shot[i] = Shot{};
    block[0] = Block{};
    gl.block_num = 0;
}

TEST_F(ActionScene, WorldHashReadsFieldsAndPointeesNotBytesOrAddresses) {
    const uint64_t a = world_hash();
    EXPECT_EQ(world_hash(), a);   // reading the generator draws nothing
    random_int(5);
    const uint64_t b = world_hash();
    EXPECT_NE(b, a);

    // Padding of a bullet takes no part.
    Bullet& x = bullet_group[0].bullet[0];
    const uint64_t before = world_hash();
    unsigned char* raw = reinterpret_cast<unsigned char*>(&x);
    raw[108] = 0x77;   // the four bytes before draw_ang
    EXPECT_EQ(world_hash(), before);
    std::memset(&x, 0, sizeof x);

    // A followed x counts by its value, wherever it lives.
    double here = 12.5;
    double there = 12.5;
    effect[3].follow_x = &here;
    const uint64_t h1 = world_hash();
    effect[3].follow_x = &there;
    EXPECT_EQ(world_hash(), h1);
    there = 13;
    EXPECT_NE(world_hash(), h1);
    effect[3] = Effect{};

    // State beside the records counts too.
    const uint64_t c = world_hash();
    scenario.part_clock += 1;
    EXPECT_NE(world_hash(), c);
    scenario.text_frames += 1;   // what follows live input during texts does not
    const uint64_t d = world_hash();
    scenario.text_frames += 5;
    EXPECT_EQ(world_hash(), d);
    // The ending branch a playback reads from its file is not the run's own
    // state (live play leaves it 0); the branch the run decided is.
    gl.replay_ending = 1;
    EXPECT_EQ(world_hash(), d);
    gl.replay_ending = 0;
    gl.ending = 1;
    EXPECT_NE(world_hash(), d);
    gl.ending = 0;

    // A playback runs on the player's own progress record, which later play
    // moved on: of it only what the fight reads counts.
    const uint64_t e = world_hash();
    progress.active_point += 40;
    progress.material_point += 7;
    progress.temp_stock[2] = 1;
    progress.orbs[0] = 8;
    EXPECT_EQ(world_hash(), e);
    progress.orbs[0] = 9;   // a full family turns the next orb into material
    EXPECT_NE(world_hash(), e);
    progress.orbs[0] = 8;
    progress.temp_item[2] = progress.temp_item[2] == 0 ? 1 : 0;   // the heal kit, from the replay's build
    EXPECT_NE(world_hash(), e);
}

}  // namespace
