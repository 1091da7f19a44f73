// Act functions of enemy kinds 0 to 9, the cells of enemyact_table rows 0..9.
#pragma once

void enemyact_sagami_0(int i);
void enemyact_sagami_1(int i);
void enemyact_sagami_2(int i);
void enemyact_sagami_3(int i);
void enemyact_egami_0(int i);
void enemyact_egami_1(int i);
void enemyact_egami_2(int i);
void enemyact_egami_3(int i);
void enemyact_mogami_0(int i);
void enemyact_mogami_1(int i);
void enemyact_mogami_3(int i);
void enemyact_togami(int i);
void enemyact_hatogami_0(int i);
void enemyact_hatogami_1(int i);
void enemyact_hatogami_2(int i);
void enemyact_hatogami_3(int i);
void enemyact_tsugami_0(int i);
void enemyact_tsugami_1(int i);
void enemyact_tsugami_3(int i);
void enemyact_morikami_0(int i);
void enemyact_morikami_2(int i);
void enemyact_uigami_0(int i);
void enemyact_uigami_1(int i);
void enemyact_kawakami_0(int i);
void enemyact_kawakami_2(int i);
void enemyact_hegami(int i);

// Mogami's walk and stand frames; yagami walks the same way.
void frame_mogami(int i);
