// Act functions of enemy kinds 20 to 29, the cells of enemyact_table rows 20..29.
#pragma once

void enemyact_kanigami_0(int i);
void enemyact_kanigami_1(int i);
void enemyact_haigami(int i);
void enemyact_puragami(int i);
void enemyact_kopuragami(int i);
void enemyact_takogami_0(int i);
void enemyact_takogami_1(int i);
void enemyact_takogami_2(int i);
void enemyact_takogami_3(int i);
void enemyact_kaegami(int i);
void enemyact_keragami_0(int i);
void enemyact_keragami_3(int i);
void enemyact_meregami(int i);
void enemyact_tagami_0(int i);
void enemyact_tagami_1(int i);
void enemyact_tagami_2(int i);
void enemyact_tagami_3(int i);
void enemyact_kogami_0(int i);
void enemyact_kogami_2(int i);

// Kogami's frames, which s_kogami shares.
void frame_kogami(int i);
// A p41 of variant 2 warps in 100 px toward the player (kogami, s_kogami).
void summon_p41_toward_player(int i);
