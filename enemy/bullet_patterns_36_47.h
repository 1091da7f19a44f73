// Bullet patterns 36 to 47: side streams, sweeping lines of origins, flowers,
// quarter crosses, random sprays, rings of random speed, arcs of origins and
// the backward fire of moving enemies.
#pragma once

void bullet_pattern_36(int g);   // alternating side streams
void bullet_pattern_37(int g);   // sweeping line of origins
void bullet_pattern_38(int g);   // three sweeping lines
void bullet_pattern_39(int g);   // six-way flowers
void bullet_pattern_40(int g);   // quarter crosses
void bullet_pattern_41(int g);   // curling spray
void bullet_pattern_42(int g);   // spray along the movement
void bullet_pattern_43(int g);   // ring of random speeds
void bullet_pattern_44(int g);   // arc of origins
void bullet_pattern_45(int g);   // backward fire
void bullet_pattern_46(int g);   // upward random fan
void bullet_pattern_47(int g);   // pulsing rings, additive
