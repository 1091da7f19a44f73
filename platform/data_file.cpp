// Whole game-data files as bytes, through the archive-aware reader, so that the
// CSV and script readers parse from memory and tests can feed them fixtures.
#include "platform/platform.h"

bool read_data_file(const char* path, std::vector<unsigned char>* out) {
    if (!out) return false;
    out->clear();
    const int h = file_open(path);
    if (h == 0) return false;
    unsigned char chunk[16384];
    for (;;) {
        const int n = file_read(chunk, static_cast<int>(sizeof chunk), h);
        if (n <= 0) break;
        out->insert(out->end(), chunk, chunk + n);
    }
    file_close(h);
    return true;
}
