// Kumita: the sprite rule of her and Every's sheets (no random draw).
#include "boss/second/kumita.h"

#include "boss/sheet_frames.h"

void every_frame() { boss_sheet_frame({true, 0, nullptr}); }
