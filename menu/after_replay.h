// Puts the player's own build back after a playback or an event-challenge run.
#pragma once

void restore_after_replay();
