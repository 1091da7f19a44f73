// What the gallery takes from the free time that is not in the game yet.
#pragma once

// Title text of music title n, nullptr without one.
const char* music_title(int n);
// Starts character c's episode at its ft_episode_row / ft_episode_col.
void episode_start(int c);
