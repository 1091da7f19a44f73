// Menu scenes run frame by frame with scripted pad counts, over the draw log:
// each listed key's hold count rises while it stays listed, others drop to 0.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "tests/support/draw_fixture.h"

class MenuKeysTest : public DrawLogTest {
protected:
    using Key = int32_t KeyConfig::*;
    void SetUp() override {
        DrawLogTest::SetUp();
        gl = GameState{};
        std::memset(&progress, 0, sizeof progress);
        key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
        std::memset(pad, 0, sizeof pad);
        menu_alpha = 0;
    }
    // One frame of `scene` with `keys` down.
    template <class Scene>
    void frame(Scene scene, std::initializer_list<Key> keys = {}) {
        int32_t next[PAD_BUTTONS] = {};
        for (Key k : keys) next[key_config.*k] = pad[key_config.*k] + 1;
        std::memcpy(pad, next, sizeof pad);
        for (int32_t& r : se_request) r = 0;
        draw_log_clear();
        scene();
        ++gl.frame;
    }
    // A key pressed on one frame and let go on the next.
    template <class Scene>
    void tap(Scene scene, Key key) {
        frame(scene, {key});
        frame(scene);
    }
    // Texts drawn this frame, as CP932 bytes.
    static bool drew_text(const char* text) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text) return true;
        }
        return false;
    }
    static bool drew_text_at(const char* text, int x, int y) {
        for (const DrawCall& c : draw_log()) {
            if (c.kind == DrawKind::Text && c.text == text && c.x == x && c.y == y) return true;
        }
        return false;
    }
};
