// What the boss does back when it is hit or a bullet of it breaks.
#pragma once

void boss_reflect_damage(double d);   // the cursing boss hands damage back to the player
void barrage_split(int i, int k);     // bullet i of barrage k leaves a smaller bullet
