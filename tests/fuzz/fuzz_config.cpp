// Arbitrary bytes as the config file, read at start-up.
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::make_root("config");
    if (!fuzz::write_input("dat/c2.dat", data, size)) return 0;
    load_config();
    // Whatever the file held, the pad fields index the pad safely.
    for (int32_t v : {config.pad_shot, config.pad_blade, config.pad_slow, config.pad_lock, config.pad_start,
                      config.pad_bomb, config.pad_support}) {
        if (v < 0 || v >= PAD_BUTTONS) abort();
    }
    return 0;
}
