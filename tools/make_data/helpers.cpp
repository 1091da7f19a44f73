// make_data: hashing, words and numbers of the manifest, and files written whole.
#include "tools/make_data/make_data.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace make_data {

// Hashes, splits and parses text, checks paths, logs errors, and reads and writes whole files. The
// number parsers report failure by returning false and leave their output alone, while file
// writers also fill in err. Writing runs from write_bytes through temp_name to commit_temp, and
// shares g_temp_tag, which has to be set before the first write and stay unchanged during it.
FontFile g_font;

namespace {
std::mutex g_log_mutex;
}  // namespace

void log_error(const std::string& where, const std::string& what)
{
    // Keeps messages from different threads from mixing.
    std::lock_guard<std::mutex> lock(g_log_mutex);
    std::fprintf(stderr, "make_data: %s: %s\n", where.c_str(), what.c_str());
}

// Passing an earlier result as h continues that hash over another string. Bytes are taken as
// unsigned so that values above 127 do not sign-extend.
uint64_t fnv1a(const std::string& s, uint64_t h)
{
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex64(uint64_t v)
{
    // Sixteen digits and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
    return buf;
}

// Only s is folded to lower case, so tail must be given in lower case: ".ogg" also matches
// "A.OGG".
bool ends_with(const std::string& s, const char* tail)
{
    size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char a = s[s.size() - n + i];
        if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
        if (a != tail[i]) return false;
    }
    return true;
}

std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Trailing blanks leave j equal to i, and no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool parse_int(const std::string& s, int lo, int hi, int& out)
{
    // Nine digits at most keep v within a 32-bit long. Signs are refused, leading zeros are not.
    if (s.empty() || s.size() > 9) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = (int)v;
    return true;
}

// Seconds with at most three decimals, as whole milliseconds.
bool parse_seconds(const std::string& s, int max_ms, int& out_ms)
{
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (frac.size() > 3) return false;
    int w = 0, f = 0;
    if (!parse_int(whole, 0, max_ms / 1000, w)) return false;
    // Padding gives the digits their place value: "1.25" becomes 1 and "250", so 1250 ms. "2."
    // passes as 2000, but ".5" fails on its empty whole part.
    if (!frac.empty()) {
        while (frac.size() < 3) frac += '0';
        if (!parse_int(frac, 0, 999, f)) return false;
    }
    long ms = (long)w * 1000 + f;
    if (ms <= 0 || ms > max_ms) return false;
    out_ms = (int)ms;
    return true;
}

// Output paths stay inside --out: relative, no "..", no empty parts.
bool safe_relative_path(const std::string& p)
{
    if (p.empty() || p[0] == '/' || p.back() == '/') return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // Bytes from 0x80 up pass, so UTF-8 names are allowed.
    for (unsigned char c : p)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // Only the last extension goes: "a/b.tar.gz" gives "b.tar", and a name whose only dot is the
    // first character stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

bool read_file(const std::string& path, std::vector<unsigned char>& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error, and ferror tells them apart; after an error
    // out may hold part of the file.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Written beside the target and renamed over it, so a broken run never
// leaves a half-written file under a good name.  The per-run tag keeps two
// runs at once from writing into the same temporary file.
std::string g_temp_tag;

// Sharing the target's directory keeps the rename within one filesystem.
std::string temp_name(const std::string& target) { return target + "." + g_temp_tag + ".make_data.tmp"; }

bool commit_temp(const std::string& tmp, const std::string& target, std::string& err)
{
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        // The message is taken before the remove below overwrites ec.
        err = "cannot rename " + tmp + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool write_bytes(const std::string& target, const unsigned char* data, size_t size, std::string& err)
{
    std::string tmp = temp_name(target);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        err = "cannot create " + tmp;
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands first so that the file is closed even after a failed fwrite; buffered data may
    // fail only at this point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        err = "cannot write " + tmp;
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return commit_temp(tmp, target, err);
}

}  // namespace make_data
