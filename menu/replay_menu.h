// The replay menu (scene 89): the own and downloaded replay lists, the
// popular-replay ranking, downloads by ID and the service's gate page.
#pragma once

#include <string>

#include "shell/records.h"

void replay_menu();      // scene 89
void replay_list();      // one frame of the list of replay_folder 0 or 1
void replay_ranking();   // one frame of the ranking
// The slot after the highest used one (1 when empty, 100 when slot 99 is used).
int replay_next_own_slot();
int replay_next_dl_slot();
// Sorts the used slots of the folder and renumbers them 1..n, protection kept.
void replay_renumber(int folder);
bool replay_cmp_used(const ReplaySlotEntry& a, const ReplaySlotEntry& b);
bool replay_cmp_order(const ReplaySlotEntry& a, const ReplaySlotEntry& b);
// Browser-saved "dl_replay" files into the next downloaded slots.
void replay_import();
// Moves "_tmp" files that an interrupted renumbering left into free slots.
void replay_recover_tmp(int folder);
void replay_download(const char* id);
void replay_id_input();

// The list's row text of a used slot and its character code ("" none).
std::string replay_row_label(int slot, const ReplayInfo& info);
const char* replay_row_code(const ReplayInfo& info);
// The progress gate: true when the player may watch the replay.
bool replay_gate_open(const ReplayInfo& info);
// Columns 1..5 of a ranking row joined and cut by whole characters to 480 px.
std::string ranking_row_text(int row);
