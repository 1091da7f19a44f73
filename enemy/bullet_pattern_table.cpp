// The pattern table of the enemy bullet groups, by pattern number.
#include "enemy/bullet_groups.h"
#include "enemy/bullet_patterns_00_11.h"

namespace {

// TODO(owner: enemy patterns) patterns 12 to 68; until they land a group of
// theirs fires nothing and never ends itself.
void unbuilt(int) {}

}  // namespace

// Slots 69..99 stay empty: bullet_group_main skips a group that names one.
const BulletPattern bullet_pattern_table[BULLET_PATTERN_SLOTS] = {
    bullet_pattern_00, bullet_pattern_01, bullet_pattern_02, bullet_pattern_03, bullet_pattern_04, bullet_pattern_05,
    bullet_pattern_06, bullet_pattern_07, bullet_pattern_08, bullet_pattern_09, bullet_pattern_10, bullet_pattern_11,
    unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt,  // 12..21
    unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt,  // 22..31
    unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt,  // 32..41
    unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt,  // 42..51
    unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt,  // 52..61
    unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt, unbuilt,  // 62..68
};
