// Act functions of enemy kinds 10 to 19, the cells of enemyact_table rows 10..19.
#pragma once

void enemyact_yagami_0(int i);
void enemyact_yagami_1(int i);
void enemyact_yagami_2(int i);
void enemyact_nukogami_0(int i);
void enemyact_nukogami_3(int i);
void enemyact_ikegami_0(int i);
void enemyact_ikegami_1(int i);
void enemyact_yomigami(int i);
void enemyact_tamagami(int i);
void enemyact_harigami_0(int i);
void enemyact_harigami_2(int i);
void enemyact_harigami_3(int i);
void enemyact_kamegami_0(int i);
void enemyact_kamegami_1(int i);
void enemyact_kamegami_2(int i);
void enemyact_kagegami(int i);
void enemyact_chiyogami_0(int i);
void enemyact_chiyogami_1(int i);
void enemyact_hachigami_0(int i);
void enemyact_hachigami_1(int i);
void enemyact_hachigami_2(int i);

// The frame rule of nukogami, also that of p45 and p46: c by steps over 32
// frames, plus `right` facing right.
void frame_nukogami_steps(int i, int right);
