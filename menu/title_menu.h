// The title menu (scene 50), the reset and carry-over dialogs (5, 6, 7) and
// the two list helpers they share.
#pragma once

void title_menu();
void reset_menu();        // scene 5
void reset_confirm();     // scene 6
void carry_over_menu();   // scene 7

// The four title items at their places; up and down move the cursor with wrap.
void draw_title_list(int& cursor, const char* const items[4]);
// `choices` ends with an empty text (at most 52 are looked at).
void draw_yes_no(const char* const* choices, const char* question, int& cursor);

void stamp_version();
// Mission 1 of route 0 from the stage set-up.
void new_game();

// The title's LOAD item, its NEWGAME item and the carry-over of an old save.
void title_load();
void title_new_game();
void carry_over_convert();
// The rank of a rank count (0..8).
int rank_of_count(int count);
// The rank picture of progress.rank replaces the one shown.
void reload_rank_picture();
