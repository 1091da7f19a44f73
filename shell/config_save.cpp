// Config and save files. The save is a raw image of the progress record; the
// config carries an altered check copy of it, so that the title can tell a
// save that was changed outside the game.
//
// The save and the config that checks it are written as one pair: both new
// files are first written whole under their waiting names, then renamed onto
// the regular names, save first. The start-up step completes a waiting pair
// whose check copy restores to its save and discards any other, so a kill or a
// failed write at any point leaves the whole old pair or the whole new one.
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t COPY_MASK = 0xA5;
constexpr const char* PASSWORD_KEY = "online_pass";
constexpr const char* SAVE_PATH = "dat/s2.dat";
constexpr const char* CONFIG_PATH = "dat/c2.dat";
// The waiting pair: whole and flushed before either regular name changes.
constexpr const char* SAVE_NEXT = "dat/s2.dat.next";
constexpr const char* CONFIG_NEXT = "dat/c2.dat.next";
// Readers take the first that opens: the temporary name, the regular one, the older one.
constexpr const char* SAVE_READ[3] = {"dat/s_t.dat", "dat/s2.dat", "dat/s.dat"};
constexpr const char* CONFIG_READ[3] = {"dat/c_t.dat", "dat/c2.dat", "dat/c.dat"};
enum SaveSource { FROM_TEMP, FROM_REGULAR, FROM_OLDER };

int32_t Config::* const PAD_FIELD[7] = {
    &Config::pad_shot, &Config::pad_blade, &Config::pad_slow, &Config::pad_lock,
    &Config::pad_start, &Config::pad_bomb, &Config::pad_support,
};
constexpr int32_t PAD_DEFAULT[7] = {5, 6, 10, 11, 12, 4, 7};
constexpr int32_t KEY_LAYOUTS = 6;   // layouts 0..4 and the free one

// Reads the file into the record as far as it goes; the rest keeps its
// contents. False when the file does not open.
bool read_record(const char* path, void* record, size_t size) { return read_file_bytes(path, record, size) >= 0; }

// The file into `record` when it holds exactly `size` bytes (`record` has one
// byte of room beyond, to tell a longer file).
bool read_whole(const char* path, void* record, size_t size) {
    return read_file_bytes(path, record, size + 1) == static_cast<int>(size);
}

bool read_first(const char* const (&paths)[3], void* record, size_t size, int* which) {
    for (int i = 0; i < 3; ++i) {
        if (read_record(paths[i], record, size)) {
            *which = i;
            return true;
        }
    }
    return false;
}

// The pad fields index the pad directly, the keyboard layout picks the key
// table and its picture, and the volume level feeds the volume arithmetic:
// outside input never leaves them out of range. (The free layout's keys are
// masked to a scan code where they are read.)
void sanitize_settings() {
    for (int i = 0; i < 7; ++i) {
        const int32_t v = config.*PAD_FIELD[i];
        if (v < 0 || v >= PAD_BUTTONS) config.*PAD_FIELD[i] = PAD_DEFAULT[i];
    }
    if (config.key_type < 0 || config.key_type >= KEY_LAYOUTS) config.key_type = 0;
    if (config.volume < -25 || config.volume > 25) config.volume = 0;
}

bool password_empty(const char* pass) {
    return std::all_of(pass, pass + ONLINE_PASS_BYTES, [](char c) { return c == 0; });
}

// Whole-record reads with one byte of room beyond the record.
struct ConfigRoom {
    Config record;
    uint8_t beyond;
};
struct ProgressRoom {
    Progress record;
    uint8_t beyond;
};

bool copy_restores(const Config& c, const void* save) {
    const auto mix = static_cast<uint8_t>(c.copy_mix & 0xFF);
    const auto* bytes = static_cast<const uint8_t*>(save);
    for (int i = 0; i < PROGRESS_BYTES; ++i) {
        if (static_cast<uint8_t>((c.save_copy[i] ^ COPY_MASK) ^ mix) != bytes[i]) return false;
    }
    return true;
}

// Writes the save and the config with a fresh check copy of it as one pair.
// The save and the copy never hold the online password; it goes to the
// credential store. False when the new save is not on disk.
bool write_save_and_config() {
    credential_store(PASSWORD_KEY, progress.online_pass, ONLINE_PASS_BYTES);
    static Progress image;
    image = progress;
    std::memset(image.online_pass, 0, sizeof image.online_pass);
    static Config next;
    next = config;
    next.copy_mix = random_int(255);
    const auto mix = static_cast<uint8_t>(next.copy_mix & 0xFF);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
    for (int i = 0; i < PROGRESS_BYTES; ++i) next.save_copy[i] = static_cast<uint8_t>((bytes[i] ^ mix) ^ COPY_MASK);
    if (write_file_atomic(SAVE_NEXT, &image, sizeof image) != 0 || write_file_atomic(CONFIG_NEXT, &next, sizeof next) != 0 ||
        rename_replace(SAVE_NEXT, SAVE_PATH) != 0) {
        // The old pair stays whole, and so does the copy in memory that checks it.
        // The config goes first: a waiting config always has its save beside it or in place.
        delete_file(CONFIG_NEXT);
        delete_file(SAVE_NEXT);
        print_debug_overlay("ファイルオープンエラー\n");
        return false;
    }
    config.copy_mix = next.copy_mix;
    std::memcpy(config.save_copy, next.save_copy, sizeof config.save_copy);
    // Should this rename fail, the next start completes the pair: the save is kept.
    if (rename_replace(CONFIG_NEXT, CONFIG_PATH) != 0) print_debug_overlay("ファイルオープンエラー\n");
    return true;
}

// random_int's arithmetic on a value from the operating system.
int32_t entropy_int(int32_t max) {
    const auto range = static_cast<int32_t>(static_cast<uint32_t>(max) + 1u);
    const int64_t product = static_cast<int64_t>(random_entropy()) * range;
    return static_cast<int32_t>(product >> 32);
}

}  // namespace

int32_t draw_entropy_id() {
    const int32_t sign = entropy_int(1) > 0 ? 1 : -1;
    const int32_t value = entropy_int(2147483647);
    // -2^31 times -1 wraps as a two's-complement 32-bit multiply.
    return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(sign));
}

int settle_save_pair() {
    const bool save_waits = path_exists(SAVE_NEXT);
    if (!path_exists(CONFIG_NEXT)) {
        if (!save_waits) return PAIR_NONE;
        delete_file(SAVE_NEXT);   // the config never followed it
        return PAIR_DISCARDED;
    }
    // A waiting config without its save: the save was renamed into place already.
    static ConfigRoom c;
    static ProgressRoom p;
    const char* save = save_waits ? SAVE_NEXT : SAVE_PATH;
    if (read_whole(CONFIG_NEXT, &c, sizeof c.record) && read_whole(save, &p, sizeof p.record) &&
        copy_restores(c.record, &p.record)) {
        if (save_waits && rename_replace(SAVE_NEXT, SAVE_PATH) != 0) return PAIR_WAITING;
        return rename_replace(CONFIG_NEXT, CONFIG_PATH) == 0 ? PAIR_COMPLETED : PAIR_WAITING;
    }
    delete_file(CONFIG_NEXT);
    delete_file(SAVE_NEXT);
    return PAIR_DISCARDED;
}

void settle_files_at_start() {
    settle_save_pair();
    // After the pair step, which may still have needed a waiting file.
    remove_stale_temp_files("dat");
    remove_stale_temp_files("dat/rep");
}

void init_data() {
    std::memset(&progress, 0, sizeof progress);
    for (int i : {0, 1, 2, 4, 6}) progress.option[i] = 1;
    progress.edition_mark[6] = 1;
    std::copy(std::begin(VERSION_STAMP), std::end(VERSION_STAMP), std::begin(progress.version));
}

void load_config() {
    int which = 0;
    if (read_first(CONFIG_READ, &config, sizeof config, &which)) {
        sanitize_settings();
        return;
    }
    std::memset(&config, 0, sizeof config);
    for (int i = 0; i < 7; ++i) config.*PAD_FIELD[i] = PAD_DEFAULT[i];
    init_data();
    // Without a config an existing save is kept; the title then finds its check copy missing.
    if (path_exists(SAVE_PATH) || path_exists("dat/s.dat")) {
        save_config();
    } else {
        save_data();
    }
}

bool save_config() {
    if (write_file_atomic(CONFIG_PATH, &config, sizeof config) == 0) return true;
    print_debug_overlay("ファイルオープンエラー\n");
    return false;
}

bool save_data() {
    if (progress.player_id == 0) progress.player_id = draw_entropy_id();
    return write_save_and_config();
}

void reset_data() {
    init_data();
    delete_file("dat/s_t.dat");
    delete_file("dat/c_t.dat");
    write_save_and_config();
}

int load_data() {
    delete_file("dat/s_t.dat");
    delete_file("dat/c_t.dat");
    int source = FROM_OLDER;
    if (!read_first(SAVE_READ, &progress, sizeof progress, &source)) {
        print_debug_overlay("ファイルオープンエラー\n");
        source = FROM_OLDER;
    }
    int which = 0;
    if (!read_first(CONFIG_READ, &config, sizeof config, &which)) {
        print_debug_overlay("ファイルオープンエラー\n");
        return 0;
    }
    sanitize_settings();
    if (!copy_restores(config, &progress)) return 1;
    // A save from before the credential store still holds its password: it moves at the next save.
    if (password_empty(progress.online_pass)) credential_load(PASSWORD_KEY, progress.online_pass, ONLINE_PASS_BYTES);
    if (source == FROM_TEMP) return progress.temp_save == 0 ? 1 : 0;
    return progress.temp_save == 1 ? 1 : 0;
}
