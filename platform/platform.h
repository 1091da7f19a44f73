// The game's only door to the machine: window, drawing, text, sound, input,
// files, time, random numbers and the on-screen log. Game code includes this
// header and nothing from SDL, FreeType, zlib, curl or POSIX.
//
// Conventions shared by every call below:
// - Graphic, sound and font handles are ints, never 0; a failed load gives -1.
//   Using -1, 0 or a deleted handle does nothing. Handles are never reused.
// - Text is CP932 (Shift-JIS) bytes; paths are CP932 relative to the game root.
// - Results follow the game library: 0 success, -1 failure, unless stated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- lifecycle

// Set before platform_init by main; the harness options live in harness.h.
struct PlatformOptions {
    bool headless = false;    // no window, no audio device, virtual clock
    bool no_pixels = false;   // headless: keep every draw call but rasterize nothing
    std::string root = ".";   // game folder (holds dat/ and etc/data/)
};
void platform_set_options(const PlatformOptions& options);
const PlatformOptions& platform_options();

int set_screen_mode(int width, int height, int color_bits, int refresh_hz);
int get_screen_color_bits();   // the depth asked for; 16 still renders 32-bit
void set_log_file_enabled(int on);   // the library's log file: always off here
void set_window_title(const char* text);
void set_windowed(int windowed);
void set_window_resizable(int resizable, int keep_aspect);
void set_window_icon(int resource_id);
void set_run_when_inactive(int on);
void set_graphic_create_option(int option);   // accepted, changes nothing
void disable_system_keys();                   // no system keys to block on Linux
void set_japanese_locale();                   // setlocale stand-in; never affects number formatting

int platform_init();       // 0 or -1
void platform_end();
int process_messages();    // nonzero once the window was closed
int clear_draw_target();   // nonzero on failure
void present_frame();      // draws the on-screen log over the frame, then shows it

// Scaling of the 640x480 game screen inside a resized window or full screen.
void set_integer_scaling(int on);
void set_fullscreen(int on);

// ---------------------------------------------------------------- graphics

constexpr int DRAW_BACK_BUFFER = -2;

int load_graphic(const char* path);
// Cuts `total` equal cells, numbered row by row, into handles[0..total-1].
int load_graphic_grid(const char* path, int total, int across, int down, int w, int h, int* handles);
// A new handle showing a sub-rectangle of another graphic.
int derive_graphic(int src, int x, int y, int w, int h);
int delete_graphic(int handle);        // frees any handle kind, sounds included
int delete_graphic_set(int first);     // frees the whole grid `first` came from
int get_graphic_size(int handle, int* w, int* h);   // outputs untouched on failure
int create_graphic(int w, int h);                   // blank, transparent
int create_draw_screen(int w, int h, int alpha);    // can be a draw target
int set_draw_target(int handle);                    // DRAW_BACK_BUFFER or a draw screen
// Copies the rectangle (x1,y1)-(x2,y2) of the current draw target into `dest`.
int capture_screen_to_graphic(int x1, int y1, int x2, int y2, int dest);
// Gaussian blur. strength is in hundredths: sigma = pixel_width * strength / 200.
int filter_graphic_gauss(int handle, int pixel_width, int strength);

int set_blend_mode(int mode, int param);   // 0 none, 1 alpha, 2 additive; param clamped 0..255
int set_draw_brightness(int r, int g, int b);   // each clamped 0..255
int set_draw_filter_mode(int mode);        // 0 nearest, 1 bilinear
int set_draw_area(int x1, int y1, int x2, int y2);

int draw_graphic(int x, int y, int handle, int transparent);
int draw_graphic_f(float x, float y, int handle, int transparent);
// Centre (w/2, h/2 in integers) at (cx, cy); positive angles turn clockwise.
// A negative scale mirrors through the centre; scale 0 draws nothing.
int draw_graphic_rotated(int cx, int cy, double scale, double angle, int handle, int transparent, int flip);
int draw_graphic_rotated_f(float cx, float cy, double scale, double angle, int handle, int transparent, int flip);
int draw_graphic_stretched(int x1, int y1, int x2, int y2, int handle, int transparent);
// Corners in the order top-left, top-right, bottom-right, bottom-left.
int draw_graphic_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent);
int draw_graphic_quad_f(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                        int handle, int transparent);
// Source rectangle (sx, sy, w, h) of the graphic drawn with its top-left at (x, y).
int draw_graphic_part_f(float x, float y, int sx, int sy, int w, int h, int handle, int transparent);

unsigned make_color(int r, int g, int b);
int draw_box(int x1, int y1, int x2, int y2, unsigned color, int fill);
int draw_line(int x1, int y1, int x2, int y2, unsigned color, int thickness);
int draw_circle(int x, int y, int r, unsigned color, int fill);
int draw_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, unsigned color, int fill);
int draw_pixel(int x, int y, unsigned color);

// The draw state as set (after clamping), for code that must restore it and for tests.
void get_draw_blend_mode(int* mode, int* param);
void get_draw_brightness(int* r, int* g, int* b);
int get_draw_filter_mode();
void get_draw_area(int* x1, int* y1, int* x2, int* y2);

// ---------------------------------------------------------------- draw-call log

// While the log runs, every draw call (sprites, primitives and text) is kept as
// it was made, with the draw state in force, also without pixels and also when
// the handle draws nothing. Tests check positions with it instead of pixels.
enum class DrawKind : uint8_t {
    Graphic,     // top-left at (x, y)
    Rotated,     // centre (x, y), scale, angle, flip
    Stretched,   // (x, y)-(x2, y2)
    Quad,        // corners qx/qy: top-left, top-right, bottom-right, bottom-left
    Part,        // top-left (x, y), source (sx, sy, w, h)
    Box,         // (x, y)-(x2, y2), fill
    Line,        // (x, y)-(x2, y2), fill = thickness
    Circle,      // centre (x, y), radius w, fill
    QuadFill,    // corners qx/qy, colour, fill
    Pixel,       // (x, y)
    Text,        // top-left (x, y), handle = font, colour, text (CP932, formatted)
};
struct DrawCall {
    DrawKind kind = DrawKind::Graphic;
    int handle = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    float qx[4] = {}, qy[4] = {};
    double scale = 1.0, angle = 0.0;
    int transparent = 0, flip = 0;
    int sx = 0, sy = 0, w = 0, h = 0;
    unsigned color = 0;
    int fill = 0;
    int blend = 0, blend_param = 255;   // the state in force
    int r = 255, g = 255, b = 255;
    int filter = 0;
    int area[4] = {0, 0, 0, 0};         // draw area x1, y1, x2, y2
    std::string text;
};
void draw_log_start();   // empties the log and keeps every later call
void draw_log_stop();    // stops keeping; the entries stay readable
void draw_log_clear();
const std::vector<DrawCall>& draw_log();

// ---------------------------------------------------------------- text

// Registers font file bytes for this process; the bytes are copied, so the
// caller may free its buffer at once. Returns the number of faces, 0 on failure.
int register_font_memory(const void* data, size_t size);
// `name` is the CP932 family name. Windows faces map to installed ones.
// type 0x13: anti-aliased with an edge. -1 for charset and edge size takes the default.
int create_font(const char* name, int size, int thickness, int type, int charset, int edge_size, int italic);
int delete_font(int font);
int draw_text_format_font(int x, int y, unsigned color, int font, const char* format, ...);
int draw_text_format_font_edge(int x, int y, unsigned color, unsigned edge_color, int font, const char* format, ...);
int measure_text_format_font(int font, const char* format, ...);
// The library's default font (16 px) for the few texts drawn without a slot.
int draw_text_format(int x, int y, unsigned color, const char* format, ...);
int measure_text_format(const char* format, ...);

// ---------------------------------------------------------------- sound

int set_sound_load_mode(int mode);       // accepted; every sound is decoded or streamed as fits
int load_sound(const char* path, int buffers);
constexpr int PLAY_BACK = 1;   // once, in the background
constexpr int PLAY_LOOP = 3;
int play_sound(int handle, int type, int restart);
int stop_sound(int handle);
int is_sound_playing(int handle);   // 1 when any buffer plays, 0 when none, -1 bad handle
int set_sound_loop_start(int handle, int ms);   // past the end: loops the whole sound
int set_sound_volume(int handle, int volume);   // 0..255, logarithmic as the game library
int get_sound_position(int handle);             // sample frames of the newest buffer, -1 on failure
int delete_sound(int handle);
// Volume in hundredths of a dB that set_sound_volume applies: trunc(1000 log10(v/255)).
int sound_volume_to_centibels(int volume);

// ---------------------------------------------------------------- input

// DirectInput key codes used by the game.
enum : int {
    KEY_ESCAPE = 0x01, KEY_1 = 0x02, KEY_2 = 0x03, KEY_3 = 0x04, KEY_4 = 0x05, KEY_5 = 0x06,
    KEY_6 = 0x07, KEY_7 = 0x08, KEY_8 = 0x09, KEY_9 = 0x0A, KEY_0 = 0x0B,
    KEY_Q = 0x10, KEY_W = 0x11, KEY_E = 0x12, KEY_R = 0x13, KEY_T = 0x14, KEY_Y = 0x15,
    KEY_U = 0x16, KEY_I = 0x17, KEY_O = 0x18, KEY_P = 0x19, KEY_RETURN = 0x1C, KEY_LCONTROL = 0x1D,
    KEY_A = 0x1E, KEY_S = 0x1F, KEY_D = 0x20, KEY_F = 0x21, KEY_G = 0x22, KEY_H = 0x23,
    KEY_J = 0x24, KEY_K = 0x25, KEY_L = 0x26, KEY_LSHIFT = 0x2A, KEY_Z = 0x2C, KEY_X = 0x2D,
    KEY_C = 0x2E, KEY_V = 0x2F, KEY_B = 0x30, KEY_N = 0x31, KEY_M = 0x32, KEY_RSHIFT = 0x36,
    KEY_LALT = 0x38, KEY_SPACE = 0x39, KEY_CAPSLOCK = 0x3A, KEY_F1 = 0x3B, KEY_F2 = 0x3C,
    KEY_F3 = 0x3D, KEY_F4 = 0x3E, KEY_F5 = 0x3F, KEY_F6 = 0x40, KEY_F7 = 0x41, KEY_F8 = 0x42,
    KEY_F9 = 0x43, KEY_F10 = 0x44, KEY_NUMLOCK = 0x45, KEY_F11 = 0x57, KEY_F12 = 0x58,
    KEY_KANA = 0x70, KEY_CONVERT = 0x79, KEY_NOCONVERT = 0x7B, KEY_KANJI = 0x94,
    KEY_RCONTROL = 0x9D, KEY_RALT = 0xB8, KEY_HOME = 0xC7, KEY_UP = 0xC8, KEY_PGUP = 0xC9,
    KEY_LEFT = 0xCB, KEY_RIGHT = 0xCD, KEY_END = 0xCF, KEY_DOWN = 0xD0, KEY_PGDN = 0xD1,
    KEY_INSERT = 0xD2, KEY_DELETE = 0xD3, KEY_LWIN = 0xDB, KEY_RWIN = 0xDC,
};
int get_all_key_states(char states[256]);   // 1 per key held
// Joypad 1 only. Bits: 1 down, 2 left, 4 right, 8 up, 0x10 << n for button n.
int get_pad_state();
int get_pad_hat();   // 1/100 degree clockwise from up, -1 centred
constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4;
int get_mouse_buttons();                 // bitmask of up to 8 buttons
int get_mouse_point(int* x, int* y);     // game-screen pixels through the letterbox; -1 on failure
int get_mouse_wheel();                   // notches since the last call, + away from the user
int set_mouse_point(int x, int y);
int set_mouse_cursor_visible(int visible);
// Blocks the frame loop with a one-line entry drawn at (x, y). ASCII only;
// max_bytes excludes the terminator. Returns 1 confirmed, 0 cancelled.
int input_text_modal(int x, int y, int max_bytes, char* buffer, int cancel_allowed, int masked);

// ---------------------------------------------------------------- files

// Archive-aware reading for game data: an archive "<folder>.nd" is tried before
// the plain file. file_open gives 0 on failure.
void set_archive_extension(const char* ext);
void set_archive_key(const char* key);   // the 12-character key setting
// Takes the key setting: QUORVETH_ARCHIVE_KEY, else the first line of etc/archive_key.
void use_archive_key_setting();
int file_open(const char* path);
int file_read_char(int handle);          // next byte, 0xFF at the end or on error
long file_size(const char* path);        // -1 when missing
int file_read(void* buffer, int size, int handle);   // bytes read
int file_close(int handle);
// The whole file as bytes through the same reader; false when it does not open.
// Readers treat a 0xFF byte as the end, as file_read_char reports both alike.
bool read_data_file(const char* path, std::vector<unsigned char>* out);

// Plain files (saves, replays, downloads) with CP932 paths relative to the root.
// Anything but a regular file (a FIFO, a device, a folder) is refused at once,
// as a file that does not open.
// Up to `size` bytes of the file into `buffer`: the bytes read, -1 when it does not open.
int read_file_bytes(const char* path, void* buffer, size_t size);
bool path_exists(const char* path);
int delete_file(const char* path);                 // a missing file is no error
int make_dir(const char* path);                    // creates parents too
// Names (not paths) in folder `dir` that match `pattern` (* and ?), sorted.
std::vector<std::string> list_files(const char* dir, const char* pattern);
int rename_no_replace(const char* from, const char* to);   // fails when `to` exists
// Renames over `to` and flushes the folder, so the new name survives a power cut.
int rename_replace(const char* from, const char* to);
// Written to a temporary file in the same folder, flushed and renamed over `path`.
int write_file_atomic(const char* path, const void* data, size_t size);
// Removes the temporary files that a write killed half-way left in folder `dir`
// (only the names the writers above make). The number removed.
int remove_stale_temp_files(const char* dir);
// Tests: once `bytes` more bytes went out, every file write fails as on a full
// disk; -1 (the default) lifts the limit.
void set_write_fault_after(long long bytes);
// gzip (zlib); a plain uncompressed file reads through as well. The bytes read,
// -1 when not opened. A damaged or cut stream still gives what decoded before
// the damage; `damaged`, when given, says whether that happened (or a read failed).
int read_gzip_file(const char* path, void* buffer, int max_bytes, bool* damaged = nullptr);
int write_gzip_file_atomic(const char* path, const void* data, size_t size);
int create_file_exclusive(const char* path);   // fd-like handle >0, -1 when it exists or fails
int write_exclusive(int handle, const void* data, size_t size);
int close_exclusive(int handle);

// ---------------------------------------------------------------- system

int now_ms();                  // milliseconds, 31 bits
void sleep_ms(int ms);         // nothing for ms <= 0; no real sleep when headless
void seed_random(int seed);
int random_int(int max);
uint32_t random_raw();         // the generator's next 32-bit output
// The generator's state for the world-state hash; reading it draws nothing.
// `next` is the index of the next state word used (625 before the first seed).
constexpr int RANDOM_STATE_WORDS = 624;
void random_state(uint32_t words[RANDOM_STATE_WORDS], int* next);
uint32_t random_entropy();     // from the operating system, for ids that must differ per install

// The on-screen log: 80 lines of 255 bytes, the oldest line dropped when full,
// mirrored to stderr in UTF-8. Text without "\n" continues the current line.
int print_debug_overlay(const char* format, ...);
void clear_debug_overlay();
int debug_overlay_line_count();
const char* debug_overlay_line(int index);

std::string cp932_to_utf8(const std::string& text);
// Unmappable characters become '?'.
std::string utf8_to_cp932(const std::string& text);
void print_stdout(const char* cp932_text);   // converted to UTF-8
void print_stderr(const char* cp932_text);   // converted to UTF-8
// Never blocks in headless mode. Returns 0.
int message_box(const char* text, const char* caption);
// https URLs only, started through xdg-open without a shell. 0 or -1.
int open_url(const char* url);

// ---------------------------------------------------------------- online transport

// One blocking HTTP exchange over libcurl. Certificate and host verification are
// always on (the system's store, plus the CA-file setting); redirects are never
// followed; no cookies; no Expect header; the proxy comes from the environment
// and loopback never goes through it. Bodies and parameters are never logged.
struct HttpCall {
    std::string method;                 // "GET" or "POST"
    std::string url;                    // http:// or https:// URL, query included
    std::string agent;                  // User-Agent
    std::vector<std::string> headers;   // whole header lines without line ends
    std::string body;                   // POST body bytes
    bool has_body = false;              // false: no body (a POST sends Content-Length 0)
    bool http10 = false;                // HTTP/1.0 instead of HTTP/1.1
    int connect_timeout_ms = 8000;
    std::string save_path;              // empty: the reply into HttpResult::body; else a new file
    size_t max_bytes = 1 << 20;         // reply size cap; above it the read fails
    // Text replies only: the body of any status is kept, and a longer body is
    // cut to its first max_bytes bytes instead of failing the read.
    bool keep_any_status = false;
};

enum class HttpOutcome {
    Ok,             // a status arrived; with 200 the whole body is in place
    InitFailed,     // the library could not start a transfer
    OpenFailed,     // the request could not be set up
    SendFailed,     // no status: refused, unreachable, TLS refused, timed out before the status
    StatusFailed,   // the server's answer carried no readable status
    ReadFailed,     // the body broke off, timed out, passed the cap or could not be written
    FileFailed,     // the target file could not be created (an existing one is left alone)
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::InitFailed;
    int status = 0;     // 0 until a status line arrived
    std::string body;   // text replies only; a non-200 body is not read (see keep_any_status)
    int error_code = 0;       // the library's code of a failed exchange, for log lines
    std::string error_text;   // its text; never holds a request's bytes
};

// A file reply is created exclusively once status 200 arrived, and deleted when
// the body breaks off or passes the cap.
HttpOutcome http_transfer(const HttpCall& call, HttpResult* result);

// Settings beside the renderer and scale settings:
// QUORVETH_SERVICE_HOST: host name or address with an optional ":port", nothing
//   else (any other value counts as empty; empty by default);
// QUORVETH_CA_FILE: one certificate file added to the system's store;
// QUORVETH_HTTP_TIMEOUT_MS: total time of one exchange, 30000 by default.
std::string service_host();
int http_total_timeout_ms();

// The JSON step of the online replies: parses a UTF-8 body and converts every
// string to CP932. 0, or -1 when the body is not valid UTF-8 or JSON, or not an
// array of strings (of arrays of strings for the table).
int json_string_list(const std::string& utf8, std::vector<std::string>* out);
int json_string_table(const std::string& utf8, std::vector<std::vector<std::string>>* out);

// ---------------------------------------------------------------- credentials

// The per-user credential store (the Secret Service on Linux). When none
// answers, a secret is kept for this session only and the log says so once.
// The bytes of `secret` up to n or its first 0 are kept under `key`; an empty
// secret removes the entry. 0 stored, 1 kept for the session only, -1 failure.
int credential_store(const char* key, const char* secret, size_t n);
// Fills `out` (n bytes, zero-padded) with the secret kept under `key`: 0, or -1 when there is none.
int credential_load(const char* key, char* out, size_t n);
struct CredentialBackend {
    int (*store)(const char* key, const char* secret, size_t n);
    int (*load)(const char* key, char* out, size_t n);
};
// Tests put their own back end in place; nullptr restores the system's.
void credential_set_backend(const CredentialBackend* backend);
