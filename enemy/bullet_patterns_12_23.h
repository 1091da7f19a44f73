// Bullet patterns 12 to 23: crosses, sweeps, rosettes, parallel triples,
// horizontal fans and the fan walls of the large kinds.
#pragma once

void bullet_pattern_12(int g);   // turning cross
void bullet_pattern_13(int g);   // two counter-turning crosses
void bullet_pattern_14(int g);   // single sweep
void bullet_pattern_15(int g);   // cross with a slow twin
void bullet_pattern_16(int g);   // paired crosses
void bullet_pattern_17(int g);   // sweep and return
void bullet_pattern_18(int g);   // three-way rosettes
void bullet_pattern_19(int g);   // turning three-way, slowing
void bullet_pattern_20(int g);   // parallel triple
void bullet_pattern_21(int g);   // horizontal fan
void bullet_pattern_22(int g);   // fan wall
void bullet_pattern_23(int g);   // fan wall, spread lines
