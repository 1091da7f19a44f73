// One hash over everything that is replay state, field by field (never raw
// bytes, so padding takes no part), pointers as what they point at. A playback
// that stays in step gives the recording's hash on every action frame.
#pragma once

#include <cstdint>

uint64_t world_hash();
