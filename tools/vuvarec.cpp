// vuvarec: writes a companion record file from its fifteen numbers, for
// trying a companion by hand.
//
//   vuvarec [--raw] <out.dat> reserved0 number reserved2 type variant level
//           ability special barrage add_barrage add_level movement attack_pt
//           range_pt vitality_pt
//
// gzip by default, as the service serves them; --raw writes the 60 bytes as
// they stand. Build tool, not game code.
//
// This file is compiled with a CP932 execution charset: keep every narrow
// literal ASCII.

#include "player/companions.h"
#include "player/records.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FIELDS = 15;

void usage() {
    fprintf(stderr,
            "usage: vuvarec [--raw] <out.dat> reserved0 number reserved2 type variant level ability special\n"
            "               barrage add_barrage add_level movement attack_pt range_pt vitality_pt\n");
}

bool parse_int32(const char* s, int32_t* out) {
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int a = 1;
    bool gzip = true;
    if (a < argc && strcmp(argv[a], "--raw") == 0) {
        gzip = false;
        ++a;
    }
    if (argc - a != 1 + FIELDS) {
        usage();
        return 2;
    }
    const char* out = argv[a++];
    int32_t fields[FIELDS];
    for (int f = 0; f < FIELDS; ++f) {
        if (!parse_int32(argv[a + f], &fields[f])) {
            fprintf(stderr, "vuvarec: not a 32-bit number: %s\n", argv[a + f]);
            return 2;
        }
    }
    VuzurivRecord r{};
    static_assert(sizeof r == sizeof fields);
    memcpy(&r, fields, sizeof r);
    if (vuzuriv_write(out, r, gzip) != 0) {
        fprintf(stderr, "vuvarec: cannot write %s\n", out);
        return 1;
    }
    if (!vuzuriv_in_bounds(r)) fprintf(stderr, "vuvarec: warning: the game will refuse this record\n");
    return 0;
}
