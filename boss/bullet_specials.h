// Per-bullet specials of the boss barrages, by boss kind and behaviour, and
// what boss bullets do to the player's shots.
#pragma once

// 1 when the special moved the bullet itself (the mover then skips its step).
int barrage_special(int j, int k);
void barrage_erase_shots(int k, int j);
void barrage_deflect_shots(int k, int j);
void barrage_bomb(int j, int k);
// A shot hit bullet j of barrage k: a splitting bullet leaves its child.
void barrage_split(int j, int k);
