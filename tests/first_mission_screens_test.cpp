// The first mission end to end through the real main loop, headless, from an
// empty game folder: logo, title, NEWGAME, the mission played for real by a
// scripted pilot that reads the world to choose its keys, the result screen,
// the save prompt and the mode menu; then a second start that LOADs the save
// and plays back the replay the result screen wrote from the replay menu's own
// list, at x1, x2, x5 and x9, each replay end coming back to the same row.
//
// Each start of the game runs in a child process of its own, so that it begins
// from the program's first state as a real start does; the parent only reads
// what the children wrote and the files they left.
#include "action/action_scene.h"
#include "action/world_hash.h"
#include "action/records.h"
#include "boss/records.h"
#include "enemy/records.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "menu/mission_select.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- what a child reports -------------------------------------------------------------

constexpr int MAX_PLAYBACKS = 4;
constexpr int MAX_WORLD_FRAMES = 40000;

// Scenes in the order the first start must meet them.
struct FirstReport {
    int ok = 0;                     // the pilot reached the end of its path
    int frames = 0;                 // main-loop frames
    int reached_title = 0, reached_stage = 0, opening_text = 0, road = 0, mid_text = 0;
    int gagami = 0, end_text = 0, result = 0, save_prompt = 0, mode_menu = 0, mission_select = 0, quit_menu = 0;
    int enemy_bonus = 0;            // gl.active_point on the result screen
    int stage = 0, route = 0, mode = 0, chara = -1;   // what NEWGAME set up
    int enemies_seen = 0;           // distinct enemies that entered the field
    int road_kills = 0;             // defeats the road part counted
    int road_required = 0;          // defeats that end the road part
    int enemy_bullets_seen = 0;     // frames with enemy bullets in flight on the road
    int max_kind = -1;              // highest enemy kind met
    int max_group_pattern = -1;     // highest bullet pattern a group of theirs ran
    int gagami_frames = 0;          // world frames of Gagami's fight
    int gagami_bullet_max = 0;      // most bullets in flight in one frame of the fight
    int bombs_used = 0;
    int boss_beaten = 0;            // boss.hp <= 0 when the fight ended
    int world_frames = 0;
    char failure[160] = {};
};

struct SpeedReport {
    int world_frames = 0;
    int first_mismatch = -1;        // world frame (1-based) of the first hash that differs
    int ended_in_replay_end = 0;    // scene 25 met while replay.state was 1
    int restored = 0;               // build and replay_keep fields equal the player's own
    char restored_diff[96] = {};
    int frames = 0;                 // main-loop frames the playback took
    int same_row = 0;               // the replay end came back to the list at the slot's row
};

struct SecondReport {
    int ok = 0;
    int load_refused = 0;
    int mode_menu_after_load = 0;   // the LOAD led to the mode menu
    int next_mission_offered = 0;   // the mission select's row of mission 2 is open
    SpeedReport speed[MAX_PLAYBACKS];
    char failure[160] = {};
};

// ---- the pilot ------------------------------------------------------------------------

enum class Path { FirstStart, SecondStart };

struct Pilot {
    Path path = Path::FirstStart;
    std::string shots;              // folder of the screenshots ("" none)
    std::set<int> held;             // keys down this frame
    std::set<int> last;             // keys down last frame
    int frame = 0;
    int state = -1;                 // gl.func_state last frame
    int state_frames = 0;           // frames in that state
    int text_frames = 0;            // frames of the current text
    int texts_seen = 0;             // texts started in the action scene
    int last_text_mode = 0;
    int text_kind = 0;              // 1 opening, 2 mid, 3 closing
    std::string pending_shot;       // written once this frame is presented
    std::set<std::string> shots_taken;
    std::set<const Enemy*> live_enemies;
    std::vector<uint64_t> hashes;   // world-state hash per action frame
    FirstReport* first = nullptr;
    SecondReport* second = nullptr;
    // Second start: the fast-forward of each playback, and the one being run (-1 none yet).
    std::vector<int> speeds;
    int playback = -1;
    int playback_frames = 0;
    std::vector<uint64_t> recorded;  // the first start's hashes
    Progress own;                    // the player's own record before the playbacks
    bool own_taken = false;
    int replay_slot = 1;
};

Pilot pilot;

void press(int key) { pilot.held.insert(key); }
// Pressed on every other frame, so that each press is a new one.
void tap(int key) {
    if (!pilot.last.count(key)) pilot.held.insert(key);
}

void shoot(const std::string& name) {
    if (pilot.shots.empty() || pilot.shots_taken.count(name)) return;
    pilot.pending_shot = pilot.shots + "/" + name + ".png";
    pilot.shots_taken.insert(name);
}

void fail(char (&out)[160], const std::string& why) {
    if (out[0] == '\0') std::snprintf(out, sizeof out, "%s (frame %d, scene %d)", why.c_str(), pilot.frame, gl.func_state);
}

// Texts: decide to read on (the help pages ask for their own keys).
void read_text() {
    if (progress.help_seen[0] == 2) {
        tap(KEY_X);
    } else if (progress.help_seen[1] == 2) {
        tap(KEY_S);
    } else {
        tap(KEY_Z);
    }
}

int enemy_bullets_in_flight() {
    int n = 0;
    for (const BulletGroup& g : bullet_group) {
        for (const Bullet& b : g.bullet) n += b.active != 0;
    }
    for (const Barrage& g : barrage) {
        for (const Bullet& b : g.bullet) n += b.active != 0;
    }
    return n;
}

// A solid block ahead on the row of `y`, as the player's own block test sees it.
const Block* block_on_row(double y) {
    const int n = std::min<int>(gl.block_num, BLOCK_COUNT);
    for (int i = 0; i < n; ++i) {
        const Block& b = block[i];
        if (b.state != 1 || b.collidable != 1) continue;
        const double left = b.foot.x1 - scroll_pos + 10;
        const double right = b.foot.x2 - scroll_pos - 10;
        const double top = b.foot.y1 - 8;
        const double bottom = b.foot.y2 - 10;
        if (right > player.x - 35 && left < player.x + 120 && y + 35 > top - 4 && y < bottom + 4) return &b;
    }
    return nullptr;
}
bool block_ahead(double y) { return block_on_row(y) != nullptr; }

// The row to walk along: the player's own, or the nearer free one past the block ahead.
double lane_ahead() {
    const Block* b = block_on_row(player.y);
    if (b == nullptr) return player.y;
    const double over = b->foot.y1 - 8 - 45;
    const double under = b->foot.y2 - 10 + 8;
    if (over >= 20 && (player.y - over < under - player.y || under > 330)) return over;
    return std::min(under, 330.0);
}

// The road and the fight: aim along a row at the nearest foe, keep a distance,
// shoot all the time, bomb when hurt or when the boss barrage thickens.
void fight() {
    double tx = -1, ty = -1;
    bool target = false;
    if (boss.active == 1 && boss.state == 2) {
        tx = boss.x;
        ty = boss.y;
        target = true;
    } else {
        double best = 1e18;
        for (const Enemy& e : enemy) {
            if (e.active <= 0 || e.x < 0 || e.x > 640 || e.y < 0 || e.y > 352) continue;
            const double d = (e.x - player.x) * (e.x - player.x) + (e.y - player.y) * (e.y - player.y);
            if (d < best) {
                best = d;
                tx = e.x;
                ty = e.y;
                target = true;
            }
        }
    }
    press(KEY_Z);
    if (!target) {
        // Nothing on the field: walk on to the next screen, round the blocks.
        const double lane = lane_ahead();
        if (player.y < lane - 3) press(KEY_DOWN);
        if (player.y > lane + 3) press(KEY_UP);
        if (std::fabs(player.y - lane) <= 3 || !block_ahead(player.y)) press(KEY_RIGHT);
        return;
    }
    const bool right = tx >= player.x;
    const double facing = right ? PI / 2 : 3 * PI / 2;
    if (player.angle != facing) {
        press(right ? KEY_RIGHT : KEY_LEFT);   // one step turns the player
        return;
    }
    press(KEY_LCONTROL);   // keep facing while moving
    double gx = right ? tx - 200 : tx + 200;
    if (gx < 40) gx = tx + 200;
    if (gx > 600) gx = tx - 200;
    gx = std::clamp(gx, 40.0, 600.0);
    // Weave along the target's row so that aimed shots miss.
    const double weave = 28 * std::sin(pilot.frame * 0.07);
    const double gy = std::clamp(ty + weave, 24.0, 328.0);
    if (player.x < gx - 6) press(KEY_RIGHT);
    if (player.x > gx + 6) press(KEY_LEFT);
    if (player.y < gy - 4) press(KEY_DOWN);
    if (player.y > gy + 4) press(KEY_UP);
    const bool hurt = player.hp < player.hp_max * 0.45;
    const bool swarm = boss.active == 1 && boss.state == 2 && enemy_bullets_in_flight() > 60;
    if (player.bombs > 0 && player.state == 0 && (hurt || swarm) && !pilot.last.count(KEY_A)) {
        press(KEY_A);
        if (pilot.first) pilot.first->bombs_used += 1;
    }
}

void track_enemies() {
    FirstReport& r = *pilot.first;
    std::set<const Enemy*> now;
    for (const Enemy& e : enemy) {
        if (e.active > 0) now.insert(&e);
        if (e.active > 0) r.max_kind = std::max(r.max_kind, e.pattern);
    }
    for (const BulletGroup& g : bullet_group) {
        if (g.state > 0) r.max_group_pattern = std::max(r.max_group_pattern, g.pattern);
    }
    for (const Enemy* e : now) {
        if (!pilot.live_enemies.count(e)) r.enemies_seen += 1;
    }
    pilot.live_enemies = now;
}

void first_start_keys() {
    FirstReport& r = *pilot.first;
    switch (gl.func_state) {
    case 50:
        r.reached_title = 1;
        if (pilot.state_frames == 90) shoot("01_title");
        if (pilot.state_frames < 100) break;
        if (title_menu_state.cursor != 1) tap(KEY_DOWN);
        else tap(KEY_Z);
        break;
    case 99:
        r.reached_stage = 1;
        r.stage = gl.stage;
        r.route = gl.route;
        r.mode = gl.mode;
        r.chara = progress.sortie_chara;
        break;
    case 100:
        if (text_mode == 1) {
            if (pilot.last_text_mode == 0) {
                pilot.texts_seen += 1;
                // Opening, mid and closing text, told apart by the fight around them.
                if (pilot.texts_seen == 1) pilot.text_kind = 1;
                else if (r.gagami == 0) pilot.text_kind = 2;
                else if (r.boss_beaten) pilot.text_kind = 3;
                else pilot.text_kind = 0;
            }
            pilot.last_text_mode = 1;
            pilot.text_frames += 1;
            if (pilot.text_kind == 1) r.opening_text = 1;
            if (pilot.text_kind == 2) r.mid_text = 1;
            if (pilot.text_kind == 3) r.end_text = 1;
            static const char* const SHOTS[4] = {"", "02_opening_text", "04_mid_text", "06_closing_text"};
            if (pilot.text_kind > 0 && pilot.text_frames == 90) shoot(SHOTS[pilot.text_kind]);
            if (pilot.text_frames <= 100) break;   // long enough to be read, and shot
            read_text();
        } else {
            pilot.text_frames = 0;
            r.world_frames += 1;
            track_enemies();
            const bool fighting = boss.active == 1 && boss.state == 2 && boss.kind == 1;
            if (fighting) {
                r.gagami = 1;
                r.gagami_frames += 1;
                r.gagami_bullet_max = std::max(r.gagami_bullet_max, enemy_bullets_in_flight());
                if (r.gagami_frames == 420) shoot("05_gagami");
                if (boss.hp <= 0) r.boss_beaten = 1;
            } else if (boss.active == 0 && r.gagami == 0) {
                r.road_kills = std::max(r.road_kills, gl.kill_count);
                r.road_required = required_kills;
                const int bullets = enemy_bullets_in_flight();
                if (bullets > 0) r.enemy_bullets_seen += 1;
                if (pilot.live_enemies.size() >= 2 && bullets >= 2) {
                    r.road = 1;
                    shoot("03_road");
                }
            }
            fight();
        }
        pilot.last_text_mode = text_mode;
        break;
    case 25:
        r.result = 1;
        r.enemy_bonus = gl.active_point;
        if (boss.hp <= 0) r.boss_beaten = 1;
        if (pilot.state_frames == 150) shoot("07_result");
        if (pilot.state_frames > 160) tap(KEY_Z);
        break;
    case 30:
        r.save_prompt = 1;
        if (pilot.state_frames == 20) shoot("08_save_prompt");
        if (pilot.state_frames > 24 && save_prompt_state.phase == 1) tap(KEY_Z);   // はい
        break;
    case 60:
        r.mode_menu = 1;
        if (pilot.state_frames == 40) shoot("09_mode_menu");
        if (pilot.state_frames < 50) break;
        if (!r.mission_select) {
            tap(KEY_Z);   // the first item: the missions
        } else if (mode_cursor != 9) {
            tap(KEY_UP);   // ゲーム終了, up from the first item
        } else {
            tap(KEY_Z);
        }
        break;
    case 70:
        r.mission_select = 1;
        if (pilot.state_frames == 60) shoot("10_mission_select");
        if (pilot.state_frames > 70) tap(KEY_X);   // back to the mode menu
        break;
    case 15:
        r.quit_menu = 1;
        if (pilot.state_frames < 20) break;
        if (quit_menu_state.cursor != 1) tap(KEY_DOWN);
        else tap(KEY_Z);
        break;
    case 12:
    case 0:
    case 1:
    case 2:
    case 20:
        break;
    default:
        fail(r.failure, "an unexpected scene");
        gl.quit = 1;
        break;
    }
}

// The fields a playback borrows: the build and replay_keep.
std::string own_values_differ(const Progress& a, const Progress& b) {
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (!same(a.status, b.status)) return "status";
    for (int i = 0; i < 10; ++i) {
        if (a.story_flag[i] != b.story_flag[i]) return "story_flag";
    }
    if (!same(a.item_flag, b.item_flag)) return "item_flag";
    if (!same(a.item_level, b.item_level)) return "item_level";
    if (!same(a.temp_item, b.temp_item)) return "temp_item";
    if (!same(a.option, b.option)) return "option";
    if (!same(a.equip, b.equip)) return "equip";
    if (a.vuzuriv_slot != b.vuzuriv_slot || a.vuzuriv_slot2 != b.vuzuriv_slot2) return "vuzuriv_slot";
    if (a.active_point != b.active_point) return "active_point";
    if (a.material_point != b.material_point) return "material_point";
    if (a.temp_stock[2] != b.temp_stock[2]) return "temp_stock[2]";
    return "";
}

void second_start_keys() {
    SecondReport& r = *pilot.second;
    switch (gl.func_state) {
    case 50:
        if (pilot.state_frames < 100) break;
        if (title_menu_state.cursor != 0) tap(KEY_UP);
        else tap(KEY_Z);
        break;
    case 60: {
        if (title_menu_state.refused) r.load_refused = 1;
        if (pilot.playback < 0) r.mode_menu_after_load = 1;
        if (pilot.state_frames < 50) break;
        const int playbacks = static_cast<int>(pilot.speeds.size());
        if (pilot.playback + 1 < playbacks) {
            if (!pilot.own_taken) {
                progress.fast_forward = 1;   // a setting of the player's: playbacks may fast-forward
                pilot.own = progress;
                pilot.own_taken = true;
            }
            // REPLAY on the mode menu.
            if (mode_cursor != 6) tap(KEY_DOWN);
            else tap(KEY_Z);
            break;
        }
        if (mode_cursor != 9) tap(KEY_UP);
        else tap(KEY_Z);
        break;
    }
    case 89: {
        const int playbacks = static_cast<int>(pilot.speeds.size());
        if (pilot.state_frames == 0 && pilot.playback >= 0 && pilot.playback < playbacks) {
            // Back from a playback: the player's own values, on the same list at the same row?
            SpeedReport& s = r.speed[pilot.playback];
            const std::string diff = own_values_differ(pilot.own, progress);
            s.restored = diff.empty();
            std::snprintf(s.restored_diff, sizeof s.restored_diff, "%s", diff.c_str());
            s.same_row = replay_folder == 0 && replay_cursor == pilot.replay_slot && replay_imported == 1;
        }
        if (pilot.state_frames < 30 || pilot.state_frames % 2 != 0) break;
        const bool more = pilot.playback + 1 < playbacks;
        if (replay_folder == -1) {
            // MY REPLAY, or out to the mode menu once every speed has played.
            if (!more) press(KEY_X);
            else if (replay_menu_cursor != 0) press(KEY_UP);
            else press(KEY_Z);
        } else if (replay_folder == 0 && more) {
            if (pilot.state_frames > 80) {
                fail(r.failure, "the replay list did not start the playback");
                gl.quit = 1;
            } else if (replay_cursor != pilot.replay_slot) {
                press(replay_cursor > pilot.replay_slot ? KEY_UP : KEY_DOWN);
            } else if (pilot.state_frames == 40) {
                pilot.playback += 1;
                pilot.playback_frames = 0;
                pilot.hashes.clear();
                press(KEY_Z);
            }
        } else {
            press(KEY_X);
        }
        break;
    }
    case 15:
        if (pilot.state_frames < 20) break;
        if (quit_menu_state.cursor != 1) tap(KEY_DOWN);
        else tap(KEY_Z);
        break;
    case 99:
    case 100: {
        if (pilot.playback < 0) {
            fail(r.failure, "the LOAD started a mission");
            gl.quit = 1;
            break;
        }
        pilot.playback_frames += 1;
        const int speed = pilot.speeds[pilot.playback];
        if (speed == 2) press(KEY_2);
        if (speed == 5) press(KEY_5);
        if (speed == 9) press(KEY_9);
        if (gl.func_state == 100 && text_mode == 1) {
            pilot.text_frames += 1;
            if (pilot.text_frames > 6) read_text();   // texts take live input in playback too
        } else {
            pilot.text_frames = 0;
        }
        break;
    }
    case 25:
        if (pilot.playback >= 0 && replay.state == 1) r.speed[pilot.playback].ended_in_replay_end = 1;
        if (pilot.playback >= 0) {
            SpeedReport& s = r.speed[pilot.playback];
            s.frames = pilot.playback_frames;
            s.world_frames = static_cast<int>(pilot.hashes.size());
            const size_t n = std::min(pilot.hashes.size(), pilot.recorded.size());
            if (s.first_mismatch < 0) {
                for (size_t i = 0; i < n; ++i) {
                    if (pilot.hashes[i] != pilot.recorded[i]) {
                        s.first_mismatch = static_cast<int>(i) + 1;
                        break;
                    }
                }
            }
        }
        break;
    case 12:
    case 0:
    case 1:
    case 2:
    case 20:
        break;
    default:
        fail(r.failure, "an unexpected scene");
        gl.quit = 1;
        break;
    }
}

int pilot_frame_limit = getenv("QV_PILOT_FRAMES") ? atoi(getenv("QV_PILOT_FRAMES")) : 60000;
bool pilot_trace = getenv("QV_PILOT_TRACE") != nullptr;

// A line of what the pilot sees, for finding where a run lost its way.
void trace() {
    std::fprintf(stderr, "[pilot %d] scene %d text %d p(%.0f,%.0f) hp %.0f/%.0f ang %.2f bombs %d moving %d scroll %d kills %d/%d boss %d/%d hp %.0f |",
                 pilot.frame, gl.func_state, text_mode, player.x, player.y, player.hp, player.hp_max, player.angle,
                 player.bombs, stage_moving, scroll_pos, gl.kill_count, required_kills, boss.kind, boss.state, boss.hp);
    for (const Enemy& e : enemy) {
        if (e.active > 0) std::fprintf(stderr, " e%d(%.0f,%.0f,%d)", e.pattern, e.x, e.y, e.hp);
    }
    std::fprintf(stderr, "\n");
    if (!pilot.shots.empty() && pilot.frame % 600 == 0) pilot.pending_shot = pilot.shots + "/trace_" + std::to_string(pilot.frame) + ".png";
}

// Top of every frame, before the keys are read: this frame's keys.
void pilot_frame_begin() {
    if (gl.func_state == pilot.state) {
        pilot.state_frames += 1;
    } else {
        pilot.state = gl.func_state;
        pilot.state_frames = 0;
    }
    pilot.last = pilot.held;
    pilot.held.clear();
    if (pilot.path == Path::FirstStart) first_start_keys();
    else second_start_keys();
    for (int code = 1; code < 256; ++code) input_set_key(code, pilot.held.count(code) > 0);
    pilot.frame += 1;
    if (pilot.frame > pilot_frame_limit) gl.quit = 1;   // a pilot that lost its way
    if (pilot_trace && pilot.frame % 120 == 0) trace();
}

void pilot_frame_presented() {
    if (pilot.pending_shot.empty()) return;
    if (!harness_write_screenshot(pilot.pending_shot)) std::fprintf(stderr, "no screenshot\n");
    pilot.pending_shot.clear();
}

// After every driver pass of the action scene: a world frame when no text runs,
// the part has started and the pass stayed in the scene (the pass that ends the
// closing text hands over to the result screen and runs no world frame; its
// frame counter shows how long the reader took over the text).
void dump_world(int n) {
    const std::string tag = pilot.shots.empty() ? "play" + std::to_string(pilot.playback) : "rec";
    auto put = [&](const char* name, const void* p, size_t size) {
        std::ofstream(std::string(QV_BINARY_DIR) + "/e2e_screens/dump_" + tag + "_" + std::to_string(n) + "_" + name,
                      std::ios::binary).write(static_cast<const char*>(p), static_cast<std::streamsize>(size));
    };
    put("player", &player, sizeof player);
    put("enemy", &enemy, sizeof enemy);
    put("boss", &boss, sizeof boss);
    put("item", &item, sizeof item);
    put("pickup", &pickup, sizeof pickup);
    put("effect", &effect, sizeof effect);
    put("battle", &battle, sizeof battle);
    put("gl", &gl, sizeof gl);
    put("progress", &progress, sizeof progress);
    put("shot", &shot, sizeof shot);
    put("blade", &blade, sizeof blade);
    put("combo", &blade_combo, sizeof blade_combo);
    put("groups", &bullet_group, sizeof bullet_group);
    put("block", &block, sizeof block);
    put("wave", &wave, sizeof wave);
    put("companion", &companion, sizeof companion);
}

void pilot_observe_pass() {
    if (text_mode != 0 || gl.frame <= 0 || gl.func_state != 100) return;
    if (pilot.hashes.size() < MAX_WORLD_FRAMES) pilot.hashes.push_back(world_hash());
    static const int dump_at = getenv("QV_PILOT_DUMP") ? atoi(getenv("QV_PILOT_DUMP")) : -1;
    const int n = static_cast<int>(pilot.hashes.size());
    if (dump_at > 0 && n >= dump_at - 1 && n <= dump_at && pilot.playback <= 0) dump_world(n);
}

}  // namespace

namespace {

std::string screens_folder() { return std::string(QV_BINARY_DIR) + "/e2e_screens"; }

// Runs one start of the game in a child process with the pilot at the keys.
// The child's standard error (the mirrored log) goes to `log`; `report` gets
// the report bytes. Returns the child's exit code, -1 when it did not end well.
template <class Report>
int start_game(const std::string& root, bool pixels, Path path, const std::string& log, Report* report,
               const std::vector<uint64_t>* recorded, std::vector<uint64_t>* hashes_out,
               const std::vector<int>& speeds = {}) {
    const std::string report_file = root + "/report.bin";
    const std::string hash_file = root + "/hashes.bin";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformOptions options;
        options.headless = true;
        options.no_pixels = !pixels;
        options.root = root;
        platform_set_options(options);
        static Report r{};
        pilot.path = path;
        pilot.shots = pixels ? screens_folder() : "";
        if constexpr (std::is_same_v<Report, FirstReport>) pilot.first = &r;
        else pilot.second = &r;
        if (recorded) pilot.recorded = *recorded;
        pilot.speeds = speeds;
        FrameHooks hooks;
        hooks.frame_begin = pilot_frame_begin;
        hooks.frame_presented = pilot_frame_presented;
        video_set_frame_hooks(hooks);
        action_pass_observer = pilot_observe_pass;
        const int code = game_main();
        r.ok = code == 0 && r.failure[0] == '\0';
        if constexpr (std::is_same_v<Report, FirstReport>) r.frames = pilot.frame;
        std::ofstream(report_file, std::ios::binary).write(reinterpret_cast<const char*>(&r), sizeof r);
        std::ofstream(hash_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(pilot.hashes.data()),
                   static_cast<std::streamsize>(pilot.hashes.size() * sizeof(uint64_t)));
        std::fflush(stderr);
        _exit(code == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(report_file, std::ios::binary);
    in.read(reinterpret_cast<char*>(report), sizeof *report);
    if (hashes_out) {
        std::ifstream h(hash_file, std::ios::binary);
        uint64_t v = 0;
        while (h.read(reinterpret_cast<char*>(&v), sizeof v)) hashes_out->push_back(v);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) lines.push_back(utf8_to_cp932(line));   // the mirror is UTF-8
    }
    return lines;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Log lines the path may write with the repository's data: none. Every image,
// sound and text it loads is in the data folder, no scene or kind is unknown and
// nothing falls back to a default, so any line at all is a fault to look at.
const std::vector<std::string> EXPECTED_LINES = {};

bool expected_line(const std::string& line) {
    if (line.rfind("[pilot", 0) == 0) return true;   // QV_PILOT_TRACE
    for (const std::string& e : EXPECTED_LINES) {
        if (contains(line, e.c_str())) return true;
    }
    return false;
}


// Both starts, with checks of what each child reported. The first start's
// screenshots go to screens_folder() when `pixels` is set.
struct FirstMissionRun {
    TempRoot root;
    FirstReport first;
    SecondReport second;
    std::vector<uint64_t> recorded;
    std::string log1, log2, log3;

    void play(bool pixels, const std::vector<int>& speeds, const std::string& tag) {
        fs::remove_all(root.path + "/dat");   // the game makes its folders itself
        fs::create_directories(screens_folder());
        log1 = screens_folder() + "/" + tag + "_first_start.log";
        log2 = screens_folder() + "/" + tag + "_second_start.log";

        // ---- first start: NEWGAME, the mission, the result, the save, the mode menu
        ASSERT_EQ(start_game(root.path, pixels, Path::FirstStart, log1, &first, nullptr, &recorded), 0);
        EXPECT_TRUE(first.ok) << first.failure;
        EXPECT_TRUE(first.reached_title);
        EXPECT_TRUE(first.reached_stage);
        EXPECT_EQ(first.stage, 1);
        EXPECT_EQ(first.route, 0);
        EXPECT_EQ(first.mode, 0);
        EXPECT_EQ(first.chara, 0);
        EXPECT_TRUE(first.opening_text);
        EXPECT_TRUE(first.road);
        EXPECT_GT(first.enemy_bullets_seen, 0) << "the waves fire";
        EXPECT_GT(first.road_required, 0);
        EXPECT_EQ(first.road_kills, first.road_required) << "the waves fall";
        // Kinds from 10 and bullet patterns from 12 are still empty bodies of later work.
        EXPECT_LT(first.max_kind, 10);
        EXPECT_LT(first.max_group_pattern, 12);
        EXPECT_TRUE(first.mid_text);
        EXPECT_TRUE(first.gagami);
        EXPECT_GT(first.gagami_bullet_max, 10) << "Gagami's barrages";
        EXPECT_TRUE(first.boss_beaten);
        EXPECT_GT(first.bombs_used, 0);
        EXPECT_TRUE(first.end_text);
        EXPECT_TRUE(first.result);
        EXPECT_TRUE(first.save_prompt);
        EXPECT_TRUE(first.mode_menu);
        EXPECT_TRUE(first.mission_select);
        EXPECT_TRUE(first.quit_menu);
        std::printf("first start: %d frames, %zu world frames hashed, %d of Gagami, %d enemies seen, %d bombs\n",
                    first.frames, recorded.size(), first.gagami_frames, first.enemies_seen, first.bombs_used);
        ASSERT_FALSE(recorded.empty());
        ASSERT_FALSE(::testing::Test::HasFailure()) << "the first start did not reach its end";

        // ---- second start: LOAD, then the replay the result screen wrote
        ASSERT_EQ(start_game(root.path, false, Path::SecondStart, log2, &second, &recorded, nullptr, speeds), 0);
        EXPECT_TRUE(second.ok) << second.failure;
        EXPECT_FALSE(second.load_refused);
        EXPECT_TRUE(second.mode_menu_after_load);
        for (size_t i = 0; i < speeds.size(); ++i) {
            const SpeedReport& sp = second.speed[i];
            SCOPED_TRACE("x" + std::to_string(speeds[i]));
            EXPECT_EQ(sp.world_frames, static_cast<int>(recorded.size()));
            EXPECT_EQ(sp.first_mismatch, -1) << "the world-state hash of a world frame differs";
            EXPECT_TRUE(sp.ended_in_replay_end);
            EXPECT_TRUE(sp.restored) << sp.restored_diff;
            EXPECT_TRUE(sp.same_row) << "the replay end returns to the list at the same row";
            std::printf("playback x%d: %d world frames equal, in %d main-loop frames\n", speeds[i], sp.world_frames,
                        sp.frames);
        }
    }

    // A third start from another save of the same player (other status levels,
    // equipment order and options, the mission still cleared): the replay's own
    // build fights, so the playback stays in step.
    void play_from_another_save() {
        PlatformOptions options;
        options.headless = true;
        options.root = root.path;
        platform_set_options(options);
        std::memset(&progress, 0, sizeof progress);
        std::memset(&config, 0, sizeof config);
        ASSERT_EQ(load_data(), 0);
        ASSERT_EQ(progress.mission_clear[1][0], 1);
        progress.status[0] = std::min(progress.status[0] + 7, STATUS_CAP[0]);
        progress.status[2] = std::min(progress.status[2] + 20, STATUS_CAP[2]);
        std::swap(progress.equip[0][0], progress.equip[0][1]);
        progress.option[0] = progress.option[0] ? 0 : 1;
        progress.option[2] = progress.option[2] ? 0 : 1;
        ASSERT_TRUE(save_data());
        log3 = screens_folder() + "/other_save_third_start.log";
        SecondReport third;
        ASSERT_EQ(start_game(root.path, false, Path::SecondStart, log3, &third, &recorded, nullptr, {1}), 0);
        EXPECT_TRUE(third.ok) << third.failure;
        const SpeedReport& sp = third.speed[0];
        EXPECT_EQ(sp.world_frames, static_cast<int>(recorded.size()));
        EXPECT_EQ(sp.first_mismatch, -1) << "another viewer's save changed the fight";
        EXPECT_TRUE(sp.same_row);
        EXPECT_TRUE(sp.restored) << sp.restored_diff;
        std::printf("playback from another save: %d world frames equal\n", sp.world_frames);
    }

    void check_logs() {
        for (const std::string& log : {log1, log2, log3}) {
            if (log.empty()) continue;
            for (const std::string& line : read_lines(log)) {
                EXPECT_FALSE(contains(line, "リプレイずれが起きています。")) << "the playback fell out of step";
                EXPECT_FALSE(contains(line, "リプレイずれの可能性があります")) << "the playback did not use up its words";
                EXPECT_TRUE(expected_line(line)) << "unexpected log line: " << cp932_to_utf8(line);
            }
        }
    }
};

}  // namespace

// The player's path with its screenshots, and the files it leaves.
TEST(FirstMissionScreens, TitleToSaveThenLoadAndTheReplayEnds) {
    fs::create_directories(screens_folder());
    for (const auto& entry : fs::directory_iterator(screens_folder())) {
        if (entry.path().extension() == ".png") fs::remove(entry.path());
    }
    FirstMissionRun run;
    run.play(true, {1}, "screens");
    if (::testing::Test::HasFatalFailure()) return;

    // ---- the written files, read as the next start reads them
    PlatformOptions options;
    options.headless = true;
    options.root = run.root.path;
    platform_set_options(options);
    std::memset(&progress, 0, sizeof progress);
    std::memset(&config, 0, sizeof config);
    EXPECT_EQ(load_data(), 0) << "the config's check copy restores to the save";
    EXPECT_NE(progress.saved, 0);
    // Table S, route 0 stage 1, first clear: item flags 20 and 5, then 25.
    EXPECT_EQ(progress.mission_clear[1][0], 1);
    EXPECT_EQ(progress.item_flag[20], 1);
    EXPECT_EQ(progress.item_flag[5], 1);
    EXPECT_EQ(progress.item_flag[25], 1);
    // Its 25 Active Points come on top of the enemies' and the settlement adds half the gain.
    EXPECT_EQ(progress.active_point, run.first.enemy_bonus + 25 + 12);
    int32_t nodes[MISSION_ROUTES];
    route_node_counts(nodes);
    EXPECT_EQ(last_reachable(0, nodes), 2) << "the mission select offers mission 2";

    ReplayInfo info{};
    ASSERT_EQ(replay_read_info(&info, 0, 1), 0) << "the first free slot holds the replay";
    EXPECT_EQ(info.mode, 0);
    EXPECT_EQ(info.stage, 1);
    EXPECT_EQ(info.route, 0);
    EXPECT_EQ(info.chara, 0);
    EXPECT_EQ(info.score, 1) << "a story result hands over score 1";
    EXPECT_GE(info.frames, static_cast<int>(run.recorded.size()));
    EXPECT_FALSE(fs::exists(run.root.file("dat/rep/replay2.dat"))) << "one replay, one slot";

    for (const char* name : {"01_title", "02_opening_text", "03_road", "04_mid_text", "05_gagami", "06_closing_text",
                             "07_result", "08_save_prompt", "09_mode_menu", "10_mission_select"}) {
        Image image;
        ASSERT_TRUE(read_png(screens_folder() + "/" + name + ".png", &image)) << name;
        EXPECT_EQ(image.width, 640);
        EXPECT_GT(image.mean_brightness(), 8.0) << name << " shows something";
    }
    // After NEWGAME the menus stand on their backdrop picture (at (108, 0)), not on black.
    for (const char* name : {"09_mode_menu", "10_mission_select"}) {
        Image image;
        ASSERT_TRUE(read_png(screens_folder() + "/" + name + ".png", &image)) << name;
        double sum = 0;
        int count = 0;
        for (int y = 20; y < 160; y += 4) {
            for (int x = 112; x < 220; x += 4) {
                const uint8_t* p = image.at(x, y);
                sum += p[0] + p[1] + p[2];
                count += 3;
            }
        }
        EXPECT_GT(sum / count, 40.0) << name << ": the menu backdrop shows";
    }
    run.check_logs();
}

// The same path without pixels, its replay played back with fast-forward; a
// separate test so that it runs beside the one above.
TEST(FirstMission, ReplayStaysInStepWithFastForward) {
    FirstMissionRun run;
    run.play(false, {2, 5, 9}, "fast_forward");
    if (::testing::Test::HasFatalFailure()) return;
    run.play_from_another_save();
    if (::testing::Test::HasFatalFailure()) return;
    run.check_logs();
}
