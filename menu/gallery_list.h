// The list window three gallery sub-screens share, and those sub-screens.
#pragma once

constexpr int GALLERY_LIST_LINES = 11;

// The row shown on line k (0..10) of a list of N rows with the cursor on row c;
// 0 for a filler line ("？？？" between a short list's last item and BACK).
int gallery_list_row(int n, int c, int line);
// Draws the list: rows 1..N - 1 are `texts`[row] (nullptr shows "？？？"), row N is BACK.
void gallery_list(int n, int c, const char* const* texts);
// The cursor mark's blink: alpha 50 alone on frames whose counter mod 40 is above 37.
void gallery_cursor_mark(int x, int y);

void music_room();       // sub-screen 3
void episode_viewer();   // sub-screen 1
void ss_menu();          // sub-screen 2
void cg_viewer();        // sub-screen 0
void gallery_menu();     // scene 90
void ss_reader();        // scene 83
void episode_replay();   // scene 84

// Fills episode_item and episode_title_list for the character episode_cursor;
// gives the rows (episodes + 1 for BACK).
int episode_titles();
// Sets up short story `number` of set `set` for scene 83.
void ss_start(int set, int number);

// The music room's rows: title numbers 1..199 bought, in rising order, into
// `titles`; gives their number.
int music_room_rows(int titles[200]);
// The composer credit of title n.
const char* music_composer(int n);
