// Replay files: a gzip stream holding the header that sets the stage up again
// (character, mode, stage, build, companions, seeds) and one input word per
// recorded action frame. Downloaded files come from outside, so every value
// that sizes a read or indexes a table is checked before it is used.
#include "menu/records.h"
#include "online/records.h"
#include "online/replay_upload.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int FILE_MAX = REPLAY_HEADER_BYTES + 2 * REPLAY_WORDS + REPLAY_TEXT_BYTES;
uint8_t file_bytes[FILE_MAX];

constexpr int ITEM_LEVEL_MAX = 9;   // orb counts run to 9; no other level goes higher
constexpr int ITEM_FLAG_MAX = 2;
constexpr int EQUIP_IDS = 60;

void slot_path(char* out, size_t size, int downloaded, int slot, bool locked) {
    replay_slot_name(out, size, downloaded, slot, locked ? "_lock" : "");
}

// The slot's file, plain name first: false when neither exists.
bool find_slot_file(char* out, size_t size, int downloaded, int slot) {
    if (slot < 1 || slot > REPLAY_SLOTS + 1) return false;   // a download may land in slot 100
    slot_path(out, size, downloaded, slot, false);
    if (path_exists(out)) return true;
    slot_path(out, size, downloaded, slot, true);
    return path_exists(out);
}

// Every slot the game can play: 6 and 7 run slot 0's routines.
bool chara_slot_valid(int32_t chara) { return chara >= 0 && chara <= 8; }

bool stage_valid(int32_t mode, int32_t route, int32_t stage) {
    if (mode == 0) return stage >= 1 && stage <= 21;
    if (route == 0) return stage >= 1 && stage <= 11;   // training levels
    return stage >= 1 && stage <= 19;                   // boss courses by code index
}

// The record file's own bounds: the companion code keeps every field, negative
// ones included, inside its tables, so a live companion's replay still plays.
bool companion_valid(const VuzurivRecord& v) { return vuzuriv_in_bounds(v); }

bool build_valid(const Build& b) {
    for (int i = 0; i < STATUS_COUNT; ++i) {
        if (b.status[i] < 0 || b.status[i] > STATUS_CAP[i]) return false;
    }
    for (uint8_t f : b.item_flag) {
        if (f > ITEM_FLAG_MAX) return false;
    }
    for (uint16_t l : b.item_level) {
        if (l > ITEM_LEVEL_MAX) return false;
    }
    for (int32_t id : b.equip) {
        if (id < 0 || id >= EQUIP_IDS) return false;
    }
    return b.vuzuriv_slot <= REPLAY_SLOTS && b.vuzuriv_slot2 <= REPLAY_SLOTS;
}

// 0 valid, -2 another data version, -1 anything else out of range. `bytes` is
// the decoded length of the file.
int check_header(const ReplayHeader& h, int bytes) {
    if (h.version[4] != DATA_VERSION) return -2;
    if (h.mode < 0 || h.mode > 2 || !chara_slot_valid(h.chara)) return -1;
    if (h.route < 0 || h.route > (h.mode == 0 ? 5 : 1)) return -1;
    if (!stage_valid(h.mode, h.route, h.stage) || h.score < 0) return -1;
    if (h.frames < 0 || h.frames >= REPLAY_WORDS) return -1;
    if (bytes < REPLAY_HEADER_BYTES + 2 * h.frames) return -1;   // the words must all be there
    if ((h.sp_flag != 0 && h.sp_flag != 1) || (h.ending != 0 && h.ending != 1)) return -1;
    if (!build_valid(h.build)) return -1;
    return companion_valid(h.vuzuriv[0]) && companion_valid(h.vuzuriv[1]) ? 0 : -1;
}

// Reads the slot's file into file_bytes: the decoded length, -1 when it could
// not be opened (logged), 0 when nothing at all could be read.
int read_slot(int downloaded, int slot, char* path, size_t path_size) {
    if (!find_slot_file(path, path_size, downloaded, slot)) {
        print_debug_overlay("ファイルオープンエラー\n");
        return -1;
    }
    const int n = read_gzip_file(path, file_bytes, FILE_MAX);
    if (n < 0) print_debug_overlay("ファイルオープンエラー\n");
    return n;
}

void header_from_bytes(ReplayHeader* h, int bytes) {
    std::memset(h, 0, sizeof *h);
    std::memcpy(h, file_bytes, static_cast<size_t>(std::min(bytes, REPLAY_HEADER_BYTES)));
}

// The character the stage started with: the special chapters change it between
// forms, and a playback must start as the recording did.
int replay_start_chara() { return gl.sp_flag == 1 ? progress.sortie_chara : player.chara; }

void fill_build(Build& b) {
    b = Build{};
    for (int i = 0; i < STATUS_COUNT; ++i) b.status[i] = progress.status[i];
    for (int i = 0; i < 10; ++i) b.story_flag[i] = static_cast<int16_t>(progress.story_flag[i]);
    for (int i = 0; i < ITEM_IDS; ++i) b.item_flag[i] = static_cast<uint8_t>(progress.item_flag[i]);
    for (int i = 0; i < ITEM_LEVELS; ++i) b.item_level[i] = static_cast<uint16_t>(progress.item_level[i]);
    for (int i = 0; i < TEMP_ITEMS; ++i) b.temp_item[i] = static_cast<uint16_t>(progress.temp_item[i]);
    // Element 2 tells whether the heal kit was held when the stage started.
    b.temp_item[2] = static_cast<uint16_t>(player.healer_at_start);
    // The orbs are item levels 20..24 and the fight adds to them; their
    // resistance must be the one the stage started with.
    for (int f = 0; f < 5; ++f) b.item_level[20 + f] = static_cast<uint16_t>(player.orbs_at_start[f]);
    for (int i = 0; i < OPTION_COUNT; ++i) b.option[i] = static_cast<uint16_t>(progress.option[i]);
    const int c = replay_start_chara();
    if (c >= 0 && c < EQUIP_ROWS) {
        // A save or an event may hold ids past the table; the game plays them as
        // no equipment, and the reader refuses them, so they are written as 0.
        for (int i = 0; i < EQUIP_SLOTS; ++i) {
            const int32_t id = progress.equip[c][i];
            b.equip[i] = id >= 0 && id < EQUIP_IDS ? id : 0;
        }
    }
    b.vuzuriv_slot = static_cast<uint16_t>(progress.vuzuriv_slot);
    b.vuzuriv_slot2 = static_cast<uint16_t>(progress.vuzuriv_slot2);
}

void upload_event_replay(int slot) { upload_replay(slot, event_run, event_team, 0); }

}  // namespace

void replay_alloc_buffer() {
    if (replay.input == nullptr) replay.input = new uint16_t[REPLAY_WORDS]();
}

void replay_free_buffer() {
    delete[] replay.input;
    replay.input = nullptr;
}

void replay_reset_input() {
    replay_alloc_buffer();
    std::fill(replay.input, replay.input + REPLAY_WORDS, uint16_t{0});
    replay.frames = 0;
    replay.pos = 0;
}

int replay_choose_slot() {
    int first_unprotected = -1;
    char path[64];
    for (int slot = 1; slot <= REPLAY_SLOTS; ++slot) {
        slot_path(path, sizeof path, 0, slot, false);
        const bool plain = path_exists(path);
        slot_path(path, sizeof path, 0, slot, true);
        const bool locked = path_exists(path);
        if (!plain && !locked) return slot;
        if (plain && !locked && first_unprotected < 0) first_unprotected = slot;
    }
    return first_unprotected;
}

void replay_write(int score) {
    const int slot = replay_choose_slot();
    if (slot < 0) return;   // every slot is protected
    if (replay.state != 0 || replay.frames < 0 || replay.frames >= REPLAY_WORDS) return;

    ReplayHeader h{};
    std::copy(std::begin(VERSION_STAMP), std::end(VERSION_STAMP), std::begin(h.version));
    h.chara = replay_start_chara();
    h.mode = gl.mode;
    h.route = gl.mode != 0 ? gl.category : gl.route;
    h.stage = gl.stage;
    h.score = score;
    h.frames = replay.frames;
    // A run that recorded no frame has no average; 0 keeps NaN out of the file.
    replay.fps_sum = replay.frames > 0 ? replay.fps_sum / replay.frames : 0.0;
    h.fps = replay.fps_sum;
    h.sp_flag = gl.sp_flag;
    h.ending = gl.ending;
    h.route_flag = replay.route_flag;
    h.player_id = progress.player_id;
    h.replay_id = draw_entropy_id();
    fill_build(replay_build);
    h.build = replay_build;
    h.rank = progress.rank;
    h.vuzuriv_open = progress.vuzuriv_open;
    h.cpu_reward = progress.cpu_reward;
    for (int u = 0; u < COMPANION_COUNT; ++u) h.vuzuriv[u] = companion[u].record;
    std::copy(std::begin(replay.seed), std::end(replay.seed), std::begin(h.seed));

    std::memcpy(file_bytes, &h, sizeof h);
    const size_t words = 2 * static_cast<size_t>(replay.frames);
    if (replay.input != nullptr) {
        std::memcpy(file_bytes + REPLAY_HEADER_BYTES, replay.input, words);
    } else {
        std::memset(file_bytes + REPLAY_HEADER_BYTES, 0, words);
    }
    char path[64];
    slot_path(path, sizeof path, 0, slot, false);
    if (write_gzip_file_atomic(path, file_bytes, REPLAY_HEADER_BYTES + words) != 0) {
        print_debug_overlay("ファイルオープンエラー\n");
        return;
    }
    if (mode_cursor == 3) upload_event_replay(slot);
}

int replay_read(int downloaded, int slot) {
    if (replay.state != 1) return -1;
    char path[64];
    const int n = read_slot(downloaded, slot, path, sizeof path);
    if (n < 0) return -1;
    ReplayHeader h;
    header_from_bytes(&h, n);
    // The file may have changed since the list checked it.
    if (n == 0 || check_header(h, n) != 0) {
        print_debug_overlay("再生できないデータです\n");
        return -1;
    }
    player.chara = h.chara;
    gl.mode = h.mode;
    if (h.mode != 0) {
        gl.category = h.route;
    } else {
        gl.route = h.route;
    }
    gl.stage = h.stage;
    replay.frames = h.frames;
    replay.fps_sum = h.fps;
    gl.sp_flag = h.sp_flag;
    gl.replay_ending = h.ending;
    // A downloaded file may hold anything here; only 1 and 2 mean a flag.
    replay.route_flag = h.route_flag == 1 || h.route_flag == 2 ? h.route_flag : 0;
    replay_build = h.build;
    for (int u = 0; u < COMPANION_COUNT; ++u) companion[u].record = h.vuzuriv[u];
    std::copy(std::begin(h.seed), std::end(h.seed), std::begin(replay.seed));
    replay_reset_input();
    replay.frames = h.frames;
    std::memcpy(replay.input, file_bytes + REPLAY_HEADER_BYTES, 2 * static_cast<size_t>(h.frames));
    return 0;
}

void replay_slot_name(char* out, size_t size, int downloaded, int slot, const char* suffix) {
    snprintf(out, size, "%sreplay%d%s.dat", downloaded ? "dat/rep_dl/" : "dat/rep/", slot, suffix);
}

int replay_read_info(ReplayInfo* info, int downloaded, int slot) {
    if (info == nullptr) return -1;
    std::memset(info, 0, sizeof *info);
    char path[64];
    const int n = read_slot(downloaded, slot, path, sizeof path);
    if (n < 0) return -1;   // a file that cannot be opened is never valid
    if (n == 0) {
        // Not one byte decodes: the file is damaged beyond use. A file whose
        // start reads is kept, protected or not; the checks below judge it.
        delete_file(path);
        return -1;
    }
    ReplayHeader h;
    header_from_bytes(&h, n);
    std::copy(std::begin(h.version), std::end(h.version), std::begin(info->version));
    info->chara = h.chara;
    info->mode = h.mode;
    info->route = h.route;
    info->stage = h.stage;
    info->score = h.score;
    info->frames = h.frames;
    info->fps = h.fps;
    info->sp_flag = h.sp_flag;
    info->ending = h.ending;
    info->player_id = h.player_id;
    info->replay_id = h.replay_id;
    std::memcpy(info->zero24, h.zero24, sizeof info->zero24);
    std::memcpy(info->zero80, h.zero80, sizeof info->zero80);
    info->build = h.build;
    info->vuzuriv[0] = h.vuzuriv[0];
    info->vuzuriv[1] = h.vuzuriv[1];
    const int result = check_header(h, n);
    if (downloaded && h.frames >= 0 && h.frames < REPLAY_WORDS) {
        const int at = REPLAY_HEADER_BYTES + 2 * h.frames;
        const int len = std::clamp(n - at, 0, REPLAY_TEXT_BYTES);
        if (len > 0) std::memcpy(info->text, file_bytes + at, static_cast<size_t>(len));
    }
    return result;
}
