// Scene 27: what a free-time episode or present scene brought, booked on the
// first frame and shown until the player returns to the lobby.
#pragma once

void reward_main();
// The first frame's booking alone (c character, r row, k column, a answer).
void episode_book(int c, int r, int k, int a);
