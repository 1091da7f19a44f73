// The pause (scene 10): the captured frame with the pause menu, its skip
// rules and the mission window; retire and retry.
#pragma once

#include <cstdint>

constexpr int PAUSE_ENTRIES_MAX = 52;

void scene_pause();   // scene 10: the captured frame, drawn opaque
void pause_menu();    // each paused frame, run by the action check
// A vertical menu of up to 52 entries ended by nullptr, with a wrap-around cursor.
void draw_pause_menu(const char* const* entries);
void pause_retire(int return_scene);
void pause_retry(int return_scene);

// The skip entry's text, and whether a skip may start.
bool pause_skip_allowed(const char** text);
// The text of mission condition k of (stage, route) as the window shows it;
// `mark` is the condition's mark in the progress record.
const char* mission_condition_text(int kind, int stage, int route, int32_t mark);
