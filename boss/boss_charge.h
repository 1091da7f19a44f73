// The training boss-HP charge.
#pragma once

// Play time at which the next charge is due.
int boss_hp_charge_limit();
