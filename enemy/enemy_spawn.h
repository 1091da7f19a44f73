// The enemy table's slot search and the spawners: waves, screens, children and
// the boss summons.
#pragma once

// The lowest free slot that owns no bullet group in use, -1 when none.
int enemy_alloc();
// Active enemies that were not spawned for the current screen.
int enemy_count();
// True for a kind that has act functions (0..69 less the empty rows).
bool enemy_kind_usable(int pattern);

// Once per action frame, before enemy_main.
void enemy_spawn();
// The rows of the screen about to scroll in; run by enemy_spawn at a scroll marker.
void enemy_spawn_screen();
void enemy_spawn_child(int pattern, double x, double y, int variant);
void enemy_summon(int hp_threshold, int interval, int pattern);
void enemy_summon_fixed(int pattern, int variant, int hp);
void enemy_summon_at(int pattern, int variant, int hp, double x, double y);
