// The data archive: a folder packed into "<folder>.nd" beside it, read by the
// file layer before the plain files and written by the ndpack tool.
//
// Layout (little-endian):
//   header, 24 bytes, plain:
//     0  "QVND"
//     4  u32 version (ARCHIVE_VERSION)
//     8  u32 entry count
//    12  u32 table bytes
//    16  u32 crc32 of the plain table
//    20  u32 reserved, 0
//   table, right after the header, one record per entry:
//     u16 name bytes, the name (CP932, '/' between folders, no terminator),
//     u32 data offset from the start of the file, u32 data size, u32 crc32 of the plain data
//   data of every entry.
//
// Table and data are XORed with a keystream made from the key setting: a
// counter-mode splitmix64 seeded with the FNV-1a hash of the key bytes, indexed
// by the absolute file offset so any entry can be read on its own. This only
// keeps the files from being browsed, as the game library's archives did; it is
// not encryption and protects nothing from a determined reader.
//
// A wrong key shows as a table whose crc does not match: the reader then treats
// the archive as absent. Everything in the table is checked against the file
// size before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t ARCHIVE_VERSION = 1;
constexpr size_t ARCHIVE_HEADER_BYTES = 24;
constexpr size_t ARCHIVE_MIN_RECORD_BYTES = 2 + 1 + 12;   // a name of one byte

struct ArchiveEntry {
    std::string name;   // CP932
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t crc = 0;
};

// Entries sorted by name, names unique.
struct ArchiveIndex {
    std::vector<ArchiveEntry> entries;
};

uint64_t archive_key_seed(const std::string& key);
// XORs `size` bytes that sit at file offset `offset` with the keystream.
void archive_scramble(uint8_t* bytes, size_t size, uint64_t offset, uint64_t seed);

// Reads and checks the header and table of an open archive. False when the file
// is no archive, is damaged or was packed with another key.
bool archive_read_index(FILE* file, const std::string& key, ArchiveIndex* index);
const ArchiveEntry* archive_find(const ArchiveIndex& index, const std::string& name);
// The plain bytes of one entry; false on a read error or a crc mismatch.
bool archive_read_entry(FILE* file, const ArchiveEntry& entry, const std::string& key, std::vector<uint8_t>* data);

// Packs every regular file under `folder` (UTF-8 path on disk) into `out`
// (written to a temporary file and renamed into place). Names are stored
// relative to the folder in CP932. Returns the number of entries, or -1 with
// the reason in *error.
int archive_pack_folder(const std::string& folder, const std::string& out, const std::string& key, std::string* error);
