// Act functions of enemy kinds 40 to 46, the cells of enemyact_table rows 40..46.
#pragma once

void enemyact_kamagami_0(int i);
void enemyact_kamagami_1(int i);
void enemyact_p41_0(int i);
void enemyact_p41_2(int i);
void enemyact_sarugami(int i);
void enemyact_kyogami(int i);
void enemyact_sasogami(int i);
void enemyact_p45_0(int i);
void enemyact_p45_1(int i);
void enemyact_p45_2(int i);
void enemyact_p45_3(int i);
void enemyact_p46_0(int i);
void enemyact_p46_3(int i);

// The dash list shared by kamagami and s_kamagami: c over 21 frames.
int dash_cell(int cnt);
