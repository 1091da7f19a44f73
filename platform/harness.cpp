// Command-line harness for headless runs: frame limit, screenshots and a
// scripted keyboard. It only feeds the platform; the game never sees it.
#include "platform/harness.h"

#include "platform/constants.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {
HarnessOptions g_harness;
int g_frame = 0;   // frames presented so far
int g_keys_applied = -1;   // the frame whose scripted keys went in
bool g_shot_failed = false;   // a --shot-at file could not be written

struct ScriptEvent {
    int code;
    bool down;
};
// Equal keys keep their insertion order, so changes for one frame are applied in the order the
// script lists them. After "5 tap Z" and then "6 press Z", frame 6 first releases Z and then
// presses it again, leaving it down.
std::multimap<int, ScriptEvent> g_script;   // by frame index (0 = first frame)

// Built on the first call and kept for the whole run. Names are stored in upper case and
// harness_key_code raises its argument the same way, so a name added here in lower case would
// never be found.
const std::map<std::string, int>& key_names() {
    static const std::map<std::string, int> names = [] {
        std::map<std::string, int> m = {
            {"ESC", KEY_ESCAPE}, {"ESCAPE", KEY_ESCAPE}, {"RETURN", KEY_RETURN}, {"ENTER", KEY_RETURN},
            {"SPACE", KEY_SPACE}, {"TAB", 0x0F}, {"BACKSPACE", 0x0E}, {"LCTRL", KEY_LCONTROL},
            {"LCONTROL", KEY_LCONTROL}, {"RCTRL", KEY_RCONTROL}, {"LSHIFT", KEY_LSHIFT}, {"RSHIFT", KEY_RSHIFT},
            {"LALT", KEY_LALT}, {"RALT", KEY_RALT}, {"CAPSLOCK", KEY_CAPSLOCK}, {"NUMLOCK", KEY_NUMLOCK},
            {"KANA", KEY_KANA}, {"KANJI", KEY_KANJI}, {"UP", KEY_UP}, {"DOWN", KEY_DOWN}, {"LEFT", KEY_LEFT},
            {"RIGHT", KEY_RIGHT}, {"HOME", KEY_HOME}, {"END", KEY_END}, {"PGUP", KEY_PGUP}, {"PGDN", KEY_PGDN},
            {"INSERT", KEY_INSERT}, {"DELETE", KEY_DELETE}, {"LWIN", KEY_LWIN}, {"RWIN", KEY_RWIN},
            {"F1", KEY_F1}, {"F2", KEY_F2}, {"F3", KEY_F3}, {"F4", KEY_F4}, {"F5", KEY_F5}, {"F6", KEY_F6},
            {"F7", KEY_F7}, {"F8", KEY_F8}, {"F9", KEY_F9}, {"F10", KEY_F10}, {"F11", KEY_F11}, {"F12", KEY_F12},
            {"0", KEY_0}, {"1", KEY_1}, {"2", KEY_2}, {"3", KEY_3}, {"4", KEY_4}, {"5", KEY_5}, {"6", KEY_6},
            {"7", KEY_7}, {"8", KEY_8}, {"9", KEY_9},
            {"MINUS", 0x0C}, {"EQUALS", 0x0D}, {"LBRACKET", 0x1A}, {"RBRACKET", 0x1B}, {"SEMICOLON", 0x27},
            {"APOSTROPHE", 0x28}, {"GRAVE", 0x29}, {"BACKSLASH", 0x2B}, {"COMMA", 0x33}, {"PERIOD", 0x34},
            {"SLASH", 0x35},
        };
        // The two lists run in parallel, in keyboard row order: entry 10 is 'A' in one and KEY_A
        // in the other. A letter moved in one must move in the other.
        const char* letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
        const int codes[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P, KEY_A, KEY_S, KEY_D,
                             KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
        for (int i = 0; letters[i]; ++i) m[std::string(1, letters[i])] = codes[i];
        return m;
    }();
    return names;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char holds for non-ASCII bytes on many platforms.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// At the top of every frame (process_messages): the script's keys for this frame.
void frame_begin() {
    // Once a frame: a text entry that opens on the frame another closed must not
    // see that frame's keys typed again.
    if (g_keys_applied == g_frame) return;
    // The mark starts at -1, so frame 0 gets its keys too. Only frame_presented moves g_frame on,
    // so further calls before the next present return above.
    g_keys_applied = g_frame;
    const auto range = g_script.equal_range(g_frame);
    for (auto it = range.first; it != range.second; ++it) input_set_key(it->second.code, it->second.down);
}

// Once present_frame has shown the frame: writes the screenshots asked for it.
void frame_presented() {
    // Counted before the comparison, so shots are numbered from 1 while script frames are numbered
    // from 0: "--shot-at 1" shows the frame whose keys are listed under 0.
    ++g_frame;
    for (const auto& [frame, path] : g_harness.shots) {
        // A failed write does not stop the run. It is remembered here, and harness_finish turns it
        // into the final result.
        if (frame == g_frame && !harness_write_screenshot(path)) {
            fprintf(stderr, "could not write screenshot %s\n", path.c_str());
            g_shot_failed = true;
        }
    }
}

// Accepts a whole decimal number from 0 to 100000000 and leaves *out alone otherwise. "12x" fails
// because parsing stops at the x, and an empty string because nothing was read. A number too large
// for long is clamped by strtol and then fails the upper bound. That bound also leaves room for
// the frame + 1 of a tap.
bool parse_int(const char* text, int* out) {
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 100000000) return false;
    *out = static_cast<int>(v);
    return true;
}
}  // namespace

// Case does not matter: "Esc" becomes "ESC" and gives KEY_ESCAPE. Callers can test for a negative
// result, as the table holds key codes only.
int harness_key_code(const std::string& name) {
    const auto it = key_names().find(upper(name));
    return it == key_names().end() ? -1 : it->second;
}

// The options are listed by hand, so a change in harness_parse has to be repeated here.
const char* harness_usage() {
    return "usage: quorveth [option]...\n"
           "  --root DIR        the game folder (etc/data/ and dat/ under it; default: the current folder)\n"
           "  --headless        no window and no audio device, on a virtual clock\n"
           "  --no-pixels       with --headless: every draw call is made, nothing is rasterized\n"
           "  --frames N        quit after N frames\n"
           "  --screenshot FILE a PNG of the last frame, written at the end\n"
           "  --shot-at N FILE  a PNG of frame N (repeatable)\n"
           "  --input FILE      scripted keys, lines '<frame> press|release|tap <key>'\n"
           "  --help            this list\n";
}

// Fills both structures as it goes, so after a false return they may hold part of the command
// line. A repeated option replaces the earlier value, except --shot-at, which adds to a list.
bool harness_parse(int argc, char** argv, PlatformOptions* platform, HarnessOptions* harness) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const int values = argc - 1 - i;   // words after this one
        // An option at the end of the line without its value says which value is missing.
        const auto needs = [&](int count, const char* what) {
            if (values >= count) return true;
            fprintf(stderr, "%s needs %s\n", arg.c_str(), what);
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            // Stops at once: later words are not looked at, and the checks on combined options
            // below are skipped.
            harness->help = true;
            return true;
        } else if (arg == "--headless") {
            platform->headless = true;
        } else if (arg == "--no-pixels") {
            platform->no_pixels = true;
        } else if (arg == "--frames") {
            if (!needs(1, "a number of frames")) return false;
            // The increment also steps over the value, so the loop does not take it for an option.
            if (!parse_int(argv[++i], &harness->frames)) {
                fprintf(stderr, "--frames needs a whole number\n");
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!needs(1, "a file to write")) return false;
            harness->screenshot = argv[++i];
        } else if (arg == "--shot-at") {
            // With one word left, that word is taken as the frame number, and the message asks
            // only for the file.
            if (!needs(2, values == 1 ? "a file after the frame number" : "a frame number and a file")) return false;
            int frame = 0;
            if (!parse_int(argv[i + 1], &frame)) {
                fprintf(stderr, "--shot-at needs a frame number and a file\n");
                return false;
            }
            harness->shots.emplace_back(frame, argv[i + 2]);
            i += 2;
        } else if (arg == "--input") {
            if (!needs(1, "a script file")) return false;
            harness->input_file = argv[++i];
        } else if (arg == "--root") {
            if (!needs(1, "a folder")) return false;
            platform->root = argv[++i];
        } else {
            fprintf(stderr, "unknown option %s\n", arg.c_str());
            return false;
        }
    }
    // Combinations are checked after the loop so that the options may come in either order.
    if (platform->no_pixels && !platform->headless) {
        fprintf(stderr, "--no-pixels needs --headless\n");
        return false;
    }
    if (platform->no_pixels && (!harness->screenshot.empty() || !harness->shots.empty())) {
        fprintf(stderr, "--no-pixels draws nothing: --screenshot and --shot-at need a run with pixels\n");
        return false;
    }
    return true;
}

// Stops at the first path that fails and creates nothing. It lets a long run be refused before it
// starts instead of losing its pictures at the end.
bool harness_outputs_writable(const HarnessOptions& options, std::string* error) {
    std::vector<std::string> paths;
    if (!options.screenshot.empty()) paths.push_back(options.screenshot);
    for (const auto& shot : options.shots) paths.push_back(shot.second);
    for (const std::string& path : paths) {
        const size_t slash = path.find_last_of('/');
        // "out/a.png" gives "out", "a.png" gives "." and "/a.png" gives "/", where cutting at the
        // slash would leave an empty name.
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        struct stat st {};
        const bool file_there = stat(path.c_str(), &st) == 0;
        // An existing file must itself be writable, since it will be overwritten; for a new one
        // the folder counts. A folder in the file's place is tested first and leaves no errno to
        // report, hence its fixed text below.
        if (file_there ? (S_ISDIR(st.st_mode) || access(path.c_str(), W_OK) != 0) : access(folder.c_str(), W_OK) != 0) {
            *error = "cannot write the screenshot " + path + ": " +
                     (file_there && S_ISDIR(st.st_mode) ? std::string("it is a folder") : std::string(strerror(errno)));
            return false;
        }
    }
    return true;
}

bool harness_finish() {
    bool ok = !g_shot_failed;
    // Tried even when an earlier shot failed, so one bad path does not cost the other picture.
    if (!g_harness.screenshot.empty() && !harness_write_screenshot(g_harness.screenshot)) {
        fprintf(stderr, "could not write screenshot %s\n", g_harness.screenshot.c_str());
        ok = false;
    }
    return ok;
}

// Starts a fresh run, and that includes emptying the script. harness_load_input must therefore
// come after this call, or its events are lost; input_file is only stored here, not read.
void harness_set(const HarnessOptions& options) {
    g_harness = options;
    g_frame = 0;
    g_keys_applied = -1;
    g_shot_failed = false;
    g_script.clear();
    FrameHooks hooks;
    hooks.frame_begin = frame_begin;
    hooks.frame_presented = frame_presented;
    video_set_frame_hooks(hooks);
}

const HarnessOptions& harness_options() { return g_harness; }

// Script lines: "<frame> press KEY", "<frame> release KEY" or "<frame> tap KEY"
// (pressed for that one frame). Frames count from 0, '#' starts a comment.
bool harness_load_input(const std::string& path, std::string* error) {
    // Events are added to those already loaded. When a line is rejected, the events of the lines
    // before it stay in g_script.
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message matches the one in a text
        // editor.
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frame_text, verb, key;
        // Nothing left once the comment is cut off: an empty line, not an error.
        if (!(words >> frame_text)) continue;
        int frame = 0;
        // Words after the key are ignored.
        if (!(words >> verb >> key) || !parse_int(frame_text.c_str(), &frame)) {
            *error = path + ":" + std::to_string(number) + ": expected '<frame> press|release|tap <key>'";
            return false;
        }
        const int code = harness_key_code(key);
        verb = upper(verb);
        if (code < 0 || (verb != "PRESS" && verb != "RELEASE" && verb != "TAP")) {
            *error = path + ":" + std::to_string(number) + ": unknown key or verb";
            return false;
        }
        if (verb == "TAP") {
            // "5 tap Z" presses on frame 5 and releases on frame 6, so the game sees the key down
            // for frame 5 alone.
            g_script.emplace(frame, ScriptEvent{code, true});
            g_script.emplace(frame + 1, ScriptEvent{code, false});
        } else {
            // A pressed key stays down until the script releases it.
            g_script.emplace(frame, ScriptEvent{code, verb == "PRESS"});
        }
    }
    return true;
}

int harness_frame() { return g_frame; }

// With --frames 3 this turns true once the third frame has been presented; with 0 it is true
// before the first. The default of -1 never ends the run.
bool harness_done() { return g_harness.frames >= 0 && g_frame >= g_harness.frames; }

bool harness_write_screenshot(const std::string& path) {
    // Created before setjmp, so a jump back out of libpng does not skip its destructor.
    std::vector<uint8_t> rgba(static_cast<size_t>(SCREEN_W) * SCREEN_H * 4);
    // Read before the file is opened, so a failed read does not leave an empty file or wipe an
    // older picture.
    if (!video_read_last_frame(rgba.data())) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order of the tests matters: png_jmpbuf may only be used on a valid png. A libpng error
    // in any call below returns here with a nonzero value, and the same cleanup serves all three
    // cases.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, SCREEN_W, SCREEN_H, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie top to bottom without padding, so row y starts at y * SCREEN_W * 4 bytes.
    for (int y = 0; y < SCREEN_H; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * SCREEN_W * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show up only here.
    return fclose(f) == 0;
}
