// Arbitrary bytes as a downloaded replay file, read by the replay list's reader.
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
    char pattern[] = "/tmp/qv_fuzz_replay_XXXXXX";
    if (mkdtemp(pattern) == nullptr) abort();
    fuzz_root = pattern;
    atexit(remove_root);
    PlatformOptions options;
    options.root = fuzz_root;
    platform_set_options(options);
    make_dir("dat/rep_dl");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_once();
    // The gzip reader passes plain bytes through, so the header is reached directly.
    FILE* f = open_file("dat/rep_dl/replay1.dat", "wb");
    if (f == nullptr) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    ReplayInfo info;
    replay_read_info(&info, 1, 1);
    return 0;
}
