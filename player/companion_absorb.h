// Companion units that absorb what hits them.
#pragma once

int vuzuriv_curse_absorber();   // first present unit with ability 11, or -1
void vuzuriv_heal(int unit);
