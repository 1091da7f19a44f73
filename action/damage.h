// Damage rules of the action frame.
#pragma once

void graze_bonus_update();
