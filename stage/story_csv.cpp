// Stage route judge and the story CSV: enemy waves and their sprite sheets.
#include "stage/story_csv.h"

#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------- field reader

int CsvFields::get() {
    // The end is remembered in ended_, so once a 0xFF or the last byte has been passed every later
    // call gives -1 too. The bytes are unsigned, which is what lets 0xFF compare equal and keeps
    // -1 apart from real data.
    if (ended_ || pos_ >= size_ || data_[pos_] == 0xFF) {
        ended_ = true;
        return -1;
    }
    return data_[pos_++];
}

// Counts newlines, so a last line without one gives false. A count of 0 reads nothing and gives
// true.
bool CsvFields::skip_lines(int count) {
    while (count > 0) {
        const int c = get();
        if (c < 0) return false;
        if (c == '\n') --count;
    }
    return true;
}

// An empty field is 0, and a '\r' before the newline stays in the field, where the conversion
// stops at it.
bool CsvFields::next(int32_t* value) {
    char field[FIELD_BYTES];
    int length = 0;
    for (;;) {
        const int c = get();
        if (c < 0) return false;
        if (c == ',' || c == '\n') break;
        if (c == '/') {
            // A comment: the rest of the line goes and the field starts again.
            int d = 0;
            while ((d = get()) != '\n') {
                if (d < 0) return false;
            }
            // Characters read before the '/' are dropped as well: "12/x", a newline and "34," give
            // the one value 34.
            length = 0;
            continue;
        }
        field[length++] = static_cast<char>(c);
        // The cut takes no separator, so the next call goes on at the 65th character. When that is
        // a comma, the next field is empty and reads as 0.
        if (length == FIELD_BYTES) break;   // a field of its own; no room for a terminator
    }
    *value = csv_field_value(field, length);
    return true;
}

// Takes blanks, one sign and then digits up to the first other character: " -12x" gives -12, and a
// field without digits gives 0.
int32_t csv_field_value(const char* text, int length) {
    int i = 0;
    while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding v at 2147483648 after each digit keeps the multiplication inside 64 bits however
        // long the field is. It is one above INT_MAX so that "-2147483648" still comes out
        // exactly.
        if (v > static_cast<int64_t>(INT_MAX) + 1) v = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int32_t>(v);
}

// ---------------------------------------------------------------- route judge

int stage_judge(int stage, int route) {
    // The result is a file number and not the stage: stage 8 gives 16 on route 4 and 14 on the
    // others. Stages 9 and 10 with a route outside 3..5 leave the switch and get the fallback.
    switch (stage) {
    case 7: return 11;
    case 8: return route == 4 ? 16 : 14;
    case 9:
        if (route == 3) return 16;
        if (route == 4) return 9;
        if (route == 5) return 12;
        break;
    case 10:
        if (route == 3 || route == 5) return 9;
        if (route == 4) return 8;
        break;
    case 11: return 10;
    case 12: return 15;
    case 13: return 13;
    case 14: return 7;
    case 15: return 5;
    case 16: return 1;
    case 17: return 117;
    case 18: return 118;
    case 19: return 119;
    case 20:
    case 21: return 120;
    default: break;
    }
    print_debug_overlay("stage_judgeでデフォルトルート");
    // The same number as stage 7, so an unlisted pair shares that stage's file.
    return 11;
}

// ---------------------------------------------------------------- file choice

bool story_file_name(int stage, char* out, size_t size) {
    if (gl.mode == 0) {
        if (gl.route >= 0 && gl.route <= 2) {
            // Route 2 has files of its own for stages 7 to 10 only: stage 8 gives storyH08_2.csv,
            // stage 11 the shared storyH011.csv.
            if (gl.route == 2 && stage >= 7 && stage <= 10) {
                snprintf(out, size, "etc/data/csv/story/mi_story/y1/storyH0%d_%d.csv", stage, gl.route);
            } else {
                snprintf(out, size, "etc/data/csv/story/mi_story/y1/storyH0%d.csv", stage);
            }
            return true;
        }
        if (gl.route >= 3 && gl.route <= 5) {
            // These routes go through stage_judge first: stage 9 on route 5 becomes 12 and names
            // storyH012.csv.
            snprintf(out, size, "etc/data/csv/story/mi_story/y2/storyH0%d.csv", stage_judge(stage, gl.route));
            return true;
        }
        return false;
    }
    if (gl.mode == 2) {
        if (gl.category == 0) {
            snprintf(out, size, "etc/data/csv/story/ht_story/storyH0%d.csv", stage);
            return true;
        }
        if (gl.category == 1) {
            snprintf(out, size, "etc/data/csv/story/ht_story/c2_storyH0%d.csv", stage);
            return true;
        }
    }
    return false;   // training, and hard-training categories without files
}

// ---------------------------------------------------------------- reading

namespace {

// Kinds without an act: a row naming one must never reach the spawner.
bool wave_pattern_usable(int p) {
    if (p < 0 || p >= ENEMY_PATTERNS) return false;
    if (p == 38 || p == 39) return false;
    if (p >= 47 && p <= 49) return false;
    if (p >= 53 && p <= 59) return false;
    // Of the kinds from 60 up, only 60, 61 and 62 pass.
    return p < 63;
}

}  // namespace

// Every slot is cleared first, so those after the last stored row are empty. A slot gets state 1
// only when its row is complete and its pattern usable.
int read_story_bytes(const unsigned char* data, size_t size) {
    for (Wave& w : wave) clear_wave(w);
    required_kills = 0;
    CsvFields csv(data, size);
    if (!csv.skip_lines(2)) return 0;
    int rows = 0;        // rows stored
    int file_row = 0;    // complete rows in the file, stored or not
    bool full_logged = false;
    int32_t f[7];
    for (;;) {
        int n = 0;
        for (; n < 7; ++n) {
            if (!csv.next(&f[n])) break;
            // Fields land in the slot as they come; a short last row stays at state 0.
            if (rows < WAVE_COUNT) {
                Wave& w = wave[rows];
                switch (n) {
                case 0: w.time = f[0]; break;
                case 1: w.pattern = f[1]; break;
                case 2: w.variant = f[2]; break;
                case 3: w.max_alive = f[3]; break;
                case 4: w.x = f[4]; break;
                case 5: w.y = f[5]; break;
                default: w.screen = f[6]; break;
                }
            }
        }
        // Only the end of the data stops a row early; what it left in the slot is not counted in
        // the result.
        if (n < 7) break;
        ++file_row;
        // Rows beyond the table are still read but not stored, and the flag keeps the message to
        // one.
        if (rows >= WAVE_COUNT) {
            if (!full_logged) print_debug_overlay("敵の行が%d行を超えたので以降は読みません\n", WAVE_COUNT);
            full_logged = true;
            continue;
        }
        Wave& w = wave[rows];
        if (!wave_pattern_usable(w.pattern)) {
            print_debug_overlay("敵の行%d: パターン%dは使えません\n", file_row, w.pattern);
            // The row count stays, so the next row takes this slot: if file row 3 is the first one
            // refused, row 4 goes to wave[2].
            clear_wave(w);
            continue;
        }
        w.state = 1;
        if (w.screen == 0) required_kills += 1;
        ++rows;
    }
    return rows;
}

// ---------------------------------------------------------------- sprite sheets

namespace {

// Marks the pattern and variant pairs loaded in this pass, so several wave rows of one kind load
// their sheets once.
bool sheet_loaded[ENEMY_PATTERNS][ENEMY_VARIANTS];

void load_sheet(const EnemySheet& s, int pattern, int slot, int file_variant) {
    char path[160];
    char name[64];
    snprintf(name, sizeof name, s.file, file_variant);
    snprintf(path, sizeof path, "etc/data/img/enemy/%s", name);
    // The grid fills s.frames handles from s.first on, so the whole run must fit in the slot:
    // first 10 with 6 frames takes 10..15.
    if (s.first < 0 || s.first + s.frames > ENEMY_FRAMES) return;
    load_graphic_grid(path, s.frames, s.across, s.down, s.w, s.h, &enemy_graph[pattern][slot][s.first]);
}

// Both indexes must be in range here; load_enemy_sheets checks the pattern and turns an unlisted
// variant into 0 before the call.
void load_row(int table_row, int pattern, int variant) {
    if (sheet_loaded[pattern][variant]) return;
    sheet_loaded[pattern][variant] = true;
    const EnemySheetRow& r = enemy_sheet_table[table_row];
    for (int i = 0; i < r.sheet_count; ++i) load_sheet(r.sheets[i], pattern, variant, variant);
}

// Fills a slot of pattern 41 with the first sheet of the given table row. It shares the loaded
// flag with load_row, so whichever comes first keeps the slot.
void load_child(int variant, int table_row) {
    if (sheet_loaded[41][variant]) return;
    sheet_loaded[41][variant] = true;
    load_sheet(enemy_sheet_table[table_row].sheets[0], 41, variant, variant);
}

}  // namespace

void load_enemy_sheets(int rows) {
    for (auto& pattern : enemy_graph) {
        for (auto& variant : pattern) {
            for (int h : variant) delete_graphic(h);
        }
    }
    // Must follow the release above: with old flags left set, the freed sheets would count as
    // loaded and be skipped.
    std::memset(sheet_loaded, 0, sizeof sheet_loaded);
    if (rows > WAVE_COUNT) rows = WAVE_COUNT;
    for (int i = 0; i < rows; ++i) {
        const int p = wave[i].pattern;
        if (p < 0 || p >= ENEMY_PATTERNS) continue;
        // A variant outside the table is kept in the row and drawn as variant 0.
        const int v = (wave[i].variant >= 0 && wave[i].variant < ENEMY_VARIANTS) ? wave[i].variant : 0;
        const int row = enemy_sheet_row(p);
        if (row < 0) continue;
        load_row(row, p, v);
        // Pattern 22 also brings in the sheets of 23 in the same variant, even when no row names
        // 23.
        if (p == 22) load_row(enemy_sheet_row(23), 23, v);
        // The slot follows the parent: 28 uses slot 1 for variant 3 and slot 0 otherwise, while 29
        // from variant 2 up and 62 use slot 2.
        if (p == 28) load_child(v == 3 ? 1 : 0, ENEMY_SHEET_CHILD_LARGE);
        if ((p == 29 && v >= 2) || p == 62) load_child(2, ENEMY_SHEET_CHILD_SMALL);
    }
}

void load_story(int stage) {
    char name[128];
    std::vector<unsigned char> bytes;
    const bool named = story_file_name(stage, name, sizeof name);
    if (!named || !read_data_file(name, &bytes)) {
        // Mode 1 has no file of its own, so falling back to the default is normal there and not
        // logged.
        if (gl.mode != 1) print_debug_overlay("デフォの敵\n");
        if (!read_data_file(STORY_DEFAULT_FILE, &bytes)) {
            print_debug_overlay("read error\n");
            // With neither file readable the waves are emptied, so those of an earlier mission do
            // not stay in force.
            for (Wave& w : wave) clear_wave(w);
            required_kills = 0;
            return;
        }
    }
    const int rows = read_story_bytes(bytes.data(), bytes.size());
    load_enemy_sheets(rows);
}
