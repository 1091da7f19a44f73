// The HUD panel, boss gauges, enemy HP bars, off-screen marks, the stage
// caption and the full-screen flash. Several of them advance state once per
// drawn frame (the HP trail, hit flag, message timers, charge display, caption
// count and flash strength), so they run exactly once per pass of the driver.
#pragma once

void graph_hud();
void graph_enemy_hp();
void graph_offscreen_mark();
void graph_stage_caption();
void graph_flash();
// The five equipment slots inside the 48 x 48 box at (x, y); id 0 is empty.
// Mode 1 (the HUD) samples without filtering, any other mode bilinear.
void graph_equip(int mode, const int* ids, int x, int y);
