// The scenario log (scene 11) and the free-time event scene (scene 82).
#pragma once

void log_mode();        // the log over the darkened capture
void log_draw_step();   // one replay step at the script position
void log_scene();       // scene 11: capture_graphic at (0, 0), then log_mode
void text_scene();      // scene 82: an event script over its picture
