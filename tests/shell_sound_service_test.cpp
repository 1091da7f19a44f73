// The sound service: effect requests, the music start delays, keep, restart
// and cross-fade, the 60-frame fade, the volume setting and stage music.
#include "boss/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "shell/sound_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A mixer that only remembers what it was asked.
struct FakeMixer {
    // fake_load increments before use, so music handles start at 1001, well away from the effect
    // handles used here, which are 500 + id.
    int next_handle = 1000;
    // Removed sounds are erased, so the size tells how many are loaded at the moment.
    std::map<int, std::string> loaded;
    std::map<int, int> volume;
    // A handle without an entry never had a loop point set.
    std::map<int, int> loop_ms;
    // A sound stays in here until it is stopped; nothing ends by itself as a real one would.
    std::set<int> playing;
    struct Play {
        int handle, type;
    };
    std::vector<Play> plays;
    std::vector<int> stops;
} mixer;

int fake_load(const char* path, int) {
    mixer.loaded[++mixer.next_handle] = path;
    return mixer.next_handle;
}
int fake_play(int h, int type, int) {
    mixer.plays.push_back({h, type});
    mixer.playing.insert(h);
    return 0;
}
int fake_stop(int h) {
    mixer.stops.push_back(h);
    mixer.playing.erase(h);
    return 0;
}
int fake_playing(int h) { return mixer.playing.count(h) ? 1 : 0; }
int fake_loop(int h, int ms) {
    mixer.loop_ms[h] = ms;
    return 0;
}
int fake_volume(int h, int v) {
    mixer.volume[h] = v;
    return 0;
}
int fake_remove(int h) {
    mixer.loaded.erase(h);
    return 0;
}

// Replaces the mixer through sound_calls and resets the sound globals. The tests drive time
// themselves: one call of bgm_update is one frame.
class ShellSound : public ::testing::Test {
protected:
    // The fake is installed before the channels are cleared, so that mixer calls made while
    // clearing do not reach the real one. One test also calls this by hand between its cases, so
    // it must stay safe to repeat.
    void SetUp() override {
        mixer = FakeMixer{};
        sound_calls = SoundCalls{fake_load, fake_play, fake_stop, fake_playing, fake_loop, fake_volume, fake_remove};
        gl = GameState{};
        gl.volume = 255;
        gl.loop_pos[2] = 19344;
        gl.loop_pos[30] = 2229;
        boss = Boss{};
        bgm_clear_channel(0);
        bgm_clear_channel(1);
        bgm_current = 0;
        std::memset(se_request, 0, sizeof se_request);
        // Stands in for loading the effects; the tests recognise an effect by this handle.
        for (int i = 0; i < SE_COUNT; ++i) se_handle[i] = 500 + i;
        std::memset(progress.bgm_heard, 0, sizeof progress.bgm_heard);
        progress.mission_route = 0;
        // A kill count of 10 therefore means the boss part in the stage music cases, and 4 lies
        // before it.
        required_kills = 10;
    }
    // Puts the real calls back so that other tests in the same program do not end up with the
    // fake.
    void TearDown() override { sound_calls = PLATFORM_SOUND_CALLS; }

    // Frames of bgm_update until the current channel's title starts, -1 when it does not.
    int frames_until_start(int limit = 400) {
        // Taken once before the loop, so a start on the other channel is not mistaken for the
        // title being waited for.
        const int handle = bgm_channel[bgm_current].handle;
        for (int k = 0; k < limit; ++k) {
            // Cleared before each frame, so on return the list holds just the calls of the
            // starting frame, which callers can inspect. A result of 40 means 40 silent updates
            // and a start in the 41st.
            mixer.plays.clear();
            bgm_update();
            for (const auto& p : mixer.plays) {
                if (p.handle == handle) return k;
            }
        }
        return -1;
    }
    // The lookup inserts an empty entry when the handle is unknown, which would change
    // mixer.loaded.size(). Use it only after a title that really has a file.
    const std::string& current_file() { return mixer.loaded[bgm_channel[bgm_current].handle]; }
};

// The delay is counted in calls of bgm_update after the title was armed.
struct DelayCase {
    int scene, boss_state, title, delay, type;
};

// The wait depends on the scene, on whether a boss is present and on whether the title plays only
// once. A boss outweighs the rest: title 35 waits 10 frames and plays once in scene 60, but waits
// 220 and loops while a boss is there.
TEST_F(ShellSound, StartDelaysBySituation) {
    const DelayCase cases[] = {
        {50, 0, 30, 40, PLAY_LOOP},    // title menu
        {60, 0, 1, 80, PLAY_LOOP},     // anywhere else
        {60, 0, 35, 10, PLAY_BACK},    // play-once title
        {110, 0, 37, 10, PLAY_BACK},
        {100, 1, 2, 220, PLAY_LOOP},   // a boss is present
        {100, 1, 35, 220, PLAY_LOOP},  // a play-once title armed then loops
        {50, 0, 118, 40, PLAY_LOOP},
    };
    for (const DelayCase& c : cases) {
        gl.func_state = c.scene;
        boss.state = c.boss_state;
        play_bgm(c.title, BGM_RESTART);
        const int handle = bgm_channel[bgm_current].handle;
        // Forgets the volume set while arming, so the 255 checked below must have been set again
        // by the time the title starts.
        mixer.volume.erase(handle);
        EXPECT_EQ(frames_until_start(), c.delay) << "title " << c.title << " scene " << c.scene;
        // Guards the back() call below, which must not be used on an empty list.
        ASSERT_FALSE(mixer.plays.empty());
        EXPECT_EQ(mixer.plays.back().type, c.type) << c.title;
        EXPECT_EQ(mixer.volume[handle], 255);
        EXPECT_EQ(frames_until_start(50), -1) << "starts only once";
    }
}

TEST_F(ShellSound, PlayBgmLoadsLoopsAndMarksTitles) {
    gl.func_state = 60;
    play_bgm(2, BGM_RESTART);
    EXPECT_EQ(current_file(), "etc/data/music/boss0.ogg");
    EXPECT_EQ(mixer.loop_ms[bgm_channel[bgm_current].handle], 19344);
    EXPECT_EQ(progress.bgm_heard[2], 1);
    // Play-once titles get no loop point.
    play_bgm(35, BGM_RESTART);
    EXPECT_EQ(current_file(), "etc/data/music/endroll.ogg");
    EXPECT_EQ(mixer.loop_ms.count(bgm_channel[bgm_current].handle), 0u);
    // The menu music follows the mission cursor's route; 50..79 and 139 are never marked heard.
    play_bgm(31, BGM_RESTART);
    EXPECT_EQ(current_file(), "etc/data/music/menu.ogg");
    // The channel keeps the title actually chosen, not the one asked for: 31 with route 0 is
    // stored as 32.
    EXPECT_EQ(bgm_channel[bgm_current].title_num, 32);
    progress.mission_route = 4;
    play_bgm(31, BGM_RESTART);
    EXPECT_EQ(current_file(), "etc/data/music/menu2.ogg");
    play_bgm(57, BGM_RESTART);
    EXPECT_EQ(progress.bgm_heard[57], 0);
    play_bgm(139, BGM_RESTART);
    EXPECT_EQ(current_file(), "etc/data/music/novel/sand_139.wav");
    EXPECT_EQ(progress.bgm_heard[139], 0);
    // A title without a file logs, loads nothing and arms a silent channel.
    clear_debug_overlay();
    const size_t loaded = mixer.loaded.size();
    play_bgm(34, BGM_RESTART);
    // Switching titles releases the old sound even though nothing new is loaded in its place.
    EXPECT_EQ(mixer.loaded.size(), loaded - 1);   // the channel's previous sound was freed
    EXPECT_EQ(bgm_channel[bgm_current].state, 1);
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_STREQ(debug_overlay_line(0), "予期せぬtitle_num");
    for (int bad : {-7, 186, 100000}) play_bgm(bad, BGM_RESTART);   // never indexes the title tables
    EXPECT_EQ(bgm_channel[bgm_current].state, 1);
}

TEST_F(ShellSound, KeepLeavesAnArmedTitleAndRestartSwitchesChannels) {
    gl.func_state = 60;
    play_bgm(30, BGM_RESTART);
    const int first = bgm_current;
    const int handle = bgm_channel[first].handle;
    // Longer than the 80-frame delay in this scene, so the title is really playing when the next
    // request arrives.
    for (int k = 0; k < 100; ++k) bgm_update();
    play_bgm(1, BGM_KEEP);
    EXPECT_EQ(bgm_current, first);
    EXPECT_EQ(bgm_channel[first].handle, handle);
    EXPECT_EQ(mixer.loaded.size(), 1u);
    // A restart always moves to the other channel and frees the old one at once, unlike a
    // cross-fade, which leaves the old channel in state 2.
    play_bgm(1, BGM_RESTART);
    EXPECT_NE(bgm_current, first);
    EXPECT_EQ(bgm_channel[first].state, 0);
    EXPECT_EQ(mixer.stops.back(), handle);
    EXPECT_EQ(gl.bgm_count, 0);
    // Keep on an idle channel loads the title there.
    stop_bgm();
    // Remembered after the stop, to show that a keep request uses the current channel when it is
    // idle instead of switching.
    const int idle = bgm_current;
    play_bgm(5, BGM_KEEP);
    EXPECT_EQ(bgm_current, idle);
    EXPECT_EQ(current_file(), "etc/data/music/city_pop.ogg");
}

TEST_F(ShellSound, CrossFadeRunsSixtyFramesWhileTheNextTitleWaits) {
    gl.func_state = 60;
    play_bgm(1, BGM_RESTART);
    // Runs past the 80-frame delay, so there is music to fade.
    for (int k = 0; k < 100; ++k) bgm_update();
    const int old_channel = bgm_current;
    const int old_handle = bgm_channel[old_channel].handle;
    play_bgm(2, BGM_CROSSFADE);
    ASSERT_NE(bgm_current, old_channel);
    EXPECT_EQ(bgm_channel[old_channel].state, 2);
    std::vector<int> volumes;
    int started_at = -1;
    for (int k = 0; k < 100; ++k) {
        mixer.plays.clear();
        bgm_update();
        // Recorded only while the channel is still fading. The 60th update sets its state to 0,
        // which leaves 59 values.
        if (bgm_channel[old_channel].state == 2) volumes.push_back(mixer.volume[old_handle]);
        for (const auto& p : mixer.plays)
            if (p.handle == bgm_channel[bgm_current].handle) started_at = k;
        if (k == 59) {
            EXPECT_EQ(bgm_channel[old_channel].state, 0);
            EXPECT_EQ(mixer.stops.back(), old_handle);
        }
    }
    // trunc(255 - 255 / 60.0 x c) for c = 1..59; the 60th frame stops it.
    ASSERT_EQ(volumes.size(), 59u);
    // The volume falls by 4.25 per frame: 250.75 becomes 250, 127.5 after 30 frames becomes 127,
    // and 4.25 after 59 frames becomes 4.
    EXPECT_EQ(volumes[0], 250);
    EXPECT_EQ(volumes[29], 127);
    EXPECT_EQ(volumes[58], 4);
    // The new title's delay runs alongside the fade instead of after it. The old one stops at k =
    // 59 and the new one starts at k = 80, with silence between.
    EXPECT_EQ(started_at, 80);
}

// There is nothing to fade from volume 0, so the channel must be released on the first update
// instead of lingering for 60 frames.
TEST_F(ShellSound, FadeWithVolumeZeroStopsAtOnce) {
    gl.func_state = 60;
    gl.volume = 0;
    play_bgm(1, BGM_RESTART);
    const int old_channel = bgm_current;
    play_bgm(2, BGM_CROSSFADE);
    bgm_update();
    EXPECT_EQ(bgm_channel[old_channel].state, 0);
}

TEST_F(ShellSound, EffectRequestsPlayOnceAndSomeAreNeverCutShort) {
    // Four effects are already sounding. 40 is requested without sounding, and 3 sounds without
    // being requested.
    mixer.playing = {se_handle[15], se_handle[14], se_handle[98], se_handle[3]};
    for (int id : {14, 15, 98, 40}) se_request[id] = 1;
    play_se_requests();
    auto played = [](int id) {
        for (const auto& p : mixer.plays)
            if (p.handle == se_handle[id]) return true;
        return false;
    };
    EXPECT_FALSE(played(15));
    EXPECT_FALSE(played(98));
    EXPECT_TRUE(played(14));
    EXPECT_TRUE(played(40));
    // Comparing the whole list also shows that 15 and 98 were left running.
    EXPECT_EQ(mixer.stops, std::vector<int>{se_handle[14]});   // 14 restarts from its start
    EXPECT_EQ(mixer.plays.front().type, PLAY_BACK);
    // Stopping all clears the requests of the effects that were playing.
    se_request[3] = 1;
    // Effect 50 is requested but not playing, so its request has to survive the stop.
    se_request[50] = 1;
    stop_se_all();
    EXPECT_EQ(se_request[3], 0);
    EXPECT_EQ(se_request[15], 0);
    EXPECT_EQ(se_request[50], 1);
    EXPECT_TRUE(mixer.playing.empty());
}

TEST_F(ShellSound, VolumeSettingReachesEffectsAndMusic) {
    play_bgm(1, BGM_RESTART);
    // A cross-fade keeps both channels loaded, so one call can be checked against the old music
    // and the new.
    play_bgm(2, BGM_CROSSFADE);
    const struct {
        // The music values follow 121 + 5 * level up to 255: level 10 gives 171, and level 30
        // would give 271 but is held at 255.
        int level, effects, music;
    } cases[] = {{0, 37, 121}, {10, 52, 171}, {-15, 15, 46}, {25, 75, 246}, {30, 82, 255}};
    for (const auto& c : cases) {
        config.volume = c.level;
        apply_volume();
        EXPECT_EQ(mixer.volume[se_handle[0]], c.effects) << c.level;
        EXPECT_EQ(mixer.volume[se_handle[41]], c.music) << c.level;   // one of the effects at music volume
        EXPECT_EQ(mixer.volume[se_handle[42]], c.effects) << c.level;
        EXPECT_EQ(gl.volume, c.music);
        EXPECT_EQ(mixer.volume[bgm_channel[0].handle], c.music);
        EXPECT_EQ(mixer.volume[bgm_channel[1].handle], c.music);
    }
}

// One game situation and the music expected for it. route_or_category is taken as the route in
// mode 0 and as the category in the others.
struct StageCase {
    int mode, route_or_category, section, kills, stage;
    int title;     // -1 none
    bool fades;    // cross-fade rather than restart
    const char* log;
};

TEST_F(ShellSound, StageMusicByModeRoutePartAndStage) {
    // Kills 0 asks for the stage's own music, 10 for the boss music, and 4 or section 1 changes
    // nothing in a story run. Training mode 1 still picks title 7 with both of those set, while
    // mode 2 does respect the section.
    const StageCase cases[] = {
        {0, 0, 0, 0, 1, 1, false, nullptr},
        {0, 2, 0, 0, 7, 3, false, nullptr},
        {0, 4, 0, 0, 7, 15, false, nullptr},
        {0, 5, 0, 0, 17, -1, false, nullptr},
        {0, 3, 0, 0, 19, 1, false, "デフォのBGMをロード。"},
        {0, 0, 0, 10, 8, 10, false, nullptr},
        {0, 5, 0, 10, 8, 60, false, nullptr},
        {0, 4, 0, 10, 9, 65, true, nullptr},
        {0, 1, 0, 10, 11, -1, false, nullptr},
        {0, 5, 0, 10, 11, 59, false, nullptr},
        {0, 3, 0, 10, 20, 2, false, "デフォのボスBGMロード。"},
        {0, 0, 0, 4, 3, -1, false, nullptr},     // kills between the parts
        {0, 0, 1, 0, 3, -1, false, nullptr},     // after the boss
        {1, 0, 1, 4, 9, 7, false, nullptr},      // training ignores part and kills
        {1, 1, 0, 0, 8, 58, false, nullptr},
        {1, 1, 0, 0, 3, 2, false, nullptr},
        {1, 2, 0, 0, 3, -1, false, nullptr},
        {2, 0, 0, 0, 12, 1, false, "デフォのBGMをロード。"},
        {2, 1, 0, 0, 1, -1, false, nullptr},
        {2, 0, 0, 10, 11, 14, true, nullptr},
        {2, 1, 0, 10, 8, 21, true, nullptr},
        {2, 1, 0, 10, 3, 2, false, nullptr},     // the one boss default that restarts
        {2, 0, 1, 10, 11, -1, false, nullptr},
    };
    for (const StageCase& c : cases) {
        // All cases share one fixture object, so the reset is done by hand to give each a fresh
        // mixer and empty channels.
        SetUp();
        gl.func_state = 100;
        // Title 23 is not the expected result of any case, so finding it still in place proves
        // that stage_bgm requested nothing.
        play_bgm(23, BGM_RESTART);   // something already playing
        const int before = bgm_current;
        gl.mode = c.mode;
        gl.route = c.mode == 0 ? c.route_or_category : 0;
        gl.category = c.mode == 0 ? 0 : c.route_or_category;
        gl.section = c.section;
        gl.kill_count = c.kills;
        // Comes after the play_bgm call above, so that only messages from stage_bgm are counted.
        clear_debug_overlay();
        stage_bgm(c.stage);
        const std::string what = "mode " + std::to_string(c.mode) + " stage " + std::to_string(c.stage);
        if (c.title < 0) {
            EXPECT_EQ(bgm_current, before) << what;
            EXPECT_EQ(bgm_channel[before].title_num, 23) << what;
        } else {
            EXPECT_NE(bgm_current, before) << what;
            EXPECT_EQ(bgm_channel[bgm_current].title_num, c.title) << what;
            // The old channel tells the two kinds of switch apart: 2 while it fades, 0 after a
            // restart.
            EXPECT_EQ(bgm_channel[before].state, c.fades ? 2 : 0) << what;
        }
        if (c.log != nullptr) {
            ASSERT_EQ(debug_overlay_line_count(), 1) << what;
            EXPECT_STREQ(debug_overlay_line(0), c.log) << what;
        } else {
            EXPECT_EQ(debug_overlay_line_count(), 0) << what;
        }
    }
}

}  // namespace
