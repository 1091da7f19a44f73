// Arbitrary bytes as the save file, checked by the title's loader against a
// config written by the game.
#include "platform/platform.h"
#include "shell/shell.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string fuzz_root;

void remove_root() {
    std::error_code ec;
    std::filesystem::remove_all(fuzz_root, ec);
}

int no_store(const char*, const char*, size_t) { return 0; }
int no_load(const char*, char*, size_t) { return -1; }
const CredentialBackend NO_STORE = {no_store, no_load};

void set_up_once() {
    if (!fuzz_root.empty()) return;
    char pattern[] = "/tmp/qv_fuzz_save_XXXXXX";
    if (mkdtemp(pattern) == nullptr) abort();
    fuzz_root = pattern;
    atexit(remove_root);
    PlatformOptions options;
    options.root = fuzz_root;
    platform_set_options(options);
    make_dir("dat");
    credential_set_backend(&NO_STORE);
    load_config();   // first start: a default save and its config
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_once();
    FILE* f = open_file("dat/s2.dat", "wb");
    if (f == nullptr) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    init_data();
    const int result = load_data();
    if (result != 0 && result != 1) abort();
    return 0;
}
