// Bullet patterns 48 to 58: held rings, long barrages, crosses of colour 0,
// narrowing fans, sideways pairs, half-size bullets and repeated 15-way rings.
#pragma once

void bullet_pattern_48(int g);   // held ring, turning bullets
void bullet_pattern_49(int g);   // held ring
void bullet_pattern_50(int g);   // random drizzle
void bullet_pattern_51(int g);   // leftward stream
void bullet_pattern_52(int g);   // long double cross
void bullet_pattern_53(int g);   // narrowing fans
void bullet_pattern_54(int g);   // sideways pairs
void bullet_pattern_55(int g);   // half-size sweep
void bullet_pattern_56(int g);   // half-size opposite pairs
void bullet_pattern_57(int g);   // slow turning triple
void bullet_pattern_58(int g);   // repeated 15-way rings
