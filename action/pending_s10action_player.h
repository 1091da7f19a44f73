// Temporary declarations of the player routines the action scene and the
// stage set-up call, with the signatures the player work uses; stand-in bodies.
#pragma once

#include "stage/records.h"

// ---- Player record and status (PENDING: player) ----
int subweapon_level(int chara, int id);
int item_level(int id);
void player_status();

// ---- Movement, dispatch and blades (PENDING: player) ----
void player_main(int chara);
void blade_update(int pass);

// ---- Build and stats (PENDING: player) ----
void clamp_status();
void player_stats(int chara);
void save_build();
void fixed_build();
void vuzuriv_setup();
void vuzuriv_reset();
// The build back into the progress record, the five equipment ids into `equip_row`.
void restore_build(const Build& build, int equip_row);
// The equipment row save_build copied, so that the restore writes the ids back there.
extern int32_t saved_build_row;
