// One line of text centred on x 320.
#pragma once

// In font slot `font_slot` and colour index `colour`; a text 500 px wide or more
// in its slot is drawn in slot 3 instead, centred by its width there.
void draw_center_text(int font_slot, const char* text, int colour, int y);
