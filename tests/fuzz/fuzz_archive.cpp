// Arbitrary bytes as the data archive: the index reader and every entry it lists.
// The input is the archive with its table and data in plain form; the target
// puts the table's crc in the header and the keystream over everything past the
// header, as the packer would (fuzz::seal_archive). Mutations then reach the
// table parser instead of all ending at the crc check, which inputs with bit 0
// of the reserved header word set still reach: they keep their own crc field.
#include "platform/archive.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string key = "fuzz";
    fuzz::make_root("archive");
    std::vector<uint8_t> bytes(data, data + size);
    fuzz::seal_archive(bytes, key, bytes.size() > 20 && (bytes[20] & 1) != 0);
    if (!fuzz::write_input("data.nd", bytes.data(), bytes.size())) return 0;
    FILE* file = fopen((fuzz::root() + "/data.nd").c_str(), "rb");
    if (file == nullptr) return 0;
    ArchiveIndex index;
    if (archive_read_index(file, key, &index)) {
        std::vector<uint8_t> entry;
        for (const ArchiveEntry& e : index.entries) {
            if (archive_find(index, e.name) != &e) abort();   // sorted, names unique
            archive_read_entry(file, e, key, &entry);
            if (entry.size() != e.size) abort();
        }
    }
    fclose(file);
    return 0;
}
