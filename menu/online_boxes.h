// What the replay and companion menus share of the online service: the gate
// page in the browser and the modal ID entry box.
#pragma once

#include <cstddef>

// Opens the service's gate page; with no service host set nothing opens and the log says so once.
void open_gate_page();
// The entry box stretched over (118, 56)-(630, 336) with its three lines (the
// third names what is asked for), then the modal entry of at most 9
// characters at (140, 128). True when confirmed, with the text in `out`.
bool id_entry_box(int box_graph, const char* third_line, char* out, size_t size);
