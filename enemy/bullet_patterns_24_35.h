// Bullet patterns 24 to 35: widening spreads, slowing spirals and the cannons
// that fire from points beside the enemy.
#pragma once

void bullet_pattern_24(int g);   // double fan
void bullet_pattern_25(int g);   // turning cross, slowing
void bullet_pattern_26(int g);   // slow crossing pairs
void bullet_pattern_27(int g);   // double spiral, slowing
void bullet_pattern_28(int g);   // widening triple
void bullet_pattern_29(int g);   // triple with inward cannons
void bullet_pattern_30(int g);   // cannon triple
void bullet_pattern_31(int g);   // closing cannons
void bullet_pattern_32(int g);   // narrowing pairs
void bullet_pattern_33(int g);   // pulsing cannons
void bullet_pattern_34(int g);   // two-stage cannons
void bullet_pattern_35(int g);   // shield cannon
