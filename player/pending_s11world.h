// Calls into the player code the action scene engineer is building, and the
// companion queries whose neutral bodies come with it.
#pragma once

int subweapon_level(int chara, int id);              // PENDING: action scene
int item_level(int id);                              // PENDING: action scene
int shot_alloc();                                    // PENDING: action scene
void shot_homing(int shot_index, int range2, int mode);   // PENDING: action scene
void add_heal(int amount);                           // PENDING: action scene
int try_hyper_tension();                             // PENDING: action scene
int check_hyper_tension();                           // PENDING: action scene
int vuzuriv_has_ability(int unit, int id);           // PENDING: action scene (companions stub)
int vuzuriv_any_special(int id);                     // PENDING: action scene (companions stub)
