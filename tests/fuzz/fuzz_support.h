// Shared by the fuzz targets: a temporary game root for the whole run, and a
// way to put the fuzz bytes where a reader looks for its file.
#pragma once

#include "platform/platform.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace fuzz
