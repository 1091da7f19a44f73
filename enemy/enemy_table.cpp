// The act table and the dispatcher of the enemy kinds.
#include "enemy/enemy_table.h"

#include "enemy/enemy_act.h"
#include "enemy/enemy_kinds_00_09.h"
#include "enemy/enemy_kinds_10_19.h"
#include "enemy/enemy_kinds_20_29.h"
#include "enemy/enemy_kinds_30_37.h"
#include "enemy/enemy_kinds_40_46.h"
#include "enemy/enemy_kinds_50_62.h"
#include "enemy/enemy_spawn.h"
#include "platform/platform.h"

// Rows are found by position, so the row number is the pattern stored in an enemy, and inserting
// or removing a row shifts all kinds after it. A row must be filled completely or left completely
// null: enemy_kind_usable looks at column 0 only, and a null in a later column would be called.
// Kinds with fewer behaviours repeat a function, as pattern 61 does, where variant 1 has its own
// act and 0, 2 and 3 share one. Row 46 borrows its middle two cells from kind 45. The null rows
// also stop the spawners, which ask the same question before taking a slot.
const EnemyAct enemyact_table[ENEMY_PATTERNS][ENEMY_VARIANTS] = {
    {enemyact_sagami_0, enemyact_sagami_1, enemyact_sagami_2, enemyact_sagami_3},  // 0
    {enemyact_egami_0, enemyact_egami_1, enemyact_egami_2, enemyact_egami_3},  // 1
    {enemyact_mogami_0, enemyact_mogami_1, enemyact_mogami_0, enemyact_mogami_3},  // 2
    {enemyact_togami, enemyact_togami, enemyact_togami, enemyact_togami},  // 3
    {enemyact_hatogami_0, enemyact_hatogami_1, enemyact_hatogami_2, enemyact_hatogami_3},  // 4
    {enemyact_tsugami_0, enemyact_tsugami_1, enemyact_tsugami_0, enemyact_tsugami_3},  // 5
    {enemyact_morikami_0, enemyact_morikami_0, enemyact_morikami_2, enemyact_morikami_2},  // 6
    {enemyact_uigami_0, enemyact_uigami_1, enemyact_uigami_0, enemyact_uigami_1},  // 7
    {enemyact_kawakami_0, enemyact_kawakami_0, enemyact_kawakami_2, enemyact_kawakami_2},  // 8
    {enemyact_hegami, enemyact_hegami, enemyact_hegami, enemyact_hegami},  // 9
    {enemyact_yagami_0, enemyact_yagami_1, enemyact_yagami_2, enemyact_yagami_1},  // 10 yagami
    {enemyact_nukogami_0, enemyact_nukogami_0, enemyact_nukogami_0, enemyact_nukogami_3},  // 11 nukogami
    {enemyact_ikegami_0, enemyact_ikegami_1, enemyact_ikegami_0, enemyact_ikegami_1},  // 12 ikegami
    {enemyact_yomigami, enemyact_yomigami, enemyact_yomigami, enemyact_yomigami},  // 13 yomigami
    {enemyact_tamagami, enemyact_tamagami, enemyact_tamagami, enemyact_tamagami},  // 14 tamagami
    {enemyact_harigami_0, enemyact_harigami_0, enemyact_harigami_2, enemyact_harigami_3},  // 15 harigami
    {enemyact_kamegami_0, enemyact_kamegami_1, enemyact_kamegami_2, enemyact_kamegami_0},  // 16 kamegami
    {enemyact_kagegami, enemyact_kagegami, enemyact_kagegami, enemyact_kagegami},  // 17 kagegami
    {enemyact_chiyogami_0, enemyact_chiyogami_1, enemyact_chiyogami_0, enemyact_chiyogami_1},  // 18 chiyogami
    {enemyact_hachigami_0, enemyact_hachigami_1, enemyact_hachigami_2, enemyact_hachigami_0},  // 19 hachigami
    {enemyact_kanigami_0, enemyact_kanigami_1, enemyact_kanigami_1, enemyact_kanigami_1},  // 20 kanigami
    {enemyact_haigami, enemyact_haigami, enemyact_haigami, enemyact_haigami},  // 21 haigami
    {enemyact_puragami, enemyact_puragami, enemyact_puragami, enemyact_puragami},  // 22 puragami
    {enemyact_kopuragami, enemyact_kopuragami, enemyact_kopuragami, enemyact_kopuragami},  // 23 kopuragami
    {enemyact_takogami_0, enemyact_takogami_1, enemyact_takogami_2, enemyact_takogami_3},  // 24 takogami
    {enemyact_kaegami, enemyact_kaegami, enemyact_kaegami, enemyact_kaegami},  // 25 kaegami
    {enemyact_keragami_0, enemyact_keragami_0, enemyact_keragami_0, enemyact_keragami_3},  // 26 keragami
    {enemyact_meregami, enemyact_meregami, enemyact_meregami, enemyact_meregami},  // 27 meregami
    {enemyact_tagami_0, enemyact_tagami_1, enemyact_tagami_2, enemyact_tagami_3},  // 28 tagami
    {enemyact_kogami_0, enemyact_kogami_0, enemyact_kogami_2, enemyact_kogami_2},  // 29 kogami
    {enemyact_kajigami, enemyact_kajigami, enemyact_kajigami, enemyact_kajigami},  // 30 kajigami
    {enemyact_angami, enemyact_angami, enemyact_angami, enemyact_angami},  // 31 angami
    {enemyact_ikagami, enemyact_ikagami, enemyact_ikagami, enemyact_ikagami},  // 32 ikagami
    {enemyact_uogami, enemyact_uogami, enemyact_uogami, enemyact_uogami},  // 33 uogami
    {enemyact_anogami_0, enemyact_anogami_0, enemyact_anogami_0, enemyact_anogami_3},  // 34 anogami
    {enemyact_gongami, enemyact_gongami, enemyact_gongami, enemyact_gongami},  // 35 gongami
    {enemyact_kabugami, enemyact_kabugami, enemyact_kabugami, enemyact_kabugami},  // 36 kabugami
    {enemyact_opagami, enemyact_opagami, enemyact_opagami, enemyact_opagami},  // 37 opagami
    {nullptr, nullptr, nullptr, nullptr},  // 38
    {nullptr, nullptr, nullptr, nullptr},  // 39
    {enemyact_kamagami_0, enemyact_kamagami_1, enemyact_kamagami_0, enemyact_kamagami_1},  // 40 kamagami
    {enemyact_p41_0, enemyact_p41_0, enemyact_p41_2, enemyact_p41_0},  // 41 p41
    {enemyact_sarugami, enemyact_sarugami, enemyact_sarugami, enemyact_sarugami},  // 42 sarugami
    {enemyact_kyogami, enemyact_kyogami, enemyact_kyogami, enemyact_kyogami},  // 43 kyogami
    {enemyact_sasogami, enemyact_sasogami, enemyact_sasogami, enemyact_sasogami},  // 44 sasogami
    {enemyact_p45_0, enemyact_p45_1, enemyact_p45_2, enemyact_p45_3},  // 45 p45
    {enemyact_p46_0, enemyact_p45_1, enemyact_p45_2, enemyact_p46_3},  // 46 p46
    {nullptr, nullptr, nullptr, nullptr},  // 47
    {nullptr, nullptr, nullptr, nullptr},  // 48
    {nullptr, nullptr, nullptr, nullptr},  // 49
    {enemyact_hanagami, enemyact_hanagami, enemyact_hanagami, enemyact_hanagami},  // 50 hanagami
    {enemyact_kaigami, enemyact_kaigami, enemyact_kaigami, enemyact_kaigami},  // 51 kaigami
    {enemyact_kusagami, enemyact_kusagami, enemyact_kusagami, enemyact_kusagami},  // 52 kusagami
    {nullptr, nullptr, nullptr, nullptr},  // 53
    {nullptr, nullptr, nullptr, nullptr},  // 54
    {nullptr, nullptr, nullptr, nullptr},  // 55
    {nullptr, nullptr, nullptr, nullptr},  // 56
    {nullptr, nullptr, nullptr, nullptr},  // 57
    {nullptr, nullptr, nullptr, nullptr},  // 58
    {nullptr, nullptr, nullptr, nullptr},  // 59
    {enemyact_hitogami_0, enemyact_hitogami_0, enemyact_hitogami_2, enemyact_hitogami_0},  // 60 hitogami
    {enemyact_s_kamagami_0, enemyact_s_kamagami_1, enemyact_s_kamagami_0, enemyact_s_kamagami_0},  // 61 s_kamagami
    {enemyact_s_kogami, enemyact_s_kogami, enemyact_s_kogami, enemyact_s_kogami},  // 62 s_kogami
    {nullptr, nullptr, nullptr, nullptr},  // 63
    {nullptr, nullptr, nullptr, nullptr},  // 64
    {nullptr, nullptr, nullptr, nullptr},  // 65
    {nullptr, nullptr, nullptr, nullptr},  // 66
    {nullptr, nullptr, nullptr, nullptr},  // 67
    {nullptr, nullptr, nullptr, nullptr},  // 68
    {nullptr, nullptr, nullptr, nullptr},  // 69
};

// Each active slot goes through the same steps: check the kind, bring the variant into range, call
// the table's function with the slot number, then count the frame. The act gets nothing but that
// number and finds its state in enemy[i], so whatever it needs on the next frame has to be stored
// there.
void enemy_main() {
    // Slot order decides when an enemy spawned by another's act first moves. If slot 5 spawns into
    // slot 8, the newcomer acts in this same pass; if it spawns into slot 2, it waits for the next
    // frame.
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        Enemy& e = enemy[i];
        // Skipped slots keep their counters as they are; nothing here advances them.
        if (e.active != 1) continue;
        const int p = e.pattern;
        // This covers both the range of p and the empty rows, so it has to come before the table
        // is indexed. A pattern of 70 or -1 would otherwise read outside the table, and 47 would
        // call a null pointer.
        if (!enemy_kind_usable(p)) {
            print_debug_overlay("enemy[i].patternの%d値が不正です。", p);
            // The slot stays active and its counters stand still, so the message comes again on
            // every frame until something else clears the slot or changes its pattern.
            continue;
        }
        // Spawners keep the variant in 0..3; anything else is drawn and run as 0.
        if (e.variant < 0 || e.variant >= ENEMY_VARIANTS) e.variant = 0;
        // The act sees the counters before this frame is added. One that sets cnt to 1, as
        // buried_acts does, therefore reads 2 on its next frame, and frame numbers compared inside
        // the acts depend on this order.
        enemyact_table[p][e.variant](i);
        // Counted on also when the act freed the slot.
        e.cnt += 1;
        // Acts may restart cnt for their own timing while total goes on, which is why the plants
        // time their emergence by total. A slot freed by its act ends the frame with counts left
        // in it; the spawners clear a slot before they fill it, so these do not reach the next
        // enemy.
        e.total += 1;
    }
}
