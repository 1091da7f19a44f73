// The pattern table of the enemy bullet groups, by pattern number.
#include "enemy/bullet_groups.h"
#include "enemy/bullet_patterns_00_11.h"
#include "enemy/bullet_patterns_12_23.h"
#include "enemy/bullet_patterns_24_35.h"
#include "enemy/bullet_patterns_36_47.h"
#include "enemy/bullet_patterns_48_58.h"
#include "enemy/bullet_patterns_59_68.h"

// Slots 69..99 stay empty: bullet_group_main skips a group that names one.
const BulletPattern bullet_pattern_table[BULLET_PATTERN_SLOTS] = {
    bullet_pattern_00, bullet_pattern_01, bullet_pattern_02, bullet_pattern_03, bullet_pattern_04, bullet_pattern_05,
    bullet_pattern_06, bullet_pattern_07, bullet_pattern_08, bullet_pattern_09, bullet_pattern_10, bullet_pattern_11,
    bullet_pattern_12, bullet_pattern_13, bullet_pattern_14, bullet_pattern_15, bullet_pattern_16, bullet_pattern_17,
    bullet_pattern_18, bullet_pattern_19, bullet_pattern_20, bullet_pattern_21, bullet_pattern_22, bullet_pattern_23,
    bullet_pattern_24, bullet_pattern_25, bullet_pattern_26, bullet_pattern_27, bullet_pattern_28, bullet_pattern_29,
    bullet_pattern_30, bullet_pattern_31, bullet_pattern_32, bullet_pattern_33, bullet_pattern_34, bullet_pattern_35,
    bullet_pattern_36, bullet_pattern_37, bullet_pattern_38, bullet_pattern_39, bullet_pattern_40, bullet_pattern_41,
    bullet_pattern_42, bullet_pattern_43, bullet_pattern_44, bullet_pattern_45, bullet_pattern_46, bullet_pattern_47,
    bullet_pattern_48, bullet_pattern_49, bullet_pattern_50, bullet_pattern_51, bullet_pattern_52, bullet_pattern_53,
    bullet_pattern_54, bullet_pattern_55, bullet_pattern_56, bullet_pattern_57, bullet_pattern_58, bullet_pattern_59,
    bullet_pattern_60, bullet_pattern_61, bullet_pattern_62, bullet_pattern_63, bullet_pattern_64, bullet_pattern_65,
    bullet_pattern_66, bullet_pattern_67, bullet_pattern_68,
};
