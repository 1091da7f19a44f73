// The menu pictures that change with the scene, and the menu background picture.
#pragma once

// Frees every menu scene picture, then loads the set of scene `state`.
void load_menu_images(int state);
// (Re)loads menu_back_graph from progress.menu_back.
void load_thumbs();
// The path load_thumbs loads for a progress.menu_back value.
const char* menu_back_path(int menu_back);
// The file name (no folder, no extension) of gallery still n (1..44), nullptr outside.
const char* gallery_still_name(int n);
