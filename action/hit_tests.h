// Contact tests of the action frame.
#pragma once

// 1 when a body of radius 35 moving to (x, y) touches the boss / enemy e.
int hit_boss_body(double x, double y);
int hit_enemy_body(double x, double y, int e);
