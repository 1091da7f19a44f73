// The training boss-HP charge.
#pragma once

#include <cstdint>

int32_t boss_hp_charge_due();   // 1 while a charge would start in this training fight
