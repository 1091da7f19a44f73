// The action scene (scene 100): the stage drivers, the world frame and the
// part-start and reset steps they share.
#pragma once

// Scene 100 of the scene table: the driver of the stage, several passes in a
// frame under replay fast-forward.
void scene_action();
// Driver passes this frame: 1, or 2, 5 or 9 while fast-forward is held.
int fast_forward_passes();
// A further pass may run only while the scene stays 100, no text started and
// the player neither fell nor asked to leave.
bool fast_forward_may_continue();
// Test and tool hook: called after every driver pass (its drawing included).
extern void (*action_pass_observer)();

void action_main(int stage, int route);      // story, training, hard training
void action_main_sp(int stage, int route);   // the special chapters
void action_update(int stage);               // one frame of the action world, then its drawing
void seed_stage();

void action_start();
void reset_for_boss();
void reset_for_mid_text();
void reset_for_end_text();
void release_stage_texts();

// Story steps the special chapters share.
void clear_blades();
void end_text_shake();                          // a script's shake ends with its text
void start_road_part(int stage, bool music);    // the opening text ended
void start_boss_part(int stage);                // the mid text ended
void story_mid_text(int stage, int route);      // the mid text after the road's required kills
