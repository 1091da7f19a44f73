// Titles of the music by title number (the title_num of play_bgm), shared by
// the music shop and the music room.
#pragma once

#include <array>

constexpr int MUSIC_TITLES = 200;   // numbers 0..199; only 1..185 have titles

// nullptr where a number has no title.
extern const std::array<const char*, MUSIC_TITLES> music_title;
// The title of `n`, or "？？？" for a number without one (also outside 0..199).
const char* music_title_text(int n);
