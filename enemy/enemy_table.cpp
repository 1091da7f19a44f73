// The act table and the dispatcher of the enemy kinds.
#include "enemy/enemy_table.h"

#include "enemy/enemy_act.h"
#include "enemy/enemy_kinds_00_09.h"
#include "enemy/enemy_spawn.h"
#include "platform/platform.h"

namespace {

bool stands(int, int&) { return true; }
void first_frame(int i) { enemy[i].frame = 0; }

// TODO(owner: enemy kinds) kinds 10..62: the skeleton without an attack; the
// enemy enters, stands in act 1 and starts over at frame 600.
void enemyact_unbuilt(int i) {
    static constexpr EnemyEntryActs ALWAYS_1 = {{1, 1, 1, 1, 1}};
    enemy_act_skeleton(i, ALWAYS_1, stands, first_frame);
}

constexpr EnemyAct UNBUILT = enemyact_unbuilt;

}  // namespace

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
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 10 yagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 11 nukogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 12 ikegami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 13 yomigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 14 tamagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 15 harigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 16 kamegami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 17 kagegami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 18 chiyogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 19 hachigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 20 kanigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 21 haigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 22 puragami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 23 kopuragami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 24 takogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 25 kaegami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 26 keragami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 27 meregami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 28 tagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 29 kogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 30 kajigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 31 angami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 32 ikagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 33 uogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 34 anogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 35 gongami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 36 kabugami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 37 opagami
    {nullptr, nullptr, nullptr, nullptr},  // 38
    {nullptr, nullptr, nullptr, nullptr},  // 39
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 40 kamagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 41 p41
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 42 sarugami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 43 kyogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 44 sasogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 45 p45
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 46 p46
    {nullptr, nullptr, nullptr, nullptr},  // 47
    {nullptr, nullptr, nullptr, nullptr},  // 48
    {nullptr, nullptr, nullptr, nullptr},  // 49
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 50 hanagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 51 kaigami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 52 kusagami
    {nullptr, nullptr, nullptr, nullptr},  // 53
    {nullptr, nullptr, nullptr, nullptr},  // 54
    {nullptr, nullptr, nullptr, nullptr},  // 55
    {nullptr, nullptr, nullptr, nullptr},  // 56
    {nullptr, nullptr, nullptr, nullptr},  // 57
    {nullptr, nullptr, nullptr, nullptr},  // 58
    {nullptr, nullptr, nullptr, nullptr},  // 59
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 60 hitogami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 61 s_kamagami
    {UNBUILT, UNBUILT, UNBUILT, UNBUILT},  // 62 s_kogami
    {nullptr, nullptr, nullptr, nullptr},  // 63
    {nullptr, nullptr, nullptr, nullptr},  // 64
    {nullptr, nullptr, nullptr, nullptr},  // 65
    {nullptr, nullptr, nullptr, nullptr},  // 66
    {nullptr, nullptr, nullptr, nullptr},  // 67
    {nullptr, nullptr, nullptr, nullptr},  // 68
    {nullptr, nullptr, nullptr, nullptr},  // 69
};

void enemy_main() {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        Enemy& e = enemy[i];
        if (e.active != 1) continue;
        const int p = e.pattern;
        if (!enemy_kind_usable(p)) {
            print_debug_overlay("enemy[i].patternの%d値が不正です。", p);
            continue;
        }
        // Spawners keep the variant in 0..3; anything else is drawn and run as 0.
        if (e.variant < 0 || e.variant >= ENEMY_VARIANTS) e.variant = 0;
        enemyact_table[p][e.variant](i);
        // Counted on also when the act freed the slot.
        e.cnt += 1;
        e.total += 1;
    }
}
