// A headless platform without pixels and the draw-call log, for tests that
// check what the drawing code asked for.
#pragma once

#include "platform/platform.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class DrawLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<TempRoot>();
        platform_ = std::make_unique<HeadlessPlatform>(root_->path, false);
        draw_log_start();
    }
    void TearDown() override {
        draw_log_stop();
        draw_log_clear();
        platform_.reset();
        root_.reset();
    }
    // A blank w x h graphic to stand for an image.
    static int graphic(int w = 8, int h = 8) { return create_graphic(w, h); }
    // The calls that drew handle h, in order.
    static std::vector<DrawCall> calls_of(int h) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : draw_log()) {
            if (c.handle == h && c.kind != DrawKind::Text) out.push_back(c);
        }
        return out;
    }
    static std::vector<DrawCall> calls_where(const std::function<bool(const DrawCall&)>& keep) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : draw_log()) {
            if (keep(c)) out.push_back(c);
        }
        return out;
    }
    std::unique_ptr<TempRoot> root_;
    std::unique_ptr<HeadlessPlatform> platform_;
};
