// Temporary declarations of routines that other engineers are building now.
#pragma once

#include <cstdint>

void enemy_stagger(int e);                                                      // PENDING: hits (action/damage.h)
void effect_stun(double x, double y, int frames, double size, int32_t* flag);   // PENDING: world (action/effects.h)
void effect_warp(double x, double y);                                           // PENDING: world (action/effects.h)
