// The scenario text engine: prints a loaded script into the 8-row window, runs
// its '@' commands and the reader's keys, and draws the window.
#pragma once

void text_main();      // once per frame while a script runs: keys and advancing
void text_draw();      // once per frame after the scene's background
void text_command();   // one step at scenario.line / scenario.pos
void text_newline();
void text_put();
// Reads the number that makes up the rest of the stored line. False (target
// unchanged, position at the character) when a double-byte character stops it.
bool sub_fig(int* target);
// Copies the rest of the stored line, whole characters only, at most max_bytes.
void text_get_str(char* buffer, int max_bytes);
void choice_menu();

// Shared by the loader, the engine and the log, so that all three agree where a
// script ends and how a position moves on.
bool scenario_past_end();    // the position is after the last stored line
void scenario_advance();     // at a line's terminator: the next line at byte 0
bool scenario_at_command(char letter);   // '@' and the letter at the position
void text_step();            // text_command, the line advance and the question rule
void text_skip_command();    // past '@' and its letter, never past the terminator
void text_clear_window();    // the 8 rows emptied, the cursor at the first cell
bool text_is_command(char letter);   // the letter after '@' names a command
// Reads @Qf, @Qs and @Qt with their texts; true when the third answer was read.
bool text_read_answers();
