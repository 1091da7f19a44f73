// Scenario scripts: file names, the stored-line format and the pre-scan.
#include "stage/scenario_load.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "stage/records.h"
#include "stage/text_engine.h"

namespace {

constexpr int LINE_TEXT_BYTES = SCENARIO_LINE_BYTES - 3;   // room for "@@" and the terminator
// Indexes into text_marks. Each set keeps its own marks of what is loaded, but both fill the same
// face, body and picture tables.
constexpr int SET_STAGE = 0;
constexpr int SET_EPISODE = 1;

// The pre-scan walks the script with the same line and pos that playback uses, and it finishes
// with end at 1. Without this reset a freshly loaded script would count as already played.
void reset_position() {
    scenario.line = 0;
    scenario.pos = 0;
    scenario.end = 0;
    scenario.shout = 0;
    text_clear_window();
}

// Replaces the picture in slot n, freeing the old one first; a null path leaves the slot at -1. n
// is not checked here, so the caller must pass a valid slot.
void load_picture(int n, const char* path) {
    delete_graphic(picture_graph[n]);
    picture_graph[n] = path ? load_graphic(path) : -1;
}

// One pre-scan step of either set; the stills come from the table only for the stage set.
void prescan_step(int set, int part, int stage, int route) {
    TextMarks& marks = text_marks[set];
    // ready at 0 means a new script begins. The marks of the script before it must go, because its
    // graphics were freed and a stale mark would make the step skip a needed load.
    if (marks.ready == 0) {
        std::memset(&marks, 0, sizeof marks);
        marks.ready = 1;
    }
    // Ends the loop in scenario_prescan for a script that has no @E.
    if (scenario_past_end()) {
        scenario.end = 1;
        return;
    }
    const char* s = scenario.lines[scenario.line] + scenario.pos;
    if (s[0] != '@') {
        // Steps by whole characters: the second byte of a CP932 character can be 0x40, which would
        // otherwise be taken for the '@' of a command.
        scenario.pos += static_cast<int>(cp932_char_len(s));
        return;
    }
    const char letter = s[1];
    // A lone '@' before the terminator, or one before a double-byte character
    // (the engine shows that character): past the '@' only, as the engine steps.
    if (letter == '\0' || cp932_char_len(s + 1) == 2) {
        ++scenario.pos;
        return;
    }
    // Moves past the '@' and the letter before any sub_fig call, since sub_fig is given no
    // position of its own. After other letters the next steps go through what follows as plain
    // text.
    scenario.pos += 2;
    char path[128];
    if (letter == 'S') {
        int c = 0, f = 0, b = 0;
        if (!(sub_fig(&c) && sub_fig(&f) && sub_fig(&b))) return;
        // c indexes both tables, so a bad c drops the whole command, while a bad f or b drops only
        // its own image: with f at -1 and a valid b, the body alone is loaded.
        if (c < 0 || c >= SCENARIO_CHARAS) return;
        if (f >= 0 && f < SCENARIO_FACES && !marks.face[c][f]) {
            std::snprintf(path, sizeof path, "etc/data/img/char/st/face%d-%d.png", c, f);
            delete_graphic(face_graph[c][f]);
            face_graph[c][f] = load_graphic(path);
            marks.face[c][f] = 1;
        }
        if (b >= 0 && b < SCENARIO_BODIES && !marks.body[c][b]) {
            std::snprintf(path, sizeof path, "etc/data/img/char/st/body%d-%d.png", c, b);
            delete_graphic(body_graph[c][b]);
            body_graph[c][b] = load_graphic(path);
            marks.body[c][b] = 1;
        }
    } else if (letter == 'P') {
        int n = 0;
        // A picture that the script names several times is loaded at its first mention only.
        if (!sub_fig(&n) || n < 0 || n >= SCENARIO_PICTURES || marks.picture[n]) return;
        const bool still = n >= STILL_PICTURE_FIRST && n < STILL_PICTURE_FIRST + STILL_PICTURES;
        // The episode set leaves the still slots alone, so the still that load_simu puts into slot
        // 30 before the pre-scan survives it.
        if (still && set == SET_EPISODE) return;
        if (still) {
            const char* name = still_name(route, stage, part, n);
            if (name) std::snprintf(path, sizeof path, "etc/data/img/back/still/%s.jpg", name);
            // Without a table name the slot is emptied, and the mark below is still set so that
            // the lookup is not repeated.
            load_picture(n, name ? path : nullptr);
        } else {
            std::snprintf(path, sizeof path, "etc/data/img/back/back%d.jpg", n);
            load_picture(n, path);
        }
        marks.picture[n] = 1;
    } else if (letter == 'E') {
        scenario.end = 1;
        marks.ready = 0;
    }
}

// Steps 5 to 7 of every loader: the lines, the pre-scan and a ready record.
void read_script(const std::vector<unsigned char>& bytes, bool once, int part, int stage, int route) {
    // The order is fixed: the pre-scan walks the stored lines, and the reset undoes the position
    // it leaves behind.
    scenario_read_lines(bytes.data(), bytes.size());
    scenario_prescan(once, part, stage, route);
    reset_position();
}

}  // namespace

// Each slot goes to -1 once freed, so a second call does not pass an old handle on. The marks are
// not touched here; the next pre-scan clears them.
void delete_script_graphics() {
    for (auto& row : face_graph) {
        for (int& h : row) delete_graphic(h), h = -1;
    }
    for (auto& row : body_graph) {
        for (int& h : row) delete_graphic(h), h = -1;
    }
    for (int& h : picture_graph) delete_graphic(h), h = -1;
}

// Works byte by byte, with line as the row and p as the column being written; a row counts only
// once end_line has closed it. The bytes "ab", CR, LF, "cd:" give the rows "ab@@" and "cd@@" and a
// return value of 2.
int scenario_read_lines(const unsigned char* data, std::size_t size) {
    int line = 0, p = 0;
    bool cr_stored = false;       // the last byte stored was a CR just read
    bool overflow_logged = false;
    // p is at most LINE_TEXT_BYTES here, so the terminator lands on the last byte of the row at
    // the latest.
    auto end_line = [&]() {
        char* s = scenario.lines[line];
        s[p] = '@';
        s[p + 1] = '@';
        s[p + 2] = '\0';
        ++line;
        p = 0;
        cr_stored = false;
        overflow_logged = false;
        if (line == SCENARIO_LINES) print_debug_overlay("NUMオーバーフロー");
    };
    for (std::size_t i = 0; i < size && line < SCENARIO_LINES; ++i) {
        const unsigned char c = data[i];
        // Comparing single bytes cannot split a character: the second byte of a CP932 character
        // lies between 0x40 and 0xFC, so it is never 0xFF, a line end, ':' or '/'.
        if (c == 0xFF) break;
        if (c == '\n') {
            // CR LF: the CR becomes the first '@'. A bare LF keeps the byte before it.
            if (cr_stored) --p;
            end_line();
        } else if (c == ':') {
            end_line();
        } else if (c == '/') {
            // Text already gathered in the open row is dropped too: "ab:cd/ef" and a line end keep
            // only "ab@@". The line end is skipped as well, so no empty row is stored.
            p = 0;
            cr_stored = false;
            while (i + 1 < size && data[i + 1] != '\n' && data[i + 1] != 0xFF) ++i;
            if (i + 1 < size && data[i + 1] == '\n') ++i;
        } else if (p < LINE_TEXT_BYTES) {
            scenario.lines[line][p++] = static_cast<char>(c);
            cr_stored = c == '\r';
        } else {
            // A CR that found no room was not stored, so the LF after it must not take a byte off
            // the row.
            cr_stored = false;
            // A CR is not reported, as a line that fills the row exactly loses no text.
            if (c != '\r' && !overflow_logged) {
                print_debug_overlay("CPオーバーフロー");
                overflow_logged = true;
            }
        }
    }
    // A last line without its line end is not stored: its row becomes the end.
    if (line < SCENARIO_LINES) scenario.lines[line][0] = '\0';
    return line;
}

void preload_text(int part, int stage, int route) { prescan_step(SET_STAGE, part, stage, route); }
// The zeros are never looked at: the episode set returns before still_name is called.
void preload_text_once() { prescan_step(SET_EPISODE, 0, 0, 0); }

void scenario_prescan(bool once, int part, int stage, int route) {
    scenario.line = 0;
    scenario.pos = 0;
    scenario.end = 0;
    while (scenario.end != 1) {
        if (once) preload_text_once();
        else preload_text(part, stage, route);
        scenario_advance();
    }
    // Also after a script without @E, the next script starts with a clear set.
    text_marks[once ? SET_EPISODE : SET_STAGE].ready = 0;
}

// The first row that fits wins, so the order of still_table matters. Route 4, for example, needs
// bit 4 (value 16) in routes.
const char* still_name(int route, int stage, int part, int n) {
    if (route < 0 || route > 5 || n < STILL_PICTURE_FIRST || n >= STILL_PICTURE_FIRST + STILL_PICTURES) return nullptr;
    for (const StillRow& row : still_table) {
        if (!(row.routes & (1u << route))) continue;
        const bool listed = stage >= 0 && stage < 32 && ((row.stages >> stage) & 1u);
        // With except at 0 the stages mask lists the stages that fit, otherwise the stages left
        // out. With only bit 3 set and except at 1, stage 3 is passed over and stage 4 fits.
        if (listed == (row.except != 0)) continue;
        if (row.part != -1 && row.part != part) continue;
        return row.name[n - STILL_PICTURE_FIRST];
    }
    return nullptr;
}

void load_text(int stage, int route, int part) {
    delete_script_graphics();
    // The changed stage holds for the rest of the call, so the still lookup in the pre-scan uses
    // 20 as well as the file name.
    if (route >= 3 && route <= 5 && stage == 21 && part == 0) stage = 20;
    char name[128];
    // These two cases must stand before the plain route branches, which would also accept them.
    if (progress.stage20_clear == 1 && stage == 7 && route == 0 && part == 2) {
        std::snprintf(name, sizeof name, "etc/data/csv/text/text%d-%d_t.qrv", 7, 2);
    } else if (progress.stage20_clear == 1 && stage == 9 && route == 1 && part == 0) {
        std::snprintf(name, sizeof name, "etc/data/csv/text/air1/text%d-%d-%d_t.qrv", 9, 1, 0);
    } else if (route == 0) {
        std::snprintf(name, sizeof name, "etc/data/csv/text/text%d-%d.qrv", stage, part);
    } else if (route == 1 || route == 2) {
        std::snprintf(name, sizeof name, "etc/data/csv/text/%s/text%d-%d-%d.qrv", route == 1 ? "air1" : "rir1",
                      stage, route, part);
    } else if (route >= 3 && route <= 5 && stage < 17) {
        static const char* const DIRS[3] = {"air2", "bir2", "rir2"};
        std::snprintf(name, sizeof name, "etc/data/csv/text/%s/text%d-%d-%d.qrv", DIRS[route - 3], stage, route, part);
    } else if (route >= 3 && route <= 5) {
        // From stage 17 on the name has another form: route 3, stage 18, part 1 reads
        // "00a/18_1_a.txt".
        static const char* const DIRS[3] = {"00a", "01b", "02r"};
        static const char* const TAILS[3] = {"a", "b", "r"};
        std::snprintf(name, sizeof name, "etc/data/csv/text/%s/%d_%d_%s.txt", DIRS[route - 3], stage, part,
                      TAILS[route - 3]);
    } else {
        std::snprintf(name, sizeof name, "etc/data/csv/text/text%d-%d-%d.qrv", stage, route, part);
    }
    std::vector<unsigned char> bytes;
    if (!read_data_file(name, &bytes)) {
        print_debug_overlay("デフォのシナリオロード\n");
        std::snprintf(name, sizeof name, "etc/data/csv/text/default-%d.qrv", part);
        // If the default is missing too, the function returns before read_script, and the stored
        // lines stay as they were.
        if (!read_data_file(name, &bytes)) {
            print_debug_overlay("read error\n");
            return;
        }
    }
    read_script(bytes, false, part, stage, route);
}

void load_simu(int chara, int row, int column) {
    delete_script_graphics();
    static const char* const NAMES[5] = {"bisque", "cyan", "riel", "sepia", "ai"};
    // Only reports; loading goes on with the given numbers.
    if (row >= 20 || column >= 20) print_debug_overlay("textの番号が20超えてる");
    if (chara < 1 || chara > 5) {
        // No name is formed, so nothing is opened.
        print_debug_overlay("予期せぬload_simu");
        return;
    }
    char name[128];
    std::snprintf(name, sizeof name, "etc/data/csv/text/%s/%s-%d-%d.qrv", NAMES[chara - 1], NAMES[chara - 1], row,
                  column);
    std::vector<unsigned char> bytes;
    if (!read_data_file(name, &bytes)) {
        print_debug_overlay("read error %s", name);
        return;
    }
    // The one episode with a still. It is loaded by hand because the episode pre-scan skips still
    // slots, and only after delete_script_graphics, which would free it again.
    if (chara == 5 && row == 0 && column == 17) {
        load_picture(30, "etc/data/img/back/still/vuzuriv.jpg");
    }
    read_script(bytes, true, 0, 0, 0);
}

void load_ss(int a, int b) {
    delete_script_graphics();
    char name[128];
    std::snprintf(name, sizeof name, "etc/data/csv/text/ss/ss%d-%d.qrv", a, b);
    std::vector<unsigned char> bytes;
    if (!read_data_file(name, &bytes)) {
        print_debug_overlay("read default\n");
        std::snprintf(name, sizeof name, "etc/data/csv/text/default-%d.qrv", b);
        if (!read_data_file(name, &bytes)) {
            print_debug_overlay("read error\n");
            return;
        }
    }
    // Two stories use the stage set to get their stills: still_name then sees part 3, stage 11 and
    // b as the route.
    const bool stills = a == 0 && (b == 1 || b == 2);
    read_script(bytes, !stills, 3, 11, b);
}
