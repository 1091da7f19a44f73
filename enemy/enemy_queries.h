// Queries on the enemy table.
#pragma once

int enemy_count();   // active enemies not from the screen spawner
