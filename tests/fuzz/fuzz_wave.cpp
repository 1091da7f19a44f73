// Arbitrary bytes as a sound file: the RIFF WAVE parser behind load_sound.
#include "platform/sound_decode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!sound_bytes_are_wave(data, size)) return 0;
    PcmData pcm;
    if (decode_wave(data, size, &pcm)) {
        // A decoded sound holds exactly its frames, in one or two channels.
        if (pcm.channels < 1 || pcm.channels > 2 || pcm.frames < 1 || pcm.rate <= 0) abort();
        if (pcm.samples.size() != static_cast<size_t>(pcm.frames) * static_cast<size_t>(pcm.channels)) abort();
    }
    return 0;
}
