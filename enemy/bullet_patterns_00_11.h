// Bullet patterns 0 to 11: the rush, aimed shots, sprays, rings and fans.
// Each takes the group index and is called once a frame while the group fires.
#pragma once

void bullet_pattern_00(int g);   // rush: the owner charges behind an invisible body bullet
void bullet_pattern_01(int g);   // aimed shots by schedule
void bullet_pattern_02(int g);   // fixed aimed line
void bullet_pattern_03(int g);   // accelerating aimed shots
void bullet_pattern_04(int g);   // rings of 15
void bullet_pattern_05(int g);   // random spray
void bullet_pattern_06(int g);   // slowing spray
void bullet_pattern_07(int g);   // single or twin shot
void bullet_pattern_08(int g);   // offset shots
void bullet_pattern_09(int g);   // double fan
void bullet_pattern_10(int g);   // sweeps
void bullet_pattern_11(int g);   // twin fans
