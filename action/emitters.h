// Screen shake and the particle emitters of the action scene.
#pragma once

void shake_main();
void emitter_enemy(int i);
void emitter_boss();
void emitter_boss_random(double dy);
void emitter_companion(int u);
void emitter_main();
