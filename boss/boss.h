// The boss: what the action frame calls.
#pragma once

void boss_main(int stage);
void boss_hp_charge();
int boss_hp_charge_due();
