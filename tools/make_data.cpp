// make_data: builds the repository's own placeholder images, music and sound
// effects from the data manifest, so the game runs and reads without the
// original art.  Build tool, not game code: it calls libpng, libjpeg,
// libvorbisenc and FreeType directly.
//
//   make_data --manifest tools/data_manifest.txt --out etc/data
//             [--stamp etc/data/.generated] [--jobs N] [--check]
//
// With --stamp an entry is skipped when its output exists and its manifest
// line (and the inputs it depends on) did not change; outputs that the stamp
// lists but the manifest no longer does are removed.  --check only parses.
//
// This file is compiled with a CP932 execution charset: keep every narrow
// literal ASCII.  Labels come from the manifest as UTF-8 and stay UTF-8.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

namespace fs = std::filesystem;

namespace {

// Bump when the drawing or the synthesis changes, so old outputs are redone.
const char* const GENERATOR_VERSION = "make_data 1";

// Samples per second for music and effects alike. Buffer lengths, phase steps and the WAV header
// are all worked out from it: 1000 ms is 22050 samples.
const int AUDIO_RATE = 22050;
// Text that does not fit at 6 pixels is not drawn smaller; label_cell then tries its fallback or
// leaves the cell without a label.
const int MIN_LABEL_PX = 6;
const double TWO_PI = 6.283185307179586;

// ------------------------------------------------------------------ records

enum EntryKind { ENTRY_IMAGE, ENTRY_MUSIC, ENTRY_SOUND, ENTRY_COPY };

// One manifest line after parsing. Just the fields of its own kind are filled in; kind also
// indexes MAKERS, so the order of the enum and of that table must agree.
struct Entry {
    int kind = ENTRY_IMAGE;
    int line_no = 0;
    std::string text;   // the line, tokens joined by one space (hashed)
    std::string path;   // output, relative to --out
    // Set in main, not by the parser, because it also covers the font or the copy source, which
    // are looked up later.
    uint64_t hash = 0;
    // image
    int cell_w = 0, cell_h = 0, across = 0, down = 0;
    // Flags from the +alpha, +title and +each options; jpeg follows from the file extension.
    bool alpha = false, title = false, each = false, jpeg = false;
    // -1 means no +hue option was given, and make_image then takes a hue from the path's hash.
    int hue = -1;
    std::string label;
    std::vector<std::string> cell_labels;
    // music and sound
    int length_ms = 0, loop_ms = 0;
    // Index into SOUND_KINDS, checked by parse_sound before make_sound uses it.
    int sound_kind = 0;
    bool wave = false;
    // copy
    std::vector<std::string> sources;
};

// font_line is 0 until a font line is read, which is also how a second one is noticed.
struct Manifest {
    std::vector<Entry> entries;
    std::vector<std::string> font_sources;
    int font_line = 0;
};

// One FreeType instance per worker thread; the font bytes are shared.
struct FontContext {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

struct FontFile {
    std::string path;
    std::vector<unsigned char> bytes;
};

// Filled by load_font before the workers start and just read after that, so it needs no lock.
// FreeType reads a memory face straight from these bytes, so they must stay unchanged while a face
// is open.
FontFile g_font;
std::mutex g_log_mutex;

void log_error(const std::string& where, const std::string& what)
{
    // Workers report errors at the same time; the lock keeps each message in one piece.
    std::lock_guard<std::mutex> lock(g_log_mutex);
    std::fprintf(stderr, "make_data: %s: %s\n", where.c_str(), what.c_str());
}

// ------------------------------------------------------------------ helpers

uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull)
{
    // Passing an earlier result as h continues that hash, which is how main chains several
    // strings. The unsigned char matters: a signed byte of 0x80 or more would spread ones over the
    // upper bits.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex64(uint64_t v)
{
    // Sixteen digits and the closing zero. The fixed width lets read_stamp cut a line at column
    // 16: 255 becomes 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
    return buf;
}

// Small local generator: placeholder content only needs to differ per file.
struct Rng {
    uint64_t s;
    // A state of zero would stay zero through each shift and xor below, so a zero seed is swapped
    // for a fixed number.
    explicit Rng(uint64_t seed) : s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint32_t next()
    {
        // The same seed gives the same sequence, so callers get the same content on each run as
        // long as they draw in the same order.
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (uint32_t)(s >> 32);
    }
    // Gives 0 to n - 1, and 0 when n is not positive, which also avoids a division by zero.
    int below(int n) { return n > 0 ? (int)(next() % (uint32_t)n) : 0; }
    // The divisor is 2 to the power 32, so the result lies from 0 up to but not including 1.
    double unit() { return next() / 4294967296.0; }
};

// Folds ASCII capitals in s but not in tail, so tail must be given in lower case: "A.PNG" ends
// with ".png".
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

// Splits at spaces and tabs with no quoting, so a path in the manifest cannot contain a blank.
std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // With blanks at the end of the line j equals i, and no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Takes digits alone, no sign or blanks, and leaves out untouched when it fails.
bool parse_int(const std::string& s, int lo, int hi, int& out)
{
    // Nine digits give at most 999999999, which fits a 32-bit long, so the sum below cannot
    // overflow.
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
    // "1.5" splits into "1" and "5"; the fraction is padded to "500" and the result is 1500.
    // Without a dot, substr(0, npos) takes the whole string. ".5" is refused because parse_int
    // takes no empty text.
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (frac.size() > 3) return false;
    int w = 0, f = 0;
    if (!parse_int(whole, 0, max_ms / 1000, w)) return false;
    if (!frac.empty()) {
        while (frac.size() < 3) frac += '0';
        if (!parse_int(frac, 0, 999, f)) return false;
    }
    long ms = (long)w * 1000 + f;
    // Needed besides the check on the whole seconds: with a limit of 600000, "600.5" passes that
    // one and fails here. Zero is refused as well.
    if (ms <= 0 || ms > max_ms) return false;
    out_ms = (int)ms;
    return true;
}

// Output paths stay inside --out: relative, no "..", no empty parts.
bool safe_relative_path(const std::string& p)
{
    // A leading slash would make the path absolute, and a trailing one would name a folder.
    if (p.empty() || p[0] == '/' || p.back() == '/') return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        // Two slashes in a row give an empty part and are refused here, together with the dot
        // names.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // A line break inside a name would split its line in the stamp file, and a backslash is a
    // folder separator on Windows.
    for (unsigned char c : p)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

// Drops folders and the last extension: "a/b.tar.gz" gives "b.tar". A name whose one dot comes
// first, such as ".png", is kept whole.
std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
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
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart. After
    // an error out may hold part of the data.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Written beside the target and renamed over it, so a broken run never
// leaves a half-written file under a good name.  The per-run tag keeps two
// runs at once from writing into the same temporary file.
std::string g_temp_tag;

// The temporary name shares the target's folder, so the rename stays within one file system.
// read_manifest refuses outputs with this ending.
std::string temp_name(const std::string& target) { return target + "." + g_temp_tag + ".make_data.tmp"; }

bool commit_temp(const std::string& tmp, const std::string& target, std::string& err)
{
    std::error_code ec;
    // An existing target is replaced, which is what lets a changed entry be redone in place.
    fs::rename(tmp, target, ec);
    if (ec) {
        // The message is built before the clean-up, because fs::remove writes its own result into
        // ec.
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
    // fclose writes out what is still buffered, so it can fail when fwrite did not. It stands
    // first in the expression so that the file is closed in either case.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        err = "cannot write " + tmp;
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return commit_temp(tmp, target, err);
}

// ------------------------------------------------------------------ canvas

struct Rgb {
    // Components run from 0 to 1; values outside that range are clamped in Canvas::put.
    double r, g, b;
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<unsigned char> px;   // RGBA, straight alpha
    // Zeroed pixels are transparent black, so what an alpha image does not draw stays see-through.
    Canvas(int w_, int h_) : w(w_), h(h_), px((size_t)w_ * h_ * 4, 0) {}

    // Replaces the pixel, alpha included, where blend mixes with what is there. Points outside the
    // canvas are skipped, so callers may draw over the edge.
    void put(int x, int y, Rgb c, double a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &px[((size_t)y * w + x) * 4];
        p[0] = (unsigned char)std::lround(std::clamp(c.r, 0.0, 1.0) * 255);
        p[1] = (unsigned char)std::lround(std::clamp(c.g, 0.0, 1.0) * 255);
        p[2] = (unsigned char)std::lround(std::clamp(c.b, 0.0, 1.0) * 255);
        p[3] = (unsigned char)std::lround(std::clamp(a, 0.0, 1.0) * 255);
    }

    // Porter-Duff "over" with coverage a.
    void blend(int x, int y, Rgb c, double a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        unsigned char* p = &px[((size_t)y * w + x) * 4];
        // Black at a = 0.5 over opaque white: da = 1, oa = 1, k = 0.5, so each channel becomes 0.5
        // and is stored as 128. Over a transparent pixel k is 0 and the new colour is kept unmixed
        // with alpha a.
        double da = p[3] / 255.0;
        double oa = a + da * (1 - a);
        if (oa <= 0) return;
        double k = da * (1 - a);
        Rgb o{(c.r * a + p[0] / 255.0 * k) / oa, (c.g * a + p[1] / 255.0 * k) / oa,
              (c.b * a + p[2] / 255.0 * k) / oa};
        put(x, y, o, oa);
    }
};

Rgb hsv(double h, double s, double v)
{
    // Hues may be far above 360, since make_image adds a step for each cell; fmod keeps the sign
    // of its input, hence the correction for negative ones.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    // For h = 120 with s and v at 1: c = 1, x = 0, m = 0, and the third sixth of the circle gives
    // (0, 1, 0), pure green.
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
    Rgb r{0, 0, 0};
    if (h < 60) r = {c, x, 0};
    else if (h < 120) r = {x, c, 0};
    else if (h < 180) r = {0, c, x};
    else if (h < 240) r = {0, x, c};
    else if (h < 300) r = {x, 0, c};
    else r = {c, 0, x};
    return {r.r + m, r.g + m, r.b + m};
}

Rgb scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// The weights add up to 1, so the brightness of a colour within 0 to 1 stays in that range too.
double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// ------------------------------------------------------------------ text

std::vector<uint32_t> decode_utf8(const std::string& s)
{
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // The top bits of the first byte tell how many bytes follow: 0xE3 shifted right by 4 is
        // 14, so two. A stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The whole sequence must lie inside the string, or the loop below would read past its
        // end.
        bool ok = extra >= 0 && i + (size_t)extra < s.size();
        // Each following byte adds six bits: E3 81 82 starts at 3, becomes 0xC1 and ends as
        // 0x3042.
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char t = (unsigned char)s[i + k];
            if ((t & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (t & 0x3F);
        }
        // A bad byte becomes the replacement character and the scan moves on by one byte, so the
        // next good character is still found.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

typedef std::vector<std::vector<uint32_t>> Lines;

// Cuts a label at each '|' and drops blank parts: "A | | B" gives two lines, an empty label none.
// The byte '|' cannot occur inside a multi-byte UTF-8 character, so none is cut in half.
Lines split_label(const std::string& label)
{
    Lines lines;
    size_t start = 0;
    while (true) {
        size_t bar = label.find('|', start);
        std::string part = label.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!part.empty()) lines.push_back(decode_utf8(part));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return lines;
}

// A width of 0 tells FreeType to use the height for both. The size stays on the face, and the
// measuring functions below depend on the last one set.
bool set_px(FT_Face face, int px) { return FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px) == 0; }

int line_height(FT_Face face)
{
    // FreeType metrics are in 1/64 pixel and the descender is negative. 928 and -208 give 1136, or
    // 17.75 pixels; adding 63 before the shift rounds that up to 18.
    return (int)((face->size->metrics.ascender - face->size->metrics.descender + 63) >> 6);
}

int line_width(FT_Face face, const std::vector<uint32_t>& cps)
{
    long w = 0;
    for (uint32_t cp : cps) {
        // A glyph that cannot be loaded is skipped here and in render_lines alike, so measured and
        // drawn text agree.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_DEFAULT) != 0) continue;
        w += face->glyph->advance.x;
    }
    // Rounds up and adds one spare pixel: a sum of 650 units is a little over 10 pixels and gives
    // 11 + 1 = 12.
    return (int)((w + 63) >> 6) + 1;
}

// Leaves the face set to px, whatever the answer.
bool fits(FT_Face face, const Lines& lines, int px, int box_w, int box_h)
{
    if (!set_px(face, px)) return false;
    if ((int)lines.size() * line_height(face) > box_h) return false;
    for (const auto& l : lines)
        if (line_width(face, l) > box_w) return false;
    return true;
}

// Largest pixel size in [min_px, max_px] at which the lines fit, or 0.
int best_px(FT_Face face, const Lines& lines, int box_w, int box_h, int min_px, int max_px)
{
    // Covers a missing font and empty text as well, so callers can treat 0 as nothing to draw.
    if (!face || lines.empty() || box_w <= 0 || box_h <= 0) return 0;
    // Tries sizes from large to small and stops at the first that fits. Callers must set the size
    // again before measuring, since another search may have come in between.
    for (int px = max_px; px >= min_px; --px)
        if (fits(face, lines, px, box_w, box_h)) return px;
    return 0;
}

// One coverage byte per pixel, row by row: 0 is empty and 255 is full.
struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> a;
};

// The lines centred in a w x h coverage mask.
Mask render_lines(FT_Face face, const Lines& lines, int px, int w, int h)
{
    Mask m;
    m.w = w;
    m.h = h;
    m.a.assign((size_t)w * h, 0);
    if (!set_px(face, px)) return m;
    int lh = line_height(face);
    int asc = (int)(face->size->metrics.ascender >> 6);
    // With h = 40, two lines and a line height of 18, y0 is 2; an ascent of 14 then puts the
    // baselines at 16 and 34.
    int y0 = (h - lh * (int)lines.size()) / 2;
    for (size_t li = 0; li < lines.size(); ++li) {
        int pen = (w - line_width(face, lines[li])) / 2;
        int base = y0 + (int)li * lh + asc;
        for (uint32_t cp : lines[li]) {
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned yy = 0; yy < bm.rows; ++yy)
                for (unsigned xx = 0; xx < bm.width; ++xx) {
                    // bitmap_top counts upwards from the baseline while y grows downwards, hence
                    // the minus sign.
                    int x = pen + g->bitmap_left + (int)xx, y = base - g->bitmap_top + (int)yy;
                    // Parts of a glyph that stick out of the box are cut off, so nothing is
                    // written outside the mask.
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    // Fonts may carry ready-made 1-bit glyphs, which FreeType can return even when
                    // asked to render. Those pack eight pixels into a byte, leftmost in the
                    // highest bit, and are widened to 0 or 255.
                    unsigned char v = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                          ? ((bm.buffer[yy * bm.pitch + xx / 8] >> (7 - xx % 8)) & 1) * 255
                                          : bm.buffer[yy * bm.pitch + xx];
                    unsigned char& d = m.a[(size_t)y * w + x];
                    // Neighbouring glyph boxes may overlap; keeping the larger value stops an
                    // empty corner from wiping out the glyph before it.
                    d = std::max(d, v);
                }
            // The advance is in 1/64 pixel too and is cut to whole pixels, so the pen does not run
            // past the width that line_width measured.
            pen += (int)(g->advance.x >> 6);
        }
    }
    return m;
}

// Each pixel takes the largest value among itself and its eight neighbours, which thickens the
// text by one pixel all round. It reads m and writes a copy, so growth does not spread further
// within the pass.
Mask dilate(const Mask& m)
{
    Mask o = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            unsigned char v = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < m.w && yy < m.h) v = std::max(v, m.a[(size_t)yy * m.w + xx]);
                }
            o.a[(size_t)y * m.w + x] = v;
        }
    return o;
}

// Puts a mask centred on (cx, cy); rotated masks read bottom to top.
void stamp_mask(Canvas& cv, const Mask& m, int cx, int cy, bool rotated, Rgb c)
{
    // A rotated mask swaps its width and height before it is centred.
    int ow = rotated ? m.h : m.w, oh = rotated ? m.w : m.h;
    int x0 = cx - ow / 2, y0 = cy - oh / 2;
    for (int v = 0; v < m.h; ++v)
        for (int u = 0; u < m.w; ++u) {
            unsigned char a = m.a[(size_t)v * m.w + u];
            if (!a) continue;
            int x = rotated ? x0 + v : x0 + u;
            // Column 0 of the mask lands at the bottom: in a mask 10 wide, u = 0 goes to y0 + 9
            // and u = 9 to y0.
            int y = rotated ? y0 + (m.w - 1 - u) : y0 + v;
            cv.blend(x, y, c, a / 255.0);
        }
}

// box_w and box_h are meant along and across the text, so a caller that rotates it must swap them.
void draw_text(Canvas& cv, FT_Face face, const Lines& lines, int px, int box_w, int box_h, int cx, int cy,
               bool rotated, Rgb fg, Rgb edge)
{
    Mask m = render_lines(face, lines, px, box_w, box_h);
    // The thickened copy goes down first and the text over it, leaving an outline in the edge
    // colour. Text under 9 pixels gets no outline.
    if (px >= 9) stamp_mask(cv, dilate(m), cx, cy, rotated, edge);
    stamp_mask(cv, m, cx, cy, rotated, fg);
}

// ------------------------------------------------------------------ images

struct CellBox {
    int x, y, w, h, index;
};

// The label and the cell number, as large as the cell allows; a tall cell
// takes the text turned on its side when that reads larger.
void label_cell(Canvas& cv, FT_Face face, const CellBox& b, const Lines& main, const Lines& fallback, Rgb fg,
                Rgb edge)
{
    if (!face) return;
    int margin = b.w >= 24 && b.h >= 24 ? 3 : 1;
    int max_px = std::min(48, std::max(b.w, b.h));
    // The wanted text is tried first and the fallback second; the first that fits is drawn and
    // ends the function. When neither fits, the cell stays unlabelled.
    const Lines* options[2] = {&main, &fallback};
    for (const Lines* lines : options) {
        if (lines->empty()) continue;
        int bw = b.w - 2 * margin, bh = b.h - 2 * margin;
        int flat = best_px(face, *lines, bw, bh, MIN_LABEL_PX, max_px);
        // Sideways text is tried when the height is over one and a half times the width. A 20 x 60
        // cell has a margin of 1 and offers 18 x 58 upright and 58 x 18 turned.
        int side = b.h > b.w * 3 / 2 ? best_px(face, *lines, bh, bw, MIN_LABEL_PX, max_px) : 0;
        if (!flat && !side) continue;
        // On a tie the text stays upright.
        bool rotated = side > flat;
        int px = rotated ? side : flat;
        draw_text(cv, face, *lines, px, rotated ? bh : bw, rotated ? bw : bh, b.x + b.w / 2, b.y + b.h / 2, rotated,
                  fg, edge);
        return;
    }
}

void draw_plain_cell(Canvas& cv, const CellBox& b, Rgb fill, bool alpha)
{
    // The rim is the same hue at 45 percent brightness, so cell borders show in a sheet.
    Rgb rim = scaled(fill, 0.45);
    if (!alpha) {
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                // A frame one pixel wide along the cell's own edges; neighbouring cells thus show
                // two dark pixels between them.
                bool edge = x == 0 || y == 0 || x == b.w - 1 || y == b.h - 1;
                cv.put(b.x + x, b.y + y, edge ? rim : fill, 1.0);
            }
        return;
    }
    // Transparent background, an opaque ellipse with a dark rim.
    double rx = b.w / 2.0, ry = b.h / 2.0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            // Adding 0.5 takes the centre of the pixel, and dividing by the radius makes the
            // ellipse a unit circle, so d above 1 lies outside it.
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            double d = dx * dx + dy * dy;
            if (d > 1.0) continue;
            // The rim is what lies outside a second ellipse with radii one pixel shorter. The
            // check against 1.5 keeps tiny cells from dividing by zero when a radius is 1.
            double inner_x = rx > 1.5 ? (x + 0.5 - rx) / (rx - 1) : 0, inner_y = ry > 1.5 ? (y + 0.5 - ry) / (ry - 1) : 0;
            bool edge = inner_x * inner_x + inner_y * inner_y > 1.0;
            cv.put(b.x + x, b.y + y, edge ? rim : fill, 1.0);
        }
}

// A gradient that never goes dark, a big first line and smaller lines below.
void draw_title_cell(Canvas& cv, FT_Face face, const CellBox& b, double hue, const Lines& lines)
{
    Rgb top = hsv(hue, 0.65, 0.42), bottom = hsv(hue + 50, 0.45, 0.85);
    for (int y = 0; y < b.h; ++y) {
        // Runs from 0 in the top row to 1 in the bottom row; a cell one pixel high would otherwise
        // divide by zero.
        double t = b.h > 1 ? (double)y / (b.h - 1) : 0;
        Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
        for (int x = 0; x < b.w; ++x) cv.put(b.x + x, b.y + y, c, 1.0);
    }
    if (!face || lines.empty()) return;
    // With a single line rest is empty, best_px returns 0 for it, and neither gap nor lower block
    // is laid out.
    Lines head(lines.begin(), lines.begin() + 1), rest(lines.begin() + 1, lines.end());
    int bw = b.w * 9 / 10;
    int head_h = b.h * 2 / 5;
    // The first line gets a box of 40 percent of the height and a size up to 30 percent: in a
    // 480-pixel cell a box of 192 and at most 144. The other lines share 120 pixels at up to 33
    // each.
    int head_px = best_px(face, head, bw, head_h, MIN_LABEL_PX, std::max(MIN_LABEL_PX, b.h * 3 / 10));
    int rest_px = best_px(face, rest, bw, b.h / 4, MIN_LABEL_PX, std::max(MIN_LABEL_PX, b.h * 7 / 100));
    if (head_px) {
        // The search for the smaller lines has changed the face's size, so it is set again before
        // the height is read.
        set_px(face, head_px);
        head_h = line_height(face);
    } else {
        head_h = 0;
    }
    int rest_h = 0;
    if (rest_px) {
        set_px(face, rest_px);
        rest_h = line_height(face) * (int)rest.size();
    }
    int gap = rest_h ? std::max(2, head_px / 4) : 0;
    // Centres the block of both parts. With a height of 480, head 100, gap 20 and rest 60, the top
    // is at 150, the first line is centred at 200 and the rest at 300.
    int top_y = b.y + (b.h - head_h - gap - rest_h) / 2;
    Rgb fg{1, 1, 1}, edge = hsv(hue, 0.7, 0.2);
    if (head_px) draw_text(cv, face, head, head_px, bw, head_h, b.x + b.w / 2, top_y + head_h / 2, false, fg, edge);
    if (rest_px)
        draw_text(cv, face, rest, rest_px, bw, rest_h, b.x + b.w / 2, top_y + head_h + gap + rest_h / 2, false, fg,
                  edge);
}

bool write_png(const std::string& target, const Canvas& cv, std::string& err)
{
    std::string tmp = temp_name(target);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)cv.w;
    img.height = (png_uint_32)cv.h;
    img.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, which is how Canvas stores them. libpng's RGBA
    // format has straight alpha too, so the pixels need no conversion.
    if (!png_image_write_to_file(&img, tmp.c_str(), 0, cv.px.data(), 0, nullptr)) {
        err = std::string("cannot write PNG: ") + img.message;
        png_image_free(&img);
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return commit_temp(tmp, target, err);
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and jpeg_fail casts that to
// the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own handler ends the process on a fatal error. This one keeps the message and jumps
// back into encode_jpeg; an error_exit handler must not return to the library.
void jpeg_fail(j_common_ptr info)
{
    JpegError* e = (JpegError*)info->err;
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Plain C: nothing with a destructor lives across the setjmp.
bool encode_jpeg(FILE* f, const unsigned char* rgb, int w, int h, char* message, size_t message_size)
{
    jpeg_compress_struct c;
    JpegError e;
    // The handler is in place before jpeg_create_compress, because that call can fail as well.
    c.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = jpeg_fail;
    e.message[0] = 0;
    // setjmp gives 0 on the first pass and 1 when jpeg_fail jumps back, so this block is the error
    // path. It has to come before any library call that can raise an error.
    if (setjmp(e.jump)) {
        jpeg_destroy_compress(&c);
        std::snprintf(message, message_size, "%s", e.message);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 88, TRUE);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines moves next_scanline on, and that is what ends the loop.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = (JSAMPROW)(rgb + (size_t)c.next_scanline * w * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

bool write_jpeg(const std::string& target, const Canvas& cv, std::string& err)
{
    std::vector<unsigned char> rgb((size_t)cv.w * cv.h * 3);
    // JPEG has no alpha, so the fourth byte is dropped. parse_image refuses +alpha for JPEG paths,
    // so the cells drawn here are opaque.
    for (size_t i = 0, n = (size_t)cv.w * cv.h; i < n; ++i)
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = cv.px[i * 4 + k];
    std::string tmp = temp_name(target);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        err = "cannot create " + tmp;
        return false;
    }
    char message[JMSG_LENGTH_MAX + 1] = {0};
    bool ok = encode_jpeg(f, rgb.data(), cv.w, cv.h, message, sizeof message);
    // The file is closed here for both outcomes, as encode_jpeg does not close it. When fclose
    // alone fails, the message after the colon is empty.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        err = std::string("cannot write JPEG: ") + message;
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return commit_temp(tmp, target, err);
}

bool make_image(const Entry& e, FontContext& font, const std::string& target, std::string& err)
{
    Canvas cv(e.cell_w * e.across, e.cell_h * e.down);
    FT_Face face = font.face;
    // The path's hash gives a file the same colour on each run without a +hue option.
    double base_hue = e.hue >= 0 ? e.hue : (double)(fnv1a(e.path) % 360);
    std::string name = e.label.empty() ? base_name(e.path) : e.label;
    bool grid = e.across * e.down > 1;
    for (int row = 0; row < e.down; ++row)
        for (int col = 0; col < e.across; ++col) {
            int index = row * e.across + col;
            CellBox b{col * e.cell_w, row * e.cell_h, e.cell_w, e.cell_h, index};
            double hue = base_hue + index * 137.508;   // golden angle: neighbours never look alike
            Lines lines = split_label(name);
            // Title cells show their text without a cell number, even in a sheet of several.
            if (e.title) {
                draw_title_cell(cv, face, b, hue, lines);
                continue;
            }
            // The cells 2, 5, 8 and so on are darker, at 0.70 against 0.82 for the others.
            Rgb fill = hsv(hue, 0.55, 0.82 - 0.12 * (index % 3 == 2));
            draw_plain_cell(cv, b, fill, e.alpha);
            std::string number = std::to_string(index);
            // In a sheet the bare number stands in when label and number together do not fit; a
            // single image has no number.
            Lines fallback = grid ? Lines{decode_utf8(number)} : Lines{};
            if (e.each) {
                // With +each a cell shows its own label, taken whole without splitting at '|'.
                // Cells past the last label show their number: with two labels for four cells,
                // cells 2 and 3 read "2" and "3".
                lines = index < (int)e.cell_labels.size() ? Lines{decode_utf8(e.cell_labels[index])} : fallback;
                fallback.clear();
            } else if (grid) {
                lines.push_back(decode_utf8(number));
            }
            bool dark_text = luma(fill) > 0.55;
            Rgb fg = dark_text ? Rgb{0, 0, 0} : Rgb{1, 1, 1};
            Rgb edge = dark_text ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
            label_cell(cv, face, b, lines, fallback, fg, edge);
        }
    bool ok = e.jpeg ? write_jpeg(target, cv, err) : write_png(target, cv, err);
    // The picture has been written, but the entry counts as failed. It therefore stays out of the
    // stamp and is tried again on the next run.
    if (ok && !face) {
        err = "no label font: drawn without labels";
        return false;
    }
    return ok;
}

// ------------------------------------------------------------------ audio

enum Wave { WAVE_SINE, WAVE_TRIANGLE, WAVE_SQUARE, WAVE_PULSE, WAVE_ORGAN, WAVE_BELL, WAVE_COUNT };

// Band-limited by summing partials below the Nyquist guard.
double oscillator(int wave, double phase, double freq, double t_note)
{
    // 9922.5 Hz, a little below half the sample rate; partials above that half would fold back as
    // wrong tones.
    double limit = AUDIO_RATE * 0.45;
    switch (wave) {
    case WAVE_SINE: return std::sin(phase);
    case WAVE_TRIANGLE: {
        double s = 0;
        // Odd partials with alternating signs and falling with the square of k. At 2000 Hz, k = 1
        // and 3 are added, while k = 5 would be 10000 Hz and ends the loop.
        for (int k = 1, sign = 1; k <= 9 && k * freq < limit; k += 2, sign = -sign) s += sign * std::sin(k * phase) / (k * k);
        return s * 0.81;
    }
    case WAVE_SQUARE: {
        double s = 0;
        for (int k = 1; k <= 11 && k * freq < limit; k += 2) s += std::sin(k * phase) / k;
        return s * 0.7;
    }
    case WAVE_PULSE: {
        double s = 0;
        // The second sine sets the strength of each partial and is almost zero for k = 4 and 8.
        for (int k = 1; k <= 8 && k * freq < limit; ++k) s += std::sin(k * phase) * std::sin(k * 0.785398) / k;
        return s * 0.9;
    }
    case WAVE_ORGAN:
        return 0.6 * std::sin(phase) + (2 * freq < limit ? 0.3 * std::sin(2 * phase) : 0) +
               (4 * freq < limit ? 0.15 * std::sin(4 * phase) : 0);
    // A second sine at 3.5 times the phase bends the first. Its depth fades with the time since
    // the note began, so the tone starts bright and turns plain; no other wave uses t_note.
    case WAVE_BELL: return std::sin(phase + 1.8 * std::exp(-t_note * 5) * std::sin(3.5 * phase));
    }
    return 0;
}

// Note 69 is 440 Hz and twelve steps double it: 81 gives 880 and 57 gives 220.
double midi_freq(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack, decay and release are in seconds; sustain is the share of the peak that the decay
// settles towards.
struct Voice {
    int wave;
    double amp, attack, decay, sustain, release;
};

// Adds to the buffer and does not overwrite it, so notes and voices may overlap; synth_music
// scales the sum afterwards.
void add_note(std::vector<float>& buf, double start, double dur, double freq, const Voice& v)
{
    long n0 = (long)std::floor(start * AUDIO_RATE);
    // The note rings on for its release time after dur, so it can overlap the next one.
    long total = (long)((dur + v.release) * AUDIO_RATE);
    double phase = 0, step = TWO_PI * freq / AUDIO_RATE;
    for (long i = 0; i < total; ++i) {
        long at = n0 + i;
        // Samples before the buffer are skipped, but the phase still advances, so the audible part
        // starts where the wave really is.
        if (at < 0) {
            phase += step;
            continue;
        }
        if (at >= (long)buf.size()) break;
        double t = (double)i / AUDIO_RATE, env;
        if (t < v.attack) env = t / v.attack;
        else if (t < dur) env = v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
        else {
            // The level reached at the end of the held part. Starting the release from it avoids a
            // jump: with sustain 0.6, decay 0.4, attack 0.01 and dur 0.41 it is about 0.75.
            double held = v.sustain + (1 - v.sustain) * std::exp(-(dur - v.attack) / v.decay);
            env = held * (1 - (t - dur) / v.release);
        }
        buf[at] += (float)(v.amp * env * oscillator(v.wave, phase, freq, t));
        phase += step;
        // Keeps the phase small by taking off 64 whole turns. The bell's factor of 3.5 makes that
        // 224 whole turns, so no wave jumps here.
        if (phase > TWO_PI * 64) phase -= TWO_PI * 64;
    }
}

void add_tick(std::vector<float>& buf, double start, double amp, Rng& rng)
{
    // A tick lasts 1/40 second, or 551 samples.
    long n0 = (long)(start * AUDIO_RATE), n = AUDIO_RATE / 40;
    double lp = 0;
    for (long i = 0; i < n && n0 + i < (long)buf.size(); ++i) {
        if (n0 + i < 0) continue;
        double white = rng.unit() * 2 - 1;
        // lp follows the noise slowly, so white - lp keeps the fast part of it, which gives a dry
        // click.
        lp += (white - lp) * 0.5;
        buf[n0 + i] += (float)(amp * (white - lp) * std::exp(-(double)i / (n / 5.0)));
    }
}

// The first number in a row is how many notes the scale has; the rest are semitones above the
// root. Five-note rows are filled up with zeros that scale_note does not reach.
const int SCALES[6][8] = {{7, 0, 2, 4, 5, 7, 9, 11}, {7, 0, 2, 3, 5, 7, 8, 10}, {7, 0, 2, 3, 5, 7, 9, 10},
                          {5, 0, 2, 4, 7, 9},        {5, 0, 3, 5, 7, 10},        {7, 0, 2, 3, 5, 7, 8, 11}};
// One chord per bar, given as a scale degree counted from 0.
const int PROGRESSIONS[6][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 4, 5, 3}, {0, 0, 3, 4}, {0, 2, 3, 4}};

int scale_note(const int* scale, int root, int degree)
{
    int n = scale[0];
    // Rounds down for negative degrees too, so d stays within 0 to n - 1. In the first scale,
    // degree -1 gives octave -1 and d = 6, or root - 12 + 11; degree 9 gives octave 1 and d = 2,
    // or root + 16.
    int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int d = degree - octave * n;
    return root + 12 * octave + scale[1 + d];
}

// A four-bar theme per title, from the title's own seed: tempo, key, scale,
// chords, rhythm and timbres all differ, so a change of music is heard.  The
// theme starts at the loop point and repeats to the end, so the loop lands on
// its start; before it a soft pad plays.
std::vector<float> synth_music(const std::string& seed_name, int length_ms, int loop_ms)
{
    // Each choice below is drawn from this one generator, so adding, removing or moving a draw
    // changes the tunes that follow from it.
    Rng rng(fnv1a(seed_name));
    std::vector<float> buf((size_t)((long)length_ms * AUDIO_RATE / 1000), 0.0f);
    // Gives 78 to 147 beats a minute; beat is the length of one in seconds.
    double bpm = 78 + rng.below(70);
    double beat = 60.0 / bpm;
    int root = 50 + rng.below(14);
    const int* scale = SCALES[rng.below(6)];
    const int* prog = PROGRESSIONS[rng.below(6)];
    // Braces make C++ evaluate these values from left to right, so the order of the random draws
    // is fixed.
    Voice lead{rng.below(WAVE_COUNT), 0.30, 0.008 + rng.unit() * 0.03, 0.15 + rng.unit() * 0.4, 0.35, 0.05};
    Voice bass{rng.below(2) ? WAVE_SINE : WAVE_TRIANGLE, 0.28, 0.01, 0.4, 0.6, 0.06};
    Voice pad{WAVE_SINE, 0.10, 0.6, 1.5, 0.8, 0.4};
    Voice arp{rng.below(2) ? WAVE_BELL : WAVE_SINE, 0.09, 0.005, 0.08, 0.1, 0.04};
    bool use_arp = rng.below(2) == 0, use_ticks = rng.below(3) != 0, walking = rng.below(2) == 0;
    // Bit 0 is forced on, so a bar has a note on its first eighth and the list of onsets cannot be
    // empty.
    unsigned rhythm = 0x01u | (rng.next() & 0xFEu);   // onsets among the eight eighths of a bar

    struct Note {
        double at, dur;
        int note;
    };
    std::vector<Note> melody, low, arps;
    int degree = 7;
    for (int bar = 0; bar < 4; ++bar) {
        int chord = prog[bar];
        // The last bar keeps onsets in its first half, and its final note is held to the bar's
        // end. A rhythm with bits 0, 2, 4, 5 and 7 leaves 0 and 2 there.
        unsigned bar_rhythm = bar == 3 ? (rhythm & 0x0Fu) | 0x01u : rhythm;
        std::vector<int> onsets;
        for (int s = 0; s < 8; ++s)
            if (bar_rhythm & (1u << s)) onsets.push_back(s);
        for (size_t k = 0; k < onsets.size(); ++k) {
            // A note reaches to the next onset or to the end of the bar at 8; below it sounds for
            // 90 percent of that.
            int s = onsets[k], next = k + 1 < onsets.size() ? onsets[k + 1] : 8;
            // The first note of a bar is a chord tone one octave up; the others move by at most
            // two steps from the note before. The starting value of degree is therefore always
            // replaced before use.
            if (s == 0) degree = chord + scale[0] + 2 * rng.below(3);
            else degree += rng.below(5) - 2;
            // Keeps the melody within about two octaves: degrees 2 to 16 in a seven-note scale, 2
            // to 12 in a five-note one.
            degree = std::clamp(degree, 2, 2 * scale[0] + 2);
            melody.push_back({(bar * 8 + s) * beat / 2, (next - s) * beat / 2 * 0.9, scale_note(scale, root, degree)});
        }
        // A walking bass plays on all four beats, the other kind on beats 0 and 2.
        for (int q = 0; q < 4; q += walking ? 1 : 2) {
            // Offsets from the chord are 0, 2, 4 and 2 over the four beats.
            int d = chord + (q == 2 ? 4 : q == 1 || q == 3 ? 2 : 0);
            low.push_back({(bar * 4 + q) * beat, (walking ? 1 : 2) * beat * 0.85, scale_note(scale, root - 12, d)});
        }
        if (use_arp)
            for (int s = 0; s < 8; ++s)
                arps.push_back({(bar * 8 + s) * beat / 2, beat / 2 * 0.7, scale_note(scale, root + 12, chord + 2 * (s % 3))});
    }
    // Four bars of four beats; at 120 beats a minute that is 8 seconds.
    double theme = 16 * beat;
    double loop_s = loop_ms / 1000.0, total_s = length_ms / 1000.0;
    // A loop point of 0 means no lead-in, and the theme starts with the first sample.
    if (loop_s > 0) {
        for (int k = 0; k < 3; ++k) {
            Voice v = pad;
            // A short lead-in gets a quicker attack so that the pad is heard at all: 0.2 seconds
            // gives 0.11 in place of 0.6.
            v.attack = std::min(0.6, loop_s / 2 + 0.01);
            add_note(buf, 0, loop_s, midi_freq(scale_note(scale, root - 12, 2 * k)), v);
        }
        // Counted backwards from the loop point, so the ticks run straight into the theme's first
        // beat.
        for (double t = loop_s - beat; t >= 0 && use_ticks; t -= beat) add_tick(buf, t, 0.05, rng);
    }
    // The last repeat may run past the end; add_note and add_tick stop at the end of the buffer.
    for (double t0 = loop_s; t0 < total_s; t0 += theme) {
        for (const Note& n : melody) add_note(buf, t0 + n.at, n.dur, midi_freq(n.note), lead);
        for (const Note& n : low) add_note(buf, t0 + n.at, n.dur, midi_freq(n.note), bass);
        for (const Note& n : arps) add_note(buf, t0 + n.at, n.dur, midi_freq(n.note), arp);
        for (int b = 0; b < 16 && use_ticks; ++b) add_tick(buf, t0 + b * beat, b % 4 == 0 ? 0.09 : 0.05, rng);
    }
    // The loudest sample is brought to 0.35 whatever the number of voices. A silent buffer gets a
    // gain of 0, which avoids dividing by zero.
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    float gain = peak > 0 ? 0.35f / peak : 0;
    size_t fade = AUDIO_RATE / 30;
    for (size_t i = 0; i < buf.size(); ++i) {
        float g = gain;
        // The last 735 samples fall to almost zero. The test adds on the left because subtracting
        // from an unsigned size would wrap round in a buffer shorter than the fade.
        if (i + fade > buf.size()) g *= (float)(buf.size() - i) / fade;   // no click at the end
        buf[i] *= g;
    }
    return buf;
}

// ---- sound effects: one small function per kind, in a table.

struct SoundArgs {
    // The length of buf sets how long the effect is, and dur is that same length in seconds. The
    // functions add to the samples through the pointer although the struct itself is const.
    std::vector<float>* buf;
    double dur;    // seconds
    double pitch;  // per-file factor, so two effects of one kind differ
    Rng* rng;
};

typedef void (*SoundFn)(const SoundArgs&);

double fade_out(double t, double dur) { return std::max(0.0, 1.0 - t / dur); }

void sweep(const SoundArgs& a, int wave, double f0, double f1, double decay)
{
    std::vector<float>& b = *a.buf;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = (double)i / AUDIO_RATE, u = t / a.dur;
        // The pitch glides by equal ratios: from 900 to 220, the halfway point is about 445 Hz
        // before the pitch factor.
        double f = f0 * std::pow(f1 / f0, u) * a.pitch;
        // Three factors: a rise over the first 3 ms against a click, the decay, and a straight
        // fade that reaches zero at the end.
        double env = std::min(1.0, t / 0.003) * std::exp(-t * decay) * fade_out(t, a.dur);
        b[i] += (float)(env * oscillator(wave, phase, f, t));
        // The phase is summed step by step, so the changing frequency does not make the wave jump.
        phase += TWO_PI * f / AUDIO_RATE;
    }
}

void noise(const SoundArgs& a, double smooth, double decay, double swell)
{
    std::vector<float>& b = *a.buf;
    double lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = (double)i / AUDIO_RATE;
        // A smooth near 1 leaves the noise bright and a small one muffles it: se_hit uses 0.6 and
        // se_boom 0.08.
        lp += (a.rng->unit() * 2 - 1 - lp) * smooth;
        // swell stretches the rise over a share of the effect: 0.35 of one second gives a rise of
        // 0.353 seconds.
        double env = std::min(1.0, t / (0.003 + swell * a.dur)) * std::exp(-t * decay) * fade_out(t, a.dur);
        b[i] += (float)(env * lp * 2.0);
    }
}

void se_blip(const SoundArgs& a) { sweep(a, WAVE_SQUARE, 880, 880, 14); }
void se_click(const SoundArgs& a) { sweep(a, WAVE_PULSE, 1400, 1200, 40); }
void se_shot(const SoundArgs& a) { sweep(a, WAVE_PULSE, 1200, 500, 10); }
void se_zap(const SoundArgs& a) { sweep(a, WAVE_SQUARE, 500, 1300, 4); }
void se_rise(const SoundArgs& a) { sweep(a, WAVE_TRIANGLE, 300, 1100, 1); }
void se_fall(const SoundArgs& a) { sweep(a, WAVE_TRIANGLE, 900, 220, 3); }
void se_buzz(const SoundArgs& a)
{
    sweep(a, WAVE_SQUARE, 180, 170, 1);
    // Makes the loudness waver 14 times a second between 0.2 and 1.0 of the tone.
    for (size_t i = 0; i < a.buf->size(); ++i) (*a.buf)[i] *= (float)(0.6 + 0.4 * std::sin(TWO_PI * 14 * i / AUDIO_RATE));
}
void se_hit(const SoundArgs& a)
{
    // noise and sweep both add to the buffer, so the burst and the falling tone sound together.
    noise(a, 0.6, 25, 0);
    sweep(a, WAVE_SINE, 180, 70, 18);
}
void se_boom(const SoundArgs& a)
{
    noise(a, 0.08, 5, 0);
    sweep(a, WAVE_SINE, 90, 40, 6);
}
void se_hiss(const SoundArgs& a) { noise(a, 0.25, 2, 0.35); }
void se_chime(const SoundArgs& a)
{
    SoundArgs first = a, second = a;
    std::vector<float> tail(a.buf->size(), 0.0f);
    // The copy shares the original's buffer until this line; the second strike needs its own so it
    // can be moved in time.
    second.buf = &tail;
    sweep(first, WAVE_BELL, 1046, 1046, 9);
    second.pitch = a.pitch * 1.5;
    sweep(second, WAVE_BELL, 1046, 1046, 9);
    size_t half = a.buf->size() / 3;
    // The second strike enters after a third of the length, at 1.5 times the pitch, while the
    // first goes on at 30 percent.
    for (size_t i = half; i < a.buf->size(); ++i) (*a.buf)[i] = (*a.buf)[i] * 0.3f + tail[i - half];
}

struct SoundKind {
    const char* name;
    SoundFn fn;
};

// The names are the words the manifest uses, and the position in this table is what
// Entry::sound_kind stores.
const SoundKind SOUND_KINDS[] = {
    {"blip", se_blip}, {"click", se_click}, {"shot", se_shot}, {"zap", se_zap},   {"rise", se_rise},   {"fall", se_fall},
    {"buzz", se_buzz}, {"hit", se_hit},     {"boom", se_boom}, {"hiss", se_hiss}, {"chime", se_chime},
};
const int SOUND_KIND_COUNT = (int)(sizeof SOUND_KINDS / sizeof SOUND_KINDS[0]);

std::vector<float> synth_sound(const Entry& e)
{
    Rng rng(fnv1a(e.path) ^ 0x5EEDull);
    std::vector<float> buf((size_t)((long)e.length_ms * AUDIO_RATE / 1000), 0.0f);
    // Shifts the effect by -6 to +6 semitones, a factor of about 0.71 to 1.41. This draw comes
    // before the noise uses the same generator.
    SoundArgs a{&buf, e.length_ms / 1000.0, std::pow(2.0, (rng.below(13) - 6) / 12.0), &rng};
    SOUND_KINDS[e.sound_kind].fn(a);
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // Effects are brought to a peak of 0.5, louder than the 0.35 of the music; a silent one is
    // left alone.
    if (peak > 0)
        for (float& s : buf) s *= 0.5f / peak;
    return buf;
}

bool write_wave(const std::string& target, const std::vector<float>& pcm, std::string& err)
{
    std::vector<unsigned char> out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back((unsigned char)(v >> (8 * k)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back((unsigned char)v);
        out.push_back((unsigned char)(v >> 8));
    };
    uint32_t data_size = (uint32_t)(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // This size counts what follows the field itself: 36 more header bytes and the samples.
    u32(36 + data_size);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(AUDIO_RATE);
    // Bytes per second, with two bytes for each mono sample; the next two fields are the bytes per
    // frame and the bits per sample.
    u32(AUDIO_RATE * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data_size);
    // Going through int16_t keeps the two's complement bits: -1.0 becomes -32767 and is written as
    // 0x8001.
    for (float s : pcm) u16((uint32_t)(uint16_t)(int16_t)std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    return write_bytes(target, out.data(), out.size(), err);
}

bool write_ogg(const std::string& target, const std::vector<float>& pcm, const std::string& title, std::string& err)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The lowest quality the encoder takes at this rate: placeholders stay small.
    if (vorbis_encode_init_vbr(&vi, 1, AUDIO_RATE, -0.1f) != 0) {
        // A refused setup leaves vi unusable, so it is cleared and started afresh before the
        // second try.
        vorbis_info_clear(&vi);
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, 1, AUDIO_RATE, 0.0f) != 0) {
            vorbis_info_clear(&vi);
            err = "the Vorbis encoder refused the settings";
            return false;
        }
    }
    std::vector<unsigned char> out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The stream's serial number comes from the title and not from chance, so the same entry does
    // not get a new number on each run.
    ogg_stream_init(&os, (int)(fnv1a(title) & 0x7FFFFFFF));
    ogg_page og;
    ogg_packet op, head, comm, code;
    auto put_page = [&]() {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    // A Vorbis stream must open with these three packets, in this order, before any sound.
    vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comm);
    // The flush that follows closes the header pages, so the audio starts on a page of its own as
    // the format asks.
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) put_page();
    size_t pos = 0;
    const size_t chunk = 4096;
    bool done = false;
    while (!done) {
        size_t n = std::min(chunk, pcm.size() - pos);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input is over; the loop below then
            // drains what it still holds.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, (int)n);
            std::memcpy(in[0], pcm.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, (int)n);
            pos += n;
        }
        // One chunk may yield no block or several, so blocks, packets and pages are each drained
        // until none is left.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put_page();
                    if (ogg_page_eos(&og)) done = true;
                }
            }
        }
        // Ends the loop after the drain even if no page marked as the last one came out; the flush
        // after it writes what remains.
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&os, &og)) put_page();
    // Taken down in reverse order of setup; vi goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return write_bytes(target, out.data(), out.size(), err);
}

bool make_music(const Entry& e, FontContext&, const std::string& target, std::string& err)
{
    // The tune depends on the path and not on the length, so a longer version of a title keeps its
    // theme.
    std::vector<float> pcm = synth_music(e.path, e.length_ms, e.loop_ms);
    return e.wave ? write_wave(target, pcm, err) : write_ogg(target, pcm, base_name(e.path), err);
}

bool make_sound(const Entry& e, FontContext&, const std::string& target, std::string& err)
{
    std::vector<float> pcm = synth_sound(e);
    return e.wave ? write_wave(target, pcm, err) : write_ogg(target, pcm, base_name(e.path), err);
}

// First source that exists; its size and time join the line's hash.
std::string pick_source(const Entry& e, std::string* identity)
{
    // Sources are tried in manifest order, relative to the working directory and not to the output
    // folder. An empty result means that none exists.
    for (const std::string& s : e.sources) {
        std::error_code ec;
        if (!fs::is_regular_file(s, ec)) continue;
        // main asks for the identity to build the hash; make_copy passes null and needs just the
        // path.
        if (identity) {
            auto size = fs::file_size(s, ec);
            auto time = fs::last_write_time(s, ec).time_since_epoch().count();
            *identity = s + " " + std::to_string((unsigned long long)size) + " " + std::to_string((long long)time);
        }
        return s;
    }
    return "";
}

bool make_copy(const Entry& e, FontContext&, const std::string& target, std::string& err)
{
    std::string src = pick_source(e, nullptr);
    std::vector<unsigned char> bytes;
    if (src.empty()) {
        err = "none of the sources exists";
        return false;
    }
    if (!read_file(src, bytes)) {
        err = "cannot read " + src;
        return false;
    }
    return write_bytes(target, bytes.data(), bytes.size(), err);
}

typedef bool (*MakeFn)(const Entry&, FontContext&, const std::string&, std::string&);
// Indexed by Entry::kind, so the order must follow EntryKind.
const MakeFn MAKERS[] = {make_image, make_music, make_sound, make_copy};

// ------------------------------------------------------------------ manifest

bool parse_image(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    // w[0] is the entry word and w[1] the path, so the numbers start at w[2].
    if (w.size() < 6) {
        err = "image needs <path> <cell_w> <cell_h> <across> <down>";
        return false;
    }
    if (!parse_int(w[2], 1, 4096, e.cell_w) || !parse_int(w[3], 1, 4096, e.cell_h) ||
        !parse_int(w[4], 1, 256, e.across) || !parse_int(w[5], 1, 256, e.down)) {
        err = "cell size must be 1..4096 and the grid 1..256 cells each way";
        return false;
    }
    // Each factor may be within its limit and the product still too large: 3 cells of 4096 make
    // 12288.
    if ((long)e.cell_w * e.across > 8192 || (long)e.cell_h * e.down > 8192) {
        err = "image larger than 8192 pixels";
        return false;
    }
    e.jpeg = ends_with(e.path, ".jpg") || ends_with(e.path, ".jpeg");
    if (!e.jpeg && !ends_with(e.path, ".png")) {
        err = "image path must end in .png or .jpg";
        return false;
    }
    size_t i = 6;
    // Options must come before the label; the first word without a '+' ends them, and later words
    // belong to the label even if they start with one.
    for (; i < w.size() && w[i][0] == '+'; ++i) {
        const std::string& o = w[i];
        if (o == "+alpha") e.alpha = true;
        else if (o == "+title") e.title = true;
        else if (o == "+each") e.each = true;
        else if (o.rfind("+hue=", 0) == 0 && parse_int(o.substr(5), 0, 359, e.hue)) {
        } else {
            // A +hue with a bad number ends up here as well. Its own branch is empty because
            // parse_int has already stored the value in the condition.
            err = "unknown option " + o;
            return false;
        }
    }
    if (e.alpha && e.jpeg) {
        err = "+alpha needs a PNG";
        return false;
    }
    // A title cell is painted over its full area with the shared label, so neither transparency
    // nor separate labels would have an effect.
    if (e.title && (e.alpha || e.each)) {
        err = "+title does not combine with +alpha or +each";
        return false;
    }
    for (; i < w.size(); ++i) {
        // With +each one word is one label, so such labels hold no blanks; otherwise the words are
        // joined into a single label.
        if (e.each) e.cell_labels.push_back(w[i]);
        else e.label += (e.label.empty() ? "" : " ") + w[i];
    }
    if (e.each && (int)e.cell_labels.size() > e.across * e.down) {
        err = "+each has more labels than cells";
        return false;
    }
    return true;
}

bool parse_audio_kind(Entry& e, std::string& err)
{
    e.wave = ends_with(e.path, ".wav");
    if (!e.wave && !ends_with(e.path, ".ogg")) {
        err = "audio path must end in .ogg or .wav";
        return false;
    }
    return true;
}

bool parse_music(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() < 3 || w.size() > 4) {
        err = "music needs <path> <seconds> [loop_ms]";
        return false;
    }
    if (!parse_audio_kind(e, err)) return false;
    if (!parse_seconds(w[2], 600000, e.length_ms)) {
        err = "seconds must be above 0 and at most 600";
        return false;
    }
    // Without the fourth word loop_ms stays 0, and the theme starts at once.
    if (w.size() == 4 && !parse_int(w[3], 0, 590000, e.loop_ms)) {
        err = "loop_ms must be 0..590000";
        return false;
    }
    // Always a few seconds past the loop start, so the loop has something to play.
    e.length_ms = std::max(e.length_ms, e.loop_ms + 4000);
    return true;
}

bool parse_sound(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() != 4) {
        err = "sound needs <path> <ms> <kind>";
        return false;
    }
    if (!parse_audio_kind(e, err)) return false;
    if (!parse_int(w[2], 10, 10000, e.length_ms)) {
        err = "ms must be 10..10000";
        return false;
    }
    // The default of 0 is a real kind, so -1 marks a name that was not found.
    e.sound_kind = -1;
    for (int k = 0; k < SOUND_KIND_COUNT; ++k)
        if (w[3] == SOUND_KINDS[k].name) e.sound_kind = k;
    if (e.sound_kind < 0) {
        err = "unknown sound kind " + w[3];
        return false;
    }
    return true;
}

bool parse_copy(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() < 3) {
        err = "copy needs <dest> <source> [fallback...]";
        return false;
    }
    e.sources.assign(w.begin() + 2, w.end());
    return true;
}

// A parser fills err when it refuses a line; read_manifest goes by that text and not by the
// returned value.
typedef bool (*ParseFn)(Entry&, const std::vector<std::string>&, std::string&);

struct EntryType {
    const char* word;
    int kind;
    ParseFn parse;
};

const EntryType ENTRY_TYPES[] = {
    {"image", ENTRY_IMAGE, parse_image},
    {"music", ENTRY_MUSIC, parse_music},
    {"sound", ENTRY_SOUND, parse_sound},
    {"copy", ENTRY_COPY, parse_copy},
};

// Logs an error for a bad line and reads on, so one run shows the problems of the whole file. It
// returns false after any error, and main then stops before it writes anything.
bool read_manifest(const std::string& path, Manifest& m)
{
    std::vector<unsigned char> bytes;
    if (!read_file(path, bytes)) {
        log_error(path, "cannot read the manifest");
        return false;
    }
    std::string all(bytes.begin(), bytes.end());
    // Some editors put a UTF-8 mark at the start, which would otherwise stick to the first word.
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);
    bool ok = true;
    std::set<std::string> seen;
    size_t start = 0;
    int line_no = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // The last line may lack its line break.
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = split_words(line);
        // split_words returns no empty words, so looking at the first character is fine here.
        if (w.empty() || w[0][0] == '#') continue;
        std::string where = path + ":" + std::to_string(line_no);
        if (w[0] == "font") {
            if (w.size() < 2 || m.font_line) {
                log_error(where, w.size() < 2 ? "font needs <source> [fallback...]" : "a second font line");
                ok = false;
                continue;
            }
            m.font_sources.assign(w.begin() + 1, w.end());
            m.font_line = line_no;
            continue;
        }
        const EntryType* type = nullptr;
        for (const EntryType& t : ENTRY_TYPES)
            if (w[0] == t.word) type = &t;
        if (!type) {
            log_error(where, "unknown entry " + w[0]);
            ok = false;
            continue;
        }
        Entry e;
        e.kind = type->kind;
        e.line_no = line_no;
        e.path = w.size() > 1 ? w[1] : "";
        // Joining the words again means that changed spacing in the manifest does not change the
        // hash, and the output is not redone.
        for (const std::string& s : w) e.text += (e.text.empty() ? "" : " ") + s;
        std::string err;
        if (!safe_relative_path(e.path)) {
            err = "the output path must be relative and stay inside the output folder";
        } else if (ends_with(e.path, ".make_data.tmp")) {
            err = "reserved output name";
        } else if (!seen.insert(e.path).second) {
            err = "a second entry for " + e.path;
        } else {
            // Reached just for a usable path that has not come up before, so the parsers need not
            // check that again.
            type->parse(e, w, err);
        }
        if (!err.empty()) {
            log_error(where, err);
            ok = false;
            continue;
        }
        m.entries.push_back(e);
    }
    return ok;
}

// ------------------------------------------------------------------ stamp

std::map<std::string, std::string> read_stamp(const std::string& path)
{
    std::map<std::string, std::string> out;
    std::vector<unsigned char> bytes;
    // No stamp path or no file gives an empty map, and then each entry counts as out of date.
    if (path.empty() || !read_file(path, bytes)) return out;
    std::string all(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        // A line is sixteen hash digits, a space and the path, so it needs more than 17
        // characters. The heading and other lines are passed over.
        if (line.size() > 17 && line[16] == ' ' && line[0] != '#') out[line.substr(17)] = line.substr(0, 16);
    }
    return out;
}

bool write_stamp(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text = "# made by make_data: <hash of the manifest line> <output>\n";
    for (const std::string& l : lines) text += l + "\n";
    std::string err;
    // Goes through the temporary file too, so an interrupted run leaves the old stamp whole.
    if (!write_bytes(path, (const unsigned char*)text.data(), text.size(), err)) {
        log_error(path, err);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ main

bool load_font(const std::vector<std::string>& sources)
{
    for (const std::string& s : sources) {
        std::error_code ec;
        if (!fs::is_regular_file(s, ec)) continue;
        // An unreadable or empty font file is passed over and the next source gets its turn.
        if (!read_file(s, g_font.bytes) || g_font.bytes.empty()) continue;
        g_font.path = s;
        return true;
    }
    return false;
}

void open_font(FontContext& fc)
{
    if (g_font.bytes.empty()) return;
    // On failure the face stays null; make_image then still draws the picture but reports the
    // missing font.
    if (FT_Init_FreeType(&fc.lib) != 0) {
        fc.lib = nullptr;
        return;
    }
    // The 0 picks the first face in the file, which matters for font collections.
    if (FT_New_Memory_Face(fc.lib, g_font.bytes.data(), (FT_Long)g_font.bytes.size(), 0, &fc.face) != 0)
        fc.face = nullptr;
}

void close_font(FontContext& fc)
{
    // The face belongs to the library, so it goes first.
    if (fc.face) FT_Done_Face(fc.face);
    if (fc.lib) FT_Done_FreeType(fc.lib);
    fc.face = nullptr;
    fc.lib = nullptr;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: make_data --manifest <file> --out <folder> [--stamp <file>] [--jobs N] [--check]\n");
    return 2;
}

// A rough weight for sorting, not a time: 90 seconds of music weigh 91000, a 640 x 480 image 307,
// sounds and copies 1.
long cost(const Entry& e)
{
    if (e.kind == ENTRY_MUSIC) return 1000L + e.length_ms;
    if (e.kind == ENTRY_IMAGE) return (long)e.cell_w * e.cell_h * e.across * e.down / 1000;
    return 1;
}

}  // namespace

// Parses the options and the manifest, finds what is out of date, removes outputs no longer
// listed, makes the rest on several threads and writes the stamp. It returns 2 for bad options or
// a bad manifest, 1 when an output, a folder or the stamp failed, and 0 otherwise.
int main(int argc, char** argv)
{
    std::string manifest_path, out_dir, stamp_path;
    // The library may answer 0 when it cannot tell; that is raised to 1 below.
    int jobs = (int)std::thread::hardware_concurrency();
    bool check_only = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that stands last without its value matches no branch and ends in the usage
        // text.
        bool has_value = i + 1 < argc;
        if (a == "--manifest" && has_value) manifest_path = argv[++i];
        else if (a == "--out" && has_value) out_dir = argv[++i];
        else if (a == "--stamp" && has_value) stamp_path = argv[++i];
        else if (a == "--jobs" && has_value) {
            if (!parse_int(argv[++i], 1, 256, jobs)) return usage();
        } else if (a == "--check") check_only = true;
        else return usage();
    }
    if (manifest_path.empty() || (out_dir.empty() && !check_only)) return usage();
    if (jobs < 1) jobs = 1;
    {
        std::random_device rd;
        g_temp_tag = hex64((uint64_t)rd() << 32 | rd());
    }

    Manifest m;
    if (!read_manifest(manifest_path, m)) return 2;
    for (const Entry& e : m.entries)
        if (!stamp_path.empty() &&
            (fs::path(out_dir) / e.path).lexically_normal() == fs::path(stamp_path).lexically_normal()) {
            log_error(manifest_path + ":" + std::to_string(e.line_no), "the output is the stamp file");
            return 2;
        }
    if (check_only) {
        std::printf("make_data: %s: %zu entries\n", manifest_path.c_str(), m.entries.size());
        return 0;
    }
    {
        std::error_code ec;
        fs::create_directories(out_dir, ec);
        if (ec) {
            log_error(out_dir, "cannot create the folder: " + ec.message());
            return 1;
        }
    }

    bool any_image = false;
    // The font is looked up just when there are images, so a manifest of sounds alone gives no
    // message about a missing font.
    for (const Entry& e : m.entries) any_image = any_image || e.kind == ENTRY_IMAGE;
    std::string font_identity = "no font";
    if (any_image) {
        if (load_font(m.font_sources))
            font_identity = g_font.path + " " + std::to_string(g_font.bytes.size());
        else
            log_error(manifest_path, m.font_sources.empty() ? "no font line: images get no labels"
                                                            : "no font source exists: images get no labels");
    }

    std::map<std::string, std::string> stamp = read_stamp(stamp_path);
    std::vector<size_t> todo;
    std::vector<bool> done(m.entries.size(), false);
    std::set<std::string> listed;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        Entry& e = m.entries[i];
        std::string extra;
        if (e.kind == ENTRY_IMAGE) extra = font_identity;
        if (e.kind == ENTRY_COPY) pick_source(e, &extra);
        // Chains the version, the line and the extra part, so a change in any of them gives a new
        // hash. For images the extra part is the font's path and size, so labels are redone when
        // another font is found.
        e.hash = fnv1a(extra, fnv1a(e.text + "\n", fnv1a(std::string(GENERATOR_VERSION) + "\n")));
        listed.insert(e.path);
        std::error_code ec;
        auto it = stamp.find(e.path);
        // An entry is up to date when the stamp knows it, the hash is the same and the file is
        // still there; a deleted output is made again.
        if (it != stamp.end() && it->second == hex64(e.hash) && fs::is_regular_file(fs::path(out_dir) / e.path, ec))
            done[i] = true;
        else
            todo.push_back(i);
    }

    // What an earlier manifest made and this one no longer lists goes away.
    int removed = 0;
    for (const auto& [path, hash] : stamp) {
        // Paths from the stamp are checked like those of the manifest, so a line such as "../x" in
        // it removes nothing.
        if (listed.count(path) || !safe_relative_path(path)) continue;
        std::error_code ec;
        // Returns false for a file that was already gone, so it is not counted as removed.
        if (fs::remove(fs::path(out_dir) / path, ec)) ++removed;
    }

    bool dirs_ok = true;
    // Folders are made before the threads start, so the workers just write files.
    for (size_t i : todo) {
        std::error_code ec;
        fs::path parent = (fs::path(out_dir) / m.entries[i].path).parent_path();
        fs::create_directories(parent, ec);
        if (ec) {
            log_error(parent.string(), "cannot create the folder: " + ec.message());
            dirs_ok = false;
        }
    }
    if (!dirs_ok) return 1;

    // Longest first, so the long titles do not finish alone at the end.
    std::stable_sort(todo.begin(), todo.end(),
                     [&](size_t a, size_t b) { return cost(m.entries[a]) > cost(m.entries[b]); });
    // next++ hands each worker a different position, so no entry is made twice and no lock is
    // needed.
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    // char and not bool: vector<bool> packs several flags into one byte, and threads writing
    // neighbouring ones would disturb each other.
    std::vector<char> made(m.entries.size(), 0);
    auto worker = [&]() {
        FontContext fc;
        bool font_open = false;
        for (size_t k = next++; k < todo.size(); k = next++) {
            const Entry& e = m.entries[todo[k]];
            // A worker opens the font at its first image and does so once, even if that fails; one
            // that gets no image never opens it.
            if (e.kind == ENTRY_IMAGE && !font_open) {
                open_font(fc);
                font_open = true;
            }
            std::string err;
            std::string target = (fs::path(out_dir) / e.path).string();
            if (MAKERS[e.kind](e, fc, target, err)) {
                made[todo[k]] = 1;
            } else {
                // A failed entry is logged and counted, and the worker goes on with the next one.
                log_error(manifest_path + ":" + std::to_string(e.line_no), e.path + ": " + err);
                ++failed;
            }
        }
        close_font(fc);
    };
    // The main thread works too, so the pool holds one fewer: 8 jobs and 3 entries give 3 threads,
    // 2 of them in the pool. With nothing to do, worker runs once and returns.
    int threads = std::max(1, std::min(jobs, (int)todo.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    bool stamp_ok = true;
    if (!stamp_path.empty()) {
        // Built after the threads have joined, so made is complete. Failed entries are left out,
        // and the next run tries them again.
        std::vector<std::string> lines;
        for (size_t i = 0; i < m.entries.size(); ++i)
            if (done[i] || made[i]) lines.push_back(hex64(m.entries[i].hash) + " " + m.entries[i].path);
        stamp_ok = write_stamp(stamp_path, lines);
    }
    // With 10 entries, 4 to do and 1 failed, it reports 3 made, 6 up to date and 1 failed.
    std::printf("make_data: %zu entries: %zu made, %zu up to date, %d failed, %d removed\n", m.entries.size(),
                todo.size() - (size_t)failed.load(), m.entries.size() - todo.size(), failed.load(), removed);
    return failed.load() == 0 && stamp_ok ? 0 : 1;
}
