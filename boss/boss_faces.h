// Which way the boss faces, for the shot and swing rules of the cursing boss.
#pragma once

int boss_faces_player();
int boss_faces_point(double x, double y);
double boss_off_front_companion();   // 0..pi toward the first companion unit
