// Temporary declarations of the player routines the action scene engineer is
// building, and the companion queries whose neutral bodies come with them.
#pragma once

int subweapon_level(int chara, int id);      // PENDING: action scene (player/player.h)
int item_level(int id);                      // PENDING: action scene (player/player.h)
int try_hyper_tension();                     // PENDING: action scene (player/player.h)
int check_hyper_tension();                   // PENDING: action scene (player/player.h)
int vuzuriv_has_ability(int unit, int id);   // PENDING: action scene (player/companions.h, companions stub)
int vuzuriv_any_special(int id);             // PENDING: action scene (player/companions.h, companions stub)
