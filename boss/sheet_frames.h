// The sprite rule the sheets of Every, Boy, Jey and Ai share: the defeat and
// flinch poses, the poses a move or cast routine set this frame left alone,
// the walk cycle, and the standing cycle.
#pragma once

#include <cstdint>

struct SheetRule {
    bool left_closed;     // the left half includes q = 2 pi
    int flinch_frame;     // frame of act -2 on the left half (+3 on the right)
    int32_t* idle;        // kept random_int(6) of the 32-frame idle cycle; nullptr: the plain 36-frame cycle
    bool flinch_open = false;   // act -2 tests the half-open left half even when the defeat test is closed
};

void boss_sheet_frame(const SheetRule& rule);
