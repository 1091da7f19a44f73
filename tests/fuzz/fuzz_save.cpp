// Arbitrary bytes as the save file, checked by the title's loader against a
// config written by the game.
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int no_store(const char*, const char*, size_t) { return 0; }
int no_load(const char*, char*, size_t) { return -1; }
const CredentialBackend NO_STORE = {no_store, no_load};

void set_up_once() {
    if (!fuzz::make_root("save")) return;
    credential_set_backend(&NO_STORE);
    load_config();   // first start: a default save and its config
    // The config that checks the seed saves, so that they pass the check and
    // mutations reach what follows it.
    const std::filesystem::path paired = QV_SOURCE_DIR "/tests/fuzz/seeds/fuzz_save.c2.dat";
    std::error_code ec;
    std::filesystem::copy_file(paired, fuzz::root() + "/dat/c2.dat",
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_once();
    if (!fuzz::write_input("dat/s2.dat", data, size)) return 0;
    init_data();
    const int result = load_data();
    if (result != 0 && result != 1) abort();
    return 0;
}
