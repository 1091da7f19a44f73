// The story rule that keeps certain bosses at 1 HP until their own script ends the fight.
#pragma once

// True when the boss of the current fight is held by a row of boss_hp_hold_table.
bool boss_hp_held();
void boss_hp_hold();   // once per action frame, after the pickups and item collection
