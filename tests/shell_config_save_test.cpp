// Config and save files byte for byte: first start, the check copy and its
// tamper test, temp_save, a missing config, pad fields, the password, failed
// writes, kills in the middle of a save and the start-up step that settles them.
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> vault;
int vault_store(const char* key, const char* secret, size_t n) {
    size_t len = 0;
    while (len < n && secret[len] != 0) ++len;
    vault[key] = std::string(secret, len);
    return 0;
}
int vault_load(const char* key, char* out, size_t n) {
    const auto it = vault.find(key);
    if (it == vault.end()) return -1;
    std::memset(out, 0, n);
    std::memcpy(out, it->second.data(), std::min(n, it->second.size()));
    return 0;
}
const CredentialBackend VAULT = {vault_store, vault_load};

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
int32_t word_at(const std::vector<uint8_t>& b, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (!e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

long long micros_now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Two saves that differ all over, so a mix of them can never pass for either.
Progress record_a, record_b;
void make_records() {
    init_data();
    progress.player_id = 12345;
    record_a = progress;
    record_b = progress;
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 20; ++j) {
            record_a.mission_clear[i][j] = 1;
            record_b.mission_clear[i][j] = 2;
        }
    }
    record_a.active_point = 111;
    record_b.active_point = 222;
    record_a.material_point = 1;
    record_b.material_point = 2;
    std::memset(record_b.episode, 0x3C, sizeof record_b.episode);
}
enum Loaded { LOADED_A, LOADED_B, LOADED_OTHER };
Loaded which_record() {
    if (std::memcmp(&progress, &record_a, sizeof progress) == 0) return LOADED_A;
    if (std::memcmp(&progress, &record_b, sizeof progress) == 0) return LOADED_B;
    return LOADED_OTHER;
}

class ShellConfigSave : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.root = root.path;
        platform_set_options(options);
        vault.clear();
        credential_set_backend(&VAULT);
        std::memset(&config, 0, sizeof config);
        std::memset(&progress, 0, sizeof progress);
    }
    void TearDown() override {
        set_write_fault_after(-1);
        credential_set_backend(nullptr);
    }
    // What the next start and the title menu do: settle, read the config, load the save.
    int next_start_loads() {
        settle_files_at_start();
        load_config();
        std::memset(&progress, 0, sizeof progress);
        return load_data();
    }
    std::string save() const { return root.file("dat/s2.dat"); }
    std::string conf() const { return root.file("dat/c2.dat"); }
    TempRoot root;
};

TEST_F(ShellConfigSave, FirstStartWritesDefaultsIntoBothFiles) {
    load_config();
    const auto s = read_bytes(save());
    const auto c = read_bytes(conf());
    ASSERT_EQ(s.size(), 135172u);
    ASSERT_EQ(c.size(), 136048u);
    // Pad fields shot, blade, slow, lock, start, bomb, support; the rest of the settings 0.
    const int32_t pads[7] = {5, 6, 10, 11, 12, 4, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(word_at(c, 0x20 + 4 * i), pads[i]);
    for (size_t at : {0x0, 0x4, 0x8, 0xC, 0x40, 0x44, 0x48}) EXPECT_EQ(word_at(c, at), 0) << at;
    // Progress defaults: options 0, 1, 2, 4 and 6, edition mark 6, version {4,0,0,0,161203}, a player id.
    const int32_t options[10] = {1, 1, 1, 0, 1, 0, 1, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(word_at(s, 0x6D68 + 4 * i), options[i]) << i;
    EXPECT_EQ(word_at(s, 0x1FF38 + 24), 1);
    const int32_t version[5] = {4, 0, 0, 0, 161203};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(word_at(s, 0x20074 + 4 * i), version[i]);
    EXPECT_NE(word_at(s, 0x2015C), 0);
    EXPECT_EQ(word_at(s, 0x2015C), progress.player_id);
    EXPECT_EQ(load_data(), 0);
}

TEST_F(ShellConfigSave, OneByteChangedAnywhereIsCaught) {
    load_config();
    progress.active_point = 777;
    progress.material_point = 999999;
    save_data();
    const auto good_save = read_bytes(save());
    const auto good_conf = read_bytes(conf());
    ASSERT_EQ(load_data(), 0);
    EXPECT_EQ(progress.active_point, 777);
    for (size_t at : {size_t{0}, size_t{0x960}, size_t{0x2015C}, size_t{0x20174}, size_t{135171}}) {
        auto bad = good_save;
        bad[at] ^= 0x01;
        write_bytes(save(), bad);
        EXPECT_EQ(load_data(), 1) << "save byte " << at;
    }
    write_bytes(save(), good_save);
    for (size_t at : {size_t{0x368}, size_t{0x368 + 135171}, size_t{0x2136C}}) {
        auto bad = good_conf;
        bad[at] ^= 0x80;
        write_bytes(conf(), bad);
        EXPECT_EQ(load_data(), 1) << "config byte " << at;
    }
    // A save cut short is caught as well.
    write_bytes(conf(), good_conf);
    write_bytes(save(), std::vector<uint8_t>(good_save.begin(), good_save.begin() + 1000));
    std::memset(&progress, 0, sizeof progress);
    EXPECT_EQ(load_data(), 1);
    // Writing the config alone keeps the copy in its stored form.
    write_bytes(save(), good_save);
    ASSERT_EQ(load_data(), 0);
    save_config();
    EXPECT_EQ(read_bytes(conf()), good_conf);
    EXPECT_EQ(load_data(), 0);
}

TEST_F(ShellConfigSave, TempSaveMarkerInTheRegularOrOlderFile) {
    load_config();
    progress.temp_save = 1;
    save_data();
    EXPECT_EQ(load_data(), 1);
    fs::rename(save(), root.file("dat/s.dat"));
    EXPECT_EQ(load_data(), 1);
    progress.temp_save = 0;
    save_data();
    EXPECT_EQ(load_data(), 0);
}

TEST_F(ShellConfigSave, ResetDeletesTheTemporaryFilesAndKeepsNoId) {
    load_config();
    write_bytes(root.file("dat/s_t.dat"), {1, 2, 3});
    write_bytes(root.file("dat/c_t.dat"), {1, 2, 3});
    progress.active_point = 5;
    reset_data();
    EXPECT_FALSE(fs::exists(root.file("dat/s_t.dat")));
    EXPECT_FALSE(fs::exists(root.file("dat/c_t.dat")));
    EXPECT_EQ(word_at(read_bytes(save()), 0x2015C), 0);
    EXPECT_EQ(word_at(read_bytes(save()), 0x960), 0);
    EXPECT_EQ(load_data(), 0);
    // Left behind by a crash: load_data deletes them before reading.
    write_bytes(root.file("dat/s_t.dat"), std::vector<uint8_t>(135172, 0xEE));
    EXPECT_EQ(load_data(), 0);
    EXPECT_FALSE(fs::exists(root.file("dat/s_t.dat")));
    save_data();
    EXPECT_NE(progress.player_id, 0);
    const int32_t id = progress.player_id;
    save_data();
    EXPECT_EQ(progress.player_id, id);
}

TEST_F(ShellConfigSave, MissingConfigNeverOverwritesTheSave) {
    load_config();
    progress.active_point = 1234;
    save_data();
    const auto kept = read_bytes(save());
    fs::remove(conf());
    load_config();
    EXPECT_EQ(read_bytes(save()), kept);
    EXPECT_TRUE(fs::exists(conf()));
    EXPECT_EQ(load_data(), 1);   // the title then reports the save as altered
    EXPECT_EQ(progress.active_point, 1234);
}

TEST_F(ShellConfigSave, ConfigReadAsFarAsItGoesAndSettingsKeptInRange) {
    load_config();
    config.key_type = 3;
    // 0x34 bytes: screen and mouse mode 1, pad shot 16, pad blade -1, pad start 15, bomb not reached.
    std::vector<uint8_t> head(0x34, 0);
    head[0] = 1;
    head[4] = 1;
    const int32_t shot = 16, blade = -1, start = 15;
    std::memcpy(&head[0x20], &shot, 4);
    std::memcpy(&head[0x24], &blade, 4);
    std::memcpy(&head[0x28], &start, 4);   // slow field: in range, kept
    std::memcpy(&head[0x30], &start, 4);
    write_bytes(conf(), head);
    config.pad_bomb = 99;   // not in the short file: keeps this value, then falls back to its default
    load_config();
    EXPECT_EQ(config.screen_mode, 1);
    EXPECT_EQ(config.mouse_mode, 1);
    EXPECT_EQ(config.key_type, 3);
    EXPECT_EQ(config.pad_shot, 5);
    EXPECT_EQ(config.pad_blade, 6);
    EXPECT_EQ(config.pad_slow, 15);
    EXPECT_EQ(config.pad_start, 15);
    EXPECT_EQ(config.pad_bomb, 4);
    // The volume level: -25..25, and the keyboard layout: 0..5 (5 the free
    // one); anything else the default 0.
    struct Field {
        size_t offset;
        int32_t Config::*field;
        int32_t stored, loaded;
    };
    const Field fields[] = {
        {0x44, &Config::volume, -25, -25}, {0x44, &Config::volume, 25, 25},
        {0x44, &Config::volume, 26, 0},    {0x44, &Config::volume, INT32_MIN, 0},
        {0x40, &Config::key_type, 4, 4},   {0x40, &Config::key_type, 5, 5},
        {0x40, &Config::key_type, 6, 0},   {0x40, &Config::key_type, 7, 0},
        {0x40, &Config::key_type, -1, 0},  {0x40, &Config::key_type, INT32_MAX, 0},
    };
    for (const Field& f : fields) {
        std::vector<uint8_t> full(136048, 0);
        std::memcpy(&full[f.offset], &f.stored, 4);
        write_bytes(conf(), full);
        load_config();
        EXPECT_EQ(config.*f.field, f.loaded) << f.offset << " " << f.stored;
    }
    // Any bytes at all leave the title menu working with the default keys on
    // the keyboard and with the pad.
    std::mt19937 bytes(18);
    for (int round = 0; round < 8; ++round) {
        std::vector<uint8_t> noise(136048);
        for (uint8_t& b : noise) b = static_cast<uint8_t>(bytes());
        write_bytes(conf(), noise);
        load_config();
        startup_assign_pad();
        for (int a = 0; a < PAD_ACTIONS; ++a) EXPECT_EQ(layout_key(config.key_type, a), layout_key(0, a)) << a;
        for (int index : {key_config.shot, key_config.blade, key_config.start})
            EXPECT_TRUE(index >= 0 && index < PAD_BUTTONS) << index;
    }
}

TEST_F(ShellConfigSave, PasswordGoesToTheCredentialStoreOnly) {
    load_config();
    std::strcpy(progress.online_id, "player1");
    std::strcpy(progress.online_pass, "hunter22");
    save_data();
    EXPECT_EQ(vault["online_pass"], "hunter22");
    const auto s = read_bytes(save());
    for (int i = 0; i < 24; ++i) EXPECT_EQ(s[0x20174 + i], 0) << i;
    EXPECT_EQ(s[0x20164], 'p');
    std::memset(progress.online_pass, 0, sizeof progress.online_pass);
    ASSERT_EQ(load_data(), 0);
    EXPECT_STREQ(progress.online_pass, "hunter22");
    // A reset empties the stored password too.
    reset_data();
    EXPECT_EQ(vault["online_pass"], "");
}

TEST_F(ShellConfigSave, FailedSaveLeavesBothOldFilesWhole) {
    load_config();
    const auto old_save = read_bytes(save());
    const auto old_conf = read_bytes(conf());
    // A folder in the save's place makes the rename onto it fail.
    fs::remove(save());
    fs::create_directory(save());
    progress.active_point = 42;
    clear_debug_overlay();
    save_data();
    EXPECT_EQ(read_bytes(conf()), old_conf);
    ASSERT_GE(debug_overlay_line_count(), 1);
    EXPECT_STREQ(debug_overlay_line(0), "ファイルオープンエラー");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root.file("dat")))
        if (e.is_regular_file()) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"c2.dat"});   // no temporary file left behind
    fs::remove(save());
    write_bytes(save(), old_save);
    EXPECT_EQ(load_data(), 0);
}

// A child saves A and B in turn without end and is killed at a random instant;
// the next start must find one whole pair. Half the time the start-up step is
// killed as well before it runs to the end.
TEST_F(ShellConfigSave, KillsDuringSavesNeverTearThePair) {
    make_records();
    load_config();
    progress = record_a;
    save_data();
    // One save's duration sets the range of the kill times.
    const long long t0 = micros_now();
    for (int i = 0; i < 10; ++i) {
        progress = i % 2 ? record_a : record_b;
        save_data();
    }
    const long cycle_us = std::max<long>(200, static_cast<long>((micros_now() - t0) / 10));
    std::mt19937 rng(20240601u);
    int kills = 0, whole = 0, old_or_new[2] = {0, 0}, completed = 0, discarded = 0, start_kills = 0;
    const long long deadline = micros_now() + 20 * 1000000LL;
    for (int round = 0; round < 300 && micros_now() < deadline; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (int k = 0;; ++k) {
                progress = k % 2 ? record_a : record_b;
                save_data();
            }
        }
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, 3 * cycle_us)(rng)));
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        ++kills;
        if (round % 2 == 1) {
            const pid_t start = fork();
            ASSERT_GE(start, 0);
            if (start == 0) {
                settle_files_at_start();
                _exit(0);
            }
            usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, cycle_us / 2)(rng)));
            kill(start, SIGKILL);
            int status = 0;
            waitpid(start, &status, 0);
            if (WIFSIGNALED(status)) ++start_kills;
        }
        const int settled = settle_save_pair();
        completed += settled == PAIR_COMPLETED;
        discarded += settled == PAIR_DISCARDED;
        ASSERT_EQ(next_start_loads(), 0) << "kill " << kills << ": the save was taken for altered";
        const Loaded got = which_record();
        ASSERT_NE(got, LOADED_OTHER) << "kill " << kills;
        ++whole;
        ++old_or_new[got];
        ASSERT_EQ(files_in(root.file("dat")), (std::vector<std::string>{"c2.dat", "s2.dat"})) << "kill " << kills;
    }
    const std::string figures = "kills " + std::to_string(kills) + ", pairs loaded whole " + std::to_string(whole) +
                                " (A " + std::to_string(old_or_new[0]) + ", B " + std::to_string(old_or_new[1]) +
                                "), waiting pairs completed " + std::to_string(completed) + ", discarded " +
                                std::to_string(discarded) + ", start-up steps killed " + std::to_string(start_kills);
    RecordProperty("figures", figures);
    printf("[ figures  ] %s\n", figures.c_str());
    EXPECT_GE(kills, 50);
    EXPECT_EQ(whole, kills);
    EXPECT_GT(old_or_new[0], 0);
    EXPECT_GT(old_or_new[1], 0);
}

// A full disk at any byte of the pair: the old pair stays whole and so does the
// copy in memory that checks it (a later config-only write still matches).
TEST_F(ShellConfigSave, FailedWritesAtEveryPointKeepOneWholePair) {
    make_records();
    load_config();
    progress = record_a;
    save_data();
    const long long total = static_cast<long long>(sizeof(Progress) + sizeof(Config));
    std::vector<long long> budgets = {0, 1, 4096, 135171, 135172, 135173, total - 1, total, total + 100};
    for (long long b = 10007; b < total; b += total / 12) budgets.push_back(b);
    Loaded on_disk = LOADED_A;
    for (const long long budget : budgets) {
        const Loaded want = budget >= total ? (on_disk == LOADED_A ? LOADED_B : LOADED_A) : on_disk;
        progress = on_disk == LOADED_A ? record_b : record_a;
        clear_debug_overlay();
        set_write_fault_after(budget);
        save_data();
        set_write_fault_after(-1);
        if (budget < total) {
            ASSERT_GE(debug_overlay_line_count(), 1) << budget;
            EXPECT_STREQ(debug_overlay_line(0), "ファイルオープンエラー") << budget;
        }
        save_config();
        std::memset(&progress, 0, sizeof progress);
        EXPECT_EQ(load_data(), 0) << "budget " << budget;
        EXPECT_EQ(which_record(), want) << "budget " << budget;
        EXPECT_EQ(next_start_loads(), 0) << "budget " << budget;
        EXPECT_EQ(which_record(), want) << "budget " << budget;
        EXPECT_EQ(files_in(root.file("dat")), (std::vector<std::string>{"c2.dat", "s2.dat"})) << budget;
        on_disk = want;
    }
}

// Every state a kill can leave behind, settled by the start-up step: a pair is
// completed only when its own check copy restores to its own save.
TEST_F(ShellConfigSave, WaitingPairIsCompletedOnlyWhenItsCopyRestoresToItsSave) {
    make_records();
    load_config();
    progress = record_b;
    save_data();
    const auto save_b = read_bytes(save());
    const auto conf_b = read_bytes(conf());
    progress = record_a;
    save_data();
    const auto save_a = read_bytes(save());
    const auto conf_a = read_bytes(conf());
    auto flipped = conf_b;
    flipped[0x368 + 500] ^= 1;
    const std::vector<uint8_t> none;
    const struct {
        const char* what;
        std::vector<uint8_t> s2, c2, s_next, c_next;
        int settled;
        Loaded loaded;
    } cases[] = {
        {"nothing waits", save_a, conf_a, none, none, PAIR_NONE, LOADED_A},
        {"a save waits alone", save_a, conf_a, save_b, none, PAIR_DISCARDED, LOADED_A},
        {"both wait", save_a, conf_a, save_b, conf_b, PAIR_COMPLETED, LOADED_B},
        {"the save is in place, its config waits", save_b, conf_a, none, conf_b, PAIR_COMPLETED, LOADED_B},
        {"a config waits that does not check the save", save_a, conf_a, none, conf_b, PAIR_DISCARDED, LOADED_A},
        {"both wait, the copy altered", save_a, conf_a, save_b, flipped, PAIR_DISCARDED, LOADED_A},
        {"both wait, the config cut short", save_a, conf_a, save_b,
         std::vector<uint8_t>(conf_b.begin(), conf_b.end() - 1), PAIR_DISCARDED, LOADED_A},
    };
    for (const auto& c : cases) {
        write_bytes(save(), c.s2);
        write_bytes(conf(), c.c2);
        fs::remove(root.file("dat/s2.dat.next"));
        fs::remove(root.file("dat/c2.dat.next"));
        if (!c.s_next.empty()) write_bytes(root.file("dat/s2.dat.next"), c.s_next);
        if (!c.c_next.empty()) write_bytes(root.file("dat/c2.dat.next"), c.c_next);
        EXPECT_EQ(settle_save_pair(), c.settled) << c.what;
        EXPECT_EQ(settle_save_pair(), PAIR_NONE) << c.what << ": settled once and for all";
        EXPECT_EQ(files_in(root.file("dat")), (std::vector<std::string>{"c2.dat", "s2.dat"})) << c.what;
        EXPECT_EQ(next_start_loads(), 0) << c.what;
        EXPECT_EQ(which_record(), c.loaded) << c.what;
    }
    // The tamper test stays as strict: a save changed by hand is still caught.
    auto changed = save_a;
    changed[0x960] ^= 1;
    write_bytes(save(), changed);
    write_bytes(conf(), conf_a);
    EXPECT_EQ(next_start_loads(), 1);
}

// A crash leaves the writer's temporary files; the start removes those and only those.
TEST_F(ShellConfigSave, StartRemovesLeftoverTemporaryFilesOnly) {
    load_config();
    const std::vector<std::string> leftovers = {"dat/s2.dat.tmpAb12Cd", "dat/c2.dat.tmpZZZZZZ", "dat/c2.dat.next.tmp0a9B8c",
                                                "dat/rep/replay3.dat.tmpq1W2e3"};
    const std::vector<std::string> kept = {"dat/notes.tmp",           "dat/mine.tmp12345",        "dat/mine.tmp1234567",
                                           "dat/rep/replay3.dat",     "dat/rep/a.tmpAB-12C",      "dat/rep_dl/replay1.dat.tmpABCDEF",
                                           "dat/vuzuriv/x.dat.tmpABCDEF"};
    for (const auto& f : leftovers) write_bytes(root.file(f), {1, 2, 3});
    for (const auto& f : kept) write_bytes(root.file(f), {4, 5, 6});
    fs::create_directory(root.file("dat/rep/folder.tmpABCDEF"));
    settle_files_at_start();
    for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(root.file(f))) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(root.file(f))) << f;
    EXPECT_TRUE(fs::is_directory(root.file("dat/rep/folder.tmpABCDEF")));
    EXPECT_EQ(load_data(), 0);
}

// A FIFO named like the save or the config is passed over at once, as a file
// that does not open, and the reader takes the next name of its order.
TEST_F(ShellConfigSave, SpecialFilesAreRefusedAtOnce) {
    make_records();
    load_config();
    progress = record_b;
    save_data();
    fs::rename(save(), root.file("dat/s.dat"));
    fs::rename(conf(), root.file("dat/c.dat"));
    ASSERT_EQ(mkfifo(save().c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(conf().c_str(), 0644), 0);
    alarm(20);   // a hang ends the test instead of the run
    config.key_type = 4;
    load_config();
    EXPECT_EQ(config.key_type, 0) << "read from dat/c.dat";
    std::memset(&progress, 0, sizeof progress);
    EXPECT_EQ(load_data(), 0);
    EXPECT_EQ(which_record(), LOADED_B);
    // With no save that opens, the progress in memory stays as it was.
    fs::remove(root.file("dat/s.dat"));
    progress = record_a;
    clear_debug_overlay();
    EXPECT_EQ(load_data(), 1);
    EXPECT_EQ(which_record(), LOADED_A);
    ASSERT_GE(debug_overlay_line_count(), 1);
    EXPECT_STREQ(debug_overlay_line(0), "ファイルオープンエラー");
    alarm(0);
}

}  // namespace
