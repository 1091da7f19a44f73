// The file layer: archive-aware reading of game data, and the plain files the
// game writes (saves, replays, downloads) with their safe-write rules.
//
// Paths arrive as CP932 bytes relative to the game folder. They become UTF-8
// only here, at the edge, so a Japanese file name on disk is the same name the
// game built.
#include "platform/archive.h"
#include "platform/cp932.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

// Folder separators as '/', stepping over two-byte characters whose trail byte
// may be '\\'.
std::string with_slashes(const char* path) {
    std::string out(path ? path : "");
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (cp932_is_lead(c) && i + 1 < out.size()) {
            ++i;
        } else if (c == '\\') {
            out[i] = '/';
        }
    }
    return out;
}

std::string disk_path_utf8(const std::string& utf8) {
    if (!utf8.empty() && utf8[0] == '/') return utf8;
    std::string root = platform_options().root;
    if (root.empty()) root = ".";
    if (utf8.empty()) return root;
    if (root.back() != '/') root.push_back('/');
    return root + utf8;
}

std::string disk_path(const std::string& cp932_with_slashes) { return disk_path_utf8(cp932_to_utf8(cp932_with_slashes)); }

// A descriptor for reading, or -1. The open does not wait (a FIFO without a
// writer would block for ever) and anything but a regular file is refused.
int open_regular_fd(const std::string& disk) {
    const int fd = open(disk.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FILE* open_regular(const std::string& disk) {
    const int fd = open_regular_fd(disk);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

// ---------------------------------------------------------------- archives

std::string g_archive_ext;
std::string g_archive_key;   // a secret: never logged

struct CachedArchive {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool valid = false;
    ArchiveIndex index;
    std::vector<uint8_t> checked;   // per entry: 0 not read yet, 1 good, 2 damaged
};
std::unordered_map<std::string, CachedArchive> g_archives;   // by disk path

bool same_file(const CachedArchive& a, const struct stat& st) {
    return a.dev == st.st_dev && a.ino == st.st_ino && a.size == st.st_size && a.mtime.tv_sec == st.st_mtim.tv_sec &&
           a.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// The parsed archive at a disk path, or nullptr when there is none that reads
// with the current key. Re-read when the file changed since it was cached.
CachedArchive* archive_at(const std::string& disk) {
    struct stat st {};
    if (stat(disk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    auto it = g_archives.find(disk);
    if (it == g_archives.end() || !same_file(it->second, st)) {
        CachedArchive a;
        a.dev = st.st_dev;
        a.ino = st.st_ino;
        a.size = st.st_size;
        a.mtime = st.st_mtim;
        if (FILE* f = open_regular(disk)) {
            a.valid = archive_read_index(f, g_archive_key, &a.index);
            fclose(f);
        }
        a.checked.assign(a.index.entries.size(), 0);
        it = g_archives.insert_or_assign(disk, std::move(a)).first;
    }
    return it->second.valid ? &it->second : nullptr;
}

// Reads an entry's data and remembers whether its crc held, so a damaged
// entry is passed over at once the next time.
bool read_checked_entry(const std::string& disk, CachedArchive* a, const ArchiveEntry& e, std::vector<uint8_t>* out) {
    const size_t slot = static_cast<size_t>(&e - a->index.entries.data());
    if (a->checked[slot] == 2) return false;
    FILE* f = open_regular(disk);
    bool ok = f && archive_read_entry(f, e, g_archive_key, out);
    if (f) fclose(f);
    a->checked[slot] = ok ? 1 : 2;
    return ok;
}

// Walks the archives that may hold `path`, innermost folder first: for
// "a/b/c/f.png" those are "a/b/c.nd" (holding "f.png"), "a/b.nd" ("c/f.png")
// and "a.nd" ("b/c/f.png"). Calls `use` with each that holds it until `use` is
// satisfied.
using ArchiveUse = std::function<bool(const std::string& disk, CachedArchive* archive, const ArchiveEntry& entry)>;

bool find_in_archives(const std::string& path, const ArchiveUse& use) {
    if (g_archive_key.empty() || g_archive_ext.empty()) return false;
    // Converted once; '/' is never part of a two-byte character, so the
    // folder breaks line up in both spellings.
    const std::string utf8 = cp932_to_utf8(path);
    std::vector<size_t> breaks, utf8_breaks;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '/') breaks.push_back(i);
    }
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '/') utf8_breaks.push_back(i);
    }
    if (breaks.size() != utf8_breaks.size()) return false;
    const std::string ext_utf8 = "." + cp932_to_utf8(g_archive_ext);
    for (size_t k = breaks.size(); k-- > 0;) {
        const size_t slash = breaks[k];
        const size_t folder_start = k == 0 ? 0 : breaks[k - 1] + 1;
        const std::string tail = path.substr(folder_start, slash - folder_start);
        const std::string inner = path.substr(slash + 1);
        if (inner.empty() || tail.empty() || tail == "." || tail == "..") continue;
        const std::string disk = disk_path_utf8(utf8.substr(0, utf8_breaks[k]) + ext_utf8);
        CachedArchive* a = archive_at(disk);
        if (!a) continue;
        const ArchiveEntry* e = archive_find(a->index, inner);
        if (e && use(disk, a, *e)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- read handles

struct ReadFile {
    FILE* plain = nullptr;          // a plain file, or
    std::vector<uint8_t> bytes;     // an archive entry, unscrambled
    size_t pos = 0;
};
std::unordered_map<int, ReadFile> g_reads;

ReadFile* read_file(int handle) {
    if (handle_kind(handle) != HandleKind::File) return nullptr;
    const auto it = g_reads.find(handle);
    return it == g_reads.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- plain helpers

long long g_write_budget = -1;   // bytes left before writes fail; -1 no limit

bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        size_t chunk = size;
        if (g_write_budget >= 0) {
            chunk = static_cast<size_t>(std::min<long long>(g_write_budget, static_cast<long long>(size)));
            if (chunk == 0) {
                errno = ENOSPC;
                return false;
            }
        }
        const ssize_t n = write(fd, p, chunk);
        if (n > 0 && g_write_budget >= 0) g_write_budget -= n;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& disk) {
    const size_t slash = disk.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : disk.substr(0, slash);
}

void sync_folder(const std::string& disk) {
    const int fd = open(folder_of(disk).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A temporary file beside `disk`, with the mode the target has (or an
// ordinary file's mode), so renaming it over the target changes nothing else.
// A file the game could not write is named on stderr with the system's reason.
void report_write_failure(const std::string& disk, int error) {
    fprintf(stderr, "cannot write %s: %s\n", disk.c_str(), strerror(error));
}

int make_temp_beside(const std::string& disk, std::string* temp) {
    *temp = disk + ".tmpXXXXXX";
    const int fd = mkostemp(temp->data(), O_CLOEXEC);
    if (fd < 0) {
        report_write_failure(disk, errno);
        return -1;
    }
    struct stat st {};
    fchmod(fd, stat(disk.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    return fd;
}

// Flushes, closes and renames the temporary file onto the target; removes it on
// any failure so no temporary is left behind.
int finish_temp(int fd, const std::string& temp, const std::string& disk, bool ok) {
    int error = ok ? 0 : errno;   // the writer's reason
    if (ok && fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        if (rename(temp.c_str(), disk.c_str()) == 0) {
            sync_folder(disk);
            return 0;
        }
        error = errno;
    }
    unlink(temp.c_str());
    report_write_failure(disk, error != 0 ? error : EIO);
    return -1;
}

// The temporary names make_temp_beside gives: "<file>.tmp" and six letters or digits.
bool is_temp_name(const std::string& name) {
    constexpr size_t tail = 4 + 6;
    if (name.size() <= tail || name.compare(name.size() - tail, 4, ".tmp") != 0) return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// '*' any run of characters, '?' exactly one character; CP932 two-byte
// characters count as one, and case matters.
size_t char_len(const std::string& s, size_t i) {
    return (cp932_is_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

bool wildcard_match(const std::string& pattern, size_t p, const std::string& name, size_t n) {
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            if (p == pattern.size()) return true;
            for (size_t at = n; at < name.size(); at += char_len(name, at)) {
                if (wildcard_match(pattern, p, name, at)) return true;
            }
            return false;
        }
        if (n >= name.size()) return false;
        const size_t nl = char_len(name, n);
        if (pattern[p] == '?') {
            ++p;
        } else {
            const size_t pl = char_len(pattern, p);
            if (pl != nl || pattern.compare(p, pl, name, n, nl) != 0) return false;
            p += pl;
        }
        n += nl;
    }
    return n == name.size();
}

// Exclusive-create handles, kept apart from the read handles.
std::unordered_map<int, int> g_exclusive;   // handle -> fd

}  // namespace

std::string platform_path(const char* path) { return disk_path(with_slashes(path)); }

void set_archive_extension(const char* ext) {
    g_archive_ext = ext ? ext : "";
    g_archives.clear();
}

void set_archive_key(const char* key) {
    g_archive_key = key ? key : "";
    g_archives.clear();
}

void use_archive_key_setting() {
    std::string key;
    if (const char* env = getenv("QUORVETH_ARCHIVE_KEY"); env && *env) {
        key = env;
    } else {
        char line[256];
        const int n = read_file_bytes("etc/archive_key", line, sizeof line);
        if (n > 0) key.assign(line, static_cast<size_t>(n));
        key = key.substr(0, key.find('\n'));
        while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    }
    set_archive_key(key.c_str());
}

int file_open(const char* path) {
    if (!path || !*path) return 0;
    const std::string p = with_slashes(path);
    ReadFile file;
    const bool packed = find_in_archives(p, [&](const std::string& disk, CachedArchive* a, const ArchiveEntry& e) {
        return read_checked_entry(disk, a, e, &file.bytes);
    });
    if (!packed) {
        file.bytes.clear();
        file.plain = open_regular(disk_path(p));
        if (!file.plain) return 0;
    }
    const int handle = handle_new(HandleKind::File);
    g_reads.emplace(handle, std::move(file));
    return handle;
}

int file_read_char(int handle) {
    ReadFile* f = read_file(handle);
    if (!f) return 0xFF;
    if (f->plain) {
        const int c = fgetc(f->plain);
        return c == EOF ? 0xFF : c;
    }
    return f->pos < f->bytes.size() ? f->bytes[f->pos++] : 0xFF;
}

long file_size(const char* path) {
    if (!path || !*path) return -1;
    const std::string p = with_slashes(path);
    long size = -1;
    // The same entry that file_open would take: one whose data checks out.
    std::vector<uint8_t> scratch;
    const bool packed = find_in_archives(p, [&](const std::string& disk, CachedArchive* a, const ArchiveEntry& e) {
        const size_t slot = static_cast<size_t>(&e - a->index.entries.data());
        if (a->checked[slot] == 0) read_checked_entry(disk, a, e, &scratch);
        if (a->checked[slot] != 1) return false;
        size = static_cast<long>(e.size);
        return true;
    });
    if (packed) return size;
    struct stat st {};
    if (stat(disk_path(p).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

int file_read(void* buffer, int size, int handle) {
    ReadFile* f = read_file(handle);
    if (!f || !buffer || size < 0) return -1;
    if (f->plain) return static_cast<int>(fread(buffer, 1, static_cast<size_t>(size), f->plain));
    const size_t n = std::min(static_cast<size_t>(size), f->bytes.size() - f->pos);
    memcpy(buffer, f->bytes.data() + f->pos, n);
    f->pos += n;
    return static_cast<int>(n);
}

int file_close(int handle) {
    ReadFile* f = read_file(handle);
    if (!f) return -1;
    if (f->plain) fclose(f->plain);
    g_reads.erase(handle);
    handle_release(handle);
    return 0;
}

// ---------------------------------------------------------------- plain files

int read_file_bytes(const char* path, void* buffer, size_t size) {
    if (!path || !*path || (!buffer && size > 0)) return -1;
    const int fd = open_regular_fd(platform_path(path));
    if (fd < 0) return -1;
    size = std::min<size_t>(size, INT_MAX);
    size_t total = 0;
    char* out = static_cast<char*>(buffer);
    while (total < size) {
        const ssize_t n = read(fd, out + total, size - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    close(fd);
    return static_cast<int>(total);
}

bool path_exists(const char* path) {
    if (!path || !*path) return false;
    struct stat st {};
    return stat(platform_path(path).c_str(), &st) == 0;
}

int delete_file(const char* path) {
    if (!path || !*path) return -1;
    if (unlink(platform_path(path).c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
}

int make_dir(const char* path) {
    if (!path || !*path) return -1;
    const std::string disk = platform_path(path);
    for (size_t at = 1; at <= disk.size(); ++at) {
        if (at != disk.size() && disk[at] != '/') continue;
        if (disk[at - 1] == '/') continue;
        const std::string part = disk.substr(0, at);
        if (mkdir(part.c_str(), 0755) == 0) continue;
        struct stat st {};
        if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    }
    return 0;
}

std::vector<std::string> list_files(const char* dir, const char* pattern) {
    std::vector<std::string> names;
    if (!dir || !pattern) return names;
    const std::string disk = platform_path(dir);
    DIR* d = opendir(disk.c_str());
    if (!d) return names;
    const int dfd = dirfd(d);
    const std::string pat = pattern;
    while (const dirent* e = readdir(d)) {
        const std::string utf8 = e->d_name;
        if (utf8 == "." || utf8 == "..") continue;
        const std::string name = utf8_to_cp932(utf8);
        // A name CP932 cannot spell could never be opened by the game: skip it.
        if (cp932_to_utf8(name) != utf8) continue;
        if (!wildcard_match(pat, 0, name, 0)) continue;
        struct stat st {};
        if (fstatat(dfd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

int rename_no_replace(const char* from, const char* to) {
    if (!from || !to || !*from || !*to) return -1;
    const std::string src = platform_path(from);
    const std::string dst = platform_path(to);
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    // The file system cannot rename without replacing: a hard link cannot
    // replace either, and the old name goes once the new one stands.
    if (link(src.c_str(), dst.c_str()) != 0) return -1;
    if (unlink(src.c_str()) != 0) {
        unlink(dst.c_str());
        return -1;
    }
    return 0;
}

int rename_replace(const char* from, const char* to) {
    if (!from || !to || !*from || !*to) return -1;
    const std::string dst = platform_path(to);
    if (rename(platform_path(from).c_str(), dst.c_str()) != 0) {
        report_write_failure(dst, errno);
        return -1;
    }
    sync_folder(dst);
    return 0;
}

int remove_stale_temp_files(const char* dir) {
    if (!dir || !*dir) return 0;
    DIR* d = opendir(platform_path(dir).c_str());
    if (!d) return 0;
    const int dfd = dirfd(d);
    std::vector<std::string> stale;
    while (const dirent* e = readdir(d)) {
        struct stat st {};
        if (!is_temp_name(e->d_name)) continue;
        if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        stale.emplace_back(e->d_name);
    }
    int removed = 0;
    for (const std::string& name : stale) {
        if (unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
    }
    closedir(d);
    return removed;
}

void set_write_fault_after(long long bytes) { g_write_budget = bytes < 0 ? -1 : bytes; }

int write_file_atomic(const char* path, const void* data, size_t size) {
    if (!path || !*path || (!data && size > 0)) return -1;
    const std::string disk = platform_path(path);
    std::string temp;
    const int fd = make_temp_beside(disk, &temp);
    if (fd < 0) return -1;
    return finish_temp(fd, temp, disk, write_all(fd, data, size));
}

namespace {
ssize_t read_some(int fd, unsigned char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}
}  // namespace

int read_gzip_file(const char* path, void* buffer, int max_bytes, bool* damaged) {
    bool local = false;
    bool& bad = damaged ? *damaged : local;
    bad = false;
    if (!path || !*path) return -1;
    const int fd = open_regular_fd(platform_path(path));
    if (fd < 0) return -1;
    if (!buffer || max_bytes <= 0) {
        close(fd);
        return 0;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    const auto room = static_cast<size_t>(max_bytes);
    static unsigned char in[1 << 16];
    ssize_t got = read_some(fd, in, sizeof in);
    if (got <= 0) {
        bad = got < 0;
        close(fd);
        return 0;
    }
    // Without the gzip signature the file is taken as it stands.
    if (got < 2 || in[0] != 0x1f || in[1] != 0x8b) {
        size_t total = 0;
        while (got > 0 && total < room) {
            const size_t n = std::min(static_cast<size_t>(got), room - total);
            memcpy(out + total, in, n);
            total += n;
            got = read_some(fd, in, sizeof in);
        }
        if (got < 0) bad = true;
        close(fd);
        return static_cast<int>(total);
    }
    // inflate writes each byte out as it decodes it, so damage anywhere in the
    // stream (a flipped bit, a wrong crc or length) keeps everything before it.
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        bad = true;
        close(fd);
        return 0;
    }
    z.next_in = in;
    z.avail_in = static_cast<uInt>(got);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(room);
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            got = read_some(fd, in, sizeof in);
            if (got <= 0) {
                bad = true;   // cut short
                break;
            }
            z.next_in = in;
            z.avail_in = static_cast<uInt>(got);
        }
        const int r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            // Another member may follow, as gzip allows; anything else after the first is ignored.
            if (z.avail_in < 2) {
                // Bring the signature together when a read ends inside it.
                const size_t kept = z.avail_in;
                if (kept == 1) in[0] = z.next_in[0];
                got = read_some(fd, in + kept, sizeof in - kept);
                if (got <= 0) break;
                z.next_in = in;
                z.avail_in = static_cast<uInt>(kept + static_cast<size_t>(got));
            }
            if (z.avail_in < 2 || z.next_in[0] != 0x1f || z.next_in[1] != 0x8b) break;
            inflateReset(&z);
            continue;
        }
        if (r != Z_OK) {
            bad = true;   // damage: what decoded so far stands
            break;
        }
    }
    const int total = static_cast<int>(room - z.avail_out);
    inflateEnd(&z);
    close(fd);
    return total;
}

int write_gzip_file_atomic(const char* path, const void* data, size_t size) {
    if (!path || !*path || (!data && size > 0)) return -1;
    const std::string disk = platform_path(path);
    std::string temp;
    const int fd = make_temp_beside(disk, &temp);
    if (fd < 0) return -1;
    // zlib closes the descriptor it was given: hand it a copy and keep ours to sync.
    const int gz_fd = dup(fd);
    gzFile gz = gz_fd >= 0 ? gzdopen(gz_fd, "wb") : nullptr;
    if (!gz) {
        if (gz_fd >= 0) close(gz_fd);
        return finish_temp(fd, temp, disk, false);
    }
    bool ok = true;
    const char* p = static_cast<const char*>(data);
    while (ok && size > 0) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
        ok = gzwrite(gz, p, n) == static_cast<int>(n);
        p += n;
        size -= n;
    }
    if (gzclose(gz) != Z_OK) ok = false;
    return finish_temp(fd, temp, disk, ok);
}

int create_file_exclusive(const char* path) {
    if (!path || !*path) return -1;
    const int fd = open(platform_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const int handle = handle_new(HandleKind::File);
    g_exclusive[handle] = fd;
    return handle;
}

int write_exclusive(int handle, const void* data, size_t size) {
    const auto it = g_exclusive.find(handle);
    if (it == g_exclusive.end() || (!data && size > 0)) return -1;
    return write_all(it->second, data, size) ? 0 : -1;
}

int close_exclusive(int handle) {
    const auto it = g_exclusive.find(handle);
    if (it == g_exclusive.end()) return -1;
    const int result = close(it->second) == 0 ? 0 : -1;
    g_exclusive.erase(it);
    handle_release(handle);
    return result;
}
