// Ai, the boss of story stage 11 (three forms) and of training and hard
// training row 11.
#pragma once

// The form's end in story forms 1 and 2 (act 200) and route 2's finale (act 202).
void ai_form_change();
void ai_final_burst();
void ai_frame();

// The act of the story choice after roll r in the form, before the HP tests.
int ai_story_band(int form, int r);
