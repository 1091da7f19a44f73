// Shared by the fuzz targets: a temporary game root for the whole run, and a
// way to put the fuzz bytes where a reader looks for its file.
#pragma once

#include "platform/archive.h"
#include "platform/platform.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

inline std::string& root() {
    static std::string path;
    return path;
}

inline void remove_root() {
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
}

// Makes the root once and returns true the first time, so a target can add its own set-up.
inline bool make_root(const char* name) {
    if (!root().empty()) return false;
    std::string pattern = std::string("/tmp/qv_fuzz_") + name + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) abort();
    root() = pattern;
    atexit(remove_root);
    PlatformOptions options;
    options.root = root();
    platform_set_options(options);
    for (const char* dir : {"dat", "dat/rep", "dat/rep_dl"}) make_dir(dir);
    return true;
}

inline bool write_input(const char* path, const uint8_t* data, size_t size) {
    FILE* f = fopen((root() + "/" + path).c_str(), "wb");
    if (f == nullptr) return false;
    fwrite(data, 1, size, f);
    fclose(f);
    return true;
}

// An archive whose table and data are in plain form, made as the packer makes
// it: the table's crc into the header (unless keep_crc), then the keystream of
// `key` over everything past the header. The archive target and its seeds use it.
inline void seal_archive(std::vector<uint8_t>& bytes, const std::string& key, bool keep_crc) {
    if (bytes.size() < ARCHIVE_HEADER_BYTES) return;
    const uint8_t* size_field = bytes.data() + 12;
    const uint64_t table_bytes = static_cast<uint32_t>(size_field[0]) | static_cast<uint32_t>(size_field[1]) << 8 |
                                 static_cast<uint32_t>(size_field[2]) << 16 | static_cast<uint32_t>(size_field[3]) << 24;
    if (!keep_crc && table_bytes <= bytes.size() - ARCHIVE_HEADER_BYTES) {
        const auto crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), bytes.data() + ARCHIVE_HEADER_BYTES, static_cast<uInt>(table_bytes)));
        for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    archive_scramble(bytes.data() + ARCHIVE_HEADER_BYTES, bytes.size() - ARCHIVE_HEADER_BYTES, ARCHIVE_HEADER_BYTES,
                     archive_key_seed(key));
}

}  // namespace fuzz
