// Act functions of enemy kinds 50 to 62, the cells of enemyact_table rows 50..62.
#pragma once

void enemyact_hanagami(int i);
void enemyact_kaigami(int i);
void enemyact_kusagami(int i);
void enemyact_hitogami_0(int i);
void enemyact_hitogami_2(int i);
void enemyact_s_kamagami_0(int i);
void enemyact_s_kamagami_1(int i);
void enemyact_s_kogami(int i);
