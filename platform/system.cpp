// Time, random numbers, the on-screen log, text conversion and the few other
// operating-system services the game asks for.
#include "platform/cp932.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <deque>

extern char** environ;

// ---------------------------------------------------------------- options

namespace {
PlatformOptions g_options;
}

void platform_set_options(const PlatformOptions& options) { g_options = options; }
const PlatformOptions& platform_options() { return g_options; }

// ---------------------------------------------------------------- time

namespace {
int64_t g_virtual_frames = 0;
}

void system_advance_virtual_clock() { ++g_virtual_frames; }

int now_ms() {
    if (g_options.headless) {
        // Exactly 1000/60 ms per frame, truncated as the millisecond timer would be.
        return static_cast<int>((g_virtual_frames * 1000 / 60) & 0x7fffffff);
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return static_cast<int>(ms & 0x7fffffff);
}

void sleep_ms(int ms) {
    if (ms <= 0 || g_options.headless) return;
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// ---------------------------------------------------------------- random numbers

// MT19937 with the 1998 seeding: each state word takes the high halves of two
// steps of x = 69069 x + 1. Replays depend on this exact sequence.
namespace {
constexpr int MT_N = 624;
constexpr int MT_M = 397;
uint32_t mt[MT_N];
int mti = MT_N + 1;   // not seeded yet

void mt_regenerate() {
    constexpr uint32_t upper = 0x80000000u, lower = 0x7fffffffu, matrix = 0x9908b0dfu;
    int k = 0;
    for (; k < MT_N - MT_M; ++k) {
        const uint32_t y = (mt[k] & upper) | (mt[k + 1] & lower);
        mt[k] = mt[k + MT_M] ^ (y >> 1) ^ ((y & 1u) ? matrix : 0u);
    }
    for (; k < MT_N - 1; ++k) {
        const uint32_t y = (mt[k] & upper) | (mt[k + 1] & lower);
        mt[k] = mt[k + (MT_M - MT_N)] ^ (y >> 1) ^ ((y & 1u) ? matrix : 0u);
    }
    const uint32_t y = (mt[MT_N - 1] & upper) | (mt[0] & lower);
    mt[MT_N - 1] = mt[MT_M - 1] ^ (y >> 1) ^ ((y & 1u) ? matrix : 0u);
    mti = 0;
}
}  // namespace

void seed_random(int seed) {
    uint32_t x = static_cast<uint32_t>(seed);
    for (int i = 0; i < MT_N; ++i) {
        mt[i] = x & 0xffff0000u;
        x = 69069u * x + 1u;
        mt[i] |= (x & 0xffff0000u) >> 16;
        x = 69069u * x + 1u;
    }
    mt_regenerate();
}

uint32_t random_raw() {
    if (mti > MT_N) seed_random(4357);
    if (mti >= MT_N) mt_regenerate();
    uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

void random_state(uint32_t words[RANDOM_STATE_WORDS], int* next) {
    static_assert(RANDOM_STATE_WORDS == MT_N);
    for (int i = 0; i < MT_N; ++i) words[i] = mt[i];
    *next = mti;
}

int random_int(int max) {
    const uint32_t u = random_raw();
    // max + 1 taken as a signed 32-bit number, so 2147483647 + 1 wraps to -2^31
    // as a two's-complement 32-bit add; the draws of random_int(2147483647) then
    // come out zero or negative.
    const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(max) + 1u);
    const int64_t product = static_cast<int64_t>(u) * static_cast<int64_t>(range);
    return static_cast<int>(product >> 32);
}

uint32_t random_entropy() {
    uint32_t value = 0;
    if (getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
    // No entropy source: mix the clocks so two installs still differ.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint32_t>(ts.tv_nsec) ^ static_cast<uint32_t>(ts.tv_sec) * 2654435761u ^
           static_cast<uint32_t>(getpid());
}

// ---------------------------------------------------------------- text conversion

namespace {
std::string convert(const std::string& text, const char* to, const char* from, bool from_utf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    out.reserve(text.size() * 3 / 2 + 4);
    char buffer[1024];
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    while (in_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        const size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // Invalid or unmappable input: one '?' for the whole character.
            out.push_back('?');
            ++in;
            --in_left;
            while (from_utf8 && in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --in_left;
            }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

std::string cp932_to_utf8(const std::string& text) { return convert(text, "UTF-8", "CP932", false); }
std::string utf8_to_cp932(const std::string& text) { return convert(text, "CP932", "UTF-8", true); }

void print_stdout(const char* cp932_text) {
    const std::string s = cp932_to_utf8(cp932_text ? cp932_text : "");
    fwrite(s.data(), 1, s.size(), stdout);
    fflush(stdout);
}

void print_stderr(const char* cp932_text) {
    const std::string s = cp932_to_utf8(cp932_text ? cp932_text : "");
    fwrite(s.data(), 1, s.size(), stderr);
}

// ---------------------------------------------------------------- on-screen log

namespace {
constexpr int LOG_LINES = 80;
constexpr size_t LOG_BYTES = 255;
bool g_line_full = false;        // a character did not fit: the line takes no more
std::deque<std::string> g_log;   // the last entry is the line being written
bool g_line_open = false;        // the last line has no line feed yet

void log_new_line() {
    if (static_cast<int>(g_log.size()) >= LOG_LINES) g_log.pop_front();
    g_log.emplace_back();
    g_line_open = true;
    g_line_full = false;
}

// Appends CP932 bytes; returns what was kept, for the stderr mirror.
std::string log_append(const char* text) {
    std::string kept;
    for (size_t i = 0; text[i] != '\0';) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            if (!g_line_open) log_new_line();
            g_line_open = false;
            kept.push_back('\n');
            ++i;
            continue;
        }
        if (!g_line_open) log_new_line();
        const size_t len = cp932_char_len(text + i);
        std::string& line = g_log.back();
        if (!g_line_full && line.size() + len <= LOG_BYTES) {
            line.append(text + i, len);
            kept.append(text + i, len);
        } else {
            g_line_full = true;
        }
        i += len;
    }
    return kept;
}
}  // namespace

int print_debug_overlay(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return -1;
    const std::string kept = log_append(buffer);
    if (!kept.empty()) {
        const std::string utf8 = cp932_to_utf8(kept);
        fwrite(utf8.data(), 1, utf8.size(), stderr);
    }
    return 0;
}

void clear_debug_overlay() {
    g_log.clear();
    g_line_open = false;
    g_line_full = false;
}

int debug_overlay_line_count() { return static_cast<int>(g_log.size()); }

const char* debug_overlay_line(int index) {
    if (index < 0 || index >= static_cast<int>(g_log.size())) return "";
    return g_log[static_cast<size_t>(index)].c_str();
}

void debug_overlay_draw() {
    if (g_log.empty()) return;
    set_blend_mode(0, 255);
    set_draw_brightness(255, 255, 255);
    // The newest lines stay on screen once the log is taller than the picture.
    constexpr int visible = 480 / 16;
    const size_t first = g_log.size() > visible ? g_log.size() - visible : 0;
    int y = 0;
    for (size_t i = first; i < g_log.size(); ++i) {
        draw_text_format(0, y, make_color(255, 255, 255), "%s", g_log[i].c_str());
        y += 16;
    }
}

// ---------------------------------------------------------------- desktop services

int message_box(const char* text, const char* caption) {
    const std::string body = cp932_to_utf8(text ? text : "");
    const std::string title = cp932_to_utf8(caption ? caption : "");
    // Nobody could press OK without a display: headless, before the window, or on
    // the offscreen and dummy drivers a test or a virtual display runs on.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool no_display = g_options.headless || driver == nullptr || strcmp(driver, "offscreen") == 0 ||
                            strcmp(driver, "dummy") == 0;
    if (no_display || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), body.c_str(),
                                               video_window()) != 0) {
        fprintf(stderr, "[%s] %s\n", title.c_str(), body.c_str());
    }
    return 0;
}

int open_url(const char* url) {
    if (url == nullptr || strncmp(url, "https://", 8) != 0) return -1;
    for (const char* p = url; *p; ++p) {
        if (static_cast<unsigned char>(*p) <= 0x20 || *p == 0x7f) return -1;
    }
    if (g_options.headless) return 0;
    // The URL is one argument of xdg-open; no shell ever sees it.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url), nullptr};
    static std::deque<pid_t> started;   // reaped on later calls, never waited for
    for (auto it = started.begin(); it != started.end();) {
        it = (waitpid(*it, nullptr, WNOHANG) != 0) ? started.erase(it) : it + 1;
    }
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return -1;
    started.push_back(pid);
    return 0;
}

bool utf8_decode(const std::string& s, size_t* at, uint32_t* cp) {
    const size_t i = *at;
    if (i >= s.size()) return false;
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t v = 0;
    if (c < 0x80) {
        v = c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        v = c & 0x07;
    } else {
        return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size() && extra > 0) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((d & 0xC0) != 0x80) return false;
        v = (v << 6) | (d & 0x3F);
    }
    static const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (v < least[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    *at = i + 1 + static_cast<size_t>(extra);
    *cp = v;
    return true;
}
