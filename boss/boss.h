// The boss: what the player's code calls.
#pragma once

int boss_hp_charge_due();   // 1 while a charge would start in this training fight
