// Contact tests of the action frame.
#pragma once

int hit_boss_body(double x, double y);
int hit_enemy_body(double x, double y, int e);
int hit_blade_boss(int b);
