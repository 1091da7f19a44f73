// The four hit passes of the action frame, run in this order after the blade
// objects bound to the player.
#pragma once

void hit_shot();     // shots against enemies, the boss and bullets; then the blade swing
void hit_blade();    // blade objects against the player, enemies, the boss and bullets
void hit_bullet();   // bullets against the player and the companions; reflected ones against enemies and the boss
void hit_wall();     // the screen border and the solid blocks; finished groups and barrages are released
