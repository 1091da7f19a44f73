// The modal one-line text entry. It runs its own frame loop, so windows stay
// responsive and the harness keeps stepping while the game waits for it.
//
// The entry starts empty and never reads the caller's buffer (it may hold no
// terminator); the buffer is written only when the entry is confirmed. What the
// caller had drawn before the call stays behind the box as the backdrop.
#include "platform/constants.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int HEADLESS_IDLE_FRAMES = 600;   // nobody will type: give up as a cancel
constexpr int CARET_BLINK_FRAMES = 30;
constexpr int KEY_ENTER = 13, KEY_ESC = 27, KEY_BACKSPACE = 8;

struct Entry {
    int x, y;
    int box_w;
    bool masked;
    std::string text;
    int frame = 0;
};

std::string shown_text(const Entry& e) { return e.masked ? std::string(e.text.size(), '*') : e.text; }

void draw_backdrop(int backdrop) {
    if (backdrop > 0) draw_graphic(0, 0, backdrop, 0);
}

void draw_entry(const Entry& e) {
    const unsigned white = make_color(255, 255, 255);
    // Within the line box (y .. y + 17): callers put their label right above it.
    draw_box(e.x - 3, e.y, e.x + e.box_w + 3, e.y + 18, make_color(0, 0, 0), 1);
    draw_box(e.x - 3, e.y, e.x + e.box_w + 3, e.y + 18, white, 0);
    const std::string shown = shown_text(e);
    draw_text_format(e.x, e.y, white, "%s", shown.c_str());
    if ((e.frame / CARET_BLINK_FRAMES) % 2 == 0) {
        const int caret_x = e.x + std::max(0, measure_text_format("%s", shown.c_str())) + 1;
        draw_box(caret_x, e.y + 2, caret_x + 2, e.y + 16, white, 1);
    }
}

}  // namespace

int input_text_modal(int x, int y, int max_bytes, char* buffer, int cancel_allowed, int masked) {
    if (!buffer) return 0;
    const size_t limit = static_cast<size_t>(std::max(0, max_bytes));

    Entry entry{x, y, 0, masked != 0, {}, 0};
    const std::string widest(std::min<size_t>(std::max<size_t>(limit, 1), 255), 'W');
    entry.box_w = std::clamp(measure_text_format("%s", widest.c_str()), 16, std::max(16, SCREEN_W - x - 4));

    int backdrop = create_graphic(SCREEN_W, SCREEN_H);
    if (backdrop > 0 && capture_screen_to_graphic(0, 0, SCREEN_W, SCREEN_H, backdrop) != 0) {
        delete_graphic(backdrop);
        backdrop = -1;
    }

    const bool headless = platform_options().headless;
    int idle = 0;
    int result = 0;
    bool done = false;
    input_text_begin();
    while (!done) {
        if (process_messages() != 0) break;   // the window closed: the caller sees the quit
        bool any = false;
        for (int c = input_text_next(); c != -1 && !done; c = input_text_next()) {
            any = true;
            if (c == KEY_ENTER) {
                memcpy(buffer, entry.text.data(), entry.text.size());
                buffer[entry.text.size()] = '\0';
                result = 1;
                done = true;
            } else if (c == KEY_ESC) {
                done = cancel_allowed != 0;
            } else if (c == KEY_BACKSPACE) {
                if (!entry.text.empty()) entry.text.pop_back();
            } else if (c >= 0x20 && c <= 0x7E && entry.text.size() < limit) {
                entry.text.push_back(static_cast<char>(c));
            }
        }
        if (done) break;
        idle = any ? 0 : idle + 1;
        if (headless && idle >= HEADLESS_IDLE_FRAMES) break;
        clear_draw_target();
        draw_backdrop(backdrop);
        draw_entry(entry);
        present_frame();
        ++entry.frame;
    }
    input_text_end();

    // The caller goes on with its frame: give it back what it had drawn, with the
    // confirmed text left in place as the entry showed it.
    clear_draw_target();
    draw_backdrop(backdrop);
    if (result == 1) {
        const std::string shown = shown_text(entry);
        draw_text_format(x, y, make_color(255, 255, 255), "%s", shown.c_str());
    }
    if (backdrop > 0) delete_graphic(backdrop);
    return result;
}
