// Act functions of enemy kinds 30 to 37, the cells of enemyact_table rows 30..37.
#pragma once

void enemyact_kajigami(int i);
void enemyact_angami(int i);
void enemyact_ikagami(int i);
void enemyact_uogami(int i);
void enemyact_anogami_0(int i);
void enemyact_anogami_3(int i);
void enemyact_gongami(int i);
void enemyact_kabugami(int i);
void enemyact_opagami(int i);
