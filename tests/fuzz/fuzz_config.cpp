// Arbitrary bytes as the config file, read at start-up.
#include "platform/platform.h"
#include "shell/shell.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string fuzz_root;

void remove_root() {
    std::error_code ec;
    std::filesystem::remove_all(fuzz_root, ec);
}

void set_up_once() {
    if (!fuzz_root.empty()) return;
    char pattern[] = "/tmp/qv_fuzz_config_XXXXXX";
    if (mkdtemp(pattern) == nullptr) abort();
    fuzz_root = pattern;
    atexit(remove_root);
    PlatformOptions options;
    options.root = fuzz_root;
    platform_set_options(options);
    make_dir("dat");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_once();
    FILE* f = open_file("dat/c2.dat", "wb");
    if (f == nullptr) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    load_config();
    // Whatever the file held, the pad fields index the pad safely.
    for (int32_t v : {config.pad_shot, config.pad_blade, config.pad_slow, config.pad_lock, config.pad_start,
                      config.pad_bomb, config.pad_support}) {
        if (v < 0 || v >= PAD_BUTTONS) abort();
    }
    return 0;
}
