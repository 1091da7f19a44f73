// The pilot's way through a road and a boss fight: aim along a row at the
// nearest foe, keep a distance, shoot all the time, bomb when hurt or when the
// boss barrage thickens, and walk round the blocks when the field is empty.
#pragma once

#include <set>

// This frame's keys for the action scene; `last` are the keys held last frame.
void pilot_fight_keys(std::set<int>& keys, const std::set<int>& last, int frame);
// Enemy bullets in flight, of groups and barrages.
int pilot_enemy_bullets();
