// Arbitrary bytes as a downloaded replay file, read by the replay list's reader.
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::make_root("replay");
    // The gzip reader passes plain bytes through, so the header is reached directly.
    if (!fuzz::write_input("dat/rep_dl/replay1.dat", data, size)) return 0;
    ReplayInfo info;
    replay_read_info(&info, 1, 1);
    return 0;
}
