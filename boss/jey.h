// Jey, the boss of story stages 9 and 10 and of training and hard training
// row 10: blast marks that kind 11's special arms into bursts, flank shots,
// and the scripted blasts of the story.
#pragma once

void jey_flank_shot();
void jey_flank_spread();
void jey_big_shot();
void jey_mark_scatter();
void jey_mark_sweep();
void jey_mark_burst();
void jey_mark_cross();
void jey_mark_line();
void jey_mark_rain();
void jey_mark_mix();
// The scripted blast that knocks the player down and raises gl.section (act 200).
void jey_blast_event();
// The unavoidable blast of stage 10's act 101.
void jey_blast();
void jey_frame();

// Variants of the choice: 0 story stage 9, 1 story stage 10, 2 training, 3 hard training.
int jey_band_act(int variant, int r);
// Whether the route's stage-9 flag is set, as the stage-9 fight and its set-up read it.
bool jey_route_cleared();
