// Temporary declarations of routines that other engineers are building now.
#pragma once

int item_level(int id);   // PENDING: action scene (player/player_status.h)
