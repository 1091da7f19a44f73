// Shell services other code calls: input and the virtual pad, the sound-effect
// and music service, config and save files, and replay files.
#pragma once

#include "shell/records.h"

// ---- Input (once per frame from the main loop, in this order) ----------
int update_mouse();     // 0, or -1 when the position cannot be read
void update_key();
void update_pad();      // also records or plays back the replay word
// Held frames of pad button 0..15; any other index logs and gives -1.
int CheckStatePad(int index);
// Start-up init: key_config from the config's pad fields, the free layout in use.
void startup_assign_pad();
// The keyboard layout of an action: its scan code in layout 0..5, -1 for another layout.
int layout_key(int key_type, int action);

// ---- Sound effects and music --------------------------------------------
constexpr int BGM_KEEP = 0;        // play_bgm: keep what the channel holds
constexpr int BGM_RESTART = 1;     // stop it and load on the other channel
constexpr int BGM_CROSSFADE = 2;   // fade it out and load on the other channel

void play_se_requests();   // end of the frame: every requested effect once
void stop_se_all();
void stop_bgm();
void switch_bgm_channel();
void bgm_clear_channel(int channel);
void play_bgm(int title, int type);
void bgm_update();
void stage_bgm(int stage);
void apply_volume();       // config.volume onto the effects and both music channels
// Music file of a title, nullptr when it has none (31 is chosen by play_bgm).
const char* bgm_file(int title);

// ---- Config and save files ---------------------------------------------
// Start-up, before load_config: completes or discards a save pair that a
// kill left waiting, then removes the temporary files of killed writes.
void settle_files_at_start();
enum : int { PAIR_NONE = 0, PAIR_COMPLETED = 1, PAIR_DISCARDED = 2, PAIR_WAITING = -1 };
// The pair step alone; PAIR_WAITING when a rename failed and the pair still waits.
int settle_save_pair();
void load_config();
// Both false when the file could not be written (stderr names it); the
// records in memory stay as they were.
bool save_config();
bool save_data();
int load_data();           // 1 when the save counts as altered
void reset_data();
void init_data();
// A save or replay id from the operating system's entropy, shaped as the
// game's draw: random_int(2147483647) times +1 or -1.
int32_t draw_entropy_id();

// ---- Replay files ----------------------------------------------------------
void replay_alloc_buffer();
void replay_free_buffer();
void replay_reset_input();   // stage set-up: buffer cleared, frames and pos 0
// Slot for a new replay: the first free one, else the first unprotected one, else -1.
int replay_choose_slot();
void replay_write(int score);
// Playback of slot `slot` of the own (0) or downloaded folder: 0, or -1 with
// nothing changed when the file is missing or damaged.
int replay_read(int downloaded, int slot);
// "dat/rep/replay<slot><suffix>.dat" or the downloaded folder's; suffix "", "_lock" or "_tmp".
void replay_slot_name(char* out, size_t size, int downloaded, int slot, const char* suffix);
// 0 valid, -1 damaged, missing or implausible, -2 another data version.
int replay_read_info(ReplayInfo* info, int downloaded, int slot);
