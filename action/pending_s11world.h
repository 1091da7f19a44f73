// Calls into the hit tests and damage rules another engineer is building.
#pragma once

int hit_circle(double x1, double y1, double x2, double y2, double r1, double r2, double speed,
               double heading);   // PENDING: hits
int tension_up(int amount);       // PENDING: hits
void graze_gain();                // PENDING: hits
