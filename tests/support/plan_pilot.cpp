/*
 * Forks a child that plays the real main loop from a scripted plan, then reads the outcome back
 * from a file of raw bytes. In the child, run_game_main fills the shared pilot state, builds the
 * plan and installs two hooks. Each frame_begin runs the current act through step and turns the
 * held set into key states; frame_presented saves a requested screenshot. Success and failure both
 * end the loop through gl.quit. Conditions run inside step, before the draw log is cleared, so the
 * drew functions see the previous frame there.
 */
#include "tests/support/plan_pilot.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "action/action_scene.h"
#include "platform/constants.h"
#include "platform/harness.h"
#include "platform/internal.h"
#include "shell/gl.h"
#include "menu/records.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/main_loop.h"
#include "shell/records.h"

namespace plan_pilot {

namespace {

struct Pilot {
    std::vector<Act> plan;
    size_t at = 0;
    // Progress within the current act; its meaning depends on the kind: key already pressed,
    // frames in a row, or frames so far. It returns to 0 with each new act.
    int sub = 0;
    int frame = 0;
    int act_frames = 0;
    int frame_limit = 40000;
    std::set<int> held, last;
    std::string shots;
    std::string pending_shot;
    // Must be set before the first hook runs, as step and fail write through it unchecked.
    Result* result = nullptr;
};
Pilot pilot;

// Keeps only the first failure, since a later one may just follow from it. The text is cut to the
// fixed array, which lets Result travel as plain bytes.
void fail(const std::string& why) {
    Result& r = *pilot.result;
    if (r.failure[0] == '\0') {
        std::snprintf(r.failure, sizeof r.failure, "%s (act %zu, frame %d, scene %d)", why.c_str(), pilot.at,
                      pilot.frame, gl.func_state);
    }
    gl.quit = 1;
}

void step() {
    if (pilot.at >= pilot.plan.size()) {
        pilot.result->done = 1;
        gl.quit = 1;
        return;
    }
    Act& a = pilot.plan[pilot.at];
    const int limit = a.kind == Kind::Drive ? a.frames : 900;
    // Counted before the act is tried: a Drive of 600 frames gets 600 tries and fails on the
    // 601st, without testing its condition again.
    if (++pilot.act_frames > limit) return fail("act took too long: " + a.name);
    auto next = [] {
        ++pilot.at;
        pilot.sub = 0;
        pilot.act_frames = 0;
    };
    switch (a.kind) {
    case Kind::Tap:
        // A tap takes two frames: the key is down in the first and up in the second, so a
        // following tap of the same key is a new press.
        if (pilot.sub == 0) {
            pilot.held.insert(a.key);
            pilot.sub = 1;
        } else {
            next();
        }
        break;
    case Kind::Wait:
        // Only frames in a row count. For wait_in(60, 10), nine frames in scene 60 and one
        // elsewhere start the count again from 0.
        pilot.sub = gl.func_state == a.state ? pilot.sub + 1 : 0;
        if (pilot.sub >= a.frames) next();
        break;
    case Kind::Shot:
        pilot.pending_shot = pilot.shots + "/" + a.name + ".png";
        next();
        break;
    case Kind::Until:
        if (a.cond()) {
            next();
        } else {
            // Pressed on counts 0, 2, 4 and released between, so that each press is a fresh one.
            if (pilot.sub % 2 == 0) pilot.held.insert(a.key);
            ++pilot.sub;
        }
        break;
    case Kind::Check:
        if (a.cond()) {
            pilot.result->checks += 1;
            next();
        } else {
            fail("check failed: " + a.name);
        }
        break;
    case Kind::Read:
        // Ends at once if the scene is not `state` yet, so an earlier act must have waited for it.
        if (gl.func_state != a.state) {
            next();
        } else if (++pilot.sub % 6 == 0) {
            pilot.held.insert(a.key);
        }
        break;
    case Kind::Do:
        a.cond();
        next();
        step();   // the next act chooses this frame's keys
        break;
    case Kind::Drive:
        if (a.cond()) {
            next();
        } else {
            a.keys(pilot.held);
        }
        break;
    }
}

void frame_begin() {
    // Saved before step chooses new keys, so a condition or key chooser that calls last_keys()
    // gets the previous frame's keys.
    pilot.last = pilot.held;
    pilot.held.clear();
    step();
    // Has to follow step, whose conditions still search the previous frame's calls.
    draw_log_clear();
    // Sets every code from 1 to 255, pressed or not; this is also what releases the keys of the
    // previous frame.
    for (int code = 1; code < 256; ++code) input_set_key(code, pilot.held.count(code) > 0);
    if (++pilot.frame > pilot.frame_limit) fail("lost its way");
}

// The Shot act only stores the path, because its frame is not drawn yet when step runs. A Shot as
// the last act still gets its picture: the end of the plan is noticed on the next frame_begin.
void frame_presented() {
    if (pilot.pending_shot.empty()) return;
    if (!harness_write_screenshot(pilot.pending_shot)) fail("no screenshot " + pilot.pending_shot);
    pilot.pending_shot.clear();
}

}  // namespace

// The builders fill Act by position (kind, key, state, frames, cond, name, keys), so a change in
// the order of its fields must be carried through all of them.
Act tap(int key) { return {Kind::Tap, key}; }
Act wait_in(int state, int frames) { return {Kind::Wait, 0, state, frames}; }
Act screenshot(const std::string& name) { return {Kind::Shot, 0, 0, 0, nullptr, name}; }
Act until(std::function<bool()> cond, int key) { return {Kind::Until, key, 0, 0, std::move(cond)}; }
Act check(const std::string& name, std::function<bool()> cond) {
    return {Kind::Check, 0, 0, 0, std::move(cond), name};
}
Act read_text(int state) { return {Kind::Read, KEY_Z, state}; }
// Wrapped to return true because cond is the slot that Do calls; step ignores the value.
Act run(std::function<void()> fn) {
    return {Kind::Do, 0, 0, 0, [fn = std::move(fn)] {
                fn();
                return true;
            }};
}
Act drive(const std::string& name, std::function<bool()> done, std::function<void(std::set<int>&)> keys,
          int max_frames) {
    return {Kind::Drive, 0, 0, max_frames, std::move(done), name, std::move(keys)};
}

void load_to_mode_menu(std::vector<Act>& p) {
    p.insert(p.end(), {wait_in(50, 10), until([] { return title_menu_state.cursor == 0; }, KEY_UP), tap(KEY_Z),
                       wait_in(60, 20)});
}

std::vector<Act> playbacks_by_slot(int slot, std::function<void(int)> start, std::function<void(int)> ended,
                                   std::function<void(int)> back, int max_frames) {
    static constexpr int SPEEDS[4] = {1, 2, 5, 9};
    // Counts on the frame number of the whole run, not of the act: with n = 6 the key goes down on
    // frames 0, 6, 12, so the first press may come up to five frames into an act.
    auto every = [](int n, int key) { return [n, key](std::set<int>& keys) { if (pilot.frame % n == 0) keys.insert(key); }; };
    std::vector<Act> p;
    for (int i = 0; i < 4; ++i) {
        // Captures by value, as the act runs long after this function has returned. The scene is
        // set to 99 before the next act, tried in the same frame, looks for 25.
        p.push_back(run([i, slot, start] {
            progress.fast_forward = 1;   // a setting of the player's: playbacks may fast-forward
            if (start) start(i);
            replay.state = 2;
            replay.play_folder = 0;
            replay.play_slot = slot;
            gl.func_state = 99;
        }));
        const int speed = SPEEDS[i];
        p.push_back(drive("playback", [] { return gl.func_state == 25; },
                          [speed](std::set<int>& keys) {
                              if (speed == 2) keys.insert(KEY_2);
                              if (speed == 5) keys.insert(KEY_5);
                              if (speed == 9) keys.insert(KEY_9);
                              if (gl.func_state == 100 && text_mode == 1 && pilot.frame % 6 == 0) keys.insert(KEY_Z);
                          },
                          max_frames));
        p.push_back(run([i, ended] {
            if (ended) ended(i);
        }));
        // The replay end leads to the replay menu; cancel leaves it for the mode menu.
        p.push_back(drive("back from the playback", [] { return gl.func_state == 89; }, every(6, KEY_Z), 1200));
        p.push_back(drive("out of the replay menu", [] { return gl.func_state == 60; }, every(20, KEY_X), 600));
        p.push_back(run([i, back] {
            if (back) back(i);
        }));
        p.push_back(wait_in(60, 10));
    }
    return p;
}

const DrawCall* find_call(const std::function<bool(const DrawCall&)>& pred) {
    for (const DrawCall& c : draw_log()) {
        if (pred(c)) return &c;
    }
    return nullptr;
}
bool drew_kind(DrawKind kind, int handle, int x, int y) {
    // A handle of 0 or less never counts as drawn, even if a logged call carries the same value.
    if (handle <= 0) return false;
    return find_call([&](const DrawCall& c) {
               return c.kind == kind && c.handle == handle && std::lround(c.x) == x && std::lround(c.y) == y;
           }) != nullptr;
}
bool drew(int handle, int x, int y) {
    if (handle <= 0) return false;
    return find_call([&](const DrawCall& c) {
               return c.handle == handle && c.kind != DrawKind::Text && std::lround(c.x) == x &&
                      std::lround(c.y) == y;
           }) != nullptr;
}
bool drew_quad(int handle, int x1, int y1, int x2, int y2) {
    if (handle <= 0) return false;
    return find_call([&](const DrawCall& c) {
               // Corners are compared exactly and in order: top left, top right, bottom right,
               // bottom left. The same rectangle logged from another corner does not match.
               return c.kind == DrawKind::Quad && c.handle == handle && c.qx[0] == x1 && c.qy[0] == y1 &&
                      c.qx[1] == x2 && c.qy[1] == y1 && c.qx[2] == x2 && c.qy[2] == y2 && c.qx[3] == x1 &&
                      c.qy[3] == y2;
           }) != nullptr;
}
bool drew_box(int x1, int y1, int x2, int y2) {
    return find_call([&](const DrawCall& c) {
               return c.kind == DrawKind::Box && c.x == x1 && c.y == y1 && c.x2 == x2 && c.y2 == y2;
           }) != nullptr;
}
bool drew_text(const char* text, int x, int y) {
    return find_call([&](const DrawCall& c) {
               return c.kind == DrawKind::Text && c.text == text && c.x == x && c.y == y;
           }) != nullptr;
}
bool drew_text_at_row(const char* text, int y) {
    return find_call([&](const DrawCall& c) { return c.kind == DrawKind::Text && c.text == text && c.y == y; }) !=
           nullptr;
}

const std::set<int>& last_keys() { return pilot.last; }
int frame_count() { return pilot.frame; }

Result run_game_main(const Run& run) {
    const std::string report_file = run.root + "/pilot_report.bin";
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    Result result;
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        const int fd = open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformOptions options;
        options.headless = true;
        options.no_pixels = !run.pixels;
        options.root = run.root;
        platform_set_options(options);
        static Result r;
        pilot = Pilot{};
        pilot.result = &r;
        pilot.shots = run.shots;
        pilot.frame_limit = run.frame_limit;
        // Runs before the plan is built, so the plan may depend on what it sets up.
        if (run.in_child) run.in_child();
        pilot.plan = run.plan();
        FrameHooks hooks;
        hooks.frame_begin = frame_begin;
        hooks.frame_presented = frame_presented;
        video_set_frame_hooks(hooks);
        action_pass_observer = run.observe_pass;
        draw_log_start();
        const int code = game_main();
        r.frames = pilot.frame;
        // Comes before the report is written, so it can still fill `extra`; the parent sees
        // nothing the child changes in memory after the fork.
        if (run.at_exit) run.at_exit();
        std::ofstream out(report_file, std::ios::binary);
        // Result first, then the extra bytes: the parent reads in this order and with these sizes,
        // so both must be plain data without pointers.
        out.write(reinterpret_cast<const char*>(&r), sizeof r);
        if (run.extra) out.write(static_cast<const char*>(run.extra), static_cast<std::streamsize>(run.extra_size));
        out.close();
        std::fflush(stderr);
        // Leaves without running destructors or exit handlers inherited from the parent, which is
        // why the report is closed by hand above.
        _exit(code == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(report_file, std::ios::binary);
    in.read(reinterpret_cast<char*>(&result), sizeof result);
    if (run.extra) in.read(static_cast<char*>(run.extra), static_cast<std::streamsize>(run.extra_size));
    // Set after the read, which overwrote it with the child's unused -1. A child ended by a signal
    // gives -1, a nonzero return of game_main gives 3.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> unexpected_log_lines(const std::string& log, const std::vector<std::string>& allowed) {
    std::vector<std::string> out;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("[pilot", 0) == 0) continue;
        const std::string cp932 = utf8_to_cp932(line);   // the mirror is UTF-8
        bool ok = false;
        // Any one match anywhere in the line is enough. The comparison is in CP932, but the list
        // returned holds the UTF-8 lines.
        for (const std::string& a : allowed) ok |= cp932.find(a) != std::string::npos;
        if (!ok) out.push_back(line);
    }
    return out;
}

}  // namespace plan_pilot
