// Companion units: what the player step, the stage set-up and the rest of the
// game call.
#pragma once

#include "player/records.h"

void vuzuriv_main();

// Queries: 1 when the unit is present with that ability or special; the "any"
// forms test unit 0, then unit 1.
int vuzuriv_has_ability(int unit, int id);
int vuzuriv_any_ability(int id);
int vuzuriv_has_special(int unit, int id);
int vuzuriv_any_special(int id);

// Record files and sprite sheets.
// Slot 1..99 of the own (folder 0) or downloaded (folder non-zero) folder into
// `out`: 0 usable, -1 unusable, missing or unreadable.
int vuzuriv_read(VuzurivRecord* out, int folder, int slot);
// The record file's own check: upper bounds only, as the service writes them.
bool vuzuriv_in_bounds(const VuzurivRecord& r);
void vuzuriv_load_active();
int vuzuriv_next_slot(int folder);
void vuzuriv_dl_compact();
void vuzuriv_import();
void load_vuzuriv_graph(int type, int variant, int* handles);
// The slot file's name ("dat/vuzuriv/vuzuriv%d.dat" or the downloaded one).
void vuzuriv_slot_path(char* out, int size, int folder, int slot);
// Writes the first `bytes` of a record file, gzip or raw. The game never
// writes one; the record tool and the tests do.
int vuzuriv_write(const char* path, const VuzurivRecord& r, bool gzip, int bytes = 60);

// Targets and aims (shot convention: 0 up, pi/2 right).
int nearest_target(double* out_x, double* out_y, double x, double y);
double vuzuriv_aim(double x, double y);          // 0.0 with no target
double vuzuriv_aim_facing(double x, double y);   // pi/2 or 3pi/2; 0.0 with no target
