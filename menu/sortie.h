// The sortie preparation (scenes 77, 78, 79) and the character card helpers
// the equipment screen and the free-time lobby share.
#pragma once

#include <cstdint>

constexpr int SORTIE_CHARAS = 9;

// The characters the sortie offers for the select `return_scene` (70, 75 or 76):
// ids into `ids`, entry 0 always character 0; gives their number n (1..9).
int sortie_characters(int return_scene, int32_t ids[SORTIE_CHARAS]);

void sortie_menu(int return_scene);   // scenes 77 (70), 78 (75), 79 (76)

void draw_chara_card(int id);   // large picture, equipment, ability label
void draw_status();             // the seven values player_stats filled, at x 636
void draw_status_at(int offset);   // the same at x 636 + offset, y 122 .. 302
