// Presents: the shop's second tab and the lobby's giving screen (sub-screen 3).
#pragma once

constexpr int PRESENT_KINDS = 9;

// names[0] "BACK"; names[n] the kind's name with on_sale[n] = 1 when it is on
// sale, else "？？？" with on_sale[n] untouched (the caller clears the flags).
void present_names(const char* names[PRESENT_KINDS + 1], int on_sale[PRESENT_KINDS + 1]);
int present_shop();   // 1 when BACK was chosen
// The kind given to character c this frame (previous: the kind given before
// it, -1 none), or 0.
int give_present(int c, int* previous);
