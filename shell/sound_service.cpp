// Sound effects are requested during the frame and played once at its end;
// music runs on two channels so that one title can fade while the next waits
// its start delay.
#include "shell/sound_service.h"

#include "boss/records.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <algorithm>
#include <array>

// Turns requests from the game into platform sound calls, all of them made through the sound_calls
// table. For music, stage_bgm picks a title from its tables and hands it to play_bgm, which loads
// it on a channel; bgm_update, run repeatedly, starts it once gl.bgm_count reaches the start delay
// and lowers a channel that is fading. The two channels share that one counter, so stopping the
// current channel or beginning a crossfade sets it back to 0 for the next title. Effects go by
// index through se_request and se_handle. apply_volume sets gl.volume, which bgm_update needs for
// starts and fades.
const SoundCalls PLATFORM_SOUND_CALLS = {
    load_sound, play_sound, stop_sound, is_sound_playing, set_sound_loop_start, set_sound_volume, delete_sound,
};
SoundCalls sound_calls = PLATFORM_SOUND_CALLS;

namespace {

struct TitleFile {
    int16_t title;
    const char* path;
};

#define MUSIC "etc/data/music/"
#define NOVEL "etc/data/music/novel/"
// Rows may stand in any order, as 138 before 100 shows, since make_title_table files them by
// number. A title without a row, such as 34, has no music.
constexpr TitleFile TITLE_FILES[] = {
    {1, MUSIC "city0.ogg"}, {2, MUSIC "boss0.ogg"}, {3, MUSIC "city1.ogg"}, {4, MUSIC "tial.ogg"},
    {5, MUSIC "city_pop.ogg"}, {6, MUSIC "M1.ogg"}, {7, MUSIC "O0.ogg"}, {8, MUSIC "M17.ogg"},
    {9, MUSIC "bat0.ogg"}, {10, MUSIC "eve.ogg"}, {11, MUSIC "lost_city.ogg"}, {12, MUSIC "jey.ogg"},
    {13, MUSIC "ai_bat0.ogg"}, {14, MUSIC "ai_bat1.ogg"}, {15, MUSIC "TheStarryNight.ogg"},
    {16, MUSIC "starlight.ogg"}, {17, MUSIC "Operation_Asterisk.ogg"}, {18, MUSIC "the_first_star.ogg"},
    {19, MUSIC "galaxy_disruption.ogg"}, {20, MUSIC "asterism.ogg"}, {21, MUSIC "trickstAr.ogg"},
    {22, MUSIC "perfect_world.ogg"}, {23, MUSIC "astrowar.ogg"}, {24, MUSIC "last_sphere.ogg"},
    {25, MUSIC "mastermind.ogg"}, {26, MUSIC "run_dry.ogg"}, {27, MUSIC "non_violet_smile.ogg"},
    {28, MUSIC "divergence.ogg"}, {29, MUSIC "alone_Alcadia.ogg"}, {30, MUSIC "title.ogg"},
    {32, MUSIC "menu.ogg"}, {33, MUSIC "menu2.ogg"}, {35, MUSIC "endroll.ogg"}, {36, MUSIC "PV.ogg"},
    {37, MUSIC "SnowDome.ogg"}, {40, MUSIC "final_lose.ogg"}, {41, MUSIC "a_glimmer_of_hope.ogg"},
    {42, MUSIC "return_fire.ogg"}, {43, MUSIC "just_another_end.ogg"}, {51, MUSIC "amethyst_smile.ogg"},
    {52, MUSIC "SilentAngry.ogg"}, {54, MUSIC "calm_before_the_storm.ogg"}, {55, MUSIC "shiretsu.ogg"},
    {57, MUSIC "invisible_flower.ogg"}, {58, MUSIC "birdsssss.ogg"}, {59, MUSIC "wise_wind.ogg"},
    {60, MUSIC "soukoku.ogg"}, {61, MUSIC "No_Trespassing.ogg"}, {62, MUSIC "share_the_pain.ogg"},
    {64, MUSIC "C.ogg"}, {65, MUSIC "distance_zero.ogg"}, {66, MUSIC "deep_blue.ogg"},
    {67, MUSIC "ultimate_one.ogg"}, {138, MUSIC "emergency_r.ogg"},
    {100, NOVEL "emergency_100.ogg"}, {101, NOVEL "stress_101.ogg"}, {102, NOVEL "relief_102.ogg"},
    {103, NOVEL "lax_103.ogg"}, {104, NOVEL "puzzle_104.ogg"}, {105, NOVEL "for_105.ogg"},
    {106, NOVEL "end_106.ogg"}, {107, NOVEL "confusion_107.ogg"}, {108, NOVEL "death_108.ogg"},
    {109, NOVEL "tear_109.ogg"}, {110, NOVEL "over_110.ogg"}, {111, NOVEL "emergency2_111.ogg"},
    {112, NOVEL "tear2_112.ogg"}, {113, NOVEL "tear3_113.ogg"}, {114, NOVEL "riel_tragic_114.ogg"},
    {115, NOVEL "puzzle2_115.ogg"}, {116, NOVEL "tear4_116.ogg"}, {117, NOVEL "riel_end_117.ogg"},
    {118, NOVEL "ai_puzzle_118.ogg"}, {119, NOVEL "puzzle3_119.ogg"}, {120, NOVEL "ai_despair_120.ogg"},
    {121, NOVEL "ai_end_121.ogg"}, {122, NOVEL "riel_decision_122.ogg"}, {123, NOVEL "ao_decision_123.ogg"},
    {124, NOVEL "sweep_124.ogg"}, {125, NOVEL "rinsen_125.ogg"}, {126, NOVEL "rinsen2_126.ogg"},
    {127, NOVEL "lax2_127.ogg"}, {128, NOVEL "lax3_128.ogg"}, {129, NOVEL "lax4_129.ogg"},
    {130, NOVEL "tear10_130.ogg"}, {131, NOVEL "tear11_131.ogg"}, {132, NOVEL "weno_132.ogg"},
    {133, NOVEL "s_lax_133.ogg"}, {134, NOVEL "comical_134.ogg"}, {135, NOVEL "meeting_135.ogg"},
    {136, NOVEL "rinsen3_136.ogg"}, {137, NOVEL "rinsen4_137.ogg"}, {139, NOVEL "sand_139.wav"},
    {181, NOVEL "bisque_loop.ogg"}, {182, NOVEL "cyan_loop.ogg"}, {183, NOVEL "riel_loop.ogg"},
    {184, NOVEL "sepia_loop.ogg"}, {185, NOVEL "ai_loop.ogg"},
};
#undef MUSIC
#undef NOVEL

// Runs at compile time, so a title outside 0..TITLE_COUNT - 1 stops the build instead of writing
// past the array. Gaps stay nullptr, and of two rows with the same title the later one wins.
constexpr std::array<const char*, TITLE_COUNT> make_title_table() {
    std::array<const char*, TITLE_COUNT> table{};
    for (const TitleFile& f : TITLE_FILES) table[f.title] = f.path;
    return table;
}
constexpr std::array<const char*, TITLE_COUNT> TITLE_TABLE = make_title_table();

bool play_once_title(int title) { return title == 35 || title == 37 || title == 118; }

// Frames a channel waits before its title starts.
int start_delay(const BgmChannel& c) {
    // The first match wins: with a boss state of 1 or more the wait is 220 frames, even for a
    // play-once title.
    if (boss.state >= 1) return 220;
    if (gl.func_state == 50) return 40;
    if (c.once == 1) return 10;
    return 80;
}

// Stops the sound but leaves it loaded; the next play_bgm that lands on this channel removes it.
// State 0 makes bgm_update pass the channel over.
void channel_stop(BgmChannel& c) {
    sound_calls.stop(c.handle);
    c.state = 0;
    gl.bgm_count = 0;
}

// ---- stage_bgm tables, indexed by stage 1..21; entry 0 serves every other stage.

constexpr int16_t NO_MUSIC = -2;
enum DefaultLog : uint8_t { LOG_NONE, LOG_ROAD, LOG_BOSS };

struct Pick {
    int16_t title;
    uint8_t type;
    uint8_t log;
};

constexpr Pick N{NO_MUSIC, 0, LOG_NONE};
constexpr Pick r(int t) { return Pick{static_cast<int16_t>(t), BGM_RESTART, LOG_NONE}; }
constexpr Pick x(int t) { return Pick{static_cast<int16_t>(t), BGM_CROSSFADE, LOG_NONE}; }
constexpr Pick ROAD_DEFAULT{1, BGM_RESTART, LOG_ROAD};
constexpr Pick BOSS_DEFAULT{2, BGM_RESTART, LOG_BOSS};
constexpr int STAGE_ROWS = 22;

// Story road part: first-year routes 0..2, second-year routes 3..5.
constexpr Pick STORY_ROAD[STAGE_ROWS][2] = {
    {ROAD_DEFAULT, ROAD_DEFAULT},
    {r(1), r(1)}, {r(1), r(1)}, {r(5), r(5)}, {r(5), r(5)}, {r(5), r(5)}, {r(3), r(3)},
    {r(3), r(15)}, {r(9), r(15)}, {r(11), r(16)}, {r(11), r(16)}, {r(17), r(17)},
    {r(18), r(18)}, {r(18), r(18)}, {r(19), r(19)}, {r(19), r(19)}, {r(20), r(20)},
    {N, N}, {N, N},
    {ROAD_DEFAULT, ROAD_DEFAULT}, {ROAD_DEFAULT, ROAD_DEFAULT}, {ROAD_DEFAULT, ROAD_DEFAULT},
};

// Story boss part: routes 0..2, 3, 4, 5.
constexpr Pick STORY_BOSS[STAGE_ROWS][4] = {
    {BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT},
    {r(2), r(2), r(2), r(2)}, {r(2), r(2), r(2), r(2)}, {r(2), r(2), r(2), r(2)},
    {r(6), r(6), r(6), r(6)}, {r(6), r(6), r(6), r(6)}, {r(4), r(4), r(4), r(4)},
    {r(8), r(64), r(64), r(64)}, {r(10), r(55), r(52), r(60)}, {r(12), r(52), x(65), r(51)},
    {r(12), r(65), r(51), r(65)}, {N, r(57), r(57), r(59)}, {N, r(59), r(59), r(58)},
    {r(22), r(22), r(22), r(22)}, {N, r(62), r(52), r(10)}, {N, r(51), r(54), r(66)},
    {r(67), r(67), r(67), r(67)}, {N, r(62), r(27), r(10)}, {r(28), r(28), r(28), r(28)},
    {BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT},
    {BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT},
    {BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT, BOSS_DEFAULT},
};

// Training by category, whatever the part.
constexpr Pick TRAINING[2][STAGE_ROWS] = {
    {r(2), r(2), r(2), r(2), r(6), r(6), r(4), r(8), r(10), r(7), r(12), r(13),
     r(2), r(2), r(2), r(2), r(2), r(2), r(2), r(2), r(2), r(2)},
    {r(2), r(51), r(52), r(2), r(54), r(55), r(2), r(57), r(58), r(59), r(60), r(10),
     r(62), r(2), r(64), r(65), r(66), r(2), r(2), r(2), r(2), r(2)},
};

// Hard training, road part and boss part, by category.
constexpr Pick HARD_ROAD[2][STAGE_ROWS] = {
    {ROAD_DEFAULT, r(1), r(1), r(5), r(5), r(5), r(3), r(3), r(9), r(11), r(11), r(11),
     ROAD_DEFAULT, ROAD_DEFAULT, ROAD_DEFAULT, ROAD_DEFAULT, ROAD_DEFAULT, ROAD_DEFAULT,
     ROAD_DEFAULT, ROAD_DEFAULT, ROAD_DEFAULT, ROAD_DEFAULT},
    {r(2), N, r(19), r(2), r(19), r(15), r(2), r(16), r(18), r(18), r(15), r(2),
     r(2), r(2), r(15), N, r(2), r(2), r(2), r(2), r(2), r(2)},
};
constexpr Pick HARD_BOSS_DEFAULT{2, BGM_CROSSFADE, LOG_BOSS};
constexpr Pick HARD_BOSS[2][STAGE_ROWS] = {
    {HARD_BOSS_DEFAULT, x(2), x(2), x(2), x(6), x(6), x(4), x(8), x(10), x(7), x(12), x(14),
     HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT,
     HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT, HARD_BOSS_DEFAULT},
    {r(2), x(51), x(52), r(2), x(54), x(55), r(2), x(57), x(21), x(59), x(60), x(10),
     x(62), r(2), x(64), x(65), x(66), r(2), r(2), r(2), r(2), r(2)},
};

// Keeps the table index in range: 21 gives row 21, while 0, -1 and 22 all give row 0.
int stage_row(int stage) { return (stage >= 1 && stage < STAGE_ROWS) ? stage : 0; }

// An entry of N returns before play_bgm, so the music already running goes on.
void play_pick(const Pick& p) {
    if (p.title == NO_MUSIC) return;
    if (p.log == LOG_ROAD) print_debug_overlay("デフォのBGMをロード。");
    if (p.log == LOG_BOSS) print_debug_overlay("デフォのボスBGMロード。");
    play_bgm(p.title, p.type);
}

}  // namespace

const char* bgm_file(int title) { return (title >= 0 && title < TITLE_COUNT) ? TITLE_TABLE[title] : nullptr; }

void play_se_requests() {
    for (int i = 0; i < SE_COUNT; ++i) {
        if (se_request[i] != 1) continue;
        if (sound_calls.playing(se_handle[i]) == 1) {
            // These run long and are never cut short by a new request.
            if (i == 15 || i >= 97) continue;
            sound_calls.stop(se_handle[i]);
        }
        sound_calls.play(se_handle[i], PLAY_BACK, 1);
    }
}

// Clears a request only where the effect is sounding, so a request for a silent effect stands and
// can still play at the end of the frame.
void stop_se_all() {
    for (int i = 0; i < SE_COUNT; ++i) {
        if (sound_calls.playing(se_handle[i]) == 1) {
            sound_calls.stop(se_handle[i]);
            se_request[i] = 0;
        }
    }
}

// Acts on the current channel alone; the other one, if fading, is left to bgm_update until it is
// silent.
void stop_bgm() {
    channel_stop(bgm_channel[bgm_current]);
    stop_se_all();
}

void switch_bgm_channel() {
    channel_stop(bgm_channel[bgm_current]);
    bgm_current = 1 - bgm_current;
}

void bgm_clear_channel(int channel) {
    if (channel >= 0 && channel < BGM_CHANNELS) bgm_channel[channel] = BgmChannel{};
}

// Loads a title on a channel and leaves it in state 1, to be started later by bgm_update. BGM_KEEP
// with a busy channel returns early whatever the title, which lets a scene call this every frame
// without a reload; with an idle channel it loads in place. The other two types move to the other
// channel first.
void play_bgm(int title, int type) {
    if (bgm_current != 0 && bgm_current != 1) bgm_current = 0;
    BgmChannel& current = bgm_channel[bgm_current];
    if (current.state != 0 && type == BGM_KEEP) {
        current.state = 1;
        return;
    }
    if (type == BGM_RESTART) {
        switch_bgm_channel();
    } else if (type == BGM_CROSSFADE) {
        current.state = 2;
        current.fade = 0;
        // The counter belongs to both channels, so it restarts here for the new title's full
        // delay.
        gl.bgm_count = 0;
        bgm_current = 1 - bgm_current;
    }
    // Taken again because bgm_current may just have changed, while the earlier reference still
    // names the old channel.
    BgmChannel& c = bgm_channel[bgm_current];
    // Whatever this channel held goes now, even a title still fading out from an earlier
    // crossfade.
    sound_calls.remove(c.handle);
    c.handle = -1;
    c.once = 0;
    int t = title;
    if (t == 31) t = progress.mission_route == 0 ? 32 : 33;   // the menu music follows the mission cursor
    const char* path = bgm_file(t);
    if (path != nullptr) {
        c.handle = sound_calls.load(path, 3);
        if (play_once_title(t)) c.once = 1;
    } else if (t != -1) {
        print_debug_overlay("予期せぬtitle_num\n");
    }
    c.title_num = t;
    if (t >= 0 && t < TITLE_COUNT) {
        // Marks the title as heard when it is requested, before a note sounds; 50..79 and 139 are
        // left out.
        if (!((t >= 50 && t <= 79) || t == 139)) progress.bgm_heard[t] = 1;
        if (c.once == 0) sound_calls.loop_start(c.handle, gl.loop_pos[t]);
    }
    // State 1 covers both waiting and playing; the counter tells them apart.
    c.state = 1;
}

void bgm_update() {
    for (BgmChannel& c : bgm_channel) {
        if (c.state == 1) {
            const int delay = start_delay(c);
            // Tested for equality while the counter keeps rising, so a steady delay gives one
            // start. The count is raised after the test: from 0, a delay of 80 starts the title on
            // the 81st call.
            if (gl.bgm_count == delay) {
                sound_calls.volume(c.handle, gl.volume);
                // start_delay returns 10 only for play-once titles, so it doubles as the sign for
                // a single pass; change the two together.
                sound_calls.play(c.handle, delay == 10 ? PLAY_BACK : PLAY_LOOP, 1);
            }
            gl.bgm_count += 1;
        } else if (c.state == 2) {
            c.fade += 1;
            // Falls in a straight line to silence in at most 60 calls: a volume of 120 gives 118,
            // then 116, and 0 on the 60th, where the channel stops. A volume of 0 or less stops on
            // the first call.
            const int v = static_cast<int>(gl.volume - gl.volume / 60.0 * c.fade);
            if (v > 0) {
                sound_calls.volume(c.handle, v);
            } else {
                sound_calls.stop(c.handle);
                c.state = 0;
            }
        }
    }
}

void apply_volume() {
    // trunc((L + 25) x 1.5) and 5 L + 121, at most 255, in a width no level overflows.
    const int64_t level = config.volume;
    // Level 0 gives 37 for effects and 121 for music; from level 27 on, music stays at 255.
    const int se_volume = static_cast<int>(std::clamp<int64_t>((level + 25) * 3 / 2, -255, 255));
    for (int i = 0; i < SE_COUNT; ++i) sound_calls.volume(se_handle[i], se_volume);
    const int music = static_cast<int>(std::clamp<int64_t>(5 * level + 121, -255, 255));
    // These effects play at the music's volume.
    for (int i : {3, 4, 6, 14, 23, 24, 28, 32, 41}) sound_calls.volume(se_handle[i], music);
    gl.volume = music;
    for (BgmChannel& c : bgm_channel) sound_calls.volume(c.handle, music);
}

// Picks by mode, then by part: no kills yet means the road part, exactly required_kills the boss
// part, and any other count changes nothing. The road test comes first, so it wins if
// required_kills is 0. Modes other than 0, 1 and 2 are ignored.
void stage_bgm(int stage) {
    const int row = stage_row(stage);
    const int route = gl.route;
    if (gl.mode == 0) {
        stop_se_all();
        if (gl.section != 0) return;
        if (gl.kill_count == 0) {
            play_pick(STORY_ROAD[row][route >= 3 ? 1 : 0]);
        } else if (gl.kill_count == required_kills) {
            // Routes 0..2 share column 0; 3, 4 and 5 give 1, 2 and 3, and a higher route is held
            // at 3.
            const int column = route <= 2 ? 0 : std::min(route, 5) - 2;
            play_pick(STORY_BOSS[row][column]);
        }
    } else if (gl.mode == 1) {
        stop_se_all();
        if (gl.category == 0 || gl.category == 1) play_pick(TRAINING[gl.category][row]);
    } else if (gl.mode == 2) {
        if (gl.section != 0 || (gl.category != 0 && gl.category != 1)) return;
        if (gl.kill_count == 0) {
            play_pick(HARD_ROAD[gl.category][row]);
        } else if (gl.kill_count == required_kills) {
            play_pick(HARD_BOSS[gl.category][row]);
        }
    }
}
