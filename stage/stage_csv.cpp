// Stage CSV and the block table.
#include "stage/stage_csv.h"

#include "platform/platform.h"
#include "shell/gl.h"
#include "stage/records.h"
#include "stage/story_csv.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

// Turns a stage number and the mode held in `gl` into a filled `block` table with its images and
// boxes. `load_stage` drives it: a file name is chosen, the bytes are parsed into rows, and
// `finish_blocks` sorts the rows and completes them from their block types. The table,
// `block_graph` and `gl` are shared globals, so the order matters: rows must be sorted before they
// are counted, and images loaded before boxes are measured. A missing stage file falls back to the
// mode's default, and a missing default leaves no blocks.
bool stage_file_name(int stage, char* out, size_t size, int* second_year) {
    *second_year = -1;
    if (gl.mode == 1) {
        snprintf(out, size, "etc/data/csv/stage/default_training.csv");
        return true;
    }
    if (gl.mode == 2) {
        if (gl.category == 1) {
            snprintf(out, size, "etc/data/csv/stage/ht/c2_%d_0.csv", stage);
            return true;
        }
        if (gl.category == 0) {
            snprintf(out, size, "etc/data/csv/stage/ht/%d_0.csv", stage);
            return true;
        }
        return false;   // no file for other categories: the default serves
    }
    if (gl.mode == 0 && gl.route >= 0 && gl.route <= 2) {
        snprintf(out, size, "etc/data/csv/stage/y1/%d_0.csv", stage);
        return true;
    }
    if (gl.mode == 0 && gl.route >= 3 && gl.route <= 5) {
        // On these routes the judged number, not the stage number, picks both the CSV and the
        // pictures.
        const int n = stage_judge(stage, gl.route);
        *second_year = n;
        snprintf(out, size, "etc/data/csv/stage/y2/%d_0.csv", n);
        return true;
    }
    return false;
}

const char* stage_default_file() {
    // The same file `stage_file_name` gives for this mode, so a failed read is simply tried again.
    if (gl.mode == 1) return "etc/data/csv/stage/default_training.csv";
    if (gl.mode == 2) return "etc/data/csv/stage/ht/default_ht.csv";
    return "etc/data/csv/stage/default.csv";
}

namespace {

// The starting look of a block. The double modulo keeps type 0 in 0..4 even for a negative sum:
// stage -3 with file row 1 gives -2, then 3.
int initial_frame(int type, int stage, int file_row) {
    if (type == 0) return ((stage + file_row) % 5 + 5) % 5;
    if (type == 100) return file_row % 5;
    return 0;
}

// The pictures of a second-year stage belong to the file choice: they load even
// when the stage file itself is missing.
void load_second_year_pictures(int number) {
    const SecondYearStage* s = second_year_row(number);
    if (s == nullptr) return;
    char path[128];
    snprintf(path, sizeof path, "etc/data/img/back/%s", s->background);
    back_graph[0] = load_graphic(path);
    // Haze is optional; without it `haze_graph[0]` keeps what it had.
    if (s->haze != nullptr) {
        snprintf(path, sizeof path, "etc/data/img/back/%s", s->haze);
        haze_graph[0] = load_graphic(path);
    }
    snprintf(path, sizeof path, "etc/data/img/back/%s", s->front);
    front_graph = load_graphic(path);
    front_offset = s->front_offset;
    // Only ever raised here; `stage_setup` zeroes it before calling `load_stage`.
    if (s->shelter) shelter_flag = 1;
}

}  // namespace

int read_stage_bytes(const unsigned char* data, size_t size, int stage) {
    for (Block& b : block) clear_block(b);
    CsvFields csv(data, size);
    int rows = 0;       // rows stored
    int file_row = 0;   // complete rows in the file: they give the looks of types 0 and 100
    bool full = false;
    int32_t f[3];
    for (;;) {
        int n = 0;
        for (; n < 3; ++n) {
            // Fields are consumed even when the table is full, so row counting stays in step with
            // the file.
            if (!csv.next(&f[n])) break;
            // Fields land in the slot as they come; a short last row stays at state 0.
            if (rows < BLOCK_COUNT) {
                Block& b = block[rows];
                if (n == 0) b.type = f[0];
                if (n == 1) b.stage_x = f[1];
                if (n == 2) b.y = f[2];
                b.frame = initial_frame(b.type, stage, file_row);
            }
        }
        if (n < 3) break;
        // Advances for rejected rows too, so a bad row does not shift the looks of those after it.
        const int row = file_row++;
        if (rows >= BLOCK_COUNT) {
            if (!full) print_debug_overlay("ブロックの行%d以降は読みません\n", row + 1);
            full = true;
            continue;
        }
        Block& b = block[rows];
        if (b.type < 0 || b.type >= BLOCK_TYPES) {
            print_debug_overlay("ブロックの行%d: 種類%dは使えません\n", row + 1, b.type);
            // `rows` does not advance, so the next row reuses this slot and must find it empty.
            clear_block(b);
            continue;
        }
        b.x = b.stage_x;
        b.state = 1;
        ++rows;
        if (rows == BLOCK_COUNT) print_stdout("ブロック登録が多すぎます");
    }
    return rows;
}

// The inner loop goes on after an exchange, which shapes the final order: types 100, 1, 2 become
// 1, 100, 2, then 2, 100, 1, and finally 2, 1, 100. Stopping at the first exchange would give 1,
// 2, 100 and change the update order.
void move_decorations_back(int rows) {
    for (int g = 0; g < rows; ++g) {
        if (block[g].type < 100) continue;
        for (int k = g + 1; k < rows; ++k) {
            if (block[k].type < 100) std::swap(block[g], block[k]);
        }
    }
}

// Offsets are relative to the block's stage position. `a`, `b` and `c` give the foot area's left,
// right and depth; `d`, `e`, `f`, `g` come as x1, y1, x2, y2 but are stored as x1, x2, y1, y2.
// Rows outside the table are ignored.
void block_set_box(int row, int a, int b, int c, int d, int e, int f, int g, int stops_shots, int stops_bullets,
                   int breakable, int shadow_dy, double shadow_scale) {
    if (row < 0 || row >= BLOCK_COUNT) return;
    Block& k = block[row];
    int w = 0;
    int h = 0;
    // Measures the first image of the type, which must therefore be loaded already.
    if (k.type >= 0 && k.type < BLOCK_TYPES) get_graphic_size(block_graph[k.type][0], &w, &h);
    const double x = k.stage_x;
    const double y = k.y;
    k.collidable = 1;
    k.stops_movers = 1;
    k.box_flag = 1;
    k.foot = {x + a, x + b, y, y + c};
    k.box = {x + d, x + f, y + e, y + g};
    k.width = w;
    k.img_h = h;
    // Where the bottom `c` pixels of the image begin: height 64 and depth 20 give 44.
    k.src_y = h - c;
    k.stops_shots = stops_shots;
    k.stops_bullets = stops_bullets;
    k.breakable = breakable;
    k.shadow_dy = shadow_dy;
    k.shadow_scale = shadow_scale;
}

void finish_blocks(int rows) {
    if (rows > BLOCK_COUNT) rows = BLOCK_COUNT;
    move_decorations_back(rows);
    int gameplay = 0;
    for (int i = 0; i < rows; ++i) {
        if (block[i].type < 100) ++gameplay;
    }
    // After the sort, rows 0 to `block_num` - 1 are gameplay blocks and decorations follow.
    gl.block_num = gameplay;

    for (auto& type : block_graph) {
        for (int h : type) delete_graphic(h);
    }
    // Blocks of one type share its images, so each type is loaded once per call.
    bool loaded[BLOCK_TYPES] = {};
    for (int i = 0; i < rows; ++i) {
        const int type = block[i].type;
        if (type < 0 || type >= BLOCK_TYPES) continue;
        const BlockType* t = block_type_row(type);
        if (!loaded[type]) {
            loaded[type] = true;
            char path[96];
            // Types with looks have one file per look, such as 0_0.png and 0_1.png; the others use
            // a single file, cut into a one-row strip when it has several frames.
            if (t != nullptr && t->looks > 0) {
                for (int look = 0; look < t->looks && look < BLOCK_FRAMES; ++look) {
                    snprintf(path, sizeof path, "etc/data/img/back/block/%d_%d.png", type, look);
                    block_graph[type][look] = load_graphic(path);
                }
            } else {
                snprintf(path, sizeof path, "etc/data/img/back/block/%d.png", type);
                if (t != nullptr && t->frames > 1) {
                    load_graphic_grid(path, t->frames, t->frames, 1, t->cell_w, t->cell_h, block_graph[type]);
                } else {
                    block_graph[type][0] = load_graphic(path);
                }
            }
        }
        // Types without boxes keep the collision values left by `clear_block`.
        if (t == nullptr || !t->boxes) continue;
        block_set_box(i, t->foot_x1, t->foot_x2, t->foot_depth, t->box_x1, t->box_y1, t->box_x2, t->box_y2,
                      t->stops_shots, t->stops_bullets, t->breakable, t->shadow_dy, t->shadow_scale);
        if (t->hp > 0) {
            block[i].hp = t->hp;
            block[i].hp_reset = t->hp_reset;
        }
        // Must follow `block_set_box`, which sets `collidable` to 1.
        if (type == 5) block[i].collidable = 0;   // collides only once triggered
    }
}

void load_stage(int stage) {
    // Needed for the failure path below, which returns before `read_stage_bytes` can clear the
    // table.
    for (Block& b : block) clear_block(b);
    char name[128];
    int second_year = -1;
    std::vector<unsigned char> bytes;
    const bool named = stage_file_name(stage, name, sizeof name, &second_year);
    if (second_year >= 0) load_second_year_pictures(second_year);
    // `name` is unset when `named` is false, so the test order keeps it from being read.
    if (!named || !read_data_file(name, &bytes)) {
        print_debug_overlay("デフォのブロック\n");
        if (!read_data_file(stage_default_file(), &bytes)) {
            print_debug_overlay("read error\n");
            gl.block_num = 0;   // the table was cleared
            return;
        }
    }
    const int rows = read_stage_bytes(bytes.data(), bytes.size(), stage);
    finish_blocks(rows);
}
