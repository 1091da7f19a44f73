// The companion screens (scene 87): the menu, the own and downloaded lists
// with the detail panel, the active companion, downloads by ID and the MY
// synchronisation with the service.
#pragma once

void vuzuriv_menu();   // scene 87
void vuzuriv_list();   // one frame of the list of vuzuriv_folder 0 or 1
// The modal ID entry, then the download into the downloaded folder: its slot or -1.
int vuzuriv_id_input();
// Downloads the companion `id` into the own (0) or downloaded (1) folder: its slot or -1.
int vuzuriv_download(const char* id, int folder);
// Starts the MY synchronisation (the own list's right key).
void vuzuriv_sync_start();
// One step of a running synchronisation: the next ID, or the end.
void vuzuriv_sync_step();
