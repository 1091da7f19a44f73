// Writes the seed corpora of the fuzz targets with the game's own writers, so
// that every target starts from inputs that pass its reader's checks:
//   fuzz_config       the config of a first start
//   fuzz_save         the save of that first start (its config: fuzz_save.c2.dat)
//   fuzz_replay_info,
//   fuzz_replay_read  replays written by replay_write, as stored (gzip) and plain
//   fuzz_vuzuriv_read companion records written by vuzuriv_write: gzip, raw and cut short
//   fuzz_archive      an archive packed by archive_pack_folder, table and data unscrambled
//                     (the target scrambles them itself; see fuzz_archive.cpp)
// The WAVE and image seeds come from make_data (scripts/make_fuzz_seeds).
//   usage: make_fuzz_seeds <seeds-folder> <folder to pack into the archive seed>
#include "platform/archive.h"
#include "platform/platform.h"
#include "player/companions.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int no_store(const char*, const char*, size_t) { return 0; }
int no_load(const char*, char*, size_t) { return -1; }
const CredentialBackend NO_STORE = {no_store, no_load};

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool write_all(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool copy_game_file(const char* relative, const fs::path& to) {
    const std::vector<uint8_t> bytes = read_all(fuzz::root() + "/" + relative);
    if (bytes.empty()) {
        fprintf(stderr, "make_fuzz_seeds: the game wrote no %s\n", relative);
        return false;
    }
    return write_all(to, bytes);
}

// One replay of `frames` recorded words through replay_write, into slot 1 of
// the own folder; stored as written and decoded.
bool make_replay(const fs::path& seeds, const char* name, int mode, int route, int stage, int frames) {
    std::error_code ec;
    fs::remove_all(fuzz::root() + "/dat/rep", ec);
    make_dir("dat/rep");
    replay.state = 0;
    replay_reset_input();
    for (int i = 0; i < frames; ++i) replay.input[i] = static_cast<uint16_t>((i * 37) & 0x7FF);   // some held buttons
    replay.frames = frames;
    replay.fps_sum = 59.9 * frames;
    player.chara = 2;
    gl.mode = mode;
    if (mode == 0) {
        gl.route = route;
    } else {
        gl.category = route;
    }
    gl.stage = stage;
    replay_write(98765);
    const std::string written = "dat/rep/replay1.dat";
    std::vector<uint8_t> plain(REPLAY_HEADER_BYTES + 2 * static_cast<size_t>(frames) + 64);
    const int n = read_gzip_file(written.c_str(), plain.data(), static_cast<int>(plain.size()));
    if (n != REPLAY_HEADER_BYTES + 2 * frames) {
        fprintf(stderr, "make_fuzz_seeds: replay_write gave %d bytes\n", n);
        return false;
    }
    plain.resize(static_cast<size_t>(n));
    for (const char* target : {"fuzz_replay_info", "fuzz_replay_read"}) {
        if (!copy_game_file(written.c_str(), seeds / target / (std::string(name) + ".gz")) ||
            !write_all(seeds / target / (std::string(name) + ".plain"), plain)) {
            return false;
        }
    }
    return true;
}

// Companion records as the service serves them (gzip), raw, and cut to 40 bytes.
bool make_vuzuriv(const fs::path& seeds) {
    VuzurivRecord r{};
    r.number = 77;
    r.type = 22;
    r.level = 10;
    r.ability = 20;
    r.special = 10002;
    r.barrage = 7;
    r.add_barrage = 22;
    r.add_level = 3;
    r.movement = 12;
    r.attack_pt = 40;
    r.range_pt = 80;
    r.vitality_pt = 20;
    VuzurivRecord lasers = r;
    lasers.ability = 50;
    lasers.special = 10015;
    lasers.movement = 20;
    struct Seed {
        const char* name;
        const VuzurivRecord& record;
        bool gzip;
        int bytes;
    };
    const Seed list[] = {{"interceptor.gz", r, true, 60}, {"lasers.raw", lasers, false, 60}, {"short.gz", r, true, 40}};
    make_dir("dat/vuzuriv");
    for (const Seed& s : list) {
        if (vuzuriv_write("dat/vuzuriv/seed.dat", s.record, s.gzip, s.bytes) != 0 ||
            !copy_game_file("dat/vuzuriv/seed.dat", seeds / "fuzz_vuzuriv_read" / s.name)) {
            return false;
        }
    }
    return true;
}

bool make_archive(const fs::path& seeds, const std::string& folder) {
    const std::string packed = fuzz::root() + "/seed.nd";
    std::string error;
    if (archive_pack_folder(folder, packed, "fuzz", &error) < 1) {
        fprintf(stderr, "make_fuzz_seeds: %s\n", error.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = read_all(packed);
    if (bytes.size() < ARCHIVE_HEADER_BYTES) return false;
    // XOR is its own inverse: this takes the keystream off everything past the header.
    archive_scramble(bytes.data() + ARCHIVE_HEADER_BYTES, bytes.size() - ARCHIVE_HEADER_BYTES, ARCHIVE_HEADER_BYTES,
                     archive_key_seed("fuzz"));
    return write_all(seeds / "fuzz_archive" / "packed.plain", bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_fuzz_seeds <seeds-folder> <folder to pack>\n");
        return 2;
    }
    const fs::path seeds = argv[1];
    fuzz::make_root("seeds");
    credential_set_backend(&NO_STORE);
    // A first start writes the default save and the config that checks it.
    load_config();
    bool ok = copy_game_file("dat/c2.dat", seeds / "fuzz_config" / "first_start.dat") &&
              copy_game_file("dat/s2.dat", seeds / "fuzz_save" / "first_start.dat") &&
              copy_game_file("dat/c2.dat", seeds / "fuzz_save.c2.dat");
    // A story stage and a mission course, so both header branches are seeded.
    ok = ok && make_replay(seeds, "story_stage5", 0, 1, 5, 300) && make_replay(seeds, "mission_course3", 1, 1, 3, 40);
    ok = ok && make_vuzuriv(seeds);
    ok = ok && make_archive(seeds, argv[2]);
    replay_free_buffer();
    return ok ? 0 : 1;
}
