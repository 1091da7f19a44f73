// Damage, graze and tension rules.
#pragma once

void graze_bonus_update();   // player.power_bonus from the tension
