// Enemies and bullet groups: what the action frame calls.
#pragma once

void enemy_spawn();
void enemy_main();
int enemy_count();   // active enemies not from the screen spawner
void bullet_group_main();
