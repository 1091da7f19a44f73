// Reading and writing the data archive described in archive.h.
#include "platform/archive.h"

#include "platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Packs a folder into one archive file and reads its entries back. A reader first loads the index,
// which checks the whole table and sorts it by name, then looks an entry up there and reads its
// bytes by offset. Both directions share one XOR routine that depends on the key and the absolute
// file position, so packing must settle every offset before it writes any data. Checksums cover
// the plain bytes: packing takes them before scrambling, reading checks them after unscrambling.
constexpr char MAGIC[4] = {'Q', 'V', 'N', 'D'};
constexpr uint64_t GOLDEN = 0x9E3779B97F4A7C15ull;

// Computes block number `block` directly, with no running state, which is what lets an entry be
// read without decoding those before it. The arithmetic wraps modulo 2^64 by design. Changing a
// constant or shift here makes existing archives unreadable.
uint64_t keystream_block(uint64_t seed, uint64_t block) {
    uint64_t z = seed + (block + 1) * GOLDEN;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of `p`
// matters: 18 00 00 00 in hex reads as 24.
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void put_u32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// zlib takes its length as a uInt, which can be narrower than size_t, so long input goes through
// in pieces of at most 1 GiB with the crc carried along. Empty input gives 0.
uint32_t crc_of(const uint8_t* bytes, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = crc32(crc, bytes, n);
        bytes += n;
        size -= n;
    }
    return static_cast<uint32_t>(crc);
}

// A short read counts as a failure, so on true the whole buffer is filled. The file position moves
// either way.
bool read_at(FILE* file, uint64_t offset, uint8_t* bytes, size_t size) {
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return fread(bytes, 1, size, file) == size;
}

// Only a regular file has a length the table can be checked against; pipes, devices and folders
// are refused.
bool file_length(FILE* file, uint64_t* length) {
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    *length = static_cast<uint64_t>(st.st_size);
    return true;
}

bool write_all(FILE* file, const uint8_t* bytes, size_t size) { return fwrite(bytes, 1, size, file) == size; }

}  // namespace

// The bytes are taken as unsigned so that those from 0x80 up are not sign-extended, which would
// change the seed on platforms with a signed char.
uint64_t archive_key_seed(const std::string& key) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// XOR undoes itself, so the same call scrambles and unscrambles, provided `offset` and `seed`
// match. Each block covers eight file bytes: four bytes at offset 30 use lanes 6 and 7 of block 3,
// then lanes 0 and 1 of block 4.
void archive_scramble(uint8_t* bytes, size_t size, uint64_t offset, uint64_t seed) {
    size_t i = 0;
    while (i < size) {
        const uint64_t at = offset + i;
        const uint64_t block = keystream_block(seed, at / 8);
        for (unsigned lane = static_cast<unsigned>(at % 8); lane < 8 && i < size; ++lane, ++i) {
            bytes[i] ^= static_cast<uint8_t>(block >> (8 * lane));
        }
    }
}

// The index is emptied first and filled only after every check has passed, so a failure leaves it
// empty, never half read.
bool archive_read_index(FILE* file, const std::string& key, ArchiveIndex* index) {
    index->entries.clear();
    uint64_t length = 0;
    if (!file || !file_length(file, &length) || length < ARCHIVE_HEADER_BYTES) return false;
    uint8_t header[ARCHIVE_HEADER_BYTES];
    if (!read_at(file, 0, header, sizeof header)) return false;
    if (memcmp(header, MAGIC, sizeof MAGIC) != 0 || get_u32(header + 4) != ARCHIVE_VERSION) return false;
    const uint32_t count = get_u32(header + 8);
    const uint32_t table_bytes = get_u32(header + 12);
    const uint32_t table_crc = get_u32(header + 16);
    // The length is already known to cover the header, so the subtraction cannot wrap. This also
    // bounds the allocation below by the real file size.
    if (table_bytes > length - ARCHIVE_HEADER_BYTES) return false;
    // Keeps a false count from driving the reserve below: a table of 30 bytes has room for at most
    // two records of 15.
    if (count > table_bytes / ARCHIVE_MIN_RECORD_BYTES) return false;

    std::vector<uint8_t> table(table_bytes);
    if (table_bytes > 0 && !read_at(file, ARCHIVE_HEADER_BYTES, table.data(), table.size())) return false;
    archive_scramble(table.data(), table.size(), ARCHIVE_HEADER_BYTES, archive_key_seed(key));
    if (crc_of(table.data(), table.size()) != table_crc) return false;   // damaged, or another key

    const uint64_t data_start = ARCHIVE_HEADER_BYTES + static_cast<uint64_t>(table_bytes);
    std::vector<ArchiveEntry> entries;
    entries.reserve(count);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // `at` never passes the table's end, so the subtraction cannot wrap; the checks are
        // written as bytes left for that reason.
        if (table.size() - at < 2) return false;
        const size_t name_bytes = static_cast<size_t>(table[at]) | static_cast<size_t>(table[at + 1]) << 8;
        at += 2;
        // The 12 bytes are the offset, size and crc that follow the name; checking them together
        // with it covers all the reads below.
        if (name_bytes == 0 || table.size() - at < name_bytes + 12) return false;
        ArchiveEntry e;
        e.name.assign(reinterpret_cast<const char*>(table.data() + at), name_bytes);
        at += name_bytes;
        e.offset = get_u32(table.data() + at);
        e.size = get_u32(table.data() + at + 4);
        e.crc = get_u32(table.data() + at + 8);
        at += 12;
        if (e.name.find('\0') != std::string::npos) return false;
        // The order matters: only once the offset is known to be within the file can `length -
        // e.offset` not wrap. An empty entry may sit exactly at the end of the file.
        if (e.offset < data_start || e.offset > length || e.size > length - e.offset) return false;
        entries.push_back(std::move(e));
    }
    // Bytes left over mean that the count and the table disagree.
    if (at != table.size()) return false;
    // archive_find searches by halves and needs exactly this byte-wise order.
    std::sort(entries.begin(), entries.end(),
              [](const ArchiveEntry& a, const ArchiveEntry& b) { return a.name < b.name; });
    // Sorting has put equal names side by side, so comparing neighbours finds every duplicate.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].name == entries[i].name) return false;
    }
    index->entries = std::move(entries);
    return true;
}

// The match is exact to the byte, case included. The pointer leads into the index's own vector, so
// it is valid only while that vector is unchanged; null means no such entry.
const ArchiveEntry* archive_find(const ArchiveIndex& index, const std::string& name) {
    const auto it = std::lower_bound(index.entries.begin(), index.entries.end(), name,
                                     [](const ArchiveEntry& e, const std::string& n) { return e.name < n; });
    return (it != index.entries.end() && it->name == name) ? &*it : nullptr;
}

// Pass an entry from a checked index, since its size is allocated before anything is read. After a
// false return `data` may hold zeros or wrongly decoded bytes and must not be used.
bool archive_read_entry(FILE* file, const ArchiveEntry& entry, const std::string& key, std::vector<uint8_t>* data) {
    data->assign(entry.size, 0);
    if (entry.size > 0 && !read_at(file, entry.offset, data->data(), data->size())) return false;
    archive_scramble(data->data(), data->size(), entry.offset, archive_key_seed(key));
    return crc_of(data->data(), data->size()) == entry.crc;
}

// ---------------------------------------------------------------- packing

namespace {

struct PackFile {
    std::string disk;   // UTF-8 path to read
    std::string name;   // CP932 name to store
};

// Gathers the files to pack, sorted by stored name so that the archive's order does not depend on
// how the file system lists the folder.
bool collect(const std::string& folder, const std::string& out, std::vector<PackFile>* files, std::string* error) {
    std::error_code ec;
    const fs::path root(folder);
    if (!fs::is_directory(root, ec)) {
        *error = "not a folder: " + folder;
        return false;
    }
    const fs::path out_abs = fs::absolute(out, ec);
    ec.clear();
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry_ec;
        // Folders are not stored themselves; they survive only as part of the names. The separate
        // error code keeps a failed query on one entry from ending the walk.
        if (!it->is_regular_file(entry_ec)) continue;
        if (fs::equivalent(it->path(), out_abs, entry_ec)) continue;   // an earlier output inside the folder
        const std::string relative = it->path().lexically_relative(root).generic_string();
        const std::string name = utf8_to_cp932(relative);
        // Converting back and comparing catches a character that CP932 cannot hold, which would
        // otherwise be stored under a different name.
        if (cp932_to_utf8(name) != relative) {
            *error = "name has no CP932 form: " + relative;
            return false;
        }
        // The record keeps the name's length in 16 bits.
        if (name.size() > 0xFFFF) {
            *error = "name too long: " + relative;
            return false;
        }
        files->push_back({it->path().string(), name});
    }
    if (ec) {
        *error = "cannot read " + folder + ": " + ec.message();
        return false;
    }
    std::sort(files->begin(), files->end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
    return true;
}

// fread returns 0 both at the end and on an error, so ferror decides which it was. The size is not
// checked here; the packer compares it with the one it planned.
bool read_whole(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    uint8_t buffer[1 << 16];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
    const bool ok = ferror(f) == 0;
    fclose(f);
    return ok;
}

}  // namespace

// Runs in passes: list the files, fix sizes and offsets, write the data, then go back for the
// table and header. All output goes to a temporary file, so a failure leaves an earlier archive at
// `out` as it was.
int archive_pack_folder(const std::string& folder, const std::string& out, const std::string& key, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (key.empty()) {
        *error = "no archive key";
        return -1;
    }
    std::vector<PackFile> files;
    if (!collect(folder, out, &files, error)) return -1;

    // Sizes first: the table must know every offset before the data follows it.
    std::vector<ArchiveEntry> entries(files.size());
    uint64_t table_bytes = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        entries[i].name = files[i].name;
        // Must agree with the record written below. One file with a 5-byte name makes a 19-byte
        // table, so its data starts at 24 + 19 = 43.
        table_bytes += 2 + files[i].name.size() + 12;
        std::error_code ec;
        const uintmax_t size = fs::file_size(files[i].disk, ec);
        if (ec || size > 0xFFFFFFFFu) {
            *error = "cannot size " + files[i].disk;
            return -1;
        }
        entries[i].size = static_cast<uint32_t>(size);
    }
    uint64_t offset = ARCHIVE_HEADER_BYTES + table_bytes;
    for (ArchiveEntry& e : entries) {
        // Stops before the cast could cut the offset to 32 bits. The total only grows, so the
        // check after the loop reports this case as well as a last file that ends too far.
        if (offset > 0xFFFFFFFFu) break;
        e.offset = static_cast<uint32_t>(offset);
        offset += e.size;
    }
    if (offset > 0xFFFFFFFFu) {
        *error = "archive would pass 4 GiB";
        return -1;
    }

    // The temporary file lies beside the target, and so on the same file system, which rename
    // needs to replace the target in one step.
    std::string temp = out + ".tmpXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        *error = "cannot create " + temp + ": " + strerror(errno);
        return -1;
    }
    // mkstemp creates the file for its owner alone; this lets other users read the finished
    // archive.
    fchmod(fd, 0644);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        // Without a stream the descriptor is still ours to close; once fdopen succeeds, fclose
        // closes it.
        close(fd);
        unlink(temp.c_str());
        *error = "cannot write " + temp;
        return -1;
    }
    const uint64_t seed = archive_key_seed(key);
    bool ok = true;
    // The table goes in last, once every crc is known; reserve its place first.
    std::vector<uint8_t> head(ARCHIVE_HEADER_BYTES + table_bytes, 0);
    ok = write_all(f, head.data(), head.size());
    std::vector<uint8_t> bytes;
    for (size_t i = 0; ok && i < files.size(); ++i) {
        // The offsets are already fixed, so a file that grew or shrank since it was sized would
        // push all later data out of place.
        if (!read_whole(files[i].disk, &bytes) || bytes.size() != entries[i].size) {
            *error = "cannot read " + files[i].disk + " (or it changed while packing)";
            ok = false;
            break;
        }
        // The crc must come first, because the next call scrambles the buffer in place.
        entries[i].crc = crc_of(bytes.data(), bytes.size());
        archive_scramble(bytes.data(), bytes.size(), entries[i].offset, seed);
        ok = write_all(f, bytes.data(), bytes.size());
    }
    if (ok) {
        std::vector<uint8_t> table;
        table.reserve(table_bytes);
        for (const ArchiveEntry& e : entries) {
            table.push_back(static_cast<uint8_t>(e.name.size()));
            table.push_back(static_cast<uint8_t>(e.name.size() >> 8));
            table.insert(table.end(), e.name.begin(), e.name.end());
            put_u32(&table, e.offset);
            put_u32(&table, e.size);
            put_u32(&table, e.crc);
        }
        std::vector<uint8_t> header(MAGIC, MAGIC + 4);
        put_u32(&header, ARCHIVE_VERSION);
        put_u32(&header, static_cast<uint32_t>(entries.size()));
        put_u32(&header, static_cast<uint32_t>(table.size()));
        // Taken while the table is still plain, as the reader checks it after unscrambling.
        put_u32(&header, crc_of(table.data(), table.size()));
        put_u32(&header, 0);
        archive_scramble(table.data(), table.size(), ARCHIVE_HEADER_BYTES, seed);
        // Header and table together fill exactly the zeroed space reserved at the start, so no
        // data is overwritten.
        ok = fseeko(f, 0, SEEK_SET) == 0 && write_all(f, header.data(), header.size()) &&
             write_all(f, table.data(), table.size());
    }
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    ok = ok && fflush(f) == 0 && fsync(fileno(f)) == 0;
    // Closing can still report a write error, so it runs whatever `ok` says and can turn success
    // into failure.
    if (fclose(f) != 0) ok = false;
    if (ok && rename(temp.c_str(), out.c_str()) != 0) {
        *error = "cannot rename onto " + out + ": " + strerror(errno);
        ok = false;
    }
    if (!ok) {
        // Write failures set no message of their own, so this general one fills in.
        if (error->empty()) *error = "cannot write " + out;
        unlink(temp.c_str());
        return -1;
    }
    return static_cast<int>(entries.size());
}
