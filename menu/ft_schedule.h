// Which free-time episode each of the five characters offers in the lobby.
#pragma once

// Offers, prices, gains, waits and TIME pairs of characters 1..5.
void free_time_schedule();
