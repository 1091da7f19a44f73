/*
 * Defines the values these bosses keep between frames; having static storage, they all start at
 * zero.
 */
#include "boss/second/records.h"

int32_t anglay_idle_pick;
int32_t calm_idle_pick;
int32_t flor_idle_pick;
int32_t kcyan_idle_pick;
int32_t kei_idle_variant;
int32_t kotori_idle_variant;
int32_t weno_idle_variant;
int32_t luna_idle_roll;
int32_t sumire_idle_roll;
int32_t win_idle_roll;

int32_t every2_form2_start;

int32_t weno_wind_on;
int32_t weno_vortex_on;
int32_t weno_escorts_on;
int32_t weno_ghost_on;
