// Neutral stand-ins until the free time brings its own.
#include "menu/free_time_pending.h"

const char* music_title(int) {
    return nullptr;   // TODO(owner: free time) the music title table
}

void episode_start(int) {
    // TODO(owner: free time) loads the episode's script and pictures and requests its music
}
