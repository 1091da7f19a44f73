// Companion record files: reading and checking a slot, the active record into
// unit 0, slot numbering, the downloaded folder's renumbering, the import of
// browser-saved files, and a companion's sprite sheet.
#include <cstdio>
#include <cstring>
#include <string>

#include "action/backdrop.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/progress.h"
#include "shell/records.h"

namespace {

constexpr int RECORD_BYTES = 60;
constexpr int NOTICE_RED = 2;
constexpr const char* DL_DIR = "dat/vuzuriv_dl";
constexpr const char* BROWSER_PATTERN = "dl_vuzuriv??????????????.dat";

bool slot_valid(int slot) { return slot >= 1 && slot <= VUZURIV_SLOTS; }

// The fifteen fields from their little-endian bytes.
void decode(const unsigned char* bytes, VuzurivRecord* r) {
    // Copied over the struct in one go below, so VuzurivRecord must stay exactly fifteen 32-bit
    // fields in file order.
    int32_t fields[RECORD_BYTES / 4];
    for (int f = 0; f < RECORD_BYTES / 4; ++f) {
        const unsigned char* b = bytes + 4 * f;
        // Built by shifts, so the result does not depend on the machine's byte order: bytes 44, 1,
        // 0, 0 give 300.
        fields[f] = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    std::memcpy(r, fields, sizeof *r);
}

void encode(const VuzurivRecord& r, unsigned char* bytes) {
    int32_t fields[RECORD_BYTES / 4];
    std::memcpy(fields, &r, sizeof fields);
    for (int f = 0; f < RECORD_BYTES / 4; ++f) {
        const auto v = static_cast<uint32_t>(fields[f]);
        for (int k = 0; k < 4; ++k) bytes[4 * f + k] = static_cast<unsigned char>(v >> (8 * k));
    }
}

}  // namespace

void vuzuriv_slot_path(char* out, int size, int folder, int slot) {
    std::snprintf(out, static_cast<size_t>(size), folder == 0 ? "dat/vuzuriv/vuzuriv%d.dat" : "dat/vuzuriv_dl/vuzuriv%d.dat",
                  slot);
}

bool vuzuriv_in_bounds(const VuzurivRecord& r) {
    return r.type < 100 && r.special < 10030 && r.movement < 23 && r.add_barrage < 25;
}

// Returns 0 for a usable record. One that fails the bounds check is still left in out, so callers
// must go by the result, not by the contents.
int vuzuriv_read(VuzurivRecord* out, int folder, int slot) {
    *out = VuzurivRecord{};
    if (!slot_valid(slot)) return -1;
    char path[64];
    vuzuriv_slot_path(path, sizeof path, folder, slot);
    // Zeroed first, so that fields beyond the end of a short file decode as 0.
    unsigned char bytes[RECORD_BYTES] = {};
    bool damaged = false;
    // A missing file or a damaged stream is unusable, and the file stays.
    if (read_gzip_file(path, bytes, RECORD_BYTES, &damaged) < 0 || damaged) return -1;
    decode(bytes, out);
    // An all-zero record counts as an empty slot and its file is removed. The damage test above
    // has to come first, so that a broken file is not deleted.
    VuzurivRecord zero{};
    if (std::memcmp(out, &zero, sizeof zero) == 0) {
        delete_file(path);
        return -1;
    }
    return vuzuriv_in_bounds(*out) ? 0 : -1;
}

void vuzuriv_load_active() {
    if (replay.state != 0) return;   // the replay carries both units' records
    if (progress.vuzuriv_slot == 0) return;
    VuzurivRecord r{};
    if (vuzuriv_read(&r, progress.vuzuriv_dl, progress.vuzuriv_slot) != 0) {
        // The bad slot is deselected and unit 0 keeps the record it had.
        progress.vuzuriv_slot = 0;
        return;
    }
    // The record just checked, not a second read that could differ from it.
    companion[0].record = r;
}

// Gaps are not filled: with files 1, 2 and 5 the answer is 6. The result is -1 once the last slot
// is taken, even if lower ones are free.
int vuzuriv_next_slot(int folder) {
    int highest = 0;
    char path[64];
    for (int s = 1; s <= VUZURIV_SLOTS; ++s) {
        vuzuriv_slot_path(path, sizeof path, folder, s);
        if (path_exists(path)) highest = s;
    }
    if (highest == 0) return 1;
    return highest < VUZURIV_SLOTS ? highest + 1 : -1;
}

void vuzuriv_dl_compact() {
    int n = 1;
    char from[64], to[64];
    // Going upward keeps n at or below i, so a target number has already been passed. Files 2 and
    // 5 become 1 and 2.
    for (int i = 1; i <= VUZURIV_SLOTS; ++i) {
        vuzuriv_slot_path(from, sizeof from, 1, i);
        if (!path_exists(from)) continue;
        vuzuriv_slot_path(to, sizeof to, 1, n);
        // Never over a stray file: a refused rename leaves the source where it is.
        if (i != n) rename_no_replace(from, to);
        n += 1;
    }
}

void vuzuriv_import() {
    int s = vuzuriv_next_slot(1);
    for (const std::string& name : list_files(DL_DIR, BROWSER_PATTERN)) {
        // Checked before each file: when the numbers run out, the rest stay under their browser
        // names for a later import.
        if (s == -1 || s >= 100) {
            set_notice("vuvaの枠を整理して下さい", NOTICE_RED);
            return;
        }
        char from[50];
        const int len = std::snprintf(from, sizeof from, "%s/%s", DL_DIR, name.c_str());
        // snprintf returns the length it needed, so a name that would be cut off is skipped and s
        // stays for the next file.
        if (len < 0 || len >= static_cast<int>(sizeof from)) continue;
        char to[64];
        vuzuriv_slot_path(to, sizeof to, 1, s);
        rename_no_replace(from, to);
        s += 1;
    }
}

void load_vuzuriv_graph(int type, int variant, int* handles) {
    char path[96];
    // These three types try a replacement image first and fall through to the usual one when it
    // does not load.
    if (type == 2 || type == 27 || type == 40) {
        std::snprintf(path, sizeof path, "dat/vuvaグラフィック変更/%d_%d.png", type, variant);
        if (load_graphic_grid(path, 8, 4, 2, 64, 64, handles) == 0) return;
    }
    std::snprintf(path, sizeof path, "etc/data/img/vuzuriv/%d_%d.png", type, variant);
    load_graphic_grid(path, 8, 4, 2, 64, 64, handles);
}

int vuzuriv_write(const char* path, const VuzurivRecord& r, bool gzip, int bytes) {
    // Tested while bytes is signed; a negative count cast to size_t below would become huge.
    if (bytes < 0 || bytes > RECORD_BYTES) return -1;
    unsigned char data[RECORD_BYTES];
    encode(r, data);
    const auto n = static_cast<size_t>(bytes);
    return gzip ? write_gzip_file_atomic(path, data, n) : write_file_atomic(path, data, n);
}
