// make_data's shared records and the functions its parts call across files.
// See main.cpp for what the tool does.
//
// Every file of the tool is compiled with a CP932 execution charset: keep every
// narrow literal ASCII.  Labels come from the manifest as UTF-8 and stay UTF-8.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace make_data {

namespace fs = std::filesystem;

// Bump when the drawing or the synthesis changes, so old outputs are redone.
const char* const GENERATOR_VERSION = "make_data 1";

const int AUDIO_RATE = 22050;
const int MIN_LABEL_PX = 6;
// The synthesis's own 2*pi: every generated sound depends on its bits, so it
// stays this literal (the game's PI lives in platform/constants.h).
const double TWO_PI = 6.283185307179586;

// ------------------------------------------------------------------ records

enum EntryKind { ENTRY_IMAGE, ENTRY_MUSIC, ENTRY_SOUND, ENTRY_COPY };

struct Entry {
    int kind = ENTRY_IMAGE;
    int line_no = 0;
    std::string text;   // the line, tokens joined by one space (hashed)
    std::string path;   // output, relative to --out
    uint64_t hash = 0;
    // image
    int cell_w = 0, cell_h = 0, across = 0, down = 0;
    bool alpha = false, title = false, each = false, jpeg = false;
    bool panel = false;   // text is drawn over it: a plain panel, the label small in a corner
    double opacity = 1.0;   // of the shape; +faint makes it see-through
    int ground = -1;        // +ground=N: a landscape layer, solid below N% of the cell height
    int hue = -1;
    std::string label;
    std::vector<std::string> cell_labels;
    // music and sound
    int length_ms = 0, loop_ms = 0;
    int sound_kind = 0;
    bool wave = false;
    // copy
    std::vector<std::string> sources;
};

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

extern FontFile g_font;   // the label font's bytes, read once by main

void log_error(const std::string& where, const std::string& what);

// ------------------------------------------------------------------ helpers (helpers.cpp)

uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull);
std::string hex64(uint64_t v);

// Small local generator: placeholder content only needs to differ per file.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (uint32_t)(s >> 32);
    }
    int below(int n) { return n > 0 ? (int)(next() % (uint32_t)n) : 0; }
    double unit() { return next() / 4294967296.0; }
};

bool ends_with(const std::string& s, const char* tail);
std::vector<std::string> split_words(const std::string& line);
bool parse_int(const std::string& s, int lo, int hi, int& out);
// Seconds with at most three decimals, as whole milliseconds.
bool parse_seconds(const std::string& s, int max_ms, int& out_ms);
// Output paths stay inside --out: relative, no "..", no empty parts.
bool safe_relative_path(const std::string& p);
std::string base_name(const std::string& path);
bool read_file(const std::string& path, std::vector<unsigned char>& out);
// Written beside the target and renamed over it (see helpers.cpp).
extern std::string g_temp_tag;
std::string temp_name(const std::string& target);
bool commit_temp(const std::string& tmp, const std::string& target, std::string& err);
bool write_bytes(const std::string& target, const unsigned char* data, size_t size, std::string& err);

// ------------------------------------------------------------------ canvas (canvas.cpp)

struct Rgb {
    double r, g, b;
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<unsigned char> px;   // RGBA, straight alpha
    Canvas(int w_, int h_) : w(w_), h(h_), px((size_t)w_ * h_ * 4, 0) {}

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
        double da = p[3] / 255.0;
        double oa = a + da * (1 - a);
        if (oa <= 0) return;
        double k = da * (1 - a);
        Rgb o{(c.r * a + p[0] / 255.0 * k) / oa, (c.g * a + p[1] / 255.0 * k) / oa,
              (c.b * a + p[2] / 255.0 * k) / oa};
        put(x, y, o, oa);
    }
};

Rgb hsv(double h, double s, double v);
Rgb scaled(Rgb c, double k);
double luma(Rgb c);

// ------------------------------------------------------------------ text (text.cpp)

std::vector<uint32_t> decode_utf8(const std::string& s);
typedef std::vector<std::vector<uint32_t>> Lines;
Lines split_label(const std::string& label);
bool set_px(FT_Face face, int px);
int line_height(FT_Face face);
int line_width(FT_Face face, const std::vector<uint32_t>& cps);   // at the size set last
// Largest pixel size in [min_px, max_px] at which the lines fit, or 0.
int best_px(FT_Face face, const Lines& lines, int box_w, int box_h, int min_px, int max_px);
void draw_text(Canvas& cv, FT_Face face, const Lines& lines, int px, int box_w, int box_h, int cx, int cy,
               bool rotated, Rgb fg, Rgb edge);

// ------------------------------------------------------------------ the makers, one per entry kind

typedef bool (*MakeFn)(const Entry&, FontContext&, const std::string&, std::string&);
bool make_image(const Entry& e, FontContext& font, const std::string& target, std::string& err);   // images.cpp
bool make_music(const Entry& e, FontContext&, const std::string& target, std::string& err);        // audio.cpp
bool make_sound(const Entry& e, FontContext&, const std::string& target, std::string& err);        // sound_effects.cpp
bool make_copy(const Entry& e, FontContext&, const std::string& target, std::string& err);         // copy.cpp

// ------------------------------------------------------------------ audio (audio.cpp)

enum Wave { WAVE_SINE, WAVE_TRIANGLE, WAVE_SQUARE, WAVE_PULSE, WAVE_ORGAN, WAVE_BELL, WAVE_COUNT };

double oscillator(int wave, double phase, double freq, double t_note);
bool write_wave(const std::string& target, const std::vector<float>& pcm, std::string& err);
bool write_ogg(const std::string& target, const std::vector<float>& pcm, const std::string& title, std::string& err);

// ---- sound effects (sound_effects.cpp): one small function per kind, in a table.

struct SoundArgs;
typedef void (*SoundFn)(const SoundArgs&);

struct SoundKind {
    const char* name;
    SoundFn fn;
};

extern const SoundKind SOUND_KINDS[];
extern const int SOUND_KIND_COUNT;

// ------------------------------------------------------------------ copy (copy.cpp)

// First source that exists; its size and time join the line's hash.
std::string pick_source(const Entry& e, std::string* identity);

// ------------------------------------------------------------------ manifest (manifest.cpp)

bool read_manifest(const std::string& path, Manifest& m);

// ------------------------------------------------------------------ stamp (stamp.cpp)

std::map<std::string, std::string> read_stamp(const std::string& path);
bool write_stamp(const std::string& path, const std::vector<std::string>& lines);

}  // namespace make_data
