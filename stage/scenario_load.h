// Loading scenario scripts into the scenario record, with the pre-scan that
// loads every face, body and picture a script names before it plays.
#pragma once

#include <cstddef>

void load_text(int stage, int route, int part);   // story texts, default-<part> when missing
void load_simu(int chara, int row, int column);   // lobby episodes of characters 1..5
void load_ss(int a, int b);                       // short stories, default-<b> when missing
// Every face, body and picture a script loaded.
void delete_script_graphics();

// Stores a script's bytes as lines (CR LF and ':' end a line as "@@", '/' drops
// to the next physical line, 0xFF ends reading). The row after the last stored
// line is left empty, which the engine reads as the end. Returns the lines stored.
int scenario_read_lines(const unsigned char* data, std::size_t size);
// The whole pre-scan from line 0; `once` selects the episode set (no stills).
void scenario_prescan(bool once, int part, int stage, int route);
void preload_text(int part, int stage, int route);   // one pre-scan step, stage set
void preload_text_once();                             // one pre-scan step, episode set

// The still file name of picture n (30..34) of a story text, nullptr for none.
const char* still_name(int route, int stage, int part, int n);
