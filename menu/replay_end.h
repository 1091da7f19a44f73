// The end of a replay playback (scene 25 while replay.state is 1) and the
// restore of the player's own build after a playback or an event run.
#pragma once

// The build kept when the playback or the event run started, back into progress.
void restore_after_replay();

// 102 frames: the caption, the out-of-step warning when due, the player's own
// values back, then the replay menu.
void replay_end();
