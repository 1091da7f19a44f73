// Arbitrary bytes as a downloaded replay picked for playback: the reader that
// sets the stage up again from the header and copies the input words.
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::make_root("replay_read");
    if (!fuzz::write_input("dat/rep_dl/replay1.dat", data, size)) return 0;
    replay.state = 1;
    if (replay_read(1, 1) == 0) {
        // Whatever was accepted sizes and indexes only what exists.
        if (replay.input == nullptr || replay.frames < 0 || replay.frames >= REPLAY_WORDS || replay.pos != 0) abort();
        if (gl.mode < 0 || gl.mode > 2 || gl.stage < 1) abort();
    }
    return 0;
}
