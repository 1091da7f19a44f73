// Temporary declarations of routines that other engineers are building now.
#pragma once

void enemy_stagger(int e);   // PENDING: hits (action/damage.h)
