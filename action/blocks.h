// Stage blocks at run time: scrolling and waking, the per-type behaviour of
// the gameplay blocks, and their reactions to hits.
#pragma once

void block_main();                 // once per action frame, before the player step
void block_hit(int hitter, int b); // hitter: the shot's slot, or -1 for the blade combo
void block_wear(int b);            // an enemy or boss bullet stopped on block b

// The gameplay blocks in use, gl.block_num held to the table; the gimmicks follow them.
int blocks_in_use();
