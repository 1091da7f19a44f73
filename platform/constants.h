// Numbers every part of the game shares: the screen and the program's pi.
#pragma once

// The game screen; the action field is the top 640x352 of it.
constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// The program's own pi (not M_PI): facings are compared for equality against
// values made from it, so every angle constant derives from this one.
constexpr double PI = 3.141592653589788;
