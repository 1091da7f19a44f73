// ndpack: packs a data folder into the game's archive format, or lists one.
//
//   ndpack [--key-file FILE] <folder> <out.nd>
//   ndpack [--key-file FILE] --list <in.nd>
//
// The key comes from QUORVETH_ARCHIVE_KEY or the first line of --key-file; it
// is never printed. Build tool, not game code.
//
// This file is compiled with a CP932 execution charset: keep every narrow
// literal ASCII.

#include "platform/archive.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void usage() {
    fprintf(stderr,
            "usage: ndpack [--key-file FILE] <folder> <out.nd>\n"
            "       ndpack [--key-file FILE] --list <in.nd>\n"
            "The key is read from QUORVETH_ARCHIVE_KEY unless --key-file is given.\n");
}

bool read_key_file(const std::string& path, std::string* key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::getline(in, *key);
    while (!key->empty() && (key->back() == '\r' || key->back() == ' ')) key->pop_back();
    return true;
}

int list_archive(const std::string& path, const std::string& key) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        fprintf(stderr, "ndpack: cannot open %s\n", path.c_str());
        return 1;
    }
    ArchiveIndex index;
    const bool ok = archive_read_index(f, key, &index);
    fclose(f);
    if (!ok) {
        fprintf(stderr, "ndpack: %s is no archive, is damaged, or needs another key\n", path.c_str());
        return 1;
    }
    for (const ArchiveEntry& e : index.entries) {
        printf("%10u  %s\n", static_cast<unsigned>(e.size), cp932_to_utf8(e.name).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string key_file;
    bool list = false;
    std::string args[2];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--key-file" && i + 1 < argc) {
            key_file = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else if (count < 2) {
            args[count++] = a;
        } else {
            usage();
            return 2;
        }
    }
    if (count != (list ? 1 : 2)) {
        usage();
        return 2;
    }

    std::string key;
    if (!key_file.empty()) {
        if (!read_key_file(key_file, &key)) {
            fprintf(stderr, "ndpack: cannot read the key file %s\n", key_file.c_str());
            return 1;
        }
    } else if (const char* env = getenv("QUORVETH_ARCHIVE_KEY")) {
        key = env;
    }
    if (key.empty()) {
        fprintf(stderr, "ndpack: no key: set QUORVETH_ARCHIVE_KEY or give --key-file\n");
        return 1;
    }

    if (list) return list_archive(args[0], key);
    std::string error;
    const int entries = archive_pack_folder(args[0], args[1], key, &error);
    if (entries < 0) {
        fprintf(stderr, "ndpack: %s\n", error.c_str());
        return 1;
    }
    printf("ndpack: %d files into %s\n", entries, args[1].c_str());
    return 0;
}
