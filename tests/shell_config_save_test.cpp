// Config and save files byte for byte: first start, the check copy and its
// tamper test, temp_save, a missing config, pad fields, the password and
// failed writes.
#include "platform/platform.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
    void TearDown() override { credential_set_backend(nullptr); }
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
    // The volume level: -25..25, anything else the default 0.
    for (const auto& [stored, loaded] : {std::pair{-25, -25}, std::pair{25, 25}, std::pair{26, 0}, std::pair{INT32_MIN, 0}}) {
        std::vector<uint8_t> full(136048, 0);
        std::memcpy(&full[0x44], &stored, 4);
        write_bytes(conf(), full);
        load_config();
        EXPECT_EQ(config.volume, loaded) << stored;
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

}  // namespace
