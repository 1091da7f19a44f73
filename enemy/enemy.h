// Enemies and bullet groups: what the player's code calls.
#pragma once

int enemy_count();   // active enemies not from the screen spawner
