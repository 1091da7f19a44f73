// Bullet patterns 59 to 68: the backward fan that rides with a rush, bullets
// launched around the enemy that aim from their spot, the poison pair, the
// stepped spiral and the volleys of the large kinds.
#pragma once

void bullet_pattern_59(int g);   // backward fan during a rush
void bullet_pattern_60(int g);   // launched homing bullets
void bullet_pattern_61(int g);   // poison pair
void bullet_pattern_62(int g);   // stepped eight-way spiral
void bullet_pattern_63(int g);   // flanking homing bullets
void bullet_pattern_64(int g);   // double fans in bursts, curling
void bullet_pattern_65(int g);   // large slow shot
void bullet_pattern_66(int g);   // alternating triples
void bullet_pattern_67(int g);   // double fans in bursts
void bullet_pattern_68(int g);   // arc of origins, held aim
