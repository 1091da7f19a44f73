// Which way the boss faces, as the hit passes ask it, the damage the cursing
// boss hands back, and the sprite routine of Kiichi's sheet.
#pragma once

// The side the boss's sprites face: left on the closed range pi..2 pi of ang + pi/2.
bool boss_faces_left();

double boss_off_front_player();      // 0..pi between the facing side and the player
double boss_off_front_companion();   // the same toward companion unit 0
int boss_faces_player();
int boss_faces_point(double x, double y);
void boss_reflect_damage(double damage);
void kiichi_frame();
