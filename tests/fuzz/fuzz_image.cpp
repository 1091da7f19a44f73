// Arbitrary bytes as a picture file: the PNG and JPEG decoders behind load_graphic.
#include "platform/image_load.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (image_decode(data, size, &rgba, &w, &h)) {
        // A decoded picture is within the size limit and holds all its pixels.
        if (w < 1 || h < 1 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) abort();
        if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) abort();
    }
    return 0;
}
