// The four hit passes of the action frame, in this order.
#pragma once

void hit_shot();
void hit_blade();
void hit_bullet();
void hit_wall();
