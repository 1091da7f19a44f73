// Kei's routines that Boy's drivers share: the warp next to the player and the
// sprite rule of their sheets.
#pragma once

// Jumps on its second frame to a random point 50 px from the player, facing
// the player, and hands on to act 26 after frame 30.
void boss_warp_near_player();
void kei_frame();
