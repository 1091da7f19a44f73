// Second-part and final boss records: the values these bosses keep between
// frames beyond the boss record and its barrages (boss/records.h).
#pragma once

#include <cstdint>

// Idle variants of the sprite routines: random_int(6) drawn every 32 standing
// frames and kept for the whole run, never reset between fights. Replays depend
// on each routine keeping its own.
extern int32_t anglay_idle_pick;
extern int32_t calm_idle_pick;
extern int32_t flor_idle_pick;
extern int32_t kcyan_idle_pick;
extern int32_t kei_idle_variant;
extern int32_t kotori_idle_variant;
extern int32_t weno_idle_variant;
extern int32_t luna_idle_roll;
extern int32_t sumire_idle_roll;
extern int32_t win_idle_roll;

// gl.boss_time of the last frame of Every's first form on stage 17; her later
// forms count their time from it.
extern int32_t every2_form2_start;

// Weno's chapter flags, cleared and set again by weno_upkeep on every fighting frame.
extern int32_t weno_wind_on;      // act 111 may follow; side shots and cast colour 1
extern int32_t weno_vortex_on;    // act 121 may follow several callbacks
extern int32_t weno_escorts_on;   // weno_order_escorts works only while set
extern int32_t weno_ghost_on;     // stage 19 from form 3: weno_cross_spiral2 fades its bullets
