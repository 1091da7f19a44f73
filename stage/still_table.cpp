// The stills that pictures 30..34 of the story texts show, by route, stage and part.
#include "stage/records.h"

namespace {
// One bit per route, so a single mask can name several routes: R(3) is 1 << 3 = 8. The shift is
// defined only for 0..31, and the table uses routes 0..5.
constexpr uint32_t R(int r) { return 1u << r; }
// Routes 0, 1 and 2 in one mask: 1 | 2 | 4 = 7.
constexpr uint32_t R02 = R(0) | R(1) | R(2);
// Routes 3, 4 and 5: 8 | 16 | 32 = 56, which shares no bit with R02.
constexpr uint32_t R345 = R(3) | R(4) | R(5);
// One bit per stage in the same way; the highest stage in the table, 21, still fits the 32 bits.
constexpr uint32_t S(int s) { return 1u << s; }
// Both ends belong to the range: S_RANGE(7, 11) sets bits 7 to 11, so 128 + 256 + 512 + 1024 +
// 2048 = 3968. If a is greater than b the loop does not run and the mask is 0, which names no
// stage.
constexpr uint32_t S_RANGE(int a, int b) {
    uint32_t m = 0;
    for (int s = a; s <= b; ++s) m |= S(s);
    return m;
}
// Puts the same name in all five picture slots. The braces are part of the macro, so it stands
// where other rows write out their own list.
#define ALL(n) {n, n, n, n, n}
}  // namespace

// A nullptr is one empty slot and not the end of the list: the first stage 19 row has "weno_l", a
// gap, then "death". More rows than STILL_ROWS fail to compile, and fewer leave zeroed rows at the
// end whose masks name no route or stage, so change the count together with the table.
const StillRow still_table[STILL_ROWS] = {
    {R02, S(2), 0, -1, ALL("pochi")},
    {R02, S(3), 0, -1, ALL("outdoor")},
    {R02, S(7), 0, -1, ALL("death")},
    {R(1), S(8), 0, 2, ALL("bistia")},
    {R(2), S(8), 0, 2, ALL("embrace")},
    {R02, S(9), 0, -1, ALL("jey")},
    {R02, S(10), 0, 2, {"jeyao", "aojey", "aojey", "aojey", "aojey"}},
    {R02, S(10), 0, 3, ALL("earthai")},
    {R(1), S(11), 0, 3, {"aiao0", "aiao1", "aiao2", nullptr, nullptr}},
    {R(1), S(11), 0, 4, {"aoai", "aoai1", "aoai2", "aoai3", nullptr}},
    {R(2), S(11), 0, 3, {"rielao0", "rielao1", nullptr, nullptr, nullptr}},
    {R(2), S(11), 0, 4, {"rielao0", "rielao2", "rielao3", "rielaoai", nullptr}},
    {R02, S(2) | S(3) | S_RANGE(7, 11), 1, -1, ALL("kari")},

    {R(3), S(7), 0, 2, {"kyoujin0", "rielbisq0", "aibisq0", "hospital_rb", nullptr}},
    {R(3), S(10), 0, 2, {"sepiao", "haraai", nullptr, nullptr, nullptr}},
    {R345, S(11), 0, 2, {"weno", nullptr, nullptr, nullptr, nullptr}},
    {R(3), S(14), 0, 2, {"kiichi0", "kiichi1", "kiichi2", nullptr, nullptr}},
    {R(3), S(15), 0, 0, {"aihug", nullptr, nullptr, nullptr, nullptr}},
    {R(3), S(16), 0, 2, {"wev0", "wev1", "wev2", "ai_a", "kaigi"}},
    {R(3), S(17), 0, 2, {"biski", nullptr, nullptr, nullptr, nullptr}},
    {R345, S(18), 0, 2, {"weno_l", nullptr, nullptr, nullptr, nullptr}},
    {R345, S(19), 0, 0, {"weno_l", nullptr, "death", nullptr, nullptr}},
    {R345, S(19), 0, 3, {"weno_lose0", "weno_lose1", "death", "kami", nullptr}},
    {R345, S(20) | S(21), 0, 0, {"kami", "kami1", nullptr, nullptr, nullptr}},
    {R(3) | R(4), S(20) | S(21), 0, 2, {"jeykami", "jeykami1", "lastkami", "lastkami1", nullptr}},
    {R345, S(20), 0, 4, {"lastkami2", "magenta", "magenta1", "rumeka", nullptr}},
    {R(3), S(21), 0, 4, {"ailast1", "ailast2", nullptr, nullptr, nullptr}},
    {R(3), S(20) | S(21), 0, 5, {"losekami", "losekami2", "ailast1", "ailast3_justice", nullptr}},
    {R(3), S(7) | S(10) | S(11) | S_RANGE(14, 21), 1, -1, ALL("kari")},

    {R(4), S(7), 0, 2, {"kyoujin0", "rielao0", "hospital_rb", "aiao2er", nullptr}},
    {R(4), S(9), 0, 2, {"sepiao", nullptr, nullptr, nullptr, nullptr}},
    {R(4), S(10), 0, 0, {"udezumou", "arm_battle", nullptr, nullptr, nullptr}},
    {R(4), S(10), 0, 2, {"sumire", nullptr, nullptr, nullptr, nullptr}},
    {R(4), S(16), 0, 2, {"wev0", "wev1", "wev2", "ai_b", "kaigi"}},
    {R(4), S(17), 0, 2, {"sumibis", "sumibis1", nullptr, nullptr, nullptr}},
    {R(4), S(21), 0, 4, {"bisqlast1", "bisqlast2", nullptr, nullptr, nullptr}},
    {R(4), S(20) | S(21), 0, 5, {"losekami", "losekami2", "bisqlast1", "bisqlast2_justice", nullptr}},
    {R(4), S(7) | S(9) | S(10) | S(11) | S_RANGE(16, 21), 1, -1, ALL("kari")},

    {R(5), S(7), 0, 2, {"kyoujin1", "riel_trouble", "riel_trouble_d", nullptr, nullptr}},
    {R(5), S(10), 0, 2, {"jeyao", nullptr, nullptr, nullptr, nullptr}},
    {R(5), S(14), 0, 2, {"riev", nullptr, nullptr, nullptr, nullptr}},
    {R(5), S(16), 0, 2, {"wev0", "wev1", "wev2", "ai_r", "kaigi"}},
    {R(5), S(17), 0, 2, {"evri", nullptr, nullptr, nullptr, nullptr}},
    {R(5), S(17), 0, 3, {"evri1", "evri2", "evri3", nullptr, nullptr}},
    {R(5), S(17), 0, 4, {"evri4", nullptr, nullptr, nullptr, nullptr}},
    {R(5), S(20) | S(21), 0, 2, {"evkami", "evkami1", "evkami2", "lastkami", "lastkami1"}},
    {R(5), S(21), 0, 4, {"riellast1", "riellast2", "riellast3", "riellast4", "riellast5"}},
    {R(5), S(20) | S(21), 0, 5, {"losekami", "losekami2", "riellast1", "riellast3", "riellast4"}},
    {R(5), S(7) | S(10) | S(11) | S(14) | S_RANGE(16, 21), 1, -1, ALL("kari")},
};
