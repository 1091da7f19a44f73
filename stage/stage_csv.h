// The stage CSV: the road's blocks and gimmicks, their images and boxes.
#pragma once

#include <cstddef>

// The mission's stage CSV by gl.mode, gl.route and gl.category; false when the
// mode has no file of its own. `second_year` gets the stage_judge number on
// routes 3..5 of story mode, else -1.
bool stage_file_name(int stage, char* out, size_t size, int* second_year);
// The default of the current mode.
const char* stage_default_file();

// Reads the blocks into `block`, moves decorations behind the gameplay rows,
// sets gl.block_num, loads the block images and sets every gameplay type's boxes;
// on second-year routes also the background, haze and front strip.
void load_stage(int stage);
// The reading part of load_stage over a file's bytes: fills `block` (cleared
// first) and returns the number of rows stored.
int read_stage_bytes(const unsigned char* data, size_t size, int stage);
// The steps after reading over the first `rows` rows: decorations to the back,
// gl.block_num, the block images, the boxes and hit points.
void finish_blocks(int rows);
// Decorations (types 100 and up) to the back by exchanges; the order within each
// group is not kept, and the blocks' update order follows it.
void move_decorations_back(int rows);

void block_set_box(int row, int a, int b, int c, int d, int e, int f, int g, int stops_shots, int stops_bullets,
                   int breakable, int shadow_dy, double shadow_scale);
